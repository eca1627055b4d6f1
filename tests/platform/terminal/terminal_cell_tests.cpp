// The glyph and colours each cell of a frame shows in a terminal.
#include "platform/terminal/terminal_cell.h"

#include "platform/font8x8.h"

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
};

constexpr Pixels kNone{};
constexpr Pixels kLine{"00000000", "00000000", "00000000", "44444444",
                       "00000000", "00000000", "00000000", "00000000"};
constexpr Pixels kHalves{"55552222", "55552222", "55552222", "55552222",
                         "55552222", "55552222", "55552222", "55552222"};
constexpr Pixels kTwoInks{"33333333", "33333300", "00000000", "00000000",
                          "00000000", "00000000", "99999999", "99999900"};
constexpr Pixels kFull{"eeeeeeee", "eeeeeeee", "eeeeeeee", "eeeeeeee",
                       "eeeeeeee", "eeeeeeee", "eeeeeeee", "eeeeeeee"};
constexpr Pixels kDot{"00000000", "00000000", "00000000", "00000000",
                      "00000000", "00000000", "00000000", "00000001"};
constexpr Pixels kThird{"00000000", "00000000", "00000000", "00000000",
                        "00000000", "33333333", "33333333", "33333333"};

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
    // Drawing: braille dots where a 4 x 2 block differs from the most common colour.
    {"drawnLine", Mode::Color, 0, kLine, -1, 0, 0, true, U'⠒', 4, 0},
    {"drawnTieGoesToLowerColour", Mode::Color, 0, kHalves, -1, 0, 0, true, U'⡇', 5, 2},
    {"drawnInksTieToLowerColour", Mode::Color, 0, kTwoInks, -1, 0, 0, true, U'⣉', 3, 0},
    {"drawnOnePixelLightsItsDot", Mode::Mono, 0, kDot, -1, 0, 0, true, U'⢀', 15, 0},
    {"drawnFullIsBlank", Mode::Color, 0, kFull, -1, 0, 0, true, U' ', 14, 14},
    {"drawnOnBackground", Mode::Color, 6, kLine, -1, 0, 0, true, U'⠒', 4, 6},
    // Without braille: how many pixels differ from the screen's background.
    {"asciiLine", Mode::Color, 0, kLine, -1, 0, 0, false, U'.', 4, 0},
    {"asciiThird", Mode::Color, 0, kThird, -1, 0, 0, false, U':', 3, 0},
    {"asciiHalves", Mode::Color, 0, kHalves, -1, 0, 0, false, U'#', 2, 0},
    {"asciiBarIsSolid", Mode::Color, 0, kFull, -1, 0, 0, false, U'#', 14, 0},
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
    // Cell (3, 5) with its neighbours in another colour, which must not count.
    frame->pixels.fill(c.mode == DisplayMode::Color ? 12 : 1);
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
    const TerminalCell shown = terminalCell(*frame, row, column, c.utf8);
    EXPECT_EQ(static_cast<uint32_t>(shown.glyph), static_cast<uint32_t>(c.glyph));
    EXPECT_EQ(shown.foreground, c.foreground);
    EXPECT_EQ(shown.background, c.shownBackground);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalCellTest, ::testing::ValuesIn(kCases),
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
