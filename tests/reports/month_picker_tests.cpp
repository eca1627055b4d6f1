// The month picker through the scripted runner: the strip and its box, clicks, digit keys,
// the short wait for a second digit after "1", and buttons that must not choose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/replay_run.h"
#include "support/scratch_test.h"

namespace sm {
namespace {

using testing::ReplayRun;
using testing::runProgramHere;
using testing::writeFile;

const std::vector<int> kBlue{0x00, 0x00, 0xAA};
const std::vector<int> kYellow{0xFF, 0xFF, 0x55};
const std::vector<int> kLightBlue{0x55, 0x55, 0xFF};
const std::vector<int> kGrey{0xAA, 0xAA, 0xAA};
const std::vector<int> kBlack{0x00, 0x00, 0x00};
const std::vector<int> kWhite{0xFF, 0xFF, 0xFF};

// A year is loaded and the menu is back, its pointer placed at (62, 80); G then opens the
// picker. The year has no runs, so the graph's no-data screen names the month chosen.
const std::string kYearLoaded = "key x\nkey y\nline 88\n";
const std::string kToPicker = kYearLoaded + "key g\n";

class MonthPicker : public testing::ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        writeFile(folder / "88.DAT", "");
    }

    // Runs the script, then shows the month that the shot `chosen` names: 0 when it is no
    // month screen.
    int chosenMonth(const std::string& actions, const char* what) {
        const ReplayRun run =
            runProgramHere(kToPicker + actions + "shot chosen\nkey x\nkey E\n", folder);
        EXPECT_EQ(run.exitCode, 0) << what << run.errors;
        const std::string row = run.row("chosen", 8);
        if (row.substr(28, 7) != "MONTH: ") return 0;
        EXPECT_EQ(run.row("chosen", 9).substr(24, 35), "NO DATA FOR MONTH AND YEAR SELECTED")
            << what;
        return std::stoi(row.substr(35, 4));
    }
};

// The digits of a month's number that lie in the cell at (row 9, column), counted by colour.
int pixelsOf(const ReplayRun& run, const std::string& shot, int column,
             const std::vector<int>& colour) {
    const ReplayRun::Picture picture = run.picture(shot);
    int count = 0;
    for (int y = 64; y < 72; ++y) {
        for (int x = (column - 1) * 8; x < column * 8; ++x)
            count += picture.at(x, y) == colour ? 1 : 0;
    }
    return count;
}

TEST_F(MonthPicker, showsTheStripWithTheBoxBehindOneAndTheBoxFollowsThePointer) {
    const ReplayRun run = runProgramHere(
        kToPicker +
            "shot start\nmove 200 150\nshot three\nmove 1 150\nshot stays\nkey 1\nkey x\n"
            "key E\n",
        folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("start", 7).substr(29, 20), "MONTH TO BE GRAPHED ");
    EXPECT_EQ(run.row("start", 9), std::string(20, ' ') + "1  2  3  4  5  6  7  8  9  10  11  12" +
                                       std::string(23, ' '));
    EXPECT_EQ(run.colourRow("start", 9).substr(19, 39), std::string(39, '7'));
    // The box covers 153 to 172 across and 62 to 72 down; the 1 under it shows light blue.
    for (auto [x, y] : {std::pair{153, 62}, {172, 62}, {153, 72}, {172, 72}, {155, 66}}) {
        EXPECT_EQ(run.pixel("start", x, y), kYellow) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{152, 62}, {173, 66}, {160, 61}, {160, 73}}) {
        EXPECT_EQ(run.pixel("start", x, y), kBlue) << x << "," << y;
    }
    EXPECT_GT(pixelsOf(run, "start", 21, kLightBlue), 0);
    EXPECT_EQ(pixelsOf(run, "start", 21, kGrey), 0);
    // Where it was built, nothing is left.
    for (auto [x, y] : {std::pair{1, 30}, {20, 40}, {10, 35}}) {
        EXPECT_EQ(run.pixel("start", x, y), kBlue) << x << "," << y;
    }
    // At x = 200 it stands behind the 3 and the 1 is grey again; x = 1 is in no band.
    for (const char* shot : {"three", "stays"}) {
        EXPECT_EQ(run.pixel(shot, 201, 62), kYellow) << shot;
        EXPECT_EQ(run.pixel(shot, 220, 72), kYellow) << shot;
        EXPECT_EQ(run.pixel(shot, 200, 62), kBlue) << shot;
        EXPECT_EQ(run.pixel(shot, 155, 66), kBlue) << shot;
        EXPECT_GT(pixelsOf(run, shot, 27, kLightBlue), 0) << shot;
        EXPECT_EQ(pixelsOf(run, shot, 21, kLightBlue), 0) << shot;
        EXPECT_EQ(pixelsOf(run, shot, 21, kGrey), pixelsOf(run, "start", 21, kLightBlue)) << shot;
    }
}

TEST_F(MonthPicker, onTheTwoColourCanvasTheBoxIsWhiteWithBlackDigits) {
    const ReplayRun run =
        runProgramHere(kToPicker + "shot start\nkey 1\nkey x\nkey E\n", folder, {.color = false});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.headerLine("start", 0), "mode mono");
    EXPECT_EQ(run.pixel("start", 153, 62), kWhite);
    EXPECT_EQ(run.pixel("start", 152, 62), kBlack);
    EXPECT_GT(pixelsOf(run, "start", 21, kBlack), 0);
    EXPECT_GT(pixelsOf(run, "start", 24, kWhite), 0);
}

TEST_F(MonthPicker, aLeftClickChoosesTheMonthUnderTheBox) {
    struct Case {
        const char* actions;
        int month;
    };
    const Case cases[] = {
        {"click 200 100\n", 3},
        {"click 500 20\n", 12},
        {"click 164 199\n", 1},
        {"click 165 0\n", 2},
        {"click 380 50\n", 10},
        {"click 381 50\n", 11},
        {"click 404 50\n", 11},
        {"click 405 50\n", 12},
        {"click 639 50\n", 12},
        // x = 0 and 1 lie in no band: the box stays where it last stood.
        {"click 0 50\n", 1},
        {"move 260 50\nclick 1 50\n", 5},
        {"move 300 50\nclick 0 50\n", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chosenMonth(c.actions, c.actions), c.month) << c.actions;
    }
}

TEST_F(MonthPicker, aDigitKeyChoosesItsMonthWhereverThePointerIs) {
    struct Case {
        const char* actions;
        int month;
    };
    const Case cases[] = {
        {"move 500 50\nkey 7\n", 7},
        {"key 9\n", 9},
        // A key that reads as no month leaves the picker waiting.
        {"key 0\nkey a\nkey F1\nkey Space\nkey 4\n", 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chosenMonth(c.actions, c.actions), c.month) << c.actions;
    }
}

TEST_F(MonthPicker, oneWaitsBrieflyForOneSecondDigitOfTheSameTyping) {
    struct Case {
        const char* actions;
        int month;
    };
    const Case cases[] = {
        {"type 12\n", 12},
        {"type 10\n", 10},
        {"type 11\n", 11},
        // Keys of a later action come after the window: "1" alone is January.
        {"key 1\n", 1},
        // Only a digit is taken, and only the one key after the "1".
        {"type 1x\n", 1},
        {"type 1e\n", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chosenMonth(c.actions, c.actions), c.month) << c.actions;
    }
    // The rest of a stray typing is no part of the month: "1e99" is January and no overflow.
    // Its 9s end the no-data screen's wait and reach the menu.
    const ReplayRun run = runProgramHere(kToPicker + "type 1e99\nshot menu\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT");
}

TEST_F(MonthPicker, aMonthNotRecognisedShowsThePickerAgain) {
    const ReplayRun run = runProgramHere(
        kToPicker + "type 13\nshot again\nkey 3\nshot chosen\nkey x\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("again", 7).substr(29, 19), "MONTH TO BE GRAPHED");
    EXPECT_EQ(run.pixel("again", 153, 62), kYellow);
    EXPECT_EQ(run.row("chosen", 8).substr(28, 10), "MONTH:  3 ");
}

TEST_F(MonthPicker, aButtonHeldFromTheMenuDoesNotChoose) {
    // The left button chooses G on the menu and is still held when the picker starts, with
    // the box behind the 7; only its release and a key choose.
    const ReplayRun run = runProgramHere(kYearLoaded +
                                             "move 300 92\nbuttons 1\nshot held\nbuttons 0\n"
                                             "shot released\nkey 5\nshot chosen\nkey x\nkey E\n",
                                         folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const char* shot : {"held", "released"}) {
        EXPECT_EQ(run.row(shot, 7).substr(29, 19), "MONTH TO BE GRAPHED") << shot;
        EXPECT_EQ(run.pixel(shot, 296, 62), kYellow) << shot;
    }
    EXPECT_EQ(run.row("chosen", 8).substr(28, 10), "MONTH:  5 ");
}

TEST_F(MonthPicker, theRightButtonOrBothButtonsNeitherLeaveNorChoose) {
    for (const char* buttons : {"buttons 3\n", "buttons 2\n"}) {
        const ReplayRun run =
            runProgramHere(kToPicker + "move 200 50\n" + buttons +
                               "shot pressed\nbuttons 0\nkey 5\nshot chosen\nkey x\nkey E\n",
                           folder);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.row("pressed", 7).substr(29, 19), "MONTH TO BE GRAPHED") << buttons;
        EXPECT_EQ(run.row("chosen", 8).substr(28, 10), "MONTH:  5 ") << buttons;
    }
}

}  // namespace
}  // namespace sm
