// The graphs' bars laid onto whole columns of terminal cells, and the cells they then show.
#include "backends/terminal/terminal_bars.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backends/terminal/terminal_cell.h"

namespace sm {
namespace {

void fill(Frame& frame, int x0, int y0, int x1, int y1, uint8_t colour) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            frame.pixels[static_cast<std::size_t>(y) * kCanvasWidth + static_cast<std::size_t>(x)] =
                colour;
    }
}

uint8_t pixelAt(const Frame& frame, int x, int y) {
    return frame.pixels[static_cast<std::size_t>(y) * kCanvasWidth + static_cast<std::size_t>(x)];
}

std::unique_ptr<Frame> colourFrame() {
    auto frame = std::make_unique<Frame>();
    frame->mode = DisplayMode::Color;
    frame->background = 1;
    return frame;
}

struct Bar {
    int left;
    int right;
    int top;
    uint8_t colour;
};

// The month graph's x axis at y 170, then bars standing on it up to 170.
void drawOnAxis(Frame& frame, const std::vector<Bar>& bars) {
    fill(frame, 45, 170, 620, 170, 7);
    for (const Bar& bar : bars)
        fill(frame, bar.left, bar.top, bar.right, 170, bar.colour);
}

struct ColumnCase {
    const char* name;
    std::vector<Bar> bars;
    int column;         // 1-based, of the cells the first bar stands in
    int topRow;         // the row of its top
    char32_t topGlyph;  // its top, by eighths
};

// Run j of the month graph stands at 64 + 18 (j - 1): four places in a cell, two of them
// across a cell's edge. Each bar goes whole to the column that holds most of it.
const ColumnCase kColumns[] = {
    {"atACellsLeft", {{64, 69, 68, 3}}, 9, 9, U'▄'},
    {"withinACell", {{82, 87, 68, 3}}, 11, 9, U'▄'},
    {"fourOfSixInTheLeftCell", {{100, 105, 66, 14}}, 13, 9, U'▆'},
    {"fourOfSixInTheRightCell", {{118, 123, 71, 13}}, 16, 9, U'▁'},
    {"halfAndHalfGoesLeft", {{61, 66, 64, 3}}, 8, 9, U'█'},
    // The year graph's pair: the miles bar, drawn after the pace bar, covers its last column
    // from its top down; each goes to a column of its own.
    {"pacePairLeft", {{150, 160, 60, 4}, {160, 170, 100, 6}}, 20, 8, U'▄'},
    {"milesPairRight", {{160, 170, 100, 6}, {150, 160, 60, 4}}, 21, 13, U'▄'},
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for.
void PrintTo(const ColumnCase& c, std::ostream* out) {
    *out << c.name;
}

class TerminalBarsTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(TerminalBarsTest, aBarFillsTheOneColumnThatHoldsMostOfIt) {
    const ColumnCase& c = GetParam();
    auto frame = colourFrame();
    // In drawing order: the pace bar before the miles bar.
    std::vector<Bar> drawn = c.bars;
    if (drawn.size() == 2 && drawn[0].colour == 6) std::swap(drawn[0], drawn[1]);
    drawOnAxis(*frame, drawn);
    alignBarsToCells(*frame);
    const uint8_t colour = c.bars[0].colour;
    const TerminalCell top = terminalCell(*frame, c.topRow, c.column, true);
    EXPECT_EQ(static_cast<uint32_t>(top.glyph), static_cast<uint32_t>(c.topGlyph));
    EXPECT_EQ(top.foreground, colour);
    // Below its top, full blocks of its colour down to the axis's row; beside it, the screen
    // (or the other bar of a pair).
    for (int row = c.topRow + 1; row <= 21; ++row) {
        EXPECT_EQ(terminalCell(*frame, row, c.column, true), (TerminalCell{U'█', colour, 1}))
            << row;
        for (const int beside : {c.column - 1, c.column + 1}) {
            const TerminalCell cell = terminalCell(*frame, row, beside, true);
            const bool otherBar = c.bars.size() == 2 && (cell.background == c.bars[1].colour ||
                                                         cell.foreground == c.bars[1].colour);
            if (!otherBar) {
                EXPECT_EQ(cell, (TerminalCell{U' ', 1, 1})) << row << "," << beside;
            }
        }
    }
    // No pixel of the bar is left outside its column, and the axis runs on where it stood.
    for (int x = c.bars[0].left; x <= c.bars[0].right; ++x) {
        if ((x / 8) + 1 == c.column) continue;
        for (int y = c.bars[0].top; y < 170; ++y)
            EXPECT_NE(pixelAt(*frame, x, y), colour) << x << "," << y;
        if (c.bars.size() == 1) {
            EXPECT_EQ(pixelAt(*frame, x, 170), 7) << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalBarsTest, ::testing::ValuesIn(kColumns),
                         [](const auto& param) { return std::string(param.param.name); });

// A dashed grid line drawn over a bar runs on across the whole of the bar's column.
TEST(TerminalBars, aLineAcrossABarStaysAcrossItsColumn) {
    auto frame = colourFrame();
    drawOnAxis(*frame, {{100, 105, 20, 14}});
    fill(*frame, 87, 85, 97, 85, 7);
    fill(*frame, 98, 85, 108, 85, 7);
    alignBarsToCells(*frame);
    for (int x = 96; x <= 103; ++x) {
        EXPECT_EQ(pixelAt(*frame, x, 85), 7) << x;
        EXPECT_EQ(pixelAt(*frame, x, 84), 14) << x;
    }
    EXPECT_EQ(pixelAt(*frame, 104, 85), 7);
    EXPECT_EQ(pixelAt(*frame, 104, 84), 0);
}

// Lines, wide fills, text and the text screen are no bars: the frame stays as drawn.
TEST(TerminalBars, otherDrawingsStayAsDrawn) {
    struct Case {
        const char* name;
        void (*paint)(Frame&);
        DisplayMode mode;
    };
    const Case cases[] = {
        {"a line one pixel wide", [](Frame& f) { fill(f, 101, 20, 101, 170, 7); },
         DisplayMode::Color},
        {"dashes one pixel high", [](Frame& f) { fill(f, 45, 42, 50, 42, 7); }, DisplayMode::Color},
        {"a fill wider than a bar", [](Frame& f) { fill(f, 100, 20, 112, 60, 14); },
         DisplayMode::Color},
        {"a highlight bar", [](Frame& f) { fill(f, 60, 80, 560, 87, 14); }, DisplayMode::Color},
        {"a bar under printed text",
         [](Frame& f) {
             fill(f, 100, 64, 105, 71, 14);
             for (const int column : {13, 14})
                 f.cells[static_cast<std::size_t>(8 * kTextColumns + column - 1)].printed = true;
         },
         DisplayMode::Color},
        {"the text screen", [](Frame& f) { fill(f, 100, 20, 105, 60, 7); }, DisplayMode::Text},
    };
    for (const Case& c : cases) {
        auto frame = colourFrame();
        frame->mode = c.mode;
        c.paint(*frame);
        const auto before = frame->pixels;
        alignBarsToCells(*frame);
        EXPECT_EQ(frame->pixels, before) << c.name;
    }
}

// On the 2-colour canvas the year graph's filled pace bar shares its last column with the
// side of the outlined miles bar beside it: the frame stays as drawn, both sides kept.
TEST(TerminalBars, theTwoColourCanvasStaysAsDrawn) {
    auto frame = colourFrame();
    frame->mode = DisplayMode::Mono;
    fill(*frame, 45, 170, 550, 170, 1);
    fill(*frame, 150, 60, 160, 170, 1);
    fill(*frame, 160, 100, 170, 100, 1);
    fill(*frame, 170, 100, 170, 170, 1);
    const auto before = frame->pixels;
    alignBarsToCells(*frame);
    EXPECT_EQ(frame->pixels, before);
}

}  // namespace
}  // namespace sm
