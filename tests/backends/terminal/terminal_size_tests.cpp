// The grid's place in a terminal, and the request a terminal too small for it shows.
#include "backends/terminal/terminal_size.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sm {
namespace {

TEST(TerminalSize, requestLine) {
    EXPECT_EQ(sizeRequest(80, 24, true),
              "STRIDEMONITOR needs a terminal of 80 \u00D7 25; this one is 80 \u00D7 24");
    EXPECT_EQ(sizeRequest(132, 10, false),
              "STRIDEMONITOR needs a terminal of 80 x 25; this one is 132 x 10");
}

// A terminal narrower than the line takes it word by word over as many rows as it needs.
TEST(TerminalSize, requestLinesFitTheWidth) {
    const struct {
        int columns;
        std::vector<std::string> lines;
    } cases[] = {
        {80, {"STRIDEMONITOR needs a terminal of 80 \u00D7 25; this one is 80 \u00D7 24"}},
        {40, {"STRIDEMONITOR needs a terminal of 80 \u00D7", "25; this one is 40 \u00D7 24"}},
        {20, {"STRIDEMONITOR needs", "a terminal of 80 \u00D7", "25; this one is 20 \u00D7", "24"}},
        // A word wider than the terminal is cut where the terminal ends.
        {8,
         {"STRIDEMO", "needs a", "terminal", "of 80 \u00D7", "25; this", "one is 8", "\u00D7 24"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sizeRequestLines(c.columns, 24, true), c.lines) << c.columns;
    }
}

TEST(TerminalSize, fitsAndCentres) {
    EXPECT_TRUE(gridFits(80, 25));
    EXPECT_FALSE(gridFits(80, 24));
    EXPECT_FALSE(gridFits(79, 50));
    const GridOrigin exact = centredOrigin(80, 25);
    EXPECT_EQ(exact.row, 0);
    EXPECT_EQ(exact.column, 0);
    const GridOrigin large = centredOrigin(101, 30);
    EXPECT_EQ(large.row, 2);
    EXPECT_EQ(large.column, 10);
}

// Curses is given the terminal's size up to a bound, so that a huge terminal costs no more
// memory than a large one; the grid is centred within what curses has.
TEST(TerminalSize, cursesSizeBounded) {
    struct Case {
        int columns, rows, usedColumns, usedRows;
    };
    constexpr Case kCases[] = {
        {80, 25, 80, 25},     {200, 60, 200, 60},       {320, 100, 320, 100},
        {321, 101, 320, 100}, {10000, 10000, 320, 100}, {10000, 30, 320, 30},
    };
    for (const Case& c : kCases) {
        const TerminalSize used = cursesSize(c.columns, c.rows);
        EXPECT_EQ(used.columns, c.usedColumns) << c.columns << " x " << c.rows;
        EXPECT_EQ(used.rows, c.usedRows) << c.columns << " x " << c.rows;
    }
    const TerminalSize huge = cursesSize(10000, 10000);
    const GridOrigin origin = centredOrigin(huge.columns, huge.rows);
    EXPECT_EQ(origin.row, 37);
    EXPECT_EQ(origin.column, 120);
}

}  // namespace
}  // namespace sm
