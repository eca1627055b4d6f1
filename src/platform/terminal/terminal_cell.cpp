// The glyph and colours of a terminal cell, from the frame's pixels and printed text.
#include "platform/terminal/terminal_cell.h"

#include <array>
#include <string_view>

#include "platform/cp437.h"
#include "platform/font8x8.h"
#include "platform/palette.h"

namespace sm {

namespace {

constexpr std::size_t kCellWidth = kCanvasWidth / kTextColumns;
constexpr std::size_t kCellHeight = kCanvasHeight / kTextRows;

// Codes 128 to 255: accented letters lose their accents, lines and corners become '|', '-',
// '=' and '+', blocks '#'; '*' marks what has no likeness in ASCII, which shows as '?' (a run
// of '?' in the source would read as a trigraph).
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--**!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "as****u*******e*"
    "=*><**/~o..*n2# ";
static_assert(kHighAscii.size() == 128);

uint8_t shownIndex(const Frame& frame, uint8_t colour) {
    switch (frame.mode) {
        case DisplayMode::Mono:
            return colour != 0 ? 15 : 0;
        case DisplayMode::Color:
            return colour == 0 ? static_cast<uint8_t>(frame.background & 15)
                               : static_cast<uint8_t>(colour & 15);
        case DisplayMode::Text:
            break;
    }
    return static_cast<uint8_t>(colour & 15);
}

// The most common colour of a count; ties go to the lower colour number. `fallback` when the
// count is empty.
uint8_t mostCommon(const std::array<int, 16>& counts, uint8_t fallback) {
    int best = -1;
    int bestCount = 0;
    for (int c = 0; c < 16; ++c) {
        if (counts[static_cast<std::size_t>(c)] > bestCount) {
            best = c;
            bestCount = counts[static_cast<std::size_t>(c)];
        }
    }
    return best < 0 ? fallback : static_cast<uint8_t>(best);
}

// Braille dots by place in the cell: two columns of four, each dot a 4 x 2 pixel block.
constexpr std::array<std::array<uint8_t, 2>, 4> kBrailleBits{{
    {0x01, 0x08},
    {0x02, 0x10},
    {0x04, 0x20},
    {0x40, 0x80},
}};

char asciiDensity(int differing) {
    if (differing == 0) return ' ';
    if (differing <= 8) return '.';
    if (differing <= 40) return ':';
    return '#';
}

}  // namespace

char asciiForm(uint8_t code) {
    if (code == 0) return ' ';
    if (code >= 32 && code < 127) return static_cast<char>(code);
    if (code >= 128) return kHighAscii[code - 128u] == '*' ? '?' : kHighAscii[code - 128u];
    return '?';
}

TerminalCell terminalCell(const Frame& frame, int row, int column, bool utf8) {
    std::array<uint8_t, kCellWidth * kCellHeight> shown{};
    const auto top = static_cast<std::size_t>(row - 1) * kCellHeight;
    const auto left = static_cast<std::size_t>(column - 1) * kCellWidth;
    for (std::size_t y = 0; y < kCellHeight; ++y) {
        for (std::size_t x = 0; x < kCellWidth; ++x) {
            const std::size_t at = (top + y) * kCanvasWidth + left + x;
            shown[y * kCellWidth + x] = shownIndex(frame, frame.pixels[at]);
        }
    }

    const TextCell& text = frame.cells[static_cast<std::size_t>(row - 1) * kTextColumns +
                                       static_cast<std::size_t>(column - 1)];
    TerminalCell cell;
    if (text.printed) {
        const Glyph& glyph = kFont8x8[text.code];
        std::array<int, 16> ink{};
        std::array<int, 16> paper{};
        for (std::size_t y = 0; y < kCellHeight; ++y) {
            for (std::size_t x = 0; x < kCellWidth; ++x) {
                const uint8_t colour = shown[y * kCellWidth + x];
                const bool set = (glyph[y] & (0x80u >> x)) != 0;
                ++(set ? ink : paper)[colour];
            }
        }
        // A glyph with no pixels (a blank) or all of them takes one colour for both.
        cell.background = mostCommon(paper, mostCommon(ink, 0));
        cell.foreground = mostCommon(ink, cell.background);
        cell.glyph = utf8 ? cp437ToUnicode(text.code) : static_cast<char32_t>(asciiForm(text.code));
        return cell;
    }

    if (!utf8) {
        // Without braille, a cell has one mark for all its pixels: how many of them differ
        // from the screen's background, so that a bar (one colour from edge to edge) shows
        // as solid and not as the blank that its own most common colour would give.
        const uint8_t screen = shownIndex(frame, 0);
        std::array<int, 16> marks{};
        int differing = 0;
        for (const uint8_t colour : shown) {
            if (colour == screen) continue;
            ++marks[colour];
            ++differing;
        }
        cell.background = screen;
        cell.foreground = mostCommon(marks, screen);
        cell.glyph = static_cast<char32_t>(asciiDensity(differing));
        return cell;
    }
    std::array<int, 16> all{};
    for (const uint8_t colour : shown)
        ++all[colour];
    cell.background = mostCommon(all, 0);
    std::array<int, 16> others{};
    uint8_t dots = 0;
    for (std::size_t y = 0; y < kCellHeight; ++y) {
        for (std::size_t x = 0; x < kCellWidth; ++x) {
            const uint8_t colour = shown[y * kCellWidth + x];
            if (colour == cell.background) continue;
            ++others[colour];
            dots |= kBrailleBits[y / 2][x / 4];
        }
    }
    cell.foreground = mostCommon(others, cell.background);
    cell.glyph = dots == 0 ? U' ' : static_cast<char32_t>(0x2800 + dots);
    return cell;
}

}  // namespace sm
