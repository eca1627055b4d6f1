// A chart of one year's figures laid out as a grid of cells, each a mark and the colour it is
// drawn in: what the terminal shows as characters and the SVG as shapes, from the one layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report_command/chart_figures.h"

namespace sm {

// The colour a cell is drawn in, by what it stands for.
enum class Ink : uint8_t {
    None,
    Plain,
    Title,
    Bar,
    LastYear,
    Goal,
    SoFar,
    Easier,
    Steady,
    Ramp,
    Average,
    Marked,
    Shade1,
    Shade2,
    Shade3,
    Shade4,
};

enum class Mark : uint8_t {
    Blank,
    Letter,  // `letter`, a printable ASCII character
    Rule,    // the scale's upright line
    Bar,     // filled from the cell's foot up `eighths` eighths (1 to 8)
    Tick,    // a level mark across the cell, `eighths` eighths up from its foot
    Dot,     // a point of a line, `eighths` eighths up from its foot
    Shade,   // the whole cell in step `eighths` (1 to 4) of four
};

struct ChartCell {
    Mark mark = Mark::Blank;
    char letter = ' ';
    uint8_t eighths = 0;
    Ink ink = Ink::None;
    // A tick or dot over a bar: the bar's ink behind it, and its height in this cell.
    Ink back = Ink::None;
    uint8_t underEighths = 0;
    bool operator==(const ChartCell&) const = default;
};

struct ChartGrid {
    int width = 0;
    std::string title;  // the first row's text: the report, the year (and the one before), unit
    std::vector<std::vector<ChartCell>> rows;  // each `width` cells
};

// The rows of bars of the charts with a scale, and the columns of the scale's labels and rule.
inline constexpr int kChartRows = 14;
inline constexpr int kScaleColumns = 7;

// The fewest and the most columns a chart is laid out in.
inline constexpr int kChartMinWidth = 80;
inline constexpr int kChartMaxWidth = 1000;

// The top of a scale for values up to `largest`: the least of 1, 1.5, 2, 3, 4, 5, 6 and 8
// times a power of ten that holds it (1 for nothing at all).
double scaleTop(double largest);

// A value's height in eighths of a cell over `rows` rows up to `top`, to the nearest; a value
// above nothing is at least one eighth, so that a short run still shows, and none is above
// the top.
int eighthsOf(double value, double top, int rows);

// "12.5", "50", "1.5": a scale's label, to a tenth, with no ".0"; "1e+30" from 1E15 on.
std::string scaleLabel(double value);

// The label of `value` on a scale up to `top` whose labels have `room` characters: where the
// top's label is longer, every label of the scale in the thousands, millions and so on that
// fit it ("1500k" and "750k", "100M" and "50M"), past those a power of ten ("1e+30").
std::string scaleLabelIn(double value, double top, std::size_t room);

// The chart of `figures`, `width` columns wide (kChartMinWidth at the least).
ChartGrid chartLayout(const ChartFigures& figures, int width);

}  // namespace sm
