// The canvas's colours as the colour numbers of 8, 16 and 256-colour terminals.
#include "backends/terminal/terminal_colours.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

TEST(TerminalColours, sixteenAndEightColourTables) {
    // canvas colour -> terminal colour with 16; with 8, the same modulo 8, bright as bold.
    constexpr uint8_t kExpected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (uint8_t colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(sixteenColour(colour), kExpected[colour]) << int{colour};
        const EightColour eight = eightColour(colour);
        EXPECT_EQ(eight.number, kExpected[colour] % 8) << int{colour};
        EXPECT_EQ(eight.bold, colour >= 8) << int{colour};
    }
}

TEST(TerminalColours, nearestOf256) {
    struct Case {
        uint8_t canvasColour;
        int expected;
    };
    const Case cases[] = {
        {0, 16},    // black: the cube's corner, not the user's colour 0
        {15, 231},  // white
        {8, 240},   // dark grey: nearer a grey (88) than the cube's 95
        {7, 248},   // light grey
        {14, 227},  // yellow: the bar
        {9, 63},    // light blue: the bar's digits
        {6, 130},   // brown (0xAA5500)
        {1, 19},    // blue (0x0000AA)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearestOf256(kPalette[c.canvasColour]), c.expected) << int{c.canvasColour};
    }
}

}  // namespace
}  // namespace sm
