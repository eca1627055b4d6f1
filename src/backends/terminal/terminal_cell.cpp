// The glyph and colours of a terminal cell, from the frame's pixels and printed text.
#include "backends/terminal/terminal_cell.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "base/cp437.h"
#include "screen/font8x8.h"
#include "screen/palette.h"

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

using CellPixels = std::array<uint8_t, kCellWidth * kCellHeight>;
using CellMask = std::array<bool, kCellWidth * kCellHeight>;
constexpr int kSide = 8;  // pixels along a cell's side, both ways

// The place of a pixel of the cell in its arrays, row by row.
std::size_t place(int x, int y) {
    return static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x);
}

bool at(const CellMask& mask, int x, int y) {
    return mask[place(x, y)];
}

CellMask maskOf(const CellPixels& shown, uint8_t colour) {
    CellMask mask{};
    for (std::size_t i = 0; i < shown.size(); ++i)
        mask[i] = shown[i] == colour;
    return mask;
}

// A cell and what its neighbours on the canvas hold along its four sides.
struct CellView {
    const Frame& frame;
    int row;
    int column;
    CellPixels shown;

    int left() const { return (column - 1) * kSide; }
    int top() const { return (row - 1) * kSide; }
    // The colour shown at a pixel given relative to the cell, which may lie beyond it; the
    // canvas's edge counts as no colour at all.
    int colourAt(int x, int y) const {
        const int ax = left() + x, ay = top() + y;
        if (ax < 0 || ay < 0 || ax >= kCanvasWidth || ay >= kCanvasHeight) return -1;
        if (x >= 0 && y >= 0 && x < kSide && y < kSide) return shown[place(x, y)];
        return shownIndex(frame, frame.pixels[static_cast<std::size_t>(ay) * kCanvasWidth +
                                              static_cast<std::size_t>(ax)]);
    }
};

// Runs of adjacent set places among 8, as first and last place.
struct Run {
    int first = 0;
    int last = 0;
};
struct Runs {
    std::array<Run, kSide> runs{};
    std::size_t count = 0;
};
Runs runsOf(const std::array<bool, kSide>& set) {
    Runs found;
    for (int i = 0; i < kSide; ++i) {
        if (!set[static_cast<std::size_t>(i)]) continue;
        if (found.count > 0 && found.runs[found.count - 1].last == i - 1) {
            found.runs[found.count - 1].last = i;
        } else {
            found.runs[found.count++] = {i, i};
        }
    }
    return found;
}

// The arms of a line cell, toward the cell's sides.
enum Arm : unsigned { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

struct LineShape {
    unsigned arms = 0;
    bool doubleAcross = false;  // two horizontal lines side by side
    bool doubleDown = false;    // two vertical lines side by side
    bool across = false;        // has a horizontal line
    bool down = false;          // has a vertical line
    int row = 0;                // the first row of the horizontal line
    int column = 0;             // the first column of the vertical line
    bool reachesLeft = false;   // the horizontal line touches the cell's left side
    bool reachesRight = false;
};

// Whether the pixels of `colour` are lines through the cell, each one pixel wide: at most two
// vertical lines (columns of three pixels or more, or ones that go on into the cell above or
// below) and at most two horizontal ones, every other pixel on a horizontal line.
// Where both kinds meet, only the horizontal pieces joined to the vertical line are arms; a
// piece apart from it is the start of a dash. A horizontal line alone may have gaps.
std::optional<LineShape> lineShape(const CellView& cell, uint8_t colour) {
    const CellMask mask = maskOf(cell.shown, colour);
    const auto above = [&](int x) { return at(mask, x, 0) && cell.colourAt(x, -1) == colour; };
    const auto below = [&](int x) {
        return at(mask, x, kSide - 1) && cell.colourAt(x, kSide) == colour;
    };
    std::array<bool, kSide> tall{};
    for (int x = 0; x < kSide; ++x) {
        int count = 0;
        for (int y = 0; y < kSide; ++y)
            count += at(mask, x, y) ? 1 : 0;
        tall[static_cast<std::size_t>(x)] = count >= 3 || above(x) || below(x);
    }
    const Runs columns = runsOf(tall);
    std::array<bool, kSide> wide{};
    std::array<int, kSide> rowFirst{}, rowLast{};
    for (int y = 0; y < kSide; ++y) {
        rowFirst[static_cast<std::size_t>(y)] = kSide;
        rowLast[static_cast<std::size_t>(y)] = -1;
        for (int x = 0; x < kSide; ++x) {
            if (!at(mask, x, y) || tall[static_cast<std::size_t>(x)]) continue;
            wide[static_cast<std::size_t>(y)] = true;
            rowFirst[static_cast<std::size_t>(y)] =
                std::min(rowFirst[static_cast<std::size_t>(y)], x);
            rowLast[static_cast<std::size_t>(y)] =
                std::max(rowLast[static_cast<std::size_t>(y)], x);
        }
    }
    const Runs rows = runsOf(wide);
    if (columns.count == 0 && rows.count == 0) return std::nullopt;
    if (columns.count > 2 || rows.count > 2) return std::nullopt;
    // Lines are one pixel wide; a wider strip is a block, and so is a strip at the cell's side
    // that the next cell goes on with: the edge of a bar.
    for (std::size_t i = 0; i < columns.count; ++i) {
        if (columns.runs[i].last != columns.runs[i].first) return std::nullopt;
        const int x = columns.runs[i].first;
        if (x != 0 && x != kSide - 1) continue;
        const int beside = x == 0 ? -1 : kSide;
        bool edge = true;
        for (int y = 0; y < kSide && edge; ++y) {
            if (at(mask, x, y) && cell.colourAt(beside, y) != colour) edge = false;
        }
        if (edge) return std::nullopt;
    }
    for (std::size_t i = 0; i < rows.count; ++i) {
        if (rows.runs[i].last != rows.runs[i].first) return std::nullopt;
    }

    LineShape shape;
    shape.across = rows.count > 0;
    shape.down = columns.count > 0;
    if (shape.across) shape.row = rows.runs[0].first;
    if (shape.down) shape.column = columns.runs[0].first;
    const int left = shape.down ? columns.runs[0].first : kSide;
    const int right = shape.down ? columns.runs[columns.count - 1].last : -1;
    const int top = shape.across ? rows.runs[0].first : kSide;
    const int bottom = shape.across ? rows.runs[rows.count - 1].last : -1;

    // How far each vertical line reaches, without the pixels where a horizontal line crosses
    // it (the outer line of a double corner crosses the inner one); where it goes on beyond
    // the cell, past the side.
    std::array<int, 2> columnFirst{kSide, kSide}, columnLast{-1, -1};
    for (std::size_t i = 0; i < columns.count; ++i) {
        const int x = columns.runs[i].first;
        for (int y = 0; y < kSide; ++y) {
            if (!at(mask, x, y)) continue;
            const bool crossing =
                wide[static_cast<std::size_t>(y)] &&
                ((x > 0 && at(mask, x - 1, y)) || (x < kSide - 1 && at(mask, x + 1, y)));
            if (crossing && columns.count == 2) continue;
            columnFirst[i] = std::min(columnFirst[i], y);
            columnLast[i] = std::max(columnLast[i], y);
        }
        if (above(x)) columnFirst[i] = -1;
        if (below(x)) columnLast[i] = kSide;
    }
    std::array<int, 2> pieceFirst{kSide, kSide}, pieceLast{-1, -1};
    for (std::size_t i = 0; i < rows.count; ++i) {
        for (int y = rows.runs[i].first; y <= rows.runs[i].last; ++y) {
            pieceFirst[i] = std::min(pieceFirst[i], rowFirst[static_cast<std::size_t>(y)]);
            pieceLast[i] = std::max(pieceLast[i], rowLast[static_cast<std::size_t>(y)]);
        }
    }
    // Two lines are double only where they run side by side, not a line and a tick beside it.
    const auto overlap = [](int firstA, int lastA, int firstB, int lastB) {
        return std::min(lastA, lastB) - std::max(firstA, firstB) >= 2;
    };
    shape.doubleAcross =
        rows.count == 2 && overlap(pieceFirst[0], pieceLast[0], pieceFirst[1], pieceLast[1]);
    shape.doubleDown =
        columns.count == 2 && overlap(columnFirst[0], columnLast[0], columnFirst[1], columnLast[1]);
    const int leftmost = std::min(pieceFirst[0], pieceFirst[1]);
    const int rightmost = std::max(pieceLast[0], pieceLast[1]);
    shape.reachesLeft = leftmost == 0;
    shape.reachesRight = rightmost == kSide - 1;

    if (shape.down) {
        for (int y = top; y <= bottom; ++y) {
            if (!wide[static_cast<std::size_t>(y)]) continue;
            if (left > 0 && at(mask, left - 1, y)) shape.arms |= kLeft;
            if (right < kSide - 1 && at(mask, right + 1, y)) shape.arms |= kRight;
        }
        const int first = std::min(columnFirst[0], columnFirst[1]);
        const int last = std::max(columnLast[0], columnLast[1]);
        if (shape.across) {
            if (first < top) shape.arms |= kUp;
            if (last > bottom) shape.arms |= kDown;
        } else {
            if (first <= 3) shape.arms |= kUp;
            if (last >= 4) shape.arms |= kDown;
        }
    } else {
        // A dot or two is no line, unless it is a line's end from the next cell.
        int pixels = 0;
        for (const bool set : mask)
            pixels += set ? 1 : 0;
        const bool goesOn = (shape.reachesLeft && cell.colourAt(-1, shape.row) == colour) ||
                            (shape.reachesRight && cell.colourAt(kSide, shape.row) == colour);
        if (pixels < 3 && !goesOn) return std::nullopt;
        if (leftmost <= 3) shape.arms |= kLeft;
        if (rightmost >= 4) shape.arms |= kRight;
    }
    return shape;
}

// Whether the line of `colour` along canvas row (or column) `fixed`, seen from the cell that
// spans `from` to `to` on it, is dashed: two cells either side hold two pieces of it or more,
// none longer than two cells, with gaps of at most two cells, and some gap shows the screen
// between them. A solid line that bars were drawn over has gaps of the bars' colours only.
bool dashedAlong(const Frame& frame, bool acrossLine, int fixed, int from, int to, uint8_t colour) {
    const int length = acrossLine ? kCanvasWidth : kCanvasHeight;
    const auto shownAt = [&](int i) {
        const std::size_t index =
            acrossLine
                ? static_cast<std::size_t>(fixed) * kCanvasWidth + static_cast<std::size_t>(i)
                : static_cast<std::size_t>(i) * kCanvasWidth + static_cast<std::size_t>(fixed);
        return shownIndex(frame, frame.pixels[index]);
    };
    int start = std::max(0, from - 2 * kSide);
    int end = std::min(length - 1, to + 2 * kSide);
    // A piece at either end of the view is seen whole, so that a long line is not a dash.
    for (int more = 0; more <= 2 * kSide && start > 0 && shownAt(start) == colour; ++more)
        --start;
    for (int more = 0; more <= 2 * kSide && end < length - 1 && shownAt(end) == colour; ++more)
        ++end;
    const uint8_t screen = shownIndex(frame, 0);
    int pieces = 0;
    int pieceStart = -1;
    int lastEnd = -1;
    bool gapShowsScreen = false;
    bool screenInGap = false;
    for (int i = start; i <= end + 1; ++i) {
        const int shown = i <= end ? shownAt(i) : -1;
        const bool set = shown == colour;
        if (set && pieceStart < 0) {
            if (lastEnd >= 0) {
                if (i - lastEnd - 1 > 2 * kSide) return false;
                gapShowsScreen = gapShowsScreen || screenInGap;
            }
            pieceStart = i;
        } else if (!set && pieceStart >= 0) {
            if (i - pieceStart > 2 * kSide) return false;
            ++pieces;
            lastEnd = i - 1;
            pieceStart = -1;
            screenInGap = false;
        }
        if (!set && shown == screen) screenInGap = true;
    }
    return pieces >= 2 && gapShowsScreen;
}

// Box-drawing characters by their arms (left 1, right 2, up 4, down 8); 0 where the table has
// none and the single form stands in.
constexpr std::array<char32_t, 16> kSingle{U' ', U'╴', U'╶', U'─', U'╵', U'┘', U'└', U'┴',
                                           U'╷', U'┐', U'┌', U'┬', U'│', U'┤', U'├', U'┼'};
constexpr std::array<char32_t, 16> kDoubleBoth{0, 0,    0,    U'═', 0,    U'╝', U'╚', U'╩',
                                               0, U'╗', U'╔', U'╦', U'║', U'╣', U'╠', U'╬'};
constexpr std::array<char32_t, 16> kDoubleDown{0, 0,    0,    0,    0,    U'╜', U'╙', U'╨',
                                               0, U'╖', U'╓', U'╥', U'║', U'╢', U'╟', U'╫'};
constexpr std::array<char32_t, 16> kDoubleAcross{0, 0,    0,    U'═', 0, U'╛', U'╘', U'╧',
                                                 0, U'╕', U'╒', U'╤', 0, U'╡', U'╞', U'╪'};

char32_t boxGlyph(const LineShape& shape, unsigned arms, bool dashed, bool apart, bool utf8) {
    if (arms == 0) return U' ';
    if (!utf8) {
        // Without half lines, a line that stops short of a label leaves the cell blank.
        if (apart && (arms & (kUp | kDown)) == 0) return U' ';
        if ((arms & (kUp | kDown)) == 0) return U'-';
        if ((arms & (kLeft | kRight)) == 0) return U'|';
        return U'+';
    }
    if (dashed) return shape.across ? U'╌' : U'╎';
    char32_t glyph = 0;
    if (shape.doubleAcross && shape.doubleDown) {
        glyph = kDoubleBoth[arms];
    } else if (shape.doubleDown) {
        glyph = (arms & (kLeft | kRight)) == 0 ? U'║' : kDoubleDown[arms];
    } else if (shape.doubleAcross) {
        glyph = (arms & (kUp | kDown)) == 0 ? U'═' : kDoubleAcross[arms];
    }
    return glyph != 0 ? glyph : kSingle[arms];
}

// The filled rectangle that a mask is, if it is one.
struct Rectangle {
    int left, top, right, bottom;
};
std::optional<Rectangle> rectangleOf(const CellMask& mask) {
    Rectangle r{kSide, kSide, -1, -1};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (!at(mask, x, y)) continue;
            r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x),
                 std::max(r.bottom, y)};
        }
    }
    if (r.right < 0) return std::nullopt;
    for (int y = r.top; y <= r.bottom; ++y) {
        for (int x = r.left; x <= r.right; ++x) {
            if (!at(mask, x, y)) return std::nullopt;
        }
    }
    return r;
}

bool bright(uint8_t colour) {
    return colour >= 8;
}

// The block element for `fill` covering the rectangle `r` on `other`. A bar's top that does not
// span the cell counts by its height, a band down the middle by the side it leans to. Shares
// with no element of their own (the right and the upper ones but half and an eighth) are the
// other colour's share from the opposite side on the filling colour, or, where that colour
// cannot be a background, the nearest element there is.
std::optional<TerminalCell> blockCell(const Rectangle& r, uint8_t fill, uint8_t other,
                                      bool brightBackgrounds) {
    enum class Side { Lower, Upper, Left, Right } side{};
    int eighths = 0;
    const bool fullWidth = r.left == 0 && r.right == kSide - 1;
    const bool fullHeight = r.top == 0 && r.bottom == kSide - 1;
    // A dot or a stroke one pixel wide is no block.
    if (r.left == r.right && !fullHeight) return std::nullopt;
    if (fullHeight && !fullWidth) {
        if (r.left == 0 || (r.right != kSide - 1 && r.left + r.right < kSide - 1)) {
            side = Side::Left;
            eighths = r.right + 1;
        } else {
            side = Side::Right;
            eighths = kSide - r.left;
        }
    } else if (r.bottom == kSide - 1 && r.right - r.left < 2 &&
               (r.left == 0 || r.right == kSide - 1)) {
        // The sliver of a bar's top at the cell's side: the bar's side up to the nearer half of
        // the cell, which the bar's wider part beside it shows to the eighth.
        if (r.top >= kSide / 2) return TerminalCell{U' ', other, other};
        side = r.left == 0 ? Side::Left : Side::Right;
        eighths = r.right - r.left + 1;
    } else if (r.bottom == kSide - 1 && !fullHeight) {
        side = Side::Lower;
        eighths = kSide - r.top;
    } else if (r.top == 0 && !fullHeight) {
        side = Side::Upper;
        eighths = r.bottom + 1;
    } else {
        return std::nullopt;
    }
    const auto lower = [](int n) { return static_cast<char32_t>(0x2580 + n); };
    const auto left = [](int n) { return static_cast<char32_t>(0x2590 - n); };
    const bool swappable = brightBackgrounds || !bright(fill);
    switch (side) {
        case Side::Lower:
            return TerminalCell{lower(eighths), fill, other};
        case Side::Left:
            return TerminalCell{left(eighths), fill, other};
        case Side::Right:
            if (eighths == 4) return TerminalCell{U'▐', fill, other};
            if (eighths == 1) return TerminalCell{U'▕', fill, other};
            if (swappable) return TerminalCell{left(kSide - eighths), other, fill};
            return TerminalCell{eighths <= 2 ? U'▕' : eighths <= 6 ? U'▐' : U'█', fill, other};
        case Side::Upper:
            if (eighths == 4) return TerminalCell{U'▀', fill, other};
            if (eighths == 1) return TerminalCell{U'▔', fill, other};
            if (swappable) return TerminalCell{lower(kSide - eighths), other, fill};
            return TerminalCell{eighths <= 2 ? U'▔' : eighths <= 6 ? U'▀' : U'█', fill, other};
    }
    return std::nullopt;
}

// A cell of two colours as a block: `fill` fills where its pixels are a rectangle, else the
// other colour does where its are.
std::optional<TerminalCell> twoColourBlock(const CellPixels& shown, uint8_t fill, uint8_t other,
                                           bool brightBackgrounds) {
    for (const auto& [f, o] : {std::pair{fill, other}, std::pair{other, fill}}) {
        if (const auto r = rectangleOf(maskOf(shown, f))) {
            if (auto cell = blockCell(*r, f, o, brightBackgrounds)) return cell;
        }
    }
    return std::nullopt;
}

// Whether a strip of `colour` that spans the cell one way goes on into the next cell across
// its thin side: the edge of a bar or a box that lies mostly in the neighbour, not a line.
bool stripGoesOn(const CellView& cell, const Rectangle& r, uint8_t colour) {
    const auto column = [&](int x) {
        for (int y = r.top; y <= r.bottom; ++y) {
            if (cell.colourAt(x, y) != colour) return false;
        }
        return true;
    };
    const auto row = [&](int y) {
        for (int x = r.left; x <= r.right; ++x) {
            if (cell.colourAt(x, y) != colour) return false;
        }
        return true;
    };
    if (r.top == 0 && r.bottom == kSide - 1) {
        if (r.left == 0 && column(-1)) return true;
        if (r.right == kSide - 1 && column(kSide)) return true;
    }
    // A vertical line going on is still a line.
    if ((r.top == 0 && r.bottom == kSide - 1) || r.left == r.right) return false;
    if (r.bottom == kSide - 1 && row(kSide)) return true;
    return r.top == 0 && r.left == 0 && r.right == kSide - 1 && row(-1);
}

// Without blocks, the end of a band (a highlight bar's, a bar's side) that spans the cell's
// height is the band where it fills more than half the cell, else the screen, so that the band
// ends at a cell's edge instead of in a mark; other strips are marks.
std::optional<TerminalCell> asciiBandEnd(const Rectangle& r, uint8_t band, uint8_t screen) {
    if (r.top != 0 || r.bottom != kSide - 1) return std::nullopt;
    const uint8_t shown = 2 * (r.right - r.left + 1) > kSide ? band : screen;
    return TerminalCell{U' ', shown, shown};
}

std::array<int, 16> countColours(const CellPixels& shown) {
    std::array<int, 16> counts{};
    for (const uint8_t colour : shown)
        ++counts[colour];
    return counts;
}

int distinctColours(const std::array<int, 16>& counts) {
    return static_cast<int>(
        std::count_if(counts.begin(), counts.end(), [](int n) { return n > 0; }));
}

// What a line cell shows: its glyph, after the arms toward a label beside it are dropped where
// the line stops short of it on the canvas.
TerminalCell lineCell(const CellView& cell, const LineShape& shape, uint8_t ink, uint8_t paper,
                      bool utf8) {
    const auto labelAt = [&](int c) {
        if (c < 1 || c > kTextColumns) return false;
        const TextCell& text =
            cell.frame.cells[static_cast<std::size_t>(cell.row - 1) * kTextColumns +
                             static_cast<std::size_t>(c - 1)];
        return text.printed && text.code != ' ' && text.code != 0;
    };
    unsigned arms = shape.arms;
    if ((arms & kLeft) != 0 && !shape.reachesLeft && labelAt(cell.column - 1)) arms &= ~kLeft;
    if ((arms & kRight) != 0 && !shape.reachesRight && labelAt(cell.column + 1)) arms &= ~kRight;
    const bool apart = arms != shape.arms;
    bool dashed = false;
    if (shape.across && !shape.down && !shape.doubleAcross) {
        dashed = dashedAlong(cell.frame, true, cell.top() + shape.row, cell.left(),
                             cell.left() + kSide - 1, ink);
    } else if (shape.down && !shape.across && !shape.doubleDown) {
        dashed = dashedAlong(cell.frame, false, cell.left() + shape.column, cell.top(),
                             cell.top() + kSide - 1, ink);
    }
    return {boxGlyph(shape, arms, dashed, apart, utf8), ink, paper};
}

// The cell with every pixel of another colour than `block` and the screen's given to what
// lies on both sides of it (the block's colour, or at the cell's side the one neighbour
// inside), else to the screen: a thin line across a bar becomes the bar.
CellPixels underLines(const CellPixels& shown, uint8_t block, uint8_t screen) {
    CellPixels result = shown;
    const auto isBlock = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide) return true;
        return shown[place(x, y)] == block;
    };
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t& pixel = result[place(x, y)];
            if (pixel == block || pixel == screen) continue;
            const bool between = (isBlock(x, y - 1) && isBlock(x, y + 1)) ||
                                 (isBlock(x - 1, y) && isBlock(x + 1, y));
            pixel = between ? block : screen;
        }
    }
    return result;
}

// The pixels of `keep` and the screen's colour only, every other one given to the screen.
CellPixels only(CellPixels shown, uint8_t keep, uint8_t screen) {
    for (uint8_t& pixel : shown) {
        if (pixel != keep) pixel = screen;
    }
    return shown;
}

// The pixels of `keep` and the screen's colour, with the pixels of other colours in the rows
// (or columns) that hold `keep` given to it and all others to the screen.
CellPixels alongLine(const CellPixels& shown, uint8_t keep, uint8_t screen, bool across) {
    std::array<bool, kSide> holds{};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (shown[place(x, y)] == keep) holds[static_cast<std::size_t>(across ? y : x)] = true;
        }
    }
    CellPixels result = shown;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t& pixel = result[place(x, y)];
            if (pixel == screen || pixel == keep) continue;
            pixel = holds[static_cast<std::size_t>(across ? y : x)] ? keep : screen;
        }
    }
    return result;
}

int armCount(unsigned arms) {
    return static_cast<int>(((arms & kLeft) != 0) + ((arms & kRight) != 0) + ((arms & kUp) != 0) +
                            ((arms & kDown) != 0));
}

// A drawing cell in box-drawing characters or blocks, where it is one.
std::optional<TerminalCell> shapedCell(const CellView& cell, uint8_t screen, bool utf8,
                                       bool brightBackgrounds) {
    const std::array<int, 16> counts = countColours(cell.shown);
    const int distinct = distinctColours(counts);
    // The colours other than the screen's, most pixels first.
    std::array<uint8_t, 16> inks{};
    std::size_t inkCount = 0;
    for (uint8_t c = 0; c < 16; ++c) {
        if (counts[c] > 0 && c != screen) inks[inkCount++] = c;
    }
    std::stable_sort(inks.begin(), inks.begin() + static_cast<std::ptrdiff_t>(inkCount),
                     [&](uint8_t a, uint8_t b) { return counts[a] > counts[b]; });

    if (counts[screen] == 0) {
        // Two colours, neither the screen's: a line on a bar, or the edge between two bars.
        // Where two lines cross a bar in one cell (the average on a grid line), the line of
        // more pixels shows and the other goes under the bar.
        const uint8_t paper = inks[0], ink = inks[1];
        CellView two = cell;
        for (uint8_t& pixel : two.shown) {
            if (pixel != ink) pixel = paper;
        }
        if (const auto shape = lineShape(two, ink)) {
            // Without blocks the line across a bar shows on the screen's colour, so that a
            // grid line runs on through the bars' marks.
            if (!utf8) return lineCell(cell, *shape, ink, screen, utf8);
            if (brightBackgrounds || !bright(paper))
                return lineCell(cell, *shape, ink, paper, utf8);
            // A line across a bar whose colour cannot be a background: the bar, whole.
            return TerminalCell{U'█', paper, screen};
        }
        if (distinct != 2) return std::nullopt;
        if (!utf8) return std::nullopt;
        return twoColourBlock(cell.shown, ink, paper, brightBackgrounds);
    }

    const uint8_t main = inks[0];
    if (inkCount == 1) {
        const auto r = rectangleOf(maskOf(cell.shown, main));
        if (r && stripGoesOn(cell, *r, main)) {
            if (!utf8) return asciiBandEnd(*r, main, screen);
            if (auto block = blockCell(*r, main, screen, brightBackgrounds)) return block;
        }
        if (const auto shape = lineShape(cell, main))
            return lineCell(cell, *shape, main, screen, utf8);
        if (!utf8) return std::nullopt;
        return twoColourBlock(cell.shown, main, screen, brightBackgrounds);
    }

    // More colours: a bar with thin lines across it is the bar; else the line of the most
    // pixels (then of the most arms) alone.
    // A bar's end of three rows or fewer is less than the axis it stands on.
    constexpr int kBlockAtLeast = 24;
    if (utf8) {
        const CellPixels block = underLines(cell.shown, main, screen);
        const auto r = rectangleOf(maskOf(block, main));
        const bool barSide = r && r->top == 0 && r->bottom == kSide - 1 && r->right > r->left;
        if (r && (counts[main] >= kBlockAtLeast || barSide)) {
            if (auto shaped = blockCell(*r, main, screen, brightBackgrounds)) return shaped;
        }
    }
    std::optional<TerminalCell> best;
    int bestCount = 0, bestArms = 0;
    for (std::size_t i = 0; i < inkCount; ++i) {
        const uint8_t ink = inks[i];
        CellView alone{cell.frame, cell.row, cell.column, only(cell.shown, ink, screen)};
        auto shape = lineShape(alone, ink);
        if (!shape) continue;
        if (shape->across != shape->down) {
            // A line that bars were drawn over runs on under them.
            alone.shown = alongLine(cell.shown, ink, screen, shape->across);
            shape = lineShape(alone, ink);
            if (!shape) continue;
        }
        const int arms = armCount(shape->arms);
        if (best && (counts[ink] < bestCount || (counts[ink] == bestCount && arms <= bestArms)))
            continue;
        best = lineCell(alone, *shape, ink, screen, utf8);
        bestCount = counts[ink];
        bestArms = arms;
    }
    return best;
}

}  // namespace

bool shadeLit(Shade shade, int x, int y) {
    switch (shade) {
        case Shade::Medium:
            return (x + y) % 2 == 0;
        case Shade::Light:
            return x % 2 == 0 && y % 2 == 0;
    }
    return false;
}

char asciiForm(uint8_t code) {
    if (code == 0) return ' ';
    if (code >= 32 && code < 127) return static_cast<char>(code);
    if (code >= 128) return kHighAscii[code - 128u] == '*' ? '?' : kHighAscii[code - 128u];
    return '?';
}

namespace {

// Whether at least half of the cell at `row`, `column` (none beyond the grid) shows `colour`.
bool bandGoesOn(const Frame& frame, int row, int column, uint8_t colour) {
    if (column < 1 || column > kTextColumns) return false;
    const auto top = static_cast<std::size_t>(row - 1) * kCellHeight;
    const auto left = static_cast<std::size_t>(column - 1) * kCellWidth;
    std::size_t count = 0;
    for (std::size_t y = 0; y < kCellHeight; ++y) {
        for (std::size_t x = 0; x < kCellWidth; ++x) {
            if (shownIndex(frame, frame.pixels[(top + y) * kCanvasWidth + left + x]) == colour)
                ++count;
        }
    }
    return 2 * count >= kCellWidth * kCellHeight;
}

// Lit rows of a 2-colour cell, as a mask of 8 bits per row.
std::array<unsigned, kSide> litRows(const CellPixels& shown) {
    std::array<unsigned, kSide> rows{};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (shown[place(x, y)] != 0) rows[static_cast<std::size_t>(y)] |= 1u << x;
        }
    }
    return rows;
}

constexpr unsigned kFullRow = (1u << kSide) - 1;
// Thin lines that may cross a bar's cell and go under it.
constexpr int kLinesUnder = 2;

// The shade pattern that a cell of the 2-colour canvas shows, if any: every row is the
// pattern's, or lit across (a line drawn across the bar, which goes under its shade), and at
// most two are lit across.
std::optional<Shade> shadeOf(const CellPixels& shown) {
    const std::array<unsigned, kSide> rows = litRows(shown);
    for (const Shade shade : {Shade::Medium, Shade::Light}) {
        int across = 0;
        bool same = true;
        for (int y = 0; y < kSide && same; ++y) {
            unsigned pattern = 0;
            for (int x = 0; x < kSide; ++x)
                pattern |= shadeLit(shade, x, y) ? 1u << x : 0u;
            const unsigned row = rows[static_cast<std::size_t>(y)];
            if (row == kFullRow && pattern != kFullRow) {
                ++across;
            } else {
                same = row == pattern;
            }
        }
        if (same && across <= kLinesUnder) return shade;
    }
    return std::nullopt;
}

// The top of a bar on the 2-colour canvas under a thin line or two drawn just above it: the
// rows from some row down lit across, two or more, the row above them dark, and at most two
// rows above that with anything lit. The lines go under the bar's top, whose eighths count.
std::optional<int> barTopUnderLines(const CellPixels& shown) {
    const std::array<unsigned, kSide> rows = litRows(shown);
    int top = kSide;
    while (top > 0 && rows[static_cast<std::size_t>(top - 1)] == kFullRow)
        --top;
    if (top > kSide - 2 || top < 2 || rows[static_cast<std::size_t>(top - 1)] != 0)
        return std::nullopt;
    int lines = 0;
    for (int y = 0; y < top - 1; ++y)
        lines += rows[static_cast<std::size_t>(y)] != 0 ? 1 : 0;
    if (lines == 0 || lines > kLinesUnder) return std::nullopt;
    return kSide - top;
}

}  // namespace

TerminalCell terminalCell(const Frame& frame, int row, int column, bool utf8,
                          bool brightBackgrounds) {
    CellPixels shown{};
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

    if (frame.mode == DisplayMode::Mono) {
        if (const auto shade = shadeOf(shown)) {
            const bool medium = *shade == Shade::Medium;
            return {utf8 ? (medium ? U'▒' : U'░') : static_cast<char32_t>(medium ? ':' : '.'), 15,
                    0};
        }
        if (const auto eighths = barTopUnderLines(shown); eighths && utf8)
            return {static_cast<char32_t>(0x2580 + *eighths), 15, 0};
    }
    const uint8_t screen = shownIndex(frame, 0);
    const int distinct = distinctColours(countColours(shown));
    if (distinct == 1 && shown[0] != screen) {
        // A cell of one colour. Where the cell beside it on the row goes on in that colour (a
        // highlight bar, a box) it is a band: the colour as the background, also without UTF-8
        // (so that the band is no row of marks; a terminal without colours shows a light band
        // in reverse video), but as a full block where a bright background would lose its
        // brightness. A column alone (a graph's bar) is a full block in the colour, which costs
        // the terminal one colour change where a background costs two; without UTF-8, its mark.
        const uint8_t colour = shown[0];
        const bool band = bandGoesOn(frame, row, column - 1, colour) ||
                          bandGoesOn(frame, row, column + 1, colour);
        if (utf8 && (!band || (!brightBackgrounds && bright(colour))))
            return {U'█', colour, screen};
        if (band) return {U' ', colour, colour};
    }
    if (distinct > 1) {
        if (auto shaped = shapedCell({frame, row, column, shown}, screen, utf8, brightBackgrounds))
            return *shaped;
    }

    if (!utf8) {
        // Without braille, a cell has one mark for all its pixels: how many of them differ
        // from the screen's background, so that a bar (one colour from edge to edge) shows
        // as solid and not as the blank that its own most common colour would give.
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
