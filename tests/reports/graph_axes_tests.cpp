// Tests of what both graphs draw around their bars: axes, scale labels, the quarter dashes.
#include "reports/graph_axes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "screen/screen.h"
#include "support/headless_fixture.h"

namespace sm {
namespace {

using GraphAxesTest = testing::HeadlessTest;

TEST_F(GraphAxesTest, scaleLabelsReadTopQuartersAndBottom) {
    struct Case {
        int column;
        Whole32 bottom, top;
        std::array<const char*, 5> labels;  // rows 1, 6, 11, 17, 22
    };
    // Each label steps a quarter of the range down from the top: for 6 to 9 the step is 0.75,
    // giving 9, 8.25, 7.5, 6.75 and 6. With 299 below and 1 above the step is -74.5, so the values
    // grow downwards.
    const Case cases[] = {
        {3, 6, 10, {" 10 ", " 9 ", " 8 ", " 7 ", " 6 "}},
        {2, 6, 9, {" 9 ", " 8.25 ", " 7.5 ", " 6.75 ", " 6 "}},
        {71, 80, 140, {" 140 ", " 125 ", " 110 ", " 95 ", " 80 "}},
        {2, 299, 1, {" 1 ", " 75.5 ", " 150 ", " 224.5 ", " 299 "}},  // a year with no runs
        {3, 39999, 40001, {" 40001 ", " 40000.5 ", " 40000 ", " 39999.5 ", " 39999 "}},
        {71, 0, 100000, {" 100000 ", " 75000 ", " 50000 ", " 25000 ", " 0 "}},
    };
    for (const Case& c : cases) {
        // Labels of an earlier case must not remain: the fourth prints from column 2, the very
        // cell the fifth, at column 3, needs unprinted.
        clearScreen();
        printScaleLabels(c.column, c.bottom, c.top);
        const int rows[] = {1, 6, 11, 17, 22};
        for (std::size_t i = 0; i < 5; ++i) {
            const std::string label = c.labels[i];
            // Columns count from 1 and the string from 0, so column 3 is index 2.
            EXPECT_EQ(textRow(rows[i]).substr(static_cast<std::size_t>(c.column - 1), label.size()),
                      label)
                << c.bottom << ".." << c.top << " row " << rows[i];
            EXPECT_FALSE(textCell(rows[i], c.column - 1).printed);
        }
    }
}

TEST_F(GraphAxesTest, paceUnitStandsAtRowsThirteenAndFourteen) {
    printPaceUnit();
    EXPECT_EQ(textRow(13).substr(0, 8), "MINUTES ");
    EXPECT_EQ(textRow(14).substr(0, 6), "/MILE ");
}

TEST_F(GraphAxesTest, axesRunFromTheTopAndFromFortyFive) {
    drawGraphAxes(620);
    // Row 170 belongs to both axes, which cross at x 50.
    for (int y = 0; y <= 170; ++y)
        EXPECT_EQ(canvasPixel(50, y), 7) << y;
    EXPECT_EQ(canvasPixel(50, 171), 0);
    EXPECT_EQ(canvasPixel(44, 170), 0);
    EXPECT_EQ(canvasPixel(45, 170), 7);
    EXPECT_EQ(canvasPixel(620, 170), 7);
    EXPECT_EQ(canvasPixel(621, 170), 0);
}

// The x of every pixel set on a pixel row.
std::string rowPattern(int y, int from, int to) {
    std::string pattern;
    // Both ends count, so the string has to - from + 1 characters, and any non-zero colour gives
    // '#'.
    for (int x = from; x <= to; ++x)
        pattern.push_back(canvasPixel(x, y) != 0 ? '#' : '.');
    return pattern;
}

TEST_F(GraphAxesTest, quarterDashesLieOnRowsFortyTwoEightyFiveAndOneTwentyEight) {
    struct Case {
        // lastX is where the last dash starts, not where it ends: 45 + 21 * 27 = 612. A dash
        // covers length + 1 pixels, here 612 to 622.
        int firstX, lastX, step, length;
        int dashes;
    };
    // The month graph's dashes and the year graph's.
    const Case cases[] = {{45, 612, 21, 10, 28}, {45, 545, 10, 5, 51}};
    for (const Case& c : cases) {
        // Otherwise the month's dashes would show in the gaps of the year's.
        clearScreen();
        drawQuarterDashes(c.firstX, c.lastX, c.step, c.length);
        std::string one(static_cast<std::size_t>(c.length + 1), '#');
        one += std::string(static_cast<std::size_t>(c.step - c.length - 1), '.');
        std::string expected;
        for (int i = 0; i < c.dashes; ++i)
            expected += one;
        // No gap follows the last dash: 28 * 21 - 10 leaves 578 characters, matching x 45 to 622.
        expected.resize(expected.size() - static_cast<std::size_t>(c.step - c.length - 1));
        const int last = c.firstX + c.step * (c.dashes - 1) + c.length;
        for (const int y : {42, 85, 128}) {
            EXPECT_EQ(rowPattern(y, c.firstX, last), expected) << y;
            EXPECT_EQ(canvasPixel(c.firstX - 1, y), 0) << y;
            EXPECT_EQ(canvasPixel(last + 1, y), 0) << y;
        }
        // The neighbouring rows stay empty across the full width, so each dash is one pixel thick.
        for (const int y : {41, 43, 84, 86, 127, 129})
            EXPECT_EQ(rowPattern(y, 0, 639), std::string(640, '.')) << y;
    }
}

}  // namespace
}  // namespace sm
