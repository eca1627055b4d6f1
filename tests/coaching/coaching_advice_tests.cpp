// The coaching advice through the scripted runner: the time prompt, the distance choice by key
// and by click, the row each time is advised from, and the advice screen in both modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/replay_run.h"

namespace sm {
namespace {

using testing::runReplay;

// Plays scripted runs of the coaching screens through runReplay and checks the named shots they
// take. A script reaches the time prompt, types a time, picks the distance and shoots the result,
// and it must also leave by the menu for the run to end with exit code 0. Text is looked up by
// 1-based row and column on an 80 by 25 screen, while pixels count from 0 with 8 to a character,
// so row 15 covers pixel rows 112 to 119. The expected advice sits in one table, kRows, which most
// of the tests reach through rowOf.
const std::vector<int> kBlue{0x00, 0x00, 0xAA};
const std::vector<int> kGreen{0x00, 0xAA, 0x00};
const std::vector<int> kYellow{0xFF, 0xFF, 0x55};
const std::vector<int> kBlack{0x00, 0x00, 0x00};
const std::vector<int> kWhite{0xFF, 0xFF, 0xFF};

const std::string kPrompt = "ENTER YOUR LATEST 5K OR 10K TIME IN MINUTES (CAN INCLUDE DECIMALS) ";
const std::string kFiveKLine = "IF TIME IS FOR A 5K,            TYPE `A'";
const std::string kTenKLine = "IF TIME IS FOR A 10K,           TYPE `B'";
const std::string kSelect = "           SELECT A OR B";

// From the title to the coaching screen's time prompt.
const std::string kToCoaching = "key x\nkey c\n";

// The time typed, the distance key, the advice screen shot, then back to the menu and out.
std::string advised(const std::string& time, const std::string& key) {
    return kToCoaching + "line " + time + "\nkey " + key + "\nshot advice\nkey x\nkey E\n";
}

// Fills the text out to a full 80-column row, so that comparing with it also proves the rest of
// the row blank. The text must not be longer than 80 characters: the subtraction is unsigned and
// would wrap to a huge count.
std::string padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

// The text of a row from a 1-based column on, as long as `expected`.
std::string at(const testing::ReplayRun& run, int row, int column, const std::string& expected) {
    // What follows the expected text in the row is not looked at, so a caller that cares about the
    // remainder has to compare the whole row.
    return run.row("advice", row).substr(static_cast<std::size_t>(column - 1), expected.size());
}

// Row and column are 1-based, as on the text screen; the test takes 1 off both before indexing.
struct Placed {
    int row;
    int column;
    std::string text;
};

// Checks the advice screen completely, blanks included, then samples its outlines. The later tests
// look at a few places and lean on this one for the layout.
TEST(CoachingAdvice, aFortyOneMinuteTenKPrintsEveryTextAtItsPlace) {
    const auto run = runReplay(advised("41", "b"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Placed placed[] = {
        {4, 5, "3-4 TIMES PER WEEK"},
        {7, 3, "Run three miles or more"},
        {8, 3, "at a pace no slower than"},
        {9, 5, " 8 : 41  per mile"},
        {10, 5, "but not as fast as"},
        {11, 5, " 7 : 0 per mile."},
        {4, 33, "1 TIME PER WEEK"},
        {7, 32, "Run 3 to 5 miles"},
        {8, 31, "at an even pace of"},
        {9, 31, " 7 : 0  per mile"},
        {4, 60, "1 TIME PER WEEK"},
        {7, 57, "Run 3 to 6, 880 yard"},
        {8, 58, "(1/2 mi.) intervals"},
        {9, 66, "or"},
        {10, 57, "run 8 to 12, 440 yard"},
        {11, 58, "(1/4 mi.) intervals"},
        {12, 61, "at a pace of"},
        {13, 58, " 6 : 8  per mile"},
        {14, 59, "and jog or walk"},
        {15, 56, "to recover your breath"},
        {16, 58, "between intervals."},
        {18, 56, "(Run the 880's in:"},
        {19, 68, " 3 : 0 )"},
        {20, 56, "(Run the 440's in:"},
        {21, 68, " 1 : 30 )"},
        {25, 50, "TYPE ANY KEY TO CONTINUE"},
    };
    // The expected screen starts blank and the texts are laid over it, so a stray character
    // anywhere on the 25 rows fails, not just a missing text.
    std::vector<std::string> screen(25, std::string(80, ' '));
    for (const Placed& p : placed) {
        // Replacing as many characters as the text has keeps the row 80 wide, provided the text
        // ends by column 80.
        screen[static_cast<std::size_t>(p.row - 1)].replace(static_cast<std::size_t>(p.column - 1),
                                                            p.text.size(), p.text);
    }
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(run.row("advice", row), screen[static_cast<std::size_t>(row - 1)]) << row;
    }
    // The cursor rests just past the last text printed: column 50 plus the 24 characters of the
    // continue line gives 74.
    EXPECT_EQ(run.headerLine("advice", 1), "cursor 25 74");
    // Every text in light grey; only the outlines are green.
    EXPECT_EQ(run.colourRow("advice", 9).substr(4, 17), std::string(17, '7'));
    // Offset 49 and length 24 are columns 50 to 73, exactly the continue line.
    EXPECT_EQ(run.colourRow("advice", 25).substr(49, 24), std::string(24, '7'));
    for (auto [x, y] : {std::pair{10, 10},
                        {210, 180},
                        {12, 100},
                        {212, 100},
                        {100, 180},
                        {424, 10},
                        {629, 180},
                        {426, 100},
                        {631, 100},
                        {500, 10}}) {
        // The points lie on two doubled frames, with vertical lines at x 10 and 12, 210 and 212,
        // 424 and 426, 629 and 631, and horizontal ones at y 10 and 180.
        EXPECT_EQ(run.pixel("advice", x, y), kGreen) << x << "," << y;
    }
    // Between the doubled lines, and the unframed middle column.
    for (auto [x, y] : {std::pair{11, 100},
                        {211, 100},
                        {425, 100},
                        {630, 100},
                        {213, 100},
                        {300, 10},
                        {300, 180},
                        {9, 100},
                        {632, 100},
                        {100, 181}}) {
        // These points sit one pixel off the lines, such as x 11 between 10 and 12 or y 181 under
        // the bottom edge, so a frame that is filled in, shifted or too thick is caught.
        EXPECT_EQ(run.pixel("advice", x, y), kBlue) << x << "," << y;
    }
}

// A 5K time is turned into a 10K time by doubling it and adding one minute: 2 x 20 + 1 = 41. The
// two shots are compared whole, so colours and outlines have to agree as well as the text.
TEST(CoachingAdvice, aTwentyMinuteFiveKGivesTheSameScreenAsAFortyOneMinuteTenK) {
    const auto tenK = runReplay(advised("41", "b"));
    ASSERT_EQ(tenK.exitCode, 0) << tenK.errors;
    const std::string expected = tenK.shot("advice");
    const auto fiveK = runReplay(advised("20", "a"));
    ASSERT_EQ(fiveK.exitCode, 0) << fiveK.errors;
    EXPECT_EQ(fiveK.shot("advice"), expected);
}

// What the advice screen prints from one row of the pace table.
struct AdvisedRow {
    // The key that rowOf searches by, in whole minutes.
    int tenKMinutes;
    std::string easy;      // row 9, column 5
    std::string even;      // row 11, column 5
    std::string steady;    // row 9, column 31
    std::string interval;  // row 13, column 58
    std::string halfMile;  // row 19, column 68
    std::string quarter;   // row 21, column 68
};

// The spacing and the unpadded seconds are part of what is expected, as in " 7 : 0 per mile.". The
// splits come from the interval pace rounded to the nearest minute: 6:58 counts as 7, so the half
// mile is 3:30 and the quarter 1:45, while 6:16 counts as 6 and gives 3:0 and 1:30.
const AdvisedRow kRows[] = {
    // The whole-minute interval pace of 4:08 is 4: the splits are 2:0 and 1:0.
    {27, " 5 : 50  per mile", " 4 : 41 per mile.", " 4 : 41  per mile", " 4 : 8  per mile",
     " 2 : 0 )", " 1 : 0 )"},
    {40, " 8 : 29  per mile", " 6 : 50 per mile.", " 6 : 50  per mile", " 5 : 59  per mile",
     " 3 : 0 )", " 1 : 30 )"},
    {41, " 8 : 41  per mile", " 7 : 0 per mile.", " 7 : 0  per mile", " 6 : 8  per mile",
     " 3 : 0 )", " 1 : 30 )"},
    {42, " 8 : 53  per mile", " 7 : 10 per mile.", " 7 : 10  per mile", " 6 : 16  per mile",
     " 3 : 0 )", " 1 : 30 )"},
    {47, " 9 : 51  per mile", " 7 : 58 per mile.", " 7 : 58  per mile", " 6 : 58  per mile",
     " 3 : 30 )", " 1 : 45 )"},
    {52, " 10 : 48  per mile", " 8 : 45 per mile.", " 8 : 45  per mile", " 7 : 41  per mile",
     " 4 : 0 )", " 2 : 0 )"},
    // Faster than the row above it, as the table has it.
    {53, " 10 : 59  per mile", " 8 : 34 per mile.", " 8 : 34  per mile", " 7 : 49  per mile",
     " 4 : 0 )", " 2 : 0 )"},
    {60, " 12 : 6  per mile", " 10 : 0 per mile.", " 10 : 0  per mile", " 8 : 47  per mile",
     " 4 : 30 )", " 2 : 15 )"},
};

// An unknown minute is recorded as a failure and the first row handed back, so the caller still
// holds a valid reference. ASSERT macros cannot be used here because they need a function that
// returns void.
const AdvisedRow& rowOf(int tenKMinutes) {
    for (const AdvisedRow& row : kRows) {
        if (row.tenKMinutes == tenKMinutes) return row;
    }
    ADD_FAILURE() << "no expected row " << tenKMinutes;
    return kRows[0];
}

TEST(CoachingAdvice, eachTimeIsAdvisedFromTheRowOfItsWholeMinuteTenK) {
    struct Case {
        const char* time;
        const char* key;
        // The tenKMinutes of the expected row, after rounding and after holding the result between
        // 27 and 60; it must be present in kRows.
        int row;
    };
    const Case cases[] = {
        {"41", "b", 41},
        {"20", "a", 41},
        {"20.3", "a", 42},   // 41.6
        {"40.5", "b", 41},   // halves go up
        {"19.75", "a", 41},  // 40.5
        {"40.49", "b", 40},
        {"47", "B", 47},
        {"52", "b", 52},
        {"53", "b", 53},
        {"29.5", "a", 60},  // exactly 60
        {"30", "a", 60},    // 61
        {"75", "b", 60},
        {"13", "A", 27},
        {"27", "b", 27},
        {"26.5", "b", 27},
        // Below the table: advised from its fastest row.
        {"12", "a", 27},  // 25
        {"12", "b", 27},
        {"26.49", "b", 27},
        {".01", "a", 27},
        // Far above the table, or past the whole range once doubled: the slowest row.
        {"20000", "a", 60},
        {"40000", "b", 60},
        {"2E38", "a", 60},
        {"3.4E38", "b", 60},
    };
    // Every case is a run of its own, and the time and key are printed with a failure because the
    // line number is the same for them all.
    for (const Case& c : cases) {
        const auto run = runReplay(advised(c.time, c.key));
        ASSERT_EQ(run.exitCode, 0) << c.time << run.errors;
        const AdvisedRow& row = rowOf(c.row);
        // The easy pace differs in every row of kRows and so identifies the row. The splits do
        // not: rows 40, 41 and 42 share 3:0 and 1:30.
        EXPECT_EQ(at(run, 9, 5, row.easy), row.easy) << c.time << " " << c.key;
        EXPECT_EQ(at(run, 11, 5, row.even), row.even) << c.time << " " << c.key;
        EXPECT_EQ(at(run, 9, 31, row.steady), row.steady) << c.time << " " << c.key;
        EXPECT_EQ(at(run, 13, 58, row.interval), row.interval) << c.time << " " << c.key;
        EXPECT_EQ(at(run, 19, 68, row.halfMile), row.halfMile) << c.time << " " << c.key;
        EXPECT_EQ(at(run, 21, 68, row.quarter), row.quarter) << c.time << " " << c.key;
    }
}

// Four refused answers are given in one run, the bare "line" being an empty one, and then 41 is
// accepted to show that the prompt still works.
TEST(CoachingAdvice, aTimeOfZeroOrBelowIsAskedAgainAsABadNumberIs) {
    const auto run = runReplay(kToCoaching + "shot prompt\nline 0\nline -3\nline\nline abc\n" +
                               "shot redo\nline 41\nkey b\nshot advice\nkey x\nkey E\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("prompt", 8), padded(kPrompt));
    // The prompt is 67 characters long with its trailing blank, so typing begins in column 68.
    EXPECT_EQ(run.headerLine("prompt", 1), "cursor 8 68");
    // The colours the menu left stay in force.
    EXPECT_EQ(run.colourRow("prompt", 8).substr(0, 66), std::string(66, '7'));
    const std::string answers[] = {"0", "-3", "", "abc"};
    for (int i = 0; i < 4; ++i) {
        // A refused answer takes two rows, its prompt and the message below it, so answer i is on
        // row 8 + 2i: "abc", with i = 3, is on row 14 and its message on row 15.
        EXPECT_EQ(run.row("redo", 8 + 2 * i), padded(kPrompt + answers[i])) << answers[i];
        EXPECT_EQ(run.row("redo", 9 + 2 * i), padded("Redo from start")) << answers[i];
    }
    // Four refusals fill rows 8 to 15, which puts the fresh prompt on row 16.
    EXPECT_EQ(run.row("redo", 16), padded(kPrompt));
    EXPECT_EQ(run.headerLine("redo", 1), "cursor 16 68");
    EXPECT_EQ(at(run, 9, 5, rowOf(41).easy), rowOf(41).easy);
}

TEST(CoachingAdvice, theDistanceLettersOfEitherCaseChoose) {
    // 20 minutes: 41 as a 5K, and below the table (the 27-minute row) as a 10K.
    struct Case {
        const char* key;
        int row;
    };
    for (const Case& c : {Case{"a", 41}, Case{"A", 41}, Case{"b", 27}, Case{"B", 27}}) {
        const auto run = runReplay(advised("20", c.key));
        ASSERT_EQ(run.exitCode, 0) << c.key << run.errors;
        // The easy pace alone is enough here, since no two rows of kRows share it.
        EXPECT_EQ(at(run, 9, 5, rowOf(c.row).easy), rowOf(c.row).easy) << c.key;
    }
}

// A letter, a function key and a digit that mean nothing here must leave the choice open, and "key
// a" must still work after them.
TEST(CoachingAdvice, theDistanceChoiceAndItsWrongKeys) {
    const auto run = runReplay(kToCoaching +
                               "line 20\nshot choice\nkey q\nshot wrong\nkey F1\nkey 1\n"
                               "shot again\nkey a\nshot advice\nkey x\nkey E\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const char* shot : {"choice", "wrong", "again"}) {
        EXPECT_EQ(run.row(shot, 15), padded(std::string(19, ' ') + kFiveKLine)) << shot;
        EXPECT_EQ(run.row(shot, 16), padded(std::string(19, ' ') + kTenKLine)) << shot;
        EXPECT_EQ(run.colourRow(shot, 15).substr(19, 40), std::string(40, '7')) << shot;
        // The bar covers the 5K line before the pointer has moved: text row 15 is pixel rows 112
        // to 119, and y 121 below it, in row 16, must still be background.
        EXPECT_EQ(run.pixel(shot, 60, 112), kYellow) << shot;
        EXPECT_EQ(run.pixel(shot, 560, 119), kYellow) << shot;
        EXPECT_EQ(run.pixel(shot, 70, 121), kBlue) << shot;
    }
    // Row 14 is among the rows that must be blank, which shows that the select message is absent
    // until a wrong key is pressed.
    for (int row = 1; row <= 25; ++row) {
        if (row == 15 || row == 16) continue;
        EXPECT_EQ(run.row("choice", row), padded("")) << row;
    }
    EXPECT_EQ(run.row("wrong", 14), padded(kSelect));
    EXPECT_EQ(run.row("again", 14), padded(kSelect));
    EXPECT_EQ(at(run, 9, 5, rowOf(41).easy), rowOf(41).easy);
}

// The boundary is the top of text row 16, (16 - 1) x 8 = 120: pixel row 119 still picks the 5K and
// 120 the 10K. The areas reach the screen's edges, not just the two lines of text.
TEST(CoachingAdvice, theBarFollowsThePointerAndClicksChooseByPixelRow120) {
    struct Case {
        // Script lines joined straight into the run, so the last one must end in a newline.
        const char* clicks;
        int row;  // of 20 minutes: 41 for the 5K, 27 for the 10K
    };
    // In the right-button cases the closing key picks the opposite of the line pointed at. With
    // the pointer at y 60 a mistaken choice would give row 41, but "key b" gives 27, so the two
    // cannot be confused.
    const Case cases[] = {
        {"click 300 119\n", 41},
        {"click 300 0\n", 41},
        {"click 300 120\n", 27},
        {"click 639 199\n", 27},
        // The right button, or both, choose nothing.
        {"move 300 60\nbuttons 2\nbuttons 0\nbuttons 3\nbuttons 0\nkey b\n", 27},
        {"move 300 160\nbuttons 2\nbuttons 0\nbuttons 3\nbuttons 0\nkey a\n", 41},
        // A click chooses while the wrong-key message stands.
        {"key z\nclick 300 50\n", 41},
    };
    for (const Case& c : cases) {
        const auto run = runReplay(kToCoaching + "line 20\n" + c.clicks +
                                   "shot advice\nclick 10 10\nshot menu\nkey E\n");
        ASSERT_EQ(run.exitCode, 0) << c.clicks << run.errors;
        EXPECT_EQ(at(run, 9, 5, rowOf(c.row).easy), rowOf(c.row).easy) << c.clicks;
        // A left click ends the advice as a key does.
        EXPECT_EQ(run.row("menu", 8).substr(22, 25), "STRIDEMONITOR Version 4.1") << c.clicks;
    }

    // Moves without clicking, crossing the boundary both ways and touching the first and last
    // pixel rows. The advice is never shot here; "key a" and "key E" are there to finish the run.
    const auto run = runReplay(kToCoaching +
                               "line 20\nmove 300 125\nshot ten\nmove 300 119\nshot five\n"
                               "move 300 199\nshot bottom\nmove 300 0\nshot top\nkey a\nkey E\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const char* shot : {"ten", "bottom"}) {
        // The bar is on text row 16, so its first and last pixel rows are 120 and 127, and 119
        // belongs to the line it has left.
        EXPECT_EQ(run.pixel(shot, 70, 120), kYellow) << shot;
        EXPECT_EQ(run.pixel(shot, 70, 127), kYellow) << shot;
        EXPECT_EQ(run.pixel(shot, 70, 119), kBlue) << shot;
    }
    for (const char* shot : {"five", "top"}) {
        EXPECT_EQ(run.pixel(shot, 70, 112), kYellow) << shot;
        EXPECT_EQ(run.pixel(shot, 70, 120), kBlue) << shot;
    }
}

// With --no-mouse there is no bar and the clicks must do nothing. The first click would have
// picked the 5K and row 41, so ending on row 27 shows that "key b" made the choice.
TEST(CoachingAdvice, withoutAPointerOnlyTheKeysChoose) {
    const auto run = runReplay(kToCoaching + "line 20\nshot choice\nclick 300 50\nclick 300 150\n" +
                                   "shot still\nkey b\nshot advice\nkey x\nkey E\n",
                               "--no-mouse");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.pixel("choice", 70, 113), kBlue);
    EXPECT_EQ(run.row("still", 15), padded(std::string(19, ' ') + kFiveKLine));
    // A click is not treated as a wrong key either: the select message stays away.
    EXPECT_EQ(run.row("still", 14), padded(""));
    EXPECT_EQ(at(run, 9, 5, rowOf(27).easy), rowOf(27).easy);
}

// The colour run supplies the expected text, so the two modes are held to the same 25 rows; the
// pixels then show white for the bar and the outlines, on black.
TEST(CoachingAdvice, onTheTwoColourCanvasEverythingIsInTheForeground) {
    const auto colour = runReplay(advised("20", "a"));
    ASSERT_EQ(colour.exitCode, 0) << colour.errors;
    const auto run = runReplay(
        kToCoaching + "line 20\nshot choice\nkey a\nshot advice\nkey x\nkey E\n", "--mono");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.headerLine("advice", 0), "mode mono");
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(run.row("advice", row), colour.row("advice", row)) << row;
    }
    EXPECT_EQ(run.pixel("choice", 70, 113), kWhite);
    EXPECT_EQ(run.pixel("choice", 70, 121), kBlack);
    for (auto [x, y] : {std::pair{10, 10}, {212, 180}, {424, 100}, {631, 10}}) {
        EXPECT_EQ(run.pixel("advice", x, y), kWhite) << x << "," << y;
    }
    // The gap inside the doubled line and the unframed middle column stay dark in this mode too.
    EXPECT_EQ(run.pixel("advice", 11, 100), kBlack);
    EXPECT_EQ(run.pixel("advice", 300, 10), kBlack);
}

}  // namespace
}  // namespace sm
