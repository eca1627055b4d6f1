// Parsing scripts of the scripted runner, and its exit codes.
#include <gtest/gtest.h>

#include "replay/script.h"
#include "screen/pc_keys.h"
#include "support/replay_run.h"

namespace sm::replay {
namespace {

// Checks how script text becomes actions and how the runner process answers to scripts and
// options. The parser tests call parseScript and keyByName directly. The runner tests go through
// runReplay and look at the exit code, the error text and the files in the run's folder, where
// exit code 2 stands for a refused script or option. The picture tests compare single pixels on
// both sides of an edge, so that a scaling error of one pixel shows.
TEST(ReplayScript, actionsAndTheirKeys) {
    const Script script = parseScript(
        "# a comment\n\nkey Enter\nkey a\ntype  two  \nline 88\nline\nmove 1 2\nclick 639 199\n"
        "buttons 3\nclose\nshot menu\r\ntap 5 6\n");
    ASSERT_FALSE(script.error);
    // Eleven command lines make thirteen actions, because a click becomes three: a move, the
    // button down and the button up. The comment and the blank line make none.
    ASSERT_EQ(script.actions.size(), 13U);
    EXPECT_EQ(script.actions[0].keys, std::vector<std::string>{"\r"});
    EXPECT_EQ(script.actions[1].keys, std::vector<std::string>{"a"});
    // Only the one space after the command separates it from its text; the second space and the
    // two at the end are typed.
    EXPECT_EQ(script.actions[2].keys, (std::vector<std::string>{" ", "t", "w", "o", " ", " "}));
    EXPECT_EQ(script.actions[3].keys, (std::vector<std::string>{"8", "8", "\r"}));
    EXPECT_EQ(script.actions[4].keys, std::vector<std::string>{"\r"});
    EXPECT_EQ(script.actions[5].kind, Action::Kind::Move);
    EXPECT_EQ(script.actions[6].kind, Action::Kind::Move);
    EXPECT_EQ(script.actions[7].buttons, 1);
    EXPECT_EQ(script.actions[8].buttons, 0);
    EXPECT_EQ(script.actions[9].buttons, 3);
    EXPECT_EQ(script.actions[10].kind, Action::Kind::Close);
    EXPECT_EQ(script.actions[11].name, "menu");
    EXPECT_EQ(script.actions[11].lineNumber, 12);
    EXPECT_EQ(script.actions[12].kind, Action::Kind::Tap);
    EXPECT_EQ(script.actions[12].x, 5);
    EXPECT_EQ(script.actions[12].y, 6);
}

// Scripts name the keys of the PC key table; one character names itself.
TEST(ReplayScript, keysByTheirNames) {
    for (const PcKey& key : pcKeys()) {
        if (key.name.size() > 1) {
            EXPECT_EQ(keyByName(key.name), keyText(key)) << key.name;
        }
    }
    // The length is given because these texts begin with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(keyByName("Up"), std::string("\0H", 2));
    EXPECT_EQ(keyByName("F11"), std::string("\0\x85", 2));
    EXPECT_EQ(keyByName("Space"), " ");
    EXPECT_EQ(keyByName("A"), "A");
    // The script holds this letter as two UTF-8 bytes; the key is its single code page 437 byte.
    EXPECT_EQ(keyByName("\u00e9"), "\x82");
    EXPECT_FALSE(keyByName("Nope"));
}

TEST(ReplayScript, badLinesAreNamedByNumber) {
    // The last three: a character code page 437 lacks, an overlong '/', a surrogate.
    const char* bad[] = {
        "key",         "key Nope",       "move 1",          "move 640 0", "buttons 8",
        "shot ../x",   "dance",          "close now",       "tap 1",      "tap 0 200",
        "type \u20ac", "line a\xC0\xAF", "key \xED\xA0\x80"};
    for (const char* line : bad) {
        // The good first line makes sure that the number reported is that of the bad line and not
        // just 1. Among the bad ones, 640 and 200 are one past the last column and row of the
        // canvas.
        const Script script = parseScript(std::string("key a\n") + line + "\n");
        ASSERT_TRUE(script.error) << line;
        EXPECT_EQ(script.error->lineNumber, 2) << line;
    }
}

TEST(ReplayRunner, aBadScriptRunsNothingAndExitsWithTwo) {
    const auto run = testing::runReplay("shot title\nwobble\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("line 2"), std::string::npos) << run.errors;
    // The shot stands before the bad line, so its absence shows that the whole script is parsed
    // before any of it runs.
    EXPECT_FALSE(std::filesystem::exists(run.folder / "title.txt"));
}

TEST(ReplayRunner, aUsedUpScriptClosesTheProgram) {
    const auto run = testing::runReplay("key x\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
}

TEST(ReplayRunner, shotsGoToTheNamedFolder) {
    const auto run = testing::runReplay("shot t\n", "--shots pictures");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(run.folder / "pictures" / "t.txt"));
    EXPECT_TRUE(std::filesystem::exists(run.folder / "pictures" / "t.png"));
}

TEST(ReplayRunner, pngSizeShowsTheCanvasAsTheWindowDoes) {
    const std::vector<int> grey{0xAA, 0xAA, 0xAA};
    const std::vector<int> blue{0x00, 0x00, 0xAA};
    const std::vector<int> black{0x00, 0x00, 0x00};
    // The menu's frame starts at canvas (40, 47); the blank cells around it show the blue.
    {
        const auto run = testing::runReplay("key x\nshot menu\n");
        const auto picture = run.picture("menu");
        EXPECT_EQ(picture.width, 640);
        EXPECT_EQ(picture.height, 200);
        EXPECT_EQ(picture.at(40, 47), grey);
        EXPECT_EQ(picture.at(39, 47), blue);
    }
    {
        // 4:3 at 1280 x 960: each canvas column twice, each row four or five times.
        const auto run = testing::runReplay("key x\nshot menu\n", "--png-size 1280x960");
        const auto picture = run.picture("menu");
        EXPECT_EQ(picture.width, 1280);
        EXPECT_EQ(picture.height, 960);
        // Canvas row 47 starts at 47 × 4.8 = 225.6 and ends at 230.4, so it fills picture rows 226
        // to 230. Rows 225 and 231 belong to its neighbours and are blue. Column 40 becomes
        // columns 80 and 81.
        EXPECT_EQ(picture.at(80, 226), grey);
        EXPECT_EQ(picture.at(81, 230), grey);
        EXPECT_EQ(picture.at(79, 226), blue);
        EXPECT_EQ(picture.at(100, 225), blue);
        EXPECT_EQ(picture.at(100, 231), blue);
    }
    {
        // A wider picture keeps the canvas at 4:3 in the middle, black bars at the sides.
        const auto run = testing::runReplay("key x\nshot menu\n", "--png-size 1000x600");
        const auto picture = run.picture("menu");
        EXPECT_EQ(picture.width, 1000);
        // At 600 rows a 4:3 canvas is 800 wide, which leaves bars of 100 on each side and the
        // canvas in columns 100 to 899.
        EXPECT_EQ(picture.at(99, 141), black);
        EXPECT_EQ(picture.at(100, 141), blue);
        // Each canvas row is three picture rows here, so row 47 starts at 141. Column 163 is 63
        // into the canvas, and 63 / 1.25 gives canvas column 50, on the frame's top line.
        EXPECT_EQ(picture.at(163, 141), grey);
        EXPECT_EQ(picture.at(162, 140), blue);
        EXPECT_EQ(picture.at(900, 141), black);
    }
}

TEST(ReplayRunner, badPngSizesAreRefused) {
    // These cover a zero, a missing part on either side, text left over after the height, a
    // negative number and one above the limit.
    for (const char* size : {"0x960", "1280", "1280x", "x960", "1280x960x", "-4x3", "20000x10"}) {
        const auto run = testing::runReplay("shot t\n", std::string("--png-size ") + size);
        EXPECT_EQ(run.exitCode, 2) << size;
        EXPECT_FALSE(std::filesystem::exists(run.folder / "t.png")) << size;
    }
}

}  // namespace
}  // namespace sm::replay
