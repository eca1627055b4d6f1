// The title screen and the choice of display, through the scripted runner.
#include <gtest/gtest.h>

#include "support/replay_run.h"

namespace sm {
namespace {

using testing::runReplay;

// Scripts are played from the title screen onwards, and the captures show what dismisses it and
// which display follows. The header line "mode text", "mode color" or "mode mono" tells the
// screens apart: the title is in text mode and the menu in one of the other two. Options passed to
// runReplay take away the pointer, the colour or all graphics.
constexpr const char* kHalfBlock = "\u258C";

TEST(Title, showsTheBannerNoticeAndPromptOnTheTextScreen) {
    const auto run = runReplay("shot title\nkey x\nshot menu\nkey E\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.headerLine("title", 0), "mode text");
    for (int row : {2, 7, 10, 15})
        EXPECT_NE(run.row("title", row).find(kHalfBlock), std::string::npos) << row;
    // The row above the banner has to be entirely blank.
    EXPECT_EQ(run.row("title", 1), std::string(80, ' '));
    EXPECT_EQ(run.row("title", 24).substr(49, 24), "TYPE ANY KEY TO CONTINUE");
    EXPECT_NE(run.row("title", 17).find("training log"), std::string::npos);
    EXPECT_EQ(run.headerLine("menu", 0), "mode color");
    EXPECT_EQ(run.errors, "");
}

TEST(Title, theLeftButtonAloneDismissesItAndTheClickDoesNotChooseOnTheMenu) {
    // The pointer is at the height of menu row 11. "held" is taken with the button still down, so
    // the press alone dismisses the title, and the menu that appears under the held button must
    // not take it as a choice.
    const auto run = runReplay(
        "move 100 84\nbuttons 2\nbuttons 0\nshot still\n"
        "buttons 1\nshot held\nbuttons 0\nshot menu\nkey e\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.headerLine("still", 0), "mode text");
    EXPECT_EQ(run.headerLine("held", 0), "mode color");
    EXPECT_EQ(run.row("held", 8).substr(22, 25), "STRIDEMONITOR Version 4.1");
    EXPECT_EQ(run.headerLine("menu", 0), "mode color");
}

TEST(Title, withoutAPointerOnlyAKeyDismissesIt) {
    // The click is used up without effect, and Enter then shows that a key still works.
    const auto run =
        runReplay("click 10 10\nshot still\nkey Enter\nshot menu\nkey E\n", "--no-mouse");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.headerLine("still", 0), "mode text");
    EXPECT_EQ(run.headerLine("menu", 0), "mode color");
}

TEST(Title, withoutTheColourCanvasTheMenuIsWhiteOnBlack) {
    const auto run = runReplay("key x\nshot menu\nkey E\n", "--mono");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.headerLine("menu", 0), "mode mono");
    EXPECT_EQ(run.row("menu", 8).substr(22, 25), "STRIDEMONITOR Version 4.1");
    // Captures give three colour values per pixel in this mode too, so black and white are written
    // out in full.
    EXPECT_EQ(run.pixel("menu", 5, 5), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(run.pixel("menu", 40, 100), (std::vector<int>{255, 255, 255}));  // the frame
    EXPECT_EQ(run.pixel("menu", 62, 80), (std::vector<int>{255, 255, 255}));   // the bar
}

TEST(Title, withNoCanvasAtAllTheProgramSaysSoAndEnds) {
    // The first key leaves the title and the second leaves the message, so only "shot after" is
    // unused. The replay itself exits with 0; the program's own status of 1 is reported in the
    // errors text.
    const auto run = runReplay("key x\nshot none\nkey x\nshot after\n", "--no-graphics");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.headerLine("none", 0), "mode text");
    EXPECT_EQ(run.row("none", 10).substr(0, 50),
              "PROGRAM REQUIRES COLOR GRAPHICS COMPATIBLE ADAPTER");
    EXPECT_NE(run.errors.find("1 actions not used"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("status 1"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace sm
