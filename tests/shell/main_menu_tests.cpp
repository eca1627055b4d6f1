// The main menu through the scripted runner: texts, frame, bar, keys and clicks.
#include <gtest/gtest.h>

#include "support/replay_run.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::runReplay;

// Each test feeds runReplay a script with one action per line, then reads the captures that its
// "shot" lines took by name, as text rows, pixels or header lines. The opening "key x" or tap gets
// past the title screen, so that later actions reach the menu. Text rows count from 1 and are 8
// pixels high: row 11 covers y 80 to 87 and row 18 covers y 136 to 143. Where a script goes on
// after the program has ended, the count of unused actions in the run's errors shows which action
// ended it.
const std::vector<int> kYellow{0xFF, 0xFF, 0x55};
const std::vector<int> kBlue{0x00, 0x00, 0xAA};
const std::vector<int> kGrey{0xAA, 0xAA, 0xAA};

TEST(MainMenu, drawsTitleChoicesFrameAndBarInColour) {
    const auto run = runReplay("key x\nshot menu\nkey E\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The whole 80-column row is compared, 22 blanks, 25 characters of title and 33 blanks, so
    // stray characters on either side fail too.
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
    // Choice i stands on row 11 + i, so `A' is on row 11, `Y' on row 16 and `E' on row 18; the
    // pointer tests below depend on this order.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(run.row("menu", 11 + i).substr(12, 54), texts[i]);
        EXPECT_EQ(run.colourRow("menu", 11 + i).substr(12, 54), std::string(54, '7'));
    }
    // A point outside the frame, for the background; the loop after it takes the frame's corners,
    // its left side and the line under the title.
    EXPECT_EQ(run.pixel("menu", 5, 5), kBlue);
    for (auto [x, y] :
         {std::pair{40, 47}, {580, 47}, {580, 150}, {40, 150}, {300, 70}, {40, 100}}) {
        EXPECT_EQ(run.pixel("menu", x, y), kGrey) << x << "," << y;
    }
    EXPECT_EQ(run.pixel("menu", 300, 52), kBlue);
    // The bar covers row 11 from x 60 to 560; its capture at row 9 left nothing behind.
    EXPECT_EQ(run.pixel("menu", 60, 80), kYellow);
    EXPECT_EQ(run.pixel("menu", 560, 87), kYellow);
    // Checks the bar's edges: x 59 is just left of its first column, and y 74 lies in the row
    // above it.
    EXPECT_EQ(run.pixel("menu", 59, 80), kBlue);
    EXPECT_EQ(run.pixel("menu", 300, 74), kBlue);
}

TEST(MainMenu, theBarFollowsThePointerBandAndStaysOutsideTheRows) {
    // The pointer's y picks the row: 85 gives row 11, 100 gives row 13 and 143 gives row 18. At y
    // 20 and y 199 the pointer is outside the choices, and the bar has to stay on row 13, where it
    // last was.
    const auto run = runReplay(
        "key x\nmove 300 85\nshot row11\nmove 300 100\nshot row13\nmove 300 20\nshot above\n"
        "move 300 199\nshot below\nmove 300 143\nshot row18\nkey E\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.pixel("row11", 70, 81), kYellow);
    // A bar that moves must also restore the row it left, so the old place is checked for blue as
    // well as the new one for yellow.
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
    // The two left over are "buttons 0" and "shot never", so the choice is made when the button
    // goes down and not when it is released.
    EXPECT_NE(run.errors.find("2 actions not used"), std::string::npos) << run.errors;
}

TEST(MainMenu, aTapWithPressAndReleaseInOneBatchChooses) {
    // Row 16 asks for a year; row 18 ends. A tap on the title is taken there and only there.
    const auto folder = testing::scratchFolder("MainMenu.aTap");
    testing::copyFixture("88.DAT", folder);
    // The first tap, at y 141, is at the height of row 18. If it reached the menu as well as the
    // title, the program would end there and the shot of the menu would never be taken.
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
    // The tap comes while the year is being asked for, at the height of row 11. Were it kept until
    // the menu returned, it would choose `A' and the shot would show another screen.
    const auto run = runReplay("key x\nkey y\ntap 300 84\nline 88\nshot menu\nkey E\n", "", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("menu", 8).substr(22, 25), "Ready to access data from");
    EXPECT_EQ(run.errors, "");
}

TEST(MainMenu, theRightButtonOrBothChooseNothing) {
    // The pointer rests on row 18, so a button wrongly taken as a choice would end the program and
    // leave actions unused; the empty errors rule that out.
    const auto run = runReplay(
        "key x\nmove 300 140\nbuttons 2\nbuttons 0\nbuttons 3\nbuttons 0\nshot still\nkey E\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.headerLine("still", 0), "mode color");
    EXPECT_EQ(run.errors, "");
}

TEST(MainMenu, lettersOfEitherCaseChooseAndOtherKeysDoNothing) {
    for (const char* end : {"key e", "key E"}) {
        const auto run =
            runReplay(std::string("key x\nkey Up\nkey F1\nkey z\nkey 1\nshot still\n") + end +
                      "\nshot never\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.row("still", 8).substr(22, 25), "STRIDEMONITOR Version 4.1");
        EXPECT_NE(run.errors.find("1 actions not used"), std::string::npos) << end;
    }
}

TEST(MainMenu, aScreenThatReturnsLeavesAFreshMenu) {
    // The move puts the bar on row 13 before the other screen opens. No later move is scripted, so
    // a bar on row 11 in the last shot shows that the menu starts over and doesn't keep its old
    // row.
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
    // With a pointer this same spot is yellow on a fresh menu.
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
    // Two digits get a century, 26 becoming 2026 and 88 becoming 1988, while four digits stay as
    // typed.
    for (const Case& c : {Case{"26", "Ready to access data from 2026.DAT"},
                          Case{"88", "Ready to access data from 1988.DAT"},
                          Case{"1988", "Ready to access data from 1988.DAT"}}) {
        const auto folder = testing::scratchFolder(std::string("century") + c.yearText);
        // The file is named as the year is typed, so 88.DAT on disk is shown as 1988.DAT. Every
        // case writes the same record, so the differing titles can't come from the file's
        // contents.
        testing::writeFile(folder / (std::string(c.yearText) + ".DAT"),
                           "T, 3  5 88 6.2  45  30 \r\n");
        const auto run = runReplay(
            std::string("key x\nkey y\nline ") + c.yearText + "\nshot menu\nkey E\n", "", folder);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.row("menu", 8).substr(22, 34), c.expected);
    }
}

}  // namespace
}  // namespace sm
