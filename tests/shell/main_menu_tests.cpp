// The main menu through the scripted runner: texts, frame, bar, keys and clicks.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/training_log.h"
#include "support/replay_run.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::runReplay;

const std::vector<int> kYellow{0xFF, 0xFF, 0x55};
const std::vector<int> kBlue{0x00, 0x00, 0xAA};
const std::vector<int> kGrey{0xAA, 0xAA, 0xAA};

TEST(MainMenu, drawsTitleChoicesFrameAndBarInColour) {
    const auto run = runReplay("key x\nshot menu\nkey E\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The title is centred in 80 columns: 22 blanks, 25 characters and 33 blanks. Comparing the
    // full row also shows that nothing else is on it.
    EXPECT_EQ(run.row("menu", 8),
              std::string(22, ' ') + "STRIDEMONITOR Version 4.1" + std::string(33, ' '));
    const char* texts[] = {
        "To add data to the file,                      type `A'",
        "For a graph of a specific month's training,   type `G'",
        "For a table of a specific month's training,   type `T'",
        "For a year's graph of monthly averages,       type `M'",
        "For a table of race results,                  type `R'",
        "To access a different year of data,           type `Y'",
        "For coaching advice,                          type `C'",
        "To end,                                       type `E'",
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(run.row("menu", 11 + i).substr(12, 54), texts[i]);
        // The colour is checked for the blanks between text and key as well, 54 columns in all.
        EXPECT_EQ(run.colourRow("menu", 11 + i).substr(12, 54), std::string(54, '7'));
    }
    EXPECT_EQ(run.pixel("menu", 5, 5), kBlue);
    // Four corners of the frame, then a point on the line between title and choices (y 70) and one
    // on the left side.
    for (auto [x, y] :
         {std::pair{40, 47}, {580, 47}, {580, 150}, {40, 150}, {300, 70}, {40, 100}}) {
        EXPECT_EQ(run.pixel("menu", x, y), kGrey) << x << "," << y;
    }
    // Between the top edge and the dividing line the background shows, so the frame is drawn as
    // lines and not filled.
    EXPECT_EQ(run.pixel("menu", 300, 52), kBlue);
    // The bar covers row 11 from x 60 to 560; its capture at row 9 left nothing behind.
    EXPECT_EQ(run.pixel("menu", 60, 80), kYellow);
    // With the pixel before it, this gives opposite corners of the bar. A text row is 8 pixels
    // high, so row 11 covers y 80 to 87.
    EXPECT_EQ(run.pixel("menu", 560, 87), kYellow);
    EXPECT_EQ(run.pixel("menu", 59, 80), kBlue);
    EXPECT_EQ(run.pixel("menu", 300, 74), kBlue);
}

TEST(MainMenu, theBarFollowsThePointerBandAndStaysOutsideTheRows) {
    // The pointer's y gives the row as y / 8 + 1: 85 is row 11, 100 is row 13 and 143 is row 18.
    // The heights 20 and 199 lie outside rows 11 to 18, so the bar has to stay on row 13 in both
    // of those shots. The probes at x 70 are inside the bar but left of the text.
    const auto run = runReplay(
        "key x\nmove 300 85\nshot row11\nmove 300 100\nshot row13\nmove 300 20\nshot above\n"
        "move 300 199\nshot below\nmove 300 143\nshot row18\nkey E\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.pixel("row11", 70, 81), kYellow);
    // The row the bar has left must be blue again, so moving it also has to restore what was under
    // it.
    EXPECT_EQ(run.pixel("row13", 70, 81), kBlue);
    EXPECT_EQ(run.pixel("row13", 70, 97), kYellow);
    EXPECT_EQ(run.pixel("above", 70, 97), kYellow);
    EXPECT_EQ(run.pixel("below", 70, 97), kYellow);
    EXPECT_EQ(run.pixel("row18", 70, 97), kBlue);
    EXPECT_EQ(run.pixel("row18", 70, 137), kYellow);
}

TEST(MainMenu, aLeftClickChoosesTheRowUnderTheBar) {
    // Row 18 is the end: the actions after the click are never used.
    const auto run = runReplay("key x\nmove 300 140\nbuttons 1\nbuttons 0\nshot never\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The press alone chooses. The release and the shot are the two actions left over.
    EXPECT_NE(run.errors.find("2 actions not used"), std::string::npos) << run.errors;
}

TEST(MainMenu, aTapWithPressAndReleaseInOneBatchChooses) {
    // Row 16 asks for a year; row 18 ends. A tap on the title is taken there and only there.
    const auto folder = testing::scratchFolder("MainMenu.aTap");
    testing::copyFixture("88.DAT", folder);
    // Both taps at y 141 fall on row 18. If the first one passed through the title to the menu,
    // the program would end before the menu shot. The tap at y 124 is row 16, and the last one
    // ends the program, leaving a single action unused.
    const auto run = runReplay(
        "tap 300 141\nshot menu\ntap 300 124\nshot year\nline 88\ntap 300 141\nshot never\n", "",
        folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("menu", 8).substr(22, 25), "STRIDEMONITOR Version 4.1");
    EXPECT_EQ(run.row("year", 8).substr(0, 40), "Enter the last two digits of the year of");
    EXPECT_NE(run.errors.find("1 actions not used"), std::string::npos) << run.errors;
}

TEST(MainMenu, aTapIntoALineInputDoesNotChooseOnTheMenuAfterIt) {
    const auto folder = testing::scratchFolder("MainMenu.aTapIntoALineInput");
    testing::copyFixture("88.DAT", folder);
    // The tap at y 84 arrives while the year is being asked for, at the height of the menu's row
    // 11. If it were kept, the menu after the load would open the entry form and the shot would
    // not show the loaded year.
    const auto run = runReplay("key x\nkey y\ntap 300 84\nline 88\nshot menu\nkey E\n", "", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("menu", 8).substr(22, 25), "Ready to access data from");
    EXPECT_EQ(run.errors, "");
}

TEST(MainMenu, theRightButtonOrBothChooseNothing) {
    // The pointer rests on row 18, so a button wrongly taken as a choice would end the program
    // early and the unused actions would be reported in errors. 2 is the right button, 3 is left
    // and right together.
    const auto run = runReplay(
        "key x\nmove 300 140\nbuttons 2\nbuttons 0\nbuttons 3\nbuttons 0\nshot still\nkey E\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.headerLine("still", 0), "mode color");
    EXPECT_EQ(run.errors, "");
}

TEST(MainMenu, lettersOfEitherCaseChooseAndOtherKeysDoNothing) {
    for (const char* end : {"key e", "key E"}) {
        // The shot comes after the keys that must do nothing. The one after the last key stays
        // unused only if that key, in either case, ended the program.
        const auto run =
            runReplay(std::string("key x\nkey Up\nkey F1\nkey z\nkey 1\nshot still\n") + end +
                      "\nshot never\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.row("still", 8).substr(22, 25), "STRIDEMONITOR Version 4.1");
        EXPECT_NE(run.errors.find("1 actions not used"), std::string::npos) << end;
    }
}

TEST(MainMenu, aScreenThatReturnsLeavesAFreshMenu) {
    const auto run =
        runReplay("key x\nmove 300 100\nkey c\nline 41\nkey b\nkey x\nshot back\nkey E\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("back", 8).substr(22, 25), "STRIDEMONITOR Version 4.1");
    // Each return draws the menu afresh, with the bar back on row 11.
    EXPECT_EQ(run.pixel("back", 70, 81), kYellow);
    EXPECT_EQ(run.pixel("back", 70, 97), kBlue);
}

TEST(MainMenu, withoutAPointerNoBarIsDrawn) {
    const auto run = runReplay("key x\nshot menu\nkey E\n", "--no-mouse");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The same spot is yellow on a fresh menu when there is a pointer.
    EXPECT_EQ(run.pixel("menu", 70, 81), kBlue);
}

TEST(MainMenu, theCloseButtonEndsTheProgram) {
    const auto run = runReplay("key x\nclose\nshot never\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("1 actions not used"), std::string::npos) << run.errors;
}

TEST(MainMenu, titleLineGivesTheLoadedYearItsCentury) {
    struct Case {
        const char* yearText;
        const char* expected;
    };
    for (const Case& c : {Case{"26", "Ready to access data from 2026.DAT"},
                          Case{"88", "Ready to access data from 1988.DAT"},
                          Case{"1988", "Ready to access data from 1988.DAT"}}) {
        // Each spelling gets a folder of its own, so the title for 1988 cannot come from a file
        // named 88.DAT.
        const auto folder = testing::scratchFolder(std::string("century") + c.yearText);
        // The file keeps the digits as typed, while the title shows four: 26.DAT is announced as
        // 2026.DAT.
        testing::writeFile(folder / (std::string(c.yearText) + ".DAT"),
                           "T, 3  5 88 6.2  45  30 \r\n");
        const auto run = runReplay(
            std::string("key x\nkey y\nline ") + c.yearText + "\nshot menu\nkey E\n", "", folder);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.row("menu", 8).substr(22, 34), c.expected);
    }
}

// Escape at every question goes back to the menu, and the year file holds only the runs that
// were confirmed with C before it (88.DAT's three lines, plus one where a run was confirmed).
TEST(MainMenu, escapeAtEveryQuestionGoesBackWithNothingUnconfirmedWritten) {
    const std::string run1 = "line T\nline 4\nline 2\nline 5\nline 40\nline 0\n";
    // What run1 becomes in the file: kind, month and day as answered, the year taken from the file
    // chosen, then miles, minutes and seconds.
    const std::string written = "T, 4  2 88 5  40  0 \r\n";
    struct Case {
        const char* name;
        // In these scripts `line` answers a question and `type` leaves characters standing in it,
        // so most cases press Escape on a half-written answer.
        std::string keys;  // from the menu
        bool pointer;
        bool confirmed;     // a run was written before the Escape
        const char* title;  // of the menu after it
    };
    const char* kName = "STRIDEMONITOR Version 4.1";
    // The reports load the year before they ask for the month, so Escape there returns to a menu
    // that names it. The entry form and the advice leave the title as it was.
    const char* kLoaded = "Ready to access data from 1988.DAT";
    // The key c after run1 is what writes the run. In the case of the next run's confirmation the
    // same run is answered twice but confirmed once, so the file may gain one line, not two.
    const Case cases[] = {
        {"the kind", "key a\nline 88\ntype T\nkey Escape\n", true, false, kName},
        {"the month", "key a\nline 88\nline T\ntype 4\nkey Escape\n", true, false, kName},
        {"the day", "key a\nline 88\nline T\nline 4\ntype 2\nkey Escape\n", true, false, kName},
        {"the miles", "key a\nline 88\nline T\nline 4\nline 2\ntype 5\nkey Escape\n", true, false,
         kName},
        {"the minutes", "key a\nline 88\nline T\nline 4\nline 2\nline 5\nkey Escape\n", true, false,
         kName},
        {"the seconds",
         "key a\nline 88\nline T\nline 4\nline 2\nline 5\nline 40\ntype 9\n"
         "key Escape\n",
         true, false, kName},
        {"a number asked again", "key a\nline 88\nline T\nline four\nkey Escape\n", false, false,
         kName},
        {"the confirmation", "key a\nline 88\n" + run1 + "key Escape\n", true, false, kName},
        {"the confirmation without a pointer", "key a\nline 88\n" + run1 + "key Escape\n", false,
         false, kName},
        {"another run", "key a\nline 88\n" + run1 + "key c\nkey Escape\n", true, true, kName},
        {"the next run's kind", "key a\nline 88\n" + run1 + "key c\nkey a\ntype R\nkey Escape\n",
         false, true, kName},
        {"the next run's confirmation",
         "key a\nline 88\n" + run1 + "key c\nkey a\n" + run1 + "key Escape\n", true, true, kName},
        {"the month picker", "key g\nline 88\nmove 300 60\nkey Escape\n", true, false, kLoaded},
        {"the month question", "key t\nline 88\ntype 3\nkey Escape\n", false, false, kLoaded},
        {"the race time", "key c\ntype 20\nkey Escape\n", true, false, kName},
        {"the distance", "key c\nline 20\nkey Escape\n", true, false, kName},
        {"the distance after a wrong key", "key c\nline 20\nkey q\nkey Escape\n", false, false,
         kName},
    };
    for (const Case& c : cases) {
        const auto folder = testing::scratchFolder("escape");
        testing::copyFixture("88.DAT", folder);
        const std::string before = testing::fileBytes(folder / "88.DAT");
        const auto run = testing::runProgramHere("key x\n" + c.keys + "shot menu\nkey E\n", folder,
                                                 {.pointer = c.pointer});
        ASSERT_EQ(run.exitCode, 0) << c.name << run.errors;
        // Empty errors also mean that every action was used, so Escape did not end the program.
        EXPECT_EQ(run.errors, "") << c.name;
        EXPECT_EQ(run.row("menu", 11).substr(12, 24), "To add data to the file,") << c.name;
        EXPECT_EQ(run.row("menu", 8).substr(22, std::string(c.title).size()), c.title) << c.name;
        // Comparing all bytes shows that the old lines are untouched as well as whether the run
        // was added.
        EXPECT_EQ(testing::fileBytes(folder / "88.DAT"), before + (c.confirmed ? written : ""))
            << c.name;
        int yearFiles = 0;
        for (const auto& item : std::filesystem::directory_iterator(folder))
            yearFiles += item.path().extension() == ".DAT" ? 1 : 0;
        // Escape must not leave a second year file behind; only names ending in .DAT are counted.
        EXPECT_EQ(yearFiles, 1) << c.name;
    }
    // The entry form of a new year, reached from the not-found screen of a report: Escape at its
    // first question goes back to the menu, not to the report, and leaves the new year's file
    // as the form's open made it, empty (as its cancel does).
    {
        const auto folder = testing::scratchFolder("escapeNewYear");
        testing::copyFixture("88.DAT", folder);
        // The key n on the not-found screen opens the entry form, which asks for the year itself,
        // hence the second 77. The T is only typed, so Escape meets the form's first question
        // about a run.
        const auto run = testing::runProgramHere(
            "key x\nkey t\nline 77\nkey n\nline 77\ntype T\nkey Escape\nshot menu\nkey E\n", folder,
            {.pointer = false});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.row("menu", 11).substr(12, 24), "To add data to the file,");
        EXPECT_EQ(testing::fileBytes(folder / "77.DAT"), "");
    }
    // A report that went on to the month after loading keeps the year it loaded.
    const auto folder = testing::scratchFolder("escapeKeepsTheLoad");
    testing::copyFixture("88.DAT", folder);
    // The second g is followed by no year: the month picker has to come up at once, from the year
    // loaded before the first Escape.
    const auto run = testing::runProgramHere(
        "key x\nkey g\nline 88\nkey Escape\nkey g\nshot again\n"
        "key Escape\nkey E\n",
        folder, {.pointer = true});
    EXPECT_EQ(run.row("again", 7).substr(29, 19), "MONTH TO BE GRAPHED") << run.shot("again");
    // This is the program's own state, read after it has ended, which works only because
    // runProgramHere runs it within the test's process.
    EXPECT_EQ(entryCount, 4);
}

}  // namespace
}  // namespace sm
