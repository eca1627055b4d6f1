// The graphs' bars laid onto whole columns of terminal cells, and the cells they then show.
#include "backends/terminal/terminal_bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backends/terminal/terminal_cell.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"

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

// The 2-colour canvas, drawn as the graphs draw it: filled bars, outlines, and outlines with
// diagonal strokes 4 pixels apart, over the axes, crossed by the dashed quarter lines and the
// average line.
enum class Style { Filled, Outline, Hatched };

struct TwoColourBar {
    Style style;
    int left;
    int width;
    int top;
    int column;         // 1-based, of the cells it is drawn in
    char32_t topGlyph;  // the cell of its top, by eighths
    char32_t body;      // each whole cell below, UTF-8
    char body8;         // and without it
};

void drawTwoColour(const TwoColourBar& bar) {
    const int right = bar.left + bar.width - 1;
    if (bar.style == Style::Filled) {
        fillBox(bar.left, 170, right, bar.top);
        return;
    }
    drawBox(bar.left, 170, right, bar.top);
    if (bar.style == Style::Hatched) {
        for (int stroke = bar.top; stroke <= 167; stroke += 4)
            drawLine(bar.left, stroke, right, stroke + 4);
    }
}

struct TwoColourCase {
    const char* name;
    std::vector<TwoColourBar> bars;  // in drawing order
};

const TwoColourCase kTwoColour[] = {
    {"outlineAtACellsLeft", {{Style::Outline, 64, 6, 68, 9, U'▄', U'░', '.'}}},
    {"hatchedFourOfSixInTheLeftCell", {{Style::Hatched, 100, 6, 66, 13, U'▆', U'▒', ':'}}},
    {"hatchedFourOfSixInTheRightCell", {{Style::Hatched, 118, 6, 71, 16, U'▁', U'▒', ':'}}},
    {"filledHalfAndHalfGoesLeft", {{Style::Filled, 61, 6, 64, 8, U'█', U'█', '#'}}},
    // The top on the dashed quarter line, which runs on past both sides of it.
    {"hatchedTopOnAQuarterLine", {{Style::Hatched, 82, 6, 85, 11, U'▃', U'▒', ':'}}},
    {"outlineTopOnAQuarterLine", {{Style::Outline, 154, 6, 85, 20, U'▃', U'░', '.'}}},
    // The quarter line just above the top, in the cell of the top, goes under it.
    {"outlineTopUnderAQuarterLine", {{Style::Outline, 64, 6, 44, 9, U'▄', U'░', '.'}}},
    // The year graph's pair: the outline, drawn after the filled bar, shares its last column.
    {"pairFilledTaller",
     {{Style::Filled, 150, 11, 60, 20, U'▄', U'█', '#'},
      {Style::Outline, 160, 11, 100, 21, U'▄', U'░', '.'}}},
    {"pairOfOneHeight",
     {{Style::Filled, 150, 11, 84, 20, U'▄', U'█', '#'},
      {Style::Outline, 160, 11, 84, 21, U'▄', U'░', '.'}}},
    {"pairOutlineTaller",
     {{Style::Filled, 150, 11, 100, 20, U'▄', U'█', '#'},
      {Style::Outline, 160, 11, 60, 21, U'▄', U'░', '.'}}},
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for.
void PrintTo(const TwoColourCase& c, std::ostream* out) {
    *out << c.name;
}

bool isBraille(char32_t glyph) {
    return glyph >= 0x2800 && glyph <= 0x28ff;
}

class TwoColourBarsTest : public testing::HeadlessTest,
                          public ::testing::WithParamInterface<TwoColourCase> {
  protected:
    void SetUp() override { useBackend({}, DisplayMode::Mono); }
};

TEST_P(TwoColourBarsTest, eachBarIsOneColumnOfItsShadeUnderATopByEighths) {
    const TwoColourCase& c = GetParam();
    drawLine(50, 0, 50, 170);
    drawLine(45, 170, 620, 170);
    for (const TwoColourBar& bar : c.bars)
        drawTwoColour(bar);
    drawLine(50, 90, 610, 90);
    for (int x0 = 45; x0 <= 612; x0 += 21) {
        for (const double y : {42.5, 85.0, 127.5})
            drawLine(x0, y, x0 + 10, y);
    }
    auto frame = std::make_unique<Frame>(currentFrame());
    alignBarsToCells(*frame);

    std::vector<int> columns;
    for (const TwoColourBar& bar : c.bars) {
        columns.push_back(bar.column);
        const int topRow = bar.top / 8 + 1;
        EXPECT_EQ(static_cast<uint32_t>(terminalCell(*frame, topRow, bar.column, true).glyph),
                  static_cast<uint32_t>(bar.topGlyph))
            << bar.column;
        // A lit cell beside another mostly lit one is the same light as a band: a reversed
        // blank.
        const TerminalCell band{U' ', 15, 15};
        for (int row = topRow + 1; row <= 21; ++row) {
            for (const bool utf8 : {true, false}) {
                const TerminalCell cell = terminalCell(*frame, row, bar.column, utf8);
                const TerminalCell body{utf8 ? bar.body : static_cast<char32_t>(bar.body8), 15, 0};
                EXPECT_TRUE(cell == body || (bar.style == Style::Filled && cell == band))
                    << bar.column << "," << row << "," << utf8 << ": "
                    << static_cast<uint32_t>(cell.glyph);
            }
        }
    }
    // Beside the bars, only the lines: no shade, block or braille is left of a bar outside its
    // column, and the axis runs on under the shades.
    for (int row = 1; row <= 22; ++row) {
        for (int column = 7; column <= 24; ++column) {
            if (std::find(columns.begin(), columns.end(), column) != columns.end()) continue;
            const char32_t glyph = terminalCell(*frame, row, column, true).glyph;
            EXPECT_FALSE(isBraille(glyph) || (glyph >= U'▀' && glyph <= U'▓'))
                << row << "," << column << ": " << static_cast<uint32_t>(glyph);
        }
    }
    for (const TwoColourBar& bar : c.bars) {
        if (bar.style != Style::Filled) {
            EXPECT_EQ(static_cast<uint32_t>(terminalCell(*frame, 22, bar.column, true).glyph),
                      static_cast<uint32_t>(U'─'));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoColourBarsTest, ::testing::ValuesIn(kTwoColour),
                         [](const auto& param) { return std::string(param.param.name); });

class TwoColourShapesTest : public testing::HeadlessTest {};

// Shapes of the 2-colour canvas that are no bars: they stay as drawn.
TEST_F(TwoColourShapesTest, otherShapesStayAsDrawn) {
    struct Case {
        const char* name;
        void (*paint)();
    };
    const Case cases[] = {
        // A box of double lines (the coaching advice's): its sides are two lines 2 apart
        // joined at the top, and end in the box's corners, not on a line beyond them.
        {"a double-lined box",
         [] {
             drawBox(16, 12, 220, 180);
             drawBox(18, 14, 218, 178);
         }},
        {"a vertical line on a line",
         [] {
             drawLine(45, 170, 620, 170);
             drawLine(80, 20, 80, 170);
         }},
        {"an outline wider than a bar",
         [] {
             drawLine(45, 170, 620, 170);
             drawBox(60, 170, 80, 40);
         }},
        {"an outline standing on nothing", [] { drawBox(64, 150, 69, 60); }},
    };
    for (const Case& c : cases) {
        useBackend({}, DisplayMode::Mono);
        c.paint();
        auto frame = std::make_unique<Frame>(currentFrame());
        const auto before = frame->pixels;
        alignBarsToCells(*frame);
        EXPECT_EQ(frame->pixels, before) << c.name;
    }
}

}  // namespace
}  // namespace sm
