// The bar choice of the form-like screens: letters, clicks above, on and below the lines, and
// the keys that choose nothing, which go to the screen's hook.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screen/input.h"
#include "screen/pc_keys.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"

namespace sm {
namespace {

using BarChoiceTest = testing::HeadlessTest;

std::vector<std::string> otherKeys;

void noteOtherKey(std::string_view key) {
    otherKeys.emplace_back(key);
}

// The confirmation screen's three lines, rows 15 to 17.
std::array<BarChoice, 3> threeLines(bool firstEnabled = true) {
    return {{{"C", 112, firstEnabled}, {"I", 120}, {"R", 128}}};
}

TEST_F(BarChoiceTest, aLetterInEitherCaseChoosesItsLineAndOtherKeysGoToTheHook) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        bool firstEnabled;
        std::size_t chosen;
        std::vector<std::string> others;
    };
    const std::string up = keyTextNamed("Up");  // an arrow key is no letter
    const Case cases[] = {
        {"lower case", {"i"}, true, 1, {}},
        {"upper case", {"R"}, true, 2, {}},
        {"first line", {"c"}, true, 0, {}},
        {"strays first", {"x", up, "5", "r"}, true, 2, {"x", up, "5"}},
        {"a disabled line's letter", {"c", "C", "i"}, false, 1, {"c", "C"}},
    };
    for (const Case& c : cases) {
        for (const bool pointer : {false, true}) {
            useBackend({.pointer = pointer});
            otherKeys.clear();
            for (const std::string& key : c.keys)
                headless->queueKey(key);
            EXPECT_EQ(pollBarChoices(threeLines(c.firstEnabled), noteOtherKey), c.chosen) << c.name;
            EXPECT_EQ(otherKeys, c.others) << c.name;
        }
    }
}

TEST_F(BarChoiceTest, aLeftClickChoosesTheLineTheBarFollowsThePointerTo) {
    struct Case {
        int y;
        int buttons;
        std::size_t chosen;  // 2 when the click chose nothing and the R typed after it ends
    };
    const Case cases[] = {
        {0, 1, 0},    // above every line: the first
        {119, 1, 0},  // the pixel row just above the second line's bar
        {120, 1, 1}, {127, 1, 1}, {128, 1, 2}, {199, 1, 2},  // below the last line: the last
        {112, 3, 2},                                         // both buttons choose nothing
        {112, 2, 2},                                         // nor does the right one alone
    };
    for (const Case& c : cases) {
        useBackend({});
        captureSelectionBar();
        bool typed = false;
        headless->onIdle = [&] {
            if (typed) return;
            headless->queueKey("R");
            typed = true;
        };
        headless->queueMove(300, c.y);
        headless->queueButtons(c.buttons);
        EXPECT_EQ(pollBarChoices(threeLines()), c.chosen) << c.y;
        const int expectedBar = c.y < 120 ? 112 : c.y < 128 ? 120 : 128;
        EXPECT_EQ(barY, expectedBar) << c.y;
        // The bar stands on its line alone: the first line's row is lit only when it is there.
        EXPECT_EQ(canvasPixel(60, expectedBar), 14) << c.y;
        EXPECT_EQ(canvasPixel(60, 112), expectedBar == 112 ? 14 : 0) << c.y;
    }
}

TEST_F(BarChoiceTest, aClickOnADisabledLineChoosesNothing) {
    captureSelectionBar();
    bool typed = false;
    headless->onIdle = [&] {
        if (typed) return;
        headless->queueKey("i");
        typed = true;
    };
    headless->queueMove(300, 112);
    headless->queueButtons(1);
    EXPECT_EQ(pollBarChoices(threeLines(false)), 1U);
}

TEST_F(BarChoiceTest, withoutAPointerNoBarIsDrawnAndOnlyKeysChoose) {
    useBackend({.pointer = false});
    captureSelectionBar();
    const Frame before = currentFrame();
    headless->queueText("a");
    EXPECT_EQ(pollBarChoices(std::array<BarChoice, 2>{{{"A", 112}, {"R", 120}}}), 0U);
    EXPECT_EQ(currentFrame().pixels, before.pixels);
}

}  // namespace
}  // namespace sm
