// Bars found in the frame's pixels and moved onto whole columns of cells.
#include "backends/terminal/terminal_bars.h"

#include <algorithm>
#include <array>
#include <vector>

#include "backends/terminal/terminal_two_colour_bars.h"

namespace sm {

namespace {

constexpr int kCell = kCanvasWidth / kTextColumns;  // pixels along a cell's side
constexpr int kNarrowest = 2;
// The year graph's bars are 11 pixels wide; the highlight bars and the month picker's box,
// seen between their printed texts, are wider than this.
constexpr int kWidest = 12;
constexpr int kNoColour = -1;  // a pixel of a printed cell: never part of a bar

struct Bar {
    int colour = 0;  // as shown
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The colours as the frame shows them (0 stands for the background colour), with the pixels
// of printed cells left out: a bar is drawing, and text printed over one cuts it.
class Shown {
  public:
    explicit Shown(const Frame& frame) : colours_(frame.pixels.size()) {
        for (int y = 0; y < kCanvasHeight; ++y) {
            for (int x = 0; x < kCanvasWidth; ++x) {
                const TextCell& cell =
                    frame.cells[static_cast<std::size_t>(y / kCell) * kTextColumns +
                                static_cast<std::size_t>(x / kCell)];
                colours_[index(x, y)] =
                    cell.printed
                        ? static_cast<int8_t>(kNoColour)
                        : static_cast<int8_t>(shownColour(frame, frame.pixels[index(x, y)]));
            }
        }
    }
    int at(int x, int y) const {
        if (x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return kNoColour;
        return colours_[index(x, y)];
    }

    static int shownColour(const Frame& frame, uint8_t pixel) {
        return pixel == 0 ? (frame.background & 15) : (pixel & 15);
    }
    static std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * kCanvasWidth + static_cast<std::size_t>(x);
    }

  private:
    std::vector<int8_t> colours_;
};

// The vertical runs of one colour in a column, two pixels or more; a pixel of another drawn
// colour between two of the run's (a grid line across the bar) belongs to the run.
std::vector<Bar> runsOfColumn(const Shown& shown, int x, int screen) {
    std::vector<Bar> runs;
    int y = 0;
    while (y < kCanvasHeight) {
        const int colour = shown.at(x, y);
        if (colour == kNoColour || colour == screen) {
            ++y;
            continue;
        }
        int last = y;
        for (;;) {
            if (shown.at(x, last + 1) == colour) {
                ++last;
            } else if (const int across = shown.at(x, last + 1);
                       across != kNoColour && across != screen && shown.at(x, last + 2) == colour) {
                last += 2;
            } else {
                break;
            }
        }
        if (last > y) runs.push_back({colour, x, x, y, last});
        y = last + 1;
    }
    return runs;
}

// Neighbouring columns whose runs match in colour and top make one bar, whose foot is the
// lowest of theirs: a column that ends higher is the bar's side where the next bar, drawn
// after it, covers its lower part (the year graph's pace and miles bars).
std::vector<Bar> barsOf(const Shown& shown, int screen) {
    std::vector<Bar> bars;
    std::vector<Bar> open;
    for (int x = 0; x <= kCanvasWidth; ++x) {
        const std::vector<Bar> runs =
            x < kCanvasWidth ? runsOfColumn(shown, x, screen) : std::vector<Bar>{};
        std::vector<Bar> next;
        for (const Bar& run : runs) {
            const auto same = std::find_if(open.begin(), open.end(), [&](const Bar& bar) {
                return bar.colour == run.colour && bar.top == run.top;
            });
            if (same != open.end()) {
                Bar grown = *same;
                grown.right = x;
                grown.bottom = std::max(grown.bottom, run.bottom);
                next.push_back(grown);
                open.erase(same);
            } else {
                next.push_back(run);
            }
        }
        for (const Bar& ended : open) {
            const int width = ended.right - ended.left + 1;
            if (width >= kNarrowest && width <= kWidest) bars.push_back(ended);
        }
        open = std::move(next);
    }
    return bars;
}

}  // namespace

int barColumn(int left, int right) {
    int best = left / kCell;
    int bestWidth = 0;
    for (int column = left / kCell; column <= right / kCell; ++column) {
        const int width =
            std::min(right, column * kCell + kCell - 1) - std::max(left, column * kCell) + 1;
        if (width > bestWidth) {
            best = column;
            bestWidth = width;
        }
    }
    return best;
}

void alignBarsToCells(Frame& frame) {
    // On the 2-colour canvas most bars are outlines, and a filled one (the year graph's pace)
    // shares its side with the outline beside it: there they are found by their shapes.
    if (frame.mode == DisplayMode::Mono) {
        alignTwoColourBarsToCells(frame);
        return;
    }
    if (frame.mode != DisplayMode::Color) return;
    const Shown shown(frame);
    const int screen = Shown::shownColour(frame, 0);
    const std::vector<Bar> bars = barsOf(shown, screen);
    if (bars.empty()) return;

    const std::vector<uint8_t> before(frame.pixels.begin(), frame.pixels.end());
    std::vector<bool> inBar(before.size(), false);
    for (const Bar& bar : bars) {
        for (int y = bar.top; y <= bar.bottom; ++y) {
            for (int x = bar.left; x <= bar.right; ++x)
                inBar[Shown::index(x, y)] = true;
        }
    }
    // The first pixel beside the bar, away from it, that is no bar's.
    const auto besideAt = [&](int x, int y, int step) {
        while (x >= 0 && x < kCanvasWidth && inBar[Shown::index(x, y)])
            x += step;
        return x;
    };

    for (const Bar& bar : bars) {
        const int first = barColumn(bar.left, bar.right) * kCell;
        const int last = first + kCell - 1;
        const uint8_t own = before[Shown::index(bar.left, bar.top)];
        for (int y = bar.top; y <= bar.bottom; ++y) {
            // The widened part takes the bar's colour. A line beside the bar that also runs
            // over it stays (a grid line drawn over the bars); one that the bar covers (the axis
            // it stands on) goes under the widened part too.
            const auto overBar = [&](int colour) {
                for (int x = bar.left; x <= bar.right; ++x) {
                    if (shown.at(x, y) == colour) return true;
                }
                return false;
            };
            for (int x = first; x <= last; ++x) {
                if (x >= bar.left && x <= bar.right) continue;
                if (inBar[Shown::index(x, y)] || shown.at(x, y) == kNoColour) continue;
                if (shown.at(x, y) != screen && overBar(shown.at(x, y))) continue;
                frame.pixels[Shown::index(x, y)] = own;
            }
            // What the bar leaves shows what lies on both sides of it where that is the same
            // (a line the bar stood on), else the screen.
            const int leftOf = besideAt(bar.left - 1, y, -1);
            const int rightOf = besideAt(bar.right + 1, y, 1);
            uint8_t left = 0;
            if (leftOf >= 0 && rightOf < kCanvasWidth &&
                shown.at(leftOf, y) == shown.at(rightOf, y) && shown.at(leftOf, y) != kNoColour)
                left = before[Shown::index(leftOf, y)];
            for (int x = bar.left; x <= bar.right; ++x) {
                if (x >= first && x <= last) continue;
                if (shown.at(x, y) != bar.colour) continue;  // a line across the bar stays
                frame.pixels[Shown::index(x, y)] = left;
            }
        }
    }
}

}  // namespace sm
