// The chart in a terminal: its width, blocks or ASCII and colours chosen from what the program
// finds, and each mark's character and colour.
#include <gtest/gtest.h>

#include <string>

#include "report_command/chart_terminal.h"

namespace sm {
namespace {

// Checks, mostly from tables of cases, the two steps that fit a chart to a terminal. chartTerminal
// turns what was found about the surroundings into a width and two choices, UTF-8 and colour;
// terminalChart writes a grid's cells as text under two such choices. The findings are passed in
// as plain values, so no case depends on the terminal the tests run in. The grids are single rows
// built by hand, without the layout step.
TEST(ChartTerminal, widthBlocksAndColoursFromTheEnvironment) {
    const struct {
        // COLUMNS counts when it is a number above 0 that fits, then the terminal's width, then
        // 100; the result is held between 80 and kChartMaxWidth. So 0 without a terminal gives
        // 100, not 80, and 99999999999 gives way to the terminal's 90.
        const char* columns;
        std::optional<int> terminal;
        // Colour needs a terminal, NO_COLOR unset or empty, and a TERM that is set and not dumb.
        // COLUMNS does not stand in for a terminal: 120 without one stays uncoloured.
        const char* noColor;
        const char* term;
        bool utf8Locale;
        ChartTerminal expected;
    } cases[] = {
        {nullptr, std::nullopt, nullptr, "xterm", true, {100, true, false}},  // not a terminal
        {nullptr, 132, nullptr, "xterm", true, {132, true, true}},
        {"120", 90, nullptr, "xterm", true, {120, true, true}},  // COLUMNS first
        {"120", std::nullopt, nullptr, "xterm", false, {120, false, false}},
        {"60", 60, nullptr, "xterm", true, {80, true, true}},  // never under 80
        {"wide", 90, nullptr, "xterm", true, {90, true, true}},
        {"0", std::nullopt, nullptr, "xterm", true, {100, true, false}},
        {"99999999999", 90, nullptr, "xterm", true, {90, true, true}},
        {"5000", 90, nullptr, "xterm", true, {kChartMaxWidth, true, true}},
        {nullptr, 0, nullptr, "xterm", true, {80, true, true}},  // a terminal of no size
        {nullptr, 100, "1", "xterm", true, {100, true, false}},
        {nullptr, 100, "", "xterm", true, {100, true, true}},  // NO_COLOR empty is not set
        {nullptr, 100, nullptr, "dumb", true, {100, true, false}},
        {nullptr, 100, nullptr, nullptr, true, {100, true, false}},
        {nullptr, 100, nullptr, "linux", true, {100, false, true}},  // the console's fonts
    };
    for (const auto& c : cases) {
        const ChartTerminal got =
            chartTerminal({c.columns, c.terminal, c.noColor, c.term, c.utf8Locale});
        // A std::string must not be made from a null pointer, so an unset value shows as a dash.
        // No terminal shows as -1, apart from a terminal of size 0.
        const std::string what = std::string(c.columns ? c.columns : "-") + " " +
                                 std::to_string(c.terminal.value_or(-1)) + " " +
                                 (c.noColor ? c.noColor : "-") + " " + (c.term ? c.term : "-");
        EXPECT_EQ(got.width, c.expected.width) << what;
        EXPECT_EQ(got.utf8, c.expected.utf8) << what;
        EXPECT_EQ(got.colour, c.expected.colour) << what;
    }
}

ChartGrid oneRow(std::vector<ChartCell> cells) {
    ChartGrid grid;
    // The width is read before the move, after which the size of cells is not to be relied on.
    grid.width = static_cast<int>(cells.size());
    grid.rows.push_back(std::move(cells));
    return grid;
}

TEST(ChartTerminal, eachMarkAsBlocksAsciiAndColours) {
    const struct {
        // The last two values, where given, are the ink and height of the bar behind a tick. A bar
        // of 8 eighths reaches a tick at 4, so its colour 96 becomes the background 106; a bar of
        // 2 does not. In ASCII a bar is # from 4 eighths up.
        ChartCell cell;
        const char* utf8;
        const char* ascii;
        const char* colour;  // blocks with colour
    } cases[] = {
        {{Mark::Bar, ' ', 1, Ink::Bar}, "▁", ".", "\x1b[96m▁\x1b[0m"},
        {{Mark::Bar, ' ', 3, Ink::Bar}, "▃", ".", "\x1b[96m▃\x1b[0m"},
        {{Mark::Bar, ' ', 4, Ink::Ramp}, "▄", "#", "\x1b[91m▄\x1b[0m"},
        {{Mark::Bar, ' ', 8, Ink::Easier}, "█", "#", "\x1b[92m█\x1b[0m"},
        {{Mark::Bar, ' ', 8, Ink::Plain}, "█", "#", "█"},  // the terminal's own colour
        {{Mark::Tick, ' ', 1, Ink::LastYear}, "_", "+", "\x1b[91m_\x1b[0m"},
        {{Mark::Tick, ' ', 4, Ink::LastYear}, "─", "+", "\x1b[91m─\x1b[0m"},
        {{Mark::Tick, ' ', 8, Ink::LastYear}, "▔", "+", "\x1b[91m▔\x1b[0m"},
        // Over a bar that reaches it, on the bar's colour; over a shorter one, on nothing.
        {{Mark::Tick, ' ', 4, Ink::LastYear, Ink::Bar, 8}, "─", "+", "\x1b[91;106m─\x1b[0m"},
        {{Mark::Tick, ' ', 4, Ink::LastYear, Ink::Bar, 2}, "─", "+", "\x1b[91m─\x1b[0m"},
        {{Mark::Dot, ' ', 4, Ink::Goal}, "·", "*", "·"},
        {{Mark::Shade, ' ', 1, Ink::Shade1}, "░", ".", "\x1b[36m░\x1b[0m"},
        {{Mark::Shade, ' ', 2, Ink::Shade2}, "▒", ":", "\x1b[32m▒\x1b[0m"},
        {{Mark::Shade, ' ', 3, Ink::Shade3}, "▓", "+", "\x1b[92m▓\x1b[0m"},
        {{Mark::Shade, ' ', 4, Ink::Shade4}, "█", "#", "\x1b[93m█\x1b[0m"},
        {{Mark::Rule, ' ', 0, Ink::Plain}, "│", "|", "│"},
        {{Mark::Letter, 'J', 0, Ink::Title}, "J", "J", "\x1b[1mJ\x1b[0m"},
    };
    for (const auto& c : cases) {
        const ChartGrid grid = oneRow({c.cell});
        const std::string what =
            std::to_string(static_cast<int>(c.cell.mark)) + "/" + std::to_string(c.cell.eighths);
        EXPECT_EQ(terminalChart(grid, true, false), std::string(c.utf8) + "\n") << what;
        EXPECT_EQ(terminalChart(grid, false, false), std::string(c.ascii) + "\n") << what;
        EXPECT_EQ(terminalChart(grid, true, true), std::string(c.colour) + "\n") << what;
    }
}

TEST(ChartTerminal, aColourIsSetOnceForARunAndEndsWithItsRow) {
    const ChartCell bar{Mark::Bar, ' ', 8, Ink::Bar};
    const ChartCell letter{Mark::Letter, 'a', 0, Ink::Plain};
    const ChartGrid grid = oneRow({bar, bar, {}, bar, letter, {}, {}});
    // Seven cells give five characters, as the two blanks at the end are dropped. The colour is
    // reset before the blank in the middle and set again after it.
    EXPECT_EQ(terminalChart(grid, true, true), "\x1b[96m██\x1b[0m \x1b[96m█\x1b[0ma\n");
    EXPECT_EQ(terminalChart(grid, false, false), "## #a\n");
}

}  // namespace
}  // namespace sm
