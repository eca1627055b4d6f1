// Bars of the 2-colour canvas found by their shapes and drawn again in whole columns of cells.
#include "backends/terminal/terminal_two_colour_bars.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "backends/terminal/terminal_bars.h"
#include "backends/terminal/terminal_cell.h"

namespace sm {

namespace {

constexpr int kCell = kCanvasWidth / kTextColumns;
constexpr int kNarrowest = 2;
constexpr int kWidest = 12;  // as on the colour canvas: the year graph's bars are 11 wide
// The last hatching stroke may fall this far below the outline's foot.
constexpr int kStrokeBelow = 4;

enum class Kind { Filled, Outline, Hatched };

struct Bar {
    Kind kind = Kind::Filled;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    uint8_t ink = 1;
};

std::size_t index(int x, int y) {
    return static_cast<std::size_t>(y) * kCanvasWidth + static_cast<std::size_t>(x);
}

// The lit pixels of the frame, printed cells left out (text cuts a drawing), with how far each
// lit run goes on downward from every pixel.
class Lit {
  public:
    explicit Lit(const Frame& frame) : lit_(frame.pixels.size()), down_(frame.pixels.size()) {
        for (int y = 0; y < kCanvasHeight; ++y) {
            for (int x = 0; x < kCanvasWidth; ++x) {
                const TextCell& cell =
                    frame.cells[static_cast<std::size_t>(y / kCell) * kTextColumns +
                                static_cast<std::size_t>(x / kCell)];
                lit_[index(x, y)] = !cell.printed && frame.pixels[index(x, y)] != 0 ? 1 : 0;
            }
        }
        for (int y = kCanvasHeight - 1; y >= 0; --y) {
            for (int x = 0; x < kCanvasWidth; ++x) {
                if (lit_[index(x, y)] == 0) continue;
                down_[index(x, y)] =
                    static_cast<int16_t>(1 + (y + 1 < kCanvasHeight ? down_[index(x, y + 1)] : 0));
            }
        }
    }
    bool at(int x, int y) const {
        if (x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return false;
        return lit_[index(x, y)] != 0;
    }
    int down(int x, int y) const { return down_[index(x, y)]; }
    // How far the lit run goes on to the right from (x, y), counted up to `most`.
    int right(int x, int y, int most) const {
        int count = 0;
        while (count < most && at(x + count, y))
            ++count;
        return count;
    }

  private:
    std::vector<uint8_t> lit_;
    std::vector<int16_t> down_;
};

// Whether beside the top edge, at column `x`, the edge stops: the pixel there is dark, belongs
// to a taller shape beside or to the bar found just before (the year graph's pair shares a
// side, at any height), or is a line that runs on past the top (a grid line at the bar's
// height) and not the rest of a wider fill.
bool edgeStops(const Lit& lit, const std::vector<uint8_t>& inside, int x, int top) {
    if (x >= 0 && x < kCanvasWidth && inside[index(x, top)] != 0) return true;
    return !lit.at(x, top) || lit.at(x, top - 1) || !lit.at(x, top + 1);
}

// The bar whose top edge starts at (`left`, `top`), the widest that fits: the edge lit across,
// both sides lit down from it to a line it stands on, nothing lit just above its inside, and
// the edge stopping at both ends.
std::optional<Bar> barAt(const Lit& lit, const std::vector<uint8_t>& inside, int left, int top) {
    for (int width = std::min(kWidest, lit.right(left, top, kWidest)); width >= kNarrowest;
         --width) {
        const int right = left + width - 1;
        if (lit.down(left, top) < 2 || lit.down(right, top) < 2) continue;
        bool clear = !(lit.at(left, top - 1) && lit.at(right, top - 1));
        for (int x = left + 1; x < right && clear; ++x)
            clear = !lit.at(x, top - 1);
        if (!clear || !edgeStops(lit, inside, left - 1, top) ||
            !edgeStops(lit, inside, right + 1, top))
            continue;
        Bar bar;
        bar.left = left;
        bar.right = right;
        bar.top = top;
        bar.bottom = top + std::min(lit.down(left, top), lit.down(right, top)) - 1;
        // It stands on a line that runs on beyond both sides (the axis); a box's double side
        // ends in the box's corner instead.
        if (!lit.at(left - 1, bar.bottom) || !lit.at(right + 1, bar.bottom)) continue;
        return bar;
    }
    return std::nullopt;
}

// Filled when lit throughout; else hatched where a pixel inside is lit on a row that no line
// from outside runs into (a line across, the axis), else an outline.
Kind kindOf(const Lit& lit, const Bar& bar) {
    bool filled = true;
    for (int y = bar.top; y <= bar.bottom && filled; ++y) {
        for (int x = bar.left; x <= bar.right && filled; ++x)
            filled = lit.at(x, y);
    }
    if (filled) return Kind::Filled;
    for (int y = bar.top + 1; y < bar.bottom; ++y) {
        if (lit.at(bar.left - 1, y) || lit.at(bar.right + 1, y)) continue;
        for (int x = bar.left + 1; x < bar.right; ++x) {
            if (lit.at(x, y)) return Kind::Hatched;
        }
    }
    return Kind::Outline;
}

std::vector<Bar> barsOf(const Frame& frame, const Lit& lit) {
    std::vector<Bar> bars;
    // A bar's inside (its hatching, a line across it) holds no other bar; its sides may be
    // another's (the year graph's pair).
    std::vector<uint8_t> inside(frame.pixels.size(), 0);
    for (int y = 0; y < kCanvasHeight; ++y) {
        for (int x = 0; x < kCanvasWidth; ++x) {
            if (!lit.at(x, y) || inside[index(x, y)] != 0) continue;
            auto bar = barAt(lit, inside, x, y);
            if (!bar || inside[index(bar->right, y)] != 0) continue;
            bar->kind = kindOf(lit, *bar);
            bar->ink = frame.pixels[index(x, y)];
            bars.push_back(*bar);
            for (int row = bar->top; row <= bar->bottom; ++row) {
                for (int column = bar->left + 1; column < bar->right; ++column)
                    inside[index(column, row)] = true;
            }
            x = bar->right - 1;
        }
    }
    return bars;
}

}  // namespace

void alignTwoColourBarsToCells(Frame& frame) {
    const Lit lit(frame);
    const std::vector<Bar> bars = barsOf(frame, lit);
    if (bars.empty()) return;

    // Every pixel of a bar, and the ends of hatching strokes below its foot.
    std::vector<uint8_t> inBar(frame.pixels.size(), 0);
    for (const Bar& bar : bars) {
        const int last = bar.kind == Kind::Hatched
                             ? std::min(kCanvasHeight - 1, bar.bottom + kStrokeBelow)
                             : bar.bottom;
        for (int y = bar.top; y <= last; ++y) {
            const bool below = y > bar.bottom;
            if (below && (lit.at(bar.left - 1, y) || lit.at(bar.right + 1, y))) continue;
            for (int x = bar.left; x <= bar.right; ++x) {
                if (!below || lit.at(x, y)) inBar[index(x, y)] = 1;
            }
        }
    }
    // What the bars leave: lit where the first pixels beside them on both sides are lit.
    for (int y = 0; y < kCanvasHeight; ++y) {
        for (int x = 0; x < kCanvasWidth; ++x) {
            if (inBar[index(x, y)] == 0) continue;
            int leftOf = x;
            while (leftOf >= 0 && inBar[index(leftOf, y)] != 0)
                --leftOf;
            int rightOf = x;
            while (rightOf < kCanvasWidth && inBar[index(rightOf, y)] != 0)
                ++rightOf;
            const bool both = lit.at(leftOf, y) && lit.at(rightOf, y);
            for (int run = x; run < rightOf; ++run)
                frame.pixels[index(run, y)] = both ? frame.pixels[index(leftOf, y)] : 0;
            x = rightOf - 1;
        }
    }
    // Each bar again, the whole width of its column. A line that runs on beside the column (a
    // grid line, the average) crosses the shade, so that its pieces beside the bar stay one
    // line with it.
    const std::vector<uint8_t> restored(frame.pixels.begin(), frame.pixels.end());
    const auto litBeside = [&](int x, int y) {
        return x >= 0 && x < kCanvasWidth && restored[index(x, y)] != 0 && lit.at(x, y);
    };
    for (const Bar& bar : bars) {
        const int first = barColumn(bar.left, bar.right) * kCell;
        const int capEnd = std::min(bar.bottom, bar.top / kCell * kCell + kCell - 1);
        for (int y = bar.top; y <= bar.bottom; ++y) {
            const bool solid = bar.kind == Kind::Filled || y <= capEnd;
            // Below the cap, whole cells take the shade; the foot's part cell keeps its line.
            const bool wholeCell = y / kCell * kCell + kCell - 1 <= bar.bottom;
            if (!solid && !wholeCell) continue;
            const Shade shade = bar.kind == Kind::Hatched ? Shade::Medium : Shade::Light;
            const bool across = litBeside(first - 1, y) || litBeside(first + kCell, y);
            for (int x = first; x < first + kCell; ++x) {
                const bool on = solid || across || shadeLit(shade, x % kCell, y % kCell);
                frame.pixels[index(x, y)] = on ? bar.ink : 0;
            }
        }
    }
}

}  // namespace sm
