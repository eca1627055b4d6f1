// The glyph and colours each cell of a frame shows in a terminal.
#include "backends/terminal/terminal_cell.h"

#include "screen/font8x8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <string>

namespace sm {
namespace {

// A cell's 8 x 8 pixels, one hex digit (the colour) per pixel.
using Pixels = std::array<const char*, 8>;

struct CellCase {
    const char* name;
    DisplayMode mode;
    uint8_t background;  // the frame's background colour
    Pixels pixels;       // for a drawing cell
    int printed;         // the code printed there (its glyph painted in ink on paper), or -1
    uint8_t ink;
    uint8_t paper;
    bool utf8;
    char32_t glyph;
    uint8_t foreground;
    uint8_t shownBackground;
    bool brightBackgrounds = true;  // false: a terminal of 8 colours
};

constexpr Pixels kNone{};
constexpr Pixels kLine{"00000000", "00000000", "00000000", "44444444",
                       "00000000", "00000000", "00000000", "00000000"};
constexpr Pixels kDown{"00070000", "00070000", "00070000", "00070000",
                       "00070000", "00070000", "00070000", "00070000"};
constexpr Pixels kCornerDownRight{"00000000", "00000000", "00000000", "00077777",
                                  "00070000", "00070000", "00070000", "00070000"};
constexpr Pixels kCornerUpLeft{"00070000", "00070000", "00070000", "77770000",
                               "00000000", "00000000", "00000000", "00000000"};
constexpr Pixels kTeeRight{"00070000", "00070000", "00070000", "00077777",
                           "00070000", "00070000", "00070000", "00070000"};
constexpr Pixels kTeeUp{"00070000", "00070000", "00070000", "77777777",
                        "00000000", "00000000", "00000000", "00000000"};
constexpr Pixels kCross{"00070000", "00070000", "00070000", "77777777",
                        "00070000", "00070000", "00070000", "00070000"};
constexpr Pixels kHalfRight{"00000000", "00000000", "00000000", "00000777",
                            "00000000", "00000000", "00000000", "00000000"};
// Two parallel lines: the coaching frames' sides, and a corner of two boxes one inside the other.
constexpr Pixels kDoubleDown{"00202000", "00202000", "00202000", "00202000",
                             "00202000", "00202000", "00202000", "00202000"};
constexpr Pixels kDoubleAcross{"00000000", "00000000", "22222222", "00000000",
                               "00000000", "22222222", "00000000", "00000000"};
constexpr Pixels kDoubleCorner{"00000000", "00000000", "00222222", "00200000",
                               "00202222", "00202000", "00202000", "00202000"};
// The coaching frame's corner: two boxes side by side share their top line.
constexpr Pixels kDoubleDownCorner{"00000000", "00000000", "00222222", "00202000",
                                   "00202000", "00202000", "00202000", "00202000"};
// A line and a tick beside it are not a double line.
constexpr Pixels kLineAndTick{"00000000", "00000000", "77777700", "00000000",
                              "00000000", "00000000", "00000000", "00000000"};
constexpr Pixels kHalves{"55552222", "55552222", "55552222", "55552222",
                         "55552222", "55552222", "55552222", "55552222"};
constexpr Pixels kTwoInks{"33333333", "33333300", "00000000", "00000000",
                          "00000000", "00000000", "99999999", "99999900"};
constexpr Pixels kFull{"eeeeeeee", "eeeeeeee", "eeeeeeee", "eeeeeeee",
                       "eeeeeeee", "eeeeeeee", "eeeeeeee", "eeeeeeee"};
constexpr Pixels kFullRed{"44444444", "44444444", "44444444", "44444444",
                          "44444444", "44444444", "44444444", "44444444"};
constexpr Pixels kDot{"00000000", "00000000", "00000000", "00000000",
                      "00000000", "00000000", "00000000", "00000001"};
constexpr Pixels kThird{"00000000", "00000000", "00000000", "00000000",
                        "00000000", "33333333", "33333333", "33333333"};
constexpr Pixels kRightHalf{"0000eeee", "0000eeee", "0000eeee", "0000eeee",
                            "0000eeee", "0000eeee", "0000eeee", "0000eeee"};
constexpr Pixels kRightThreeQuarters{"00dddddd", "00dddddd", "00dddddd", "00dddddd",
                                     "00dddddd", "00dddddd", "00dddddd", "00dddddd"};
constexpr Pixels kRightQuarterRed{"00000044", "00000044", "00000044", "00000044",
                                  "00000044", "00000044", "00000044", "00000044"};
constexpr Pixels kUpperHalf{"eeeeeeee", "eeeeeeee", "eeeeeeee", "eeeeeeee",
                            "00000000", "00000000", "00000000", "00000000"};
constexpr Pixels kUpperThreeQuarters{"33333333", "33333333", "33333333", "33333333",
                                     "33333333", "33333333", "00000000", "00000000"};
// A bar's top, narrower than the cell: it keeps its height.
constexpr Pixels kBarTop{"00000000", "00000000", "00000000", "dddddd00",
                         "dddddd00", "dddddd00", "dddddd00", "dddddd00"};
// A grid line across a bar, and a line on a bar that fills the cell.
constexpr Pixels kBarUnderLine{"eeeeee00", "eeeeee00", "77777777", "eeeeee00",
                               "eeeeee00", "eeeeee00", "eeeeee00", "eeeeee00"};
constexpr Pixels kLineOnBar{"44444444", "44444444", "77777777", "44444444",
                            "44444444", "44444444", "44444444", "44444444"};
// An axis that bars' feet stand on: the axis, though the bars cover part of it.
constexpr Pixels kAxisUnderFeet{"dddddd00", "dddddd00", "ddddd777", "00000000",
                                "00000000", "00000000", "00000000", "00000000"};
// Hatching (a diagonal) and a shape of no line nor block stay braille.
constexpr Pixels kDiagonal{"70000000", "07000000", "00700000", "00070000",
                           "00007000", "00000700", "00000070", "00000007"};
// The 2-colour canvas's shade patterns, as its bars are drawn in a column: alone, under a line
// drawn across, and a bar's top under a dashed line just above it.
constexpr Pixels kLightShade{"10101010", "00000000", "10101010", "00000000",
                             "10101010", "00000000", "10101010", "00000000"};
constexpr Pixels kMediumShade{"10101010", "01010101", "10101010", "01010101",
                              "10101010", "01010101", "10101010", "01010101"};
constexpr Pixels kMediumShadeUnderLine{"10101010", "01010101", "11111111", "01010101",
                                       "10101010", "01010101", "10101010", "01010101"};
constexpr Pixels kMediumShadeUnderThreeLines{"11111111", "01010101", "11111111", "01010101",
                                             "11111111", "01010101", "10101010", "01010101"};
constexpr Pixels kBarTopUnderDash{"00000000", "00111111", "00000000", "00000000",
                                  "11111111", "11111111", "11111111", "11111111"};

using Mode = DisplayMode;
const CellCase kCases[] = {
    // Text: the glyph's pixels give the foreground, the others the background, as they stand.
    {"printedLetter", Mode::Color, 1, kNone, 'A', 9, 14, true, U'A', 9, 14},
    {"printedInkZeroShowsBackground", Mode::Color, 1, kNone, 'A', 0, 14, true, U'A', 1, 14},
    {"printedLetterMono", Mode::Mono, 0, kNone, 'A', 1, 0, true, U'A', 15, 0},
    {"printedBlankTakesOneColour", Mode::Color, 0, kNone, ' ', 9, 14, true, U' ', 14, 14},
    {"printedFullBlockTakesOneColour", Mode::Color, 0, kNone, 219, 9, 14, true, U'█', 9, 9},
    {"printedControlCodeAsItsPicture", Mode::Text, 0, kNone, 1, 7, 0, true, U'☺', 7, 0},
    {"printedControlCodeInAscii", Mode::Text, 0, kNone, 27, 7, 0, false, U'?', 7, 0},
    {"printedCodeZeroIsBlank", Mode::Text, 0, kNone, 0, 7, 0, false, U' ', 0, 0},
    {"printedAccentInAscii", Mode::Text, 0, kNone, 130, 7, 0, false, U'e', 7, 0},
    {"printedLineInAscii", Mode::Text, 0, kNone, 179, 7, 0, false, U'|', 7, 0},
    {"printedGreekInAscii", Mode::Text, 0, kNone, 227, 7, 0, false, U'?', 7, 0},
    {"printedBoxInUtf8", Mode::Text, 0, kNone, 201, 7, 0, true, U'╔', 7, 0},
    // Lines through the cell: box drawing in the line's colour on the background.
    {"lineAcross", Mode::Color, 1, kLine, -1, 0, 0, true, U'─', 4, 1},
    {"lineDown", Mode::Color, 1, kDown, -1, 0, 0, true, U'│', 7, 1},
    {"lineMono", Mode::Mono, 0, kLine, -1, 0, 0, true, U'─', 15, 0},
    {"cornerDownRight", Mode::Color, 1, kCornerDownRight, -1, 0, 0, true, U'┌', 7, 1},
    {"cornerUpLeft", Mode::Color, 1, kCornerUpLeft, -1, 0, 0, true, U'┘', 7, 1},
    {"teeRight", Mode::Color, 1, kTeeRight, -1, 0, 0, true, U'├', 7, 1},
    {"teeUp", Mode::Color, 1, kTeeUp, -1, 0, 0, true, U'┴', 7, 1},
    {"cross", Mode::Color, 1, kCross, -1, 0, 0, true, U'┼', 7, 1},
    {"lineEndsInCell", Mode::Color, 1, kHalfRight, -1, 0, 0, true, U'╶', 7, 1},
    {"doubleDown", Mode::Color, 1, kDoubleDown, -1, 0, 0, true, U'║', 2, 1},
    {"doubleAcross", Mode::Color, 1, kDoubleAcross, -1, 0, 0, true, U'═', 2, 1},
    {"doubleCorner", Mode::Color, 1, kDoubleCorner, -1, 0, 0, true, U'╔', 2, 1},
    {"doubleDownCorner", Mode::Color, 1, kDoubleDownCorner, -1, 0, 0, true, U'╓', 2, 1},
    {"lineAndTickNotDouble", Mode::Color, 1, kLineAndTick, -1, 0, 0, true, U'─', 7, 1},
    {"lineOnBar", Mode::Color, 1, kLineOnBar, -1, 0, 0, true, U'─', 7, 4},
    {"lineOnBarEightColours", Mode::Color, 1, kLineOnBar, -1, 0, 0, true, U'─', 7, 4, false},
    {"axisUnderBarFeet", Mode::Color, 1, kAxisUnderFeet, -1, 0, 0, true, U'─', 7, 1},
    // Blocks: the filling colour as the foreground, its share in eighths.
    {"lowerThird", Mode::Color, 0, kThird, -1, 0, 0, true, U'▃', 3, 0},
    {"barTopKeepsHeight", Mode::Color, 1, kBarTop, -1, 0, 0, true, U'▅', 13, 1},
    {"barUnderGridLine", Mode::Color, 1, kBarUnderLine, -1, 0, 0, true, U'▊', 14, 1},
    {"barUnderGridLineEight", Mode::Color, 1, kBarUnderLine, -1, 0, 0, true, U'▊', 14, 1, false},
    {"rightHalf", Mode::Color, 1, kRightHalf, -1, 0, 0, true, U'▐', 14, 1},
    {"upperHalf", Mode::Color, 1, kUpperHalf, -1, 0, 0, true, U'▀', 14, 1},
    // Shares with no element of their own: the background's share on the bar's colour, or
    // with 8 colours, where a bright background would show dark, the nearest element.
    {"rightThreeQuarters", Mode::Color, 1, kRightThreeQuarters, -1, 0, 0, true, U'▎', 1, 13},
    {"rightThreeQuartersEight", Mode::Color, 1, kRightThreeQuarters, -1, 0, 0, true, U'▐', 13, 1,
     false},
    {"rightQuarterDarkEight", Mode::Color, 1, kRightQuarterRed, -1, 0, 0, true, U'▊', 1, 4, false},
    {"upperThreeQuarters", Mode::Color, 1, kUpperThreeQuarters, -1, 0, 0, true, U'▂', 1, 3},
    {"edgeBetweenBars", Mode::Color, 0, kHalves, -1, 0, 0, true, U'▌', 5, 2},
    // A cell of one colour alone on its row (a graph's bar) is a full block.
    {"fullCellAloneIsABlock", Mode::Color, 0, kFull, -1, 0, 0, true, U'█', 14, 0},
    {"fullBrightCellEight", Mode::Color, 1, kFull, -1, 0, 0, true, U'█', 14, 1, false},
    {"fullDarkCellEight", Mode::Color, 1, kFullRed, -1, 0, 0, true, U'█', 4, 1, false},
    // Anything else: braille dots where a 4 x 2 block differs from the most common colour.
    {"mixedStaysBraille", Mode::Color, 0, kTwoInks, -1, 0, 0, true, U'⣉', 3, 0},
    {"mixedStaysBrailleEight", Mode::Color, 0, kTwoInks, -1, 0, 0, true, U'⣉', 3, 0, false},
    {"diagonalStaysBraille", Mode::Mono, 0, kDiagonal, -1, 0, 0, true, U'⢣', 15, 0},
    {"onePixelLightsItsDot", Mode::Mono, 0, kDot, -1, 0, 0, true, U'⢀', 15, 0},
    // Shades: only on the 2-colour canvas, and only the whole pattern (a line or two across).
    {"lightShadeMono", Mode::Mono, 0, kLightShade, -1, 0, 0, true, U'░', 15, 0},
    {"mediumShadeMono", Mode::Mono, 0, kMediumShade, -1, 0, 0, true, U'▒', 15, 0},
    {"mediumShadeAscii", Mode::Mono, 0, kMediumShade, -1, 0, 0, false, U':', 15, 0},
    {"lightShadeAscii", Mode::Mono, 0, kLightShade, -1, 0, 0, false, U'.', 15, 0},
    {"shadeUnderALineMono", Mode::Mono, 0, kMediumShadeUnderLine, -1, 0, 0, true, U'▒', 15, 0},
    {"threeLinesAreNoShade", Mode::Mono, 0, kMediumShadeUnderThreeLines, -1, 0, 0, true, U'⣿', 0,
     15},
    {"barTopUnderADashMono", Mode::Mono, 0, kBarTopUnderDash, -1, 0, 0, true, U'▄', 15, 0},
    // Without UTF-8: lines as '-', '|' and '+', the rest by how many pixels differ from the
    // screen's background.
    {"asciiLine", Mode::Color, 0, kLine, -1, 0, 0, false, U'-', 4, 0},
    {"asciiDown", Mode::Color, 1, kDown, -1, 0, 0, false, U'|', 7, 1},
    {"asciiCorner", Mode::Color, 1, kCornerDownRight, -1, 0, 0, false, U'+', 7, 1},
    {"asciiTee", Mode::Color, 1, kTeeUp, -1, 0, 0, false, U'+', 7, 1},
    {"asciiDoubleDown", Mode::Color, 1, kDoubleDown, -1, 0, 0, false, U'|', 2, 1},
    {"asciiThird", Mode::Color, 0, kThird, -1, 0, 0, false, U':', 3, 0},
    {"asciiHalves", Mode::Color, 0, kHalves, -1, 0, 0, false, U'#', 2, 0},
    {"asciiBarIsSolid", Mode::Color, 0, kFull, -1, 0, 0, false, U'#', 14, 0},
    {"asciiMixed", Mode::Color, 0, kTwoInks, -1, 0, 0, false, U':', 3, 0},
    {"asciiNothing", Mode::Color, 0, kNone, -1, 0, 0, false, U' ', 0, 0},
};

// Test names say enough; gtest would print the whole case as bytes.
// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for.
void PrintTo(const CellCase& c, std::ostream* out) {
    *out << c.name;
}

class TerminalCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(TerminalCellTest, showsGlyphAndColours) {
    const CellCase& c = GetParam();
    auto frame = std::make_unique<Frame>();
    frame->mode = c.mode;
    frame->background = c.background;
    // Cell (3, 5) with its neighbours in another colour, which must not count (the 2-colour
    // canvas has no other colour: there they are blank).
    frame->pixels.fill(c.mode == DisplayMode::Color ? 12 : 0);
    const int row = 3, column = 5;
    const Glyph& glyph = kFont8x8[static_cast<std::size_t>(std::max(c.printed, 0))];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint8_t colour = 0;
            if (c.printed >= 0) {
                const bool set = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
                colour = set ? c.ink : c.paper;
            } else if (c.pixels[0] != nullptr) {
                const char digit = c.pixels[static_cast<std::size_t>(y)][x];
                colour = static_cast<uint8_t>(std::stoi(std::string(1, digit), nullptr, 16));
                if (c.mode == DisplayMode::Mono) colour = colour != 0 ? 1 : 0;
            }
            const auto at = static_cast<std::size_t>((row - 1) * 8 + y) * kCanvasWidth +
                            static_cast<std::size_t>((column - 1) * 8 + x);
            frame->pixels[at] = colour;
        }
    }
    if (c.printed >= 0) {
        TextCell& cell =
            frame->cells[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)];
        cell.code = static_cast<uint8_t>(c.printed);
        cell.printed = true;
    }
    const TerminalCell shown = terminalCell(*frame, row, column, c.utf8, c.brightBackgrounds);
    EXPECT_EQ(static_cast<uint32_t>(shown.glyph), static_cast<uint32_t>(c.glyph));
    EXPECT_EQ(shown.foreground, c.foreground);
    EXPECT_EQ(shown.background, c.shownBackground);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalCellTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Every share of a block, from the bottom and from the left: a bar keeps its height and its
// width to an eighth (one eighth alone is a line, unless the bar goes on: see below).
TEST(TerminalCell, blockByEighths) {
    for (int eighths = 2; eighths <= 7; ++eighths) {
        auto frame = std::make_unique<Frame>();
        frame->mode = DisplayMode::Color;
        frame->background = 1;
        for (int y = 8 - eighths; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                frame->pixels[static_cast<std::size_t>(y) * kCanvasWidth + 8 +
                              static_cast<std::size_t>(x)] = 13;
        }
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < eighths; ++x)
                frame->pixels[static_cast<std::size_t>(y) * kCanvasWidth + 24 +
                              static_cast<std::size_t>(x)] = 3;
        }
        const TerminalCell lower = terminalCell(*frame, 1, 2, true);
        EXPECT_EQ(static_cast<uint32_t>(lower.glyph), 0x2580u + static_cast<uint32_t>(eighths));
        EXPECT_EQ(lower.foreground, 13);
        EXPECT_EQ(lower.background, 1);
        const TerminalCell left = terminalCell(*frame, 1, 4, true);
        EXPECT_EQ(static_cast<uint32_t>(left.glyph), 0x2590u - static_cast<uint32_t>(eighths));
        EXPECT_EQ(left.foreground, 3);
    }
}

// Cells whose glyph depends on what lies around them: dashes, labels, lines and bars that go
// on into the next cell. The frame is blue (colour 1) with the drawing in grey (7) or yellow.
void fill(Frame& frame, int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x)
            frame.pixels[static_cast<std::size_t>(y) * kCanvasWidth + static_cast<std::size_t>(x)] =
                colour;
    }
}

void print(Frame& frame, int row, int column, char code) {
    TextCell& cell = frame.cells[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)];
    cell.code = static_cast<uint8_t>(code);
    cell.printed = true;
    const Glyph& glyph = kFont8x8[static_cast<uint8_t>(code)];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool set = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
            fill(frame, (column - 1) * 8 + x, (row - 1) * 8 + y, (column - 1) * 8 + x,
                 (row - 1) * 8 + y, set ? 7 : 0);
        }
    }
}

struct SceneCase {
    const char* name;
    void (*paint)(Frame&);
    int row;
    int column;
    char32_t glyph;
    char32_t ascii;
};

const SceneCase kScenes[] = {
    {"dashedAcross",
     [](Frame& f) {
         for (int x = 0; x < 200; x += 10)
             fill(f, x, 19, x + 5, 19, 7);
     },
     3, 5, U'╌', U'-'},
    {"dashedDown",
     [](Frame& f) {
         for (int y = 0; y < 100; y += 10)
             fill(f, 35, y, 35, y + 5, 7);
     },
     3, 5, U'╎', U'|'},
    {"solidAcross", [](Frame& f) { fill(f, 0, 19, 639, 19, 7); }, 3, 5, U'─', U'-'},
    // An axis that bars were drawn over is broken by the bars' colour only: solid.
    {"solidUnderBars",
     [](Frame& f) {
         fill(f, 0, 19, 639, 19, 7);
         for (int x = 64; x < 300; x += 18)
             fill(f, x, 10, x + 5, 19, 14);
     },
     3, 10, U'─', U'-'},
    // Where the canvas leaves a gap between a label and a line, so does the terminal.
    {"lineStopsShortOfLabel",
     [](Frame& f) {
         fill(f, 34, 19, 200, 19, 7);
         print(f, 3, 4, '5');
     },
     3, 5, U'╶', U' '},
    {"lineReachesLabel",
     [](Frame& f) {
         fill(f, 32, 19, 200, 19, 7);
         print(f, 3, 4, '5');
     },
     3, 5, U'─', U'-'},
    {"lineStopsShortOfBlank",
     [](Frame& f) {
         fill(f, 34, 19, 200, 19, 7);
         print(f, 3, 4, ' ');
     },
     3, 5, U'─', U'-'},
    {"labelDrawnOverKeepsItsDigit",
     [](Frame& f) {
         print(f, 3, 5, '5');
         fill(f, 0, 19, 639, 19, 7);
     },
     3, 5, U'5', U'5'},
    // Lines that go on into the next cell: a corner at a cell's last row, a tick at its first.
    {"cornerGoesOnBelow",
     [](Frame& f) {
         fill(f, 35, 15, 100, 15, 7);
         fill(f, 35, 15, 35, 60, 7);
     },
     2, 5, U'┌', U'+'},
    {"tickOnAxisGoingOnAbove",
     [](Frame& f) {
         fill(f, 37, 0, 37, 100, 7);
         fill(f, 37, 8, 45, 8, 7);
     },
     2, 5, U'├', U'+'},
    // A strip one pixel wide at a cell's side is a line alone, the edge of a bar beside one.
    // Without blocks a band's end that fills no more than half its cell is left to the next.
    {"stripOfBarBeside", [](Frame& f) { fill(f, 39, 0, 60, 100, 14); }, 3, 5, U'▕', U' '},
    {"stripAlone", [](Frame& f) { fill(f, 39, 0, 39, 100, 14); }, 3, 5, U'│', U'|'},
    {"stripOfBarBesideLeft", [](Frame& f) { fill(f, 20, 0, 32, 100, 14); }, 3, 5, U'▏', U' '},
    // A band of one colour across cells (a highlight bar) is its colour as the background,
    // with or without UTF-8; a column alone is a block, or its mark.
    {"band", [](Frame& f) { fill(f, 0, 16, 639, 23, 14); }, 3, 5, U' ', U' '},
    {"columnAlone", [](Frame& f) { fill(f, 32, 0, 39, 100, 14); }, 3, 5, U'█', U'#'},
    {"rowOfBarBelow", [](Frame& f) { fill(f, 32, 23, 39, 100, 14); }, 3, 5, U'▁', U'.'},
    {"rowOfBarAbove", [](Frame& f) { fill(f, 32, 0, 39, 16, 14); }, 3, 5, U'▔', U'.'},
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for.
void PrintTo(const SceneCase& c, std::ostream* out) {
    *out << c.name;
}

class TerminalSceneTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(TerminalSceneTest, showsGlyphByWhatIsAround) {
    const SceneCase& c = GetParam();
    auto frame = std::make_unique<Frame>();
    frame->mode = DisplayMode::Color;
    frame->background = 1;
    c.paint(*frame);
    EXPECT_EQ(static_cast<uint32_t>(terminalCell(*frame, c.row, c.column, true).glyph),
              static_cast<uint32_t>(c.glyph));
    EXPECT_EQ(static_cast<uint32_t>(terminalCell(*frame, c.row, c.column, false).glyph),
              static_cast<uint32_t>(c.ascii));
}

INSTANTIATE_TEST_SUITE_P(Scenes, TerminalSceneTest, ::testing::ValuesIn(kScenes),
                         [](const auto& param) { return std::string(param.param.name); });

// No code of the code page reaches the terminal as a control character, in either form.
TEST(TerminalCell, everyCodeIsPrintable) {
    auto frame = std::make_unique<Frame>();
    TextCell& cell = frame->cells[0];
    cell.printed = true;
    for (int code = 0; code < 256; ++code) {
        cell.code = static_cast<uint8_t>(code);
        for (const bool utf8 : {true, false}) {
            const char32_t glyph = terminalCell(*frame, 1, 1, utf8).glyph;
            EXPECT_GE(glyph, U' ') << code;
            EXPECT_NE(glyph, U'\x7f') << code;
            if (!utf8) {
                EXPECT_LT(glyph, U'\x7f') << code;
            } else {
                EXPECT_FALSE(glyph >= 0x80 && glyph < 0xa0) << code;
            }
        }
    }
}

}  // namespace
}  // namespace sm
