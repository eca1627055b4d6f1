// The entry form end to end: prompts, confirmation, next step, and the lines on disk.
#include <gtest/gtest.h>

#include "base/file_io.h"
#include "data/training_log.h"
#include "data/year_file.h"
#include "support/replay_run.h"
#include "support/scratch_test.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::fileBytes;
using testing::runProgramHere;
using testing::scratchFolder;
using testing::writeFile;

// From the title to a typed entry on its confirmation screen, for year 88.
std::string typedEntry(const std::string& kind, const std::string& month, const std::string& day,
                       const std::string& miles, const std::string& minutes,
                       const std::string& seconds) {
    // The answers stand in the order the form asks for them, and the text ends with a line break,
    // so a caller can append the next command directly. The values are strings so that a test can
    // type forms such as ".001", "1E-3" or a quoted kind; an empty kind becomes an empty answer.
    return "line " + kind + "\nline " + month + "\nline " + day + "\nline " + miles + "\nline " +
           minutes + "\nline " + seconds + "\n";
}

// This stops at the form's first prompt with 88.DAT already opened, and created if it was absent.
// Tests that need another year spell these three steps out themselves.
const std::string kToForm = "key x\nkey a\nline 88\n";

using EntryForm = testing::ScratchFolderTest;

TEST_F(EntryForm, asksEachPromptOnItsRowAndShowsTheConfirmation) {
    const auto run =
        runProgramHere(kToForm + "shot kind\n" + typedEntry("t", "3", "5", "6.2", "45", "5") +
                           "shot confirm\nkey c\nshot next\nkey r\nshot menu\nkey E\n",
                       folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("kind", 8).substr(0, 41), "ENTER `T' FOR TRAINING RUN, `R' FOR RACE ");
    // The four labels start at different columns but all end with their colon at column 31: "RUN
    // TYPE:" is 9 characters from 23, "MILES RUN:" is 10 from 22. The kind's text therefore begins
    // at column 33, where the test of the kinds looks for it.
    EXPECT_EQ(run.row("confirm", 4).substr(23, 22), "RUN TYPE: TRAINING RUN");
    EXPECT_EQ(run.row("confirm", 5).substr(27, 14), "DATE:  3/ 5/88");
    EXPECT_EQ(run.row("confirm", 6).substr(22, 15), "MILES RUN: 6.2 ");
    EXPECT_EQ(run.row("confirm", 7).substr(27, 13), "TIME:  45: 5 ");
    // The first three rows belong to the confirmation screen and the last two to the next-step
    // screen. Both screens start their choices at row 15, so the same screen rows are compared
    // with different entries of this array.
    const std::string rows[] = {
        "           IF CORRECT,                                     TYPE `C'",
        "           IF INCORRECT,                                   TYPE `I'",
        "           TO CANCEL ENTRY AND RETURN TO MAIN MENU,        TYPE `R'",
        "                     TO ADD ANOTHER ENTRY,        TYPE `A'",
        "                     TO RETURN TO MAIN MENU,      TYPE `R'",
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(run.row("confirm", 15 + i), rows[i] + std::string(80 - rows[i].size(), ' '));
    }
    // Padding to the full 80 columns makes the comparison fail if anything of the longer
    // confirmation choices is left behind on these rows.
    EXPECT_EQ(run.row("next", 15), rows[3] + std::string(80 - rows[3].size(), ' '));
    EXPECT_EQ(run.row("next", 16), rows[4] + std::string(80 - rows[4].size(), ' '));
    // The form leaves the log unloaded: the menu shows the program's name again.
    EXPECT_EQ(run.row("menu", 8).substr(22, 25), "STRIDEMONITOR Version 4.1");
    EXPECT_EQ(fileBytes(folder / "88.DAT"), "T, 3  5 88 6.2  45  5 \r\n");
}

TEST_F(EntryForm, promptRowsAndTheQuestionMarks) {
    const auto run = runProgramHere(kToForm +
                                        "line R\nline 10\nline 12\nline 3.1\nline 19\nshot "
                                        "prompts\nline 48\nkey C\nkey R\nkey E\n",
                                    folder);
    // The shot is taken after the minutes are answered and before the seconds are, so row 13 holds
    // a bare prompt. The month and day prompts carry no question mark, while the three after them
    // do.
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.row("prompts", 9).substr(0, 19), "ENTER MONTH (MO) 10");
    EXPECT_EQ(run.row("prompts", 10).substr(0, 17), "ENTER DAY (DA) 12");
    EXPECT_EQ(run.row("prompts", 11).substr(0, 15), "MILES RUN ? 3.1");
    EXPECT_EQ(run.row("prompts", 12).substr(0, 20), "TIME IN MINUTES ? 19");
    EXPECT_EQ(run.row("prompts", 13).substr(0, 10), "SECONDS ? ");
    EXPECT_EQ(fileBytes(folder / "88.DAT"), "R, 10  12 88 3.1  19  48 \r\n");
}

TEST_F(EntryForm, kindsAsTypedAndUnknownOnes) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* line;
    };
    // Only the lower-case r is changed, to R. The other kinds are called unknown on the screen,
    // yet C still writes them as they were typed. The quotes around a,b have to reach the file,
    // because without them the comma would end the kind after the a.
    const Case cases[] = {
        {"r", "RACE", "R, 1  2 88 3  20  0 \r\n"},
        {"race", "UNKNOWN RUN CODE, REDO", "race, 1  2 88 3  20  0 \r\n"},
        {"", "UNKNOWN RUN CODE, REDO", ", 1  2 88 3  20  0 \r\n"},
        {"\"a,b\"", "UNKNOWN RUN CODE, REDO", "\"a,b\", 1  2 88 3  20  0 \r\n"},
    };
    for (const Case& c : cases) {
        // The file is compared as a whole, so a line left by the case before would make the next
        // one fail. Removing a file that does not exist, as in the first round, is no error.
        std::filesystem::remove(folder / "88.DAT");
        const auto run = runProgramHere(kToForm + typedEntry(c.typed, "1", "2", "3", "20", "0") +
                                            "shot confirm\nkey C\nkey R\nkey E\n",
                                        folder);
        ASSERT_EQ(run.exitCode, 0) << c.typed;
        EXPECT_EQ(run.row("confirm", 4).substr(33, std::string(c.shown).size()), c.shown)
            << c.typed;
        EXPECT_EQ(fileBytes(folder / "88.DAT"), c.line) << c.typed;
    }
}

TEST_F(EntryForm, incorrectStartsAgainAndCancelWritesNothing) {
    const auto run =
        runProgramHere(kToForm + typedEntry("t", "1", "2", "3", "20", "0") + "key i\nshot again\n" +
                           typedEntry("t", "1", "2", "3", "20", "0") + "key R\nshot menu\nkey E\n",
                       folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.row("again", 8).substr(0, 41), "ENTER `T' FOR TRAINING RUN, `R' FOR RACE ");
    // Row 9 held the month prompt of the rejected entry. Finding it blank shows that the form was
    // cleared and not just asked again over the old answers.
    EXPECT_EQ(run.row("again", 9), std::string(80, ' '));
    // The year file was created when the form opened it, and stays empty.
    EXPECT_TRUE(std::filesystem::exists(folder / "88.DAT"));
    EXPECT_EQ(fileBytes(folder / "88.DAT"), "");
    EXPECT_EQ(run.row("menu", 8).substr(22, 25), "STRIDEMONITOR Version 4.1");
}

TEST_F(EntryForm, twoEntriesInOneVisitFollowTheExistingLines) {
    testing::copyFixture("88.DAT", folder);
    const std::string before = fileBytes(folder / "88.DAT");
    // The form leaves the log unloaded, so the script loads the year again with Y before it ends;
    // the count checked below comes from that load.
    const auto run =
        runProgramHere(kToForm + typedEntry("t", "4", "1", "5", "40", "0") + "key C\nkey A\n" +
                           typedEntry("r", "4", "2", "3.1", "19", "30.5") +
                           "key C\nkey R\nkey y\nline 88\nkey E\n",
                       folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(fileBytes(folder / "88.DAT"),
              before + "T, 4  1 88 5  40  0 \r\nR, 4  2 88 3.1  19  30.5 \r\n");
    // The count stands one above the number of entries: three from the fixture and two typed here
    // make five, which gives 6.
    EXPECT_EQ(entryCount, 6);
}

TEST_F(EntryForm, theBarFollowsThePointerAndClicksChoose) {
    // Pointer at y 125: row 16, "I"; a click there types the entry again. Then a click on
    // row 15 writes it and a click on the next-step screen's row 16 (y 130) returns.
    const auto run = runProgramHere(
        kToForm + typedEntry("t", "1", "2", "3", "20", "0") +
            "move 300 125\nshot bar\nbuttons 3\nbuttons 0\nclick 300 125\nshot again\n" +
            typedEntry("t", "1", "2", "3", "20", "0") +
            "click 300 113\nmove 300 130\nshot nextbar\nclick 300 130\nshot menu\nkey E\n",
        folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The choice rows begin with at least eleven blanks, so x 70 meets background and no letter.
    // Height 121 lies in row 16, under the pointer, and 113 in row 15, so the pair shows that the
    // bar covers the chosen row and not the one above it.
    EXPECT_EQ(run.pixel("bar", 70, 121), (std::vector<int>{0xFF, 0xFF, 0x55}));
    EXPECT_EQ(run.pixel("bar", 70, 113), (std::vector<int>{0x00, 0x00, 0xAA}));
    EXPECT_EQ(run.row("again", 8).substr(0, 12), "ENTER `T' FO");
    EXPECT_EQ(run.pixel("nextbar", 70, 121), (std::vector<int>{0xFF, 0xFF, 0x55}));
    EXPECT_EQ(run.row("menu", 8).substr(22, 25), "STRIDEMONITOR Version 4.1");
    EXPECT_EQ(fileBytes(folder / "88.DAT"), "T, 1  2 88 3  20  0 \r\n");
}

TEST_F(EntryForm, zeroMilesAndAYearThatIsNoNumberAreAskedAgain) {
    const auto run = runProgramHere(
        "key x\nkey a\nline ab\nshot year\nline 88\nline t\nline 1\nline 2\nline 0\nshot "
        "miles\nline 4\nline 30\nline 0\nkey C\nkey R\nkey E\n",
        folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.row("year", 8).substr(0, 20), "Enter the last two d");
    // Miles are first asked on row 11. The refusal takes row 12 and the repeated question row 13,
    // so the later prompts move down as well. Zero is refused for the miles only: the same script
    // answers the seconds with 0 and the entry is written.
    EXPECT_EQ(run.row("miles", 12).substr(0, 15), "Redo from start");
    EXPECT_EQ(run.row("miles", 13).substr(0, 12), "MILES RUN ? ");
    EXPECT_FALSE(std::filesystem::exists(folder / "ab.DAT"));
    EXPECT_EQ(fileBytes(folder / "88.DAT"), "T, 1  2 88 4  30  0 \r\n");
}

TEST_F(EntryForm, aPaceNoReportCouldShowCannotBeWritten) {
    // Sixty minutes over .001 mile is a pace of 60000 minutes a mile. The key C and a click on row
    // 15, which is the same choice, are both tried, since either could write the entry; the
    // confirmation must still stand after them.
    const auto run =
        runProgramHere(kToForm + typedEntry("t", "1", "2", ".001", "60", "0") +
                           "shot confirm\nkey C\nclick 300 113\nshot still\nkey R\nkey E\n",
                       folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.row("confirm", 9).substr(22, 23), "PACE OUT OF RANGE, REDO");
    EXPECT_EQ(run.row("still", 4).substr(23, 9), "RUN TYPE:");
    EXPECT_EQ(fileBytes(folder / "88.DAT"), "");
}

// A run on a day that is no day would show in no month; the file keeps only real dates. The
// pace of the second entry is out of range too: the date is what the screen names.
TEST_F(EntryForm, aDateThatIsNoDateCannotBeWritten) {
    struct Case {
        const char* year;
        const char* month;
        const char* day;
        const char* miles;
        bool written;
    };
    // The leap years decide several cases: 29 February is refused for 2026 and accepted for 2028,
    // for 8 and for 00, a day that 2000 had and 1900 did not. A month of 2.5 is refused although 2
    // and 3 are both months.
    const Case cases[] = {
        {"26", "13", "1", "3", false},  {"26", "4", "0", ".001", false},
        {"26", "4", "31", "3", false},  {"2026", "2", "29", "3", false},
        {"2028", "2", "29", "3", true}, {"00", "2", "29", "3", true},
        {"8", "2", "29", "3", true},    {"26", "2.5", "3", "3", false},
        {"26", "12", "31", "3", true},
    };
    for (const Case& c : cases) {
        const auto run =
            runProgramHere(std::string("key x\nkey a\nline ") + c.year + "\n" +
                               typedEntry("t", c.month, c.day, c.miles, "20", "0") +
                               "shot confirm\nkey C\nshot after\nkey R\nkey R\nkey E\n",
                           folder);
        ASSERT_EQ(run.exitCode, 0) << c.year << " " << c.month << " " << c.day;
        // Several cases share 26.DAT, so the bytes are read first and the file is then removed.
        // That way a case starts without a file and its result does not depend on its place in the
        // table.
        const std::string file = fileBytes(folder / (std::string(c.year) + ".DAT"));
        std::filesystem::remove(folder / (std::string(c.year) + ".DAT"));
        if (c.written) {
            EXPECT_EQ(run.row("confirm", 9), std::string(80, ' ')) << c.year << " " << c.month;
            EXPECT_EQ(run.row("after", 15).substr(21, 21), "TO ADD ANOTHER ENTRY,");
            EXPECT_EQ(readAllEntries(file).size(), 1u) << c.year << " " << c.month;
        } else {
            // The blank after REDO is part of the comparison, so a longer message that merely
            // begins with these words would not pass.
            EXPECT_EQ(run.row("confirm", 9).substr(22, 24), "DATE OUT OF RANGE, REDO ")
                << c.year << " " << c.month << " " << c.day;
            EXPECT_EQ(run.row("after", 4).substr(23, 9), "RUN TYPE:");
            EXPECT_EQ(file, "");
        }
    }
}

// A year file may hold 32766 entries: on the confirmation screen of the entry that would pass
// them, C writes nothing, and I and R work as usual.
TEST_F(EntryForm, aFullYearFileTakesNoMoreLines) {
    // One place is left: the first typed entry becomes number 32766 and is written, and the second
    // would be number 32767.
    writeFile(folder / "88.DAT", testing::generatedYear(kMostEntries - 1));
    const std::string before = fileBytes(folder / "88.DAT");
    // The second entry's date and pace are out of range too: the full file is what the screen
    // says.
    const auto run = runProgramHere(
        kToForm + typedEntry("t", "1", "2", "3", "20", "0") + "key C\nkey A\n" +
            typedEntry("t", "1", "32", ".001", "60", "0") + "shot full\nkey C\nclick 300 113\n" +
            "shot still\nkey I\nshot again\n" + typedEntry("t", "1", "4", "3", "20", "0") +
            "shot fullAgain\nkey C\nkey R\nshot menu\nkey E\n",
        folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The eight blanks behind the text reach past the end of the date and pace messages, which are
    // both 23 characters long, so no remainder of either can show beside it.
    EXPECT_EQ(run.row("full", 9).substr(22, 25), "YEAR FILE IS FULL        ");
    EXPECT_EQ(run.row("still", 9).substr(22, 17), "YEAR FILE IS FULL");
    EXPECT_EQ(run.row("still", 4).substr(23, 9), "RUN TYPE:");
    EXPECT_EQ(run.row("again", 8).substr(0, 41), "ENTER `T' FOR TRAINING RUN, `R' FOR RACE ");
    // This third entry has a real date and an ordinary pace, so the message can come only from the
    // number of entries in the file.
    EXPECT_EQ(run.row("fullAgain", 9).substr(22, 17), "YEAR FILE IS FULL");
    EXPECT_EQ(run.row("menu", 8).substr(22, 25), "STRIDEMONITOR Version 4.1");
    EXPECT_EQ(fileBytes(folder / "88.DAT"), before + "T, 1  2 88 3  20  0 \r\n");
}

// The count is the load's own: a file whose entries do not all read fails at the load, and
// until then counts as not full.
TEST_F(EntryForm, aFileWhoseEntriesDoNotReadCountsAsNotFull) {
    // The x stands where the day belongs, so the load fails on the first line. The readable
    // entries behind it alone would fill the file; if they were counted, row 9 would show the
    // message and C would write nothing.
    const std::string bytes = "R, 3 x 88 3 20 0\r\n" + testing::generatedYear(kMostEntries);
    writeFile(folder / "88.DAT", bytes);
    const auto run = runProgramHere(
        kToForm + typedEntry("t", "1", "2", "3", "20", "0") + "shot confirm\nkey C\nkey R\nkey E\n",
        folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("confirm", 9), std::string(80, ' '));
    EXPECT_EQ(fileBytes(folder / "88.DAT"), bytes + "T, 1  2 88 3  20  0 \r\n");
}

// The lines of 2026.DAT hold the year 26, not the 20 that its name begins with, so that the
// reports show the date the confirmation showed.
TEST_F(EntryForm, aFullYearWritesItsLastTwoDigits) {
    const auto run = runProgramHere(
        "key x\nkey a\nline 2026\n" + typedEntry("t", "12", "14", "6.2", "45", "30") +
            "shot confirm\nkey C\nkey R\nkey t\nline 2026\nline 12\nshot table\nkey x\nkey E\n",
        folder, {.pointer = false});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The confirmation shows the year as typed, and the file name keeps all four digits too. Only
    // the year inside the line is shortened, and the month table then shows that shorter one.
    EXPECT_EQ(run.row("confirm", 5).substr(27, 17), "DATE: 12/14/2026 ");
    EXPECT_EQ(fileBytes(folder / "2026.DAT"), "T, 12  14 26 6.2  45  30 \r\n");
    EXPECT_NE(run.shot("table").find("12/14/26"), std::string::npos) << run.shot("table");
}

TEST_F(EntryForm, negativeValuesAndLongYearsReadBack) {
    const auto run = runProgramHere("key x\nkey a\nline 1988\n" +
                                        typedEntry("t", "12", "31", "-1.5", "-45", "1E-3") +
                                        "key C\nkey R\nkey y\nline 1988\nkey E\n",
                                    folder);
    ASSERT_EQ(run.exitCode, 0);
    // A number that is not negative has a blank where the minus sign would stand, and a blank
    // follows each number. The year is plain text without either, which is why -1.5 touches the
    // 88. The 1E-3 that was typed is written as .001.
    EXPECT_EQ(fileBytes(folder / "1988.DAT"), "T, 12  31 88-1.5 -45  .001 \r\n");
    // The single entry sits in slot 1 and the count is 2. The test stops here if the load brought
    // nothing, before it looks into that slot.
    ASSERT_EQ(entryCount, 2);
    EXPECT_EQ(trainingLog.slots[1].year, 88);
    EXPECT_EQ(trainingLog.slots[1].miles, -1.5F);
    EXPECT_EQ(trainingLog.slots[1].minutes, -45);
}

TEST_F(EntryForm, appendingRepairsTheEndOfTheData) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        int entries;
    };
    const std::string line = "T, 1  2 88 3  20  0 \r\n";
    const std::string mark = "\xEF\xBB\xBF";
    // Ctrl-Zs at the end are dropped, and a missing or half line end is completed to CR LF before
    // the new line goes in. An existing LF stays as it is, so a file may end up with both kinds.
    // The last number counts the entries after the append.
    const Case cases[] = {
        {"Ctrl-Z at the end", "R, 1  1 88 3  20  0 \r\n\x1a", "R, 1  1 88 3  20  0 \r\n" + line, 2},
        {"only Ctrl-Zs after the first", "R, 1  1 88 3  20  0 \r\n\x1a\x1a\x1a",
         "R, 1  1 88 3  20  0 \r\n" + line, 2},
        {"no last line end", "R, 1  1 88 3  20  0 ", "R, 1  1 88 3  20  0 \r\n" + line, 2},
        {"a lone CR", "R, 1  1 88 3  20  0 \r", "R, 1  1 88 3  20  0 \r\n" + line, 2},
        {"LF line ends", "R,1,1,88,3,20,0\n", "R,1,1,88,3,20,0\n" + line, 2},
        // The mark is no data: the first line follows it directly.
        {"a byte-order mark alone", mark, mark + line, 1},
        {"a mark and Ctrl-Z", mark + "\x1a", mark + line, 1},
        {"a mark and a line", mark + "R, 1  1 88 3  20  0 ",
         mark + "R, 1  1 88 3  20  0 \r\n" + line, 2},
    };
    for (const Case& c : cases) {
        writeFile(folder / "88.DAT", c.before);
        const auto run = runProgramHere(kToForm + typedEntry("t", "1", "2", "3", "20", "0") +
                                            "key C\nkey R\nkey y\nline 88\nkey E\n",
                                        folder);
        ASSERT_EQ(run.exitCode, 0) << c.name;
        EXPECT_EQ(fileBytes(folder / "88.DAT"), c.after) << c.name;
        EXPECT_EQ(entryCount, c.entries + 1) << c.name;
    }
}

// The open for appending reads the whole file once, before the form asks anything: what
// would make the year unloadable once a line is behind it ends the program there, with the
// file as it was.
TEST_F(EntryForm, filesNoLineCanFollowAreRefusedAtTheOpen) {
    struct Case {
        const char* name;
        std::string bytes;
        int condition;
        const char* where;
    };
    const std::string first = "R, 1  1 88 3  20  0 \r\n";
    const Case cases[] = {
        {"data hidden behind Ctrl-Z", first + "\x1aold\r\n", 75, ""},
        {"cut short across lines", first + "R, 1  5\r\n88 3\r\n", 62, "IN 88.DAT, LINE 2"},
        {"cut short at a line end", first + "R, 1  5\r\n\r\n", 62, "IN 88.DAT, LINE 2"},
    };
    for (const Case& c : cases) {
        writeFile(folder / "88.DAT", c.bytes);
        const auto run = runProgramHere(kToForm + "shot error\nkey x\n", folder);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        const std::string codes = testing::errorCodesRow(c.condition, 201);
        EXPECT_EQ(run.row("error", 5).substr(0, codes.size()), codes) << c.name;
        // An empty `where` compares two empty strings, so row 7 is left unchecked for the Ctrl-Z
        // case.
        EXPECT_EQ(run.row("error", 7).substr(0, std::string(c.where).size()), c.where) << c.name;
        EXPECT_EQ(fileBytes(folder / "88.DAT"), c.bytes) << c.name;
    }
}

TEST_F(EntryForm, aSameNameOfOtherCaseIsAppendedTo) {
    // The file starts out empty, so its whole content afterwards is the appended line.
    writeFile(folder / "88.dat", "");
    const auto run = runProgramHere(
        kToForm + typedEntry("t", "1", "2", "3", "20", "0") + "key C\nkey R\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(fileBytes(folder / "88.dat"), "T, 1  2 88 3  20  0 \r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "88.DAT")) << "a second file beside it";
}

// The screen shows code page 437; the name on disk is what those characters are in UTF-8, so
// that the listing, the shell and the next year access all read the same name.
TEST_F(EntryForm, aYearBeyondAsciiNamesItsFileInUtf8) {
    const auto run =
        runProgramHere("key x\nkey a\nline 88\u00e4\n" + typedEntry("t", "1", "2", "3", "20", "0") +
                           "key C\nkey R\nkey y\nline 77\nshot listing\nkey o\n"
                           "line 88\u00e4\nkey E\n",
                       folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(fileBytes(folder / "88\xC3\xA4.DAT"), "T, 1  2 88 3  20  0 \r\n");
    // The length counts bytes, not columns: the a-umlaut takes two in UTF-8, so the
    // three-character name, five blanks of padding and ".DAT" make 13 bytes on 12 columns.
    EXPECT_EQ(run.row("listing", 14).substr(0, 13), "88\u00e4     .DAT");
    EXPECT_EQ(entryCount, 2);
}

}  // namespace
}  // namespace sm
