// A chart as an SVG picture for a screen: the cells of its layout as shapes in the program's
// colours on its blue, its words as text.
#pragma once

#include <string>

#include "report_command/chart_layout.h"

namespace sm {

// The picture's size, and the columns the chart is laid out in for it.
inline constexpr int kSvgWidth = 960;
inline constexpr int kSvgHeight = 420;
inline constexpr int kSvgColumns = 132;

// Where a cell of a grid stands in the picture: its width and height in pixels, the cell at
// column c and row r from (margin + c * width, margin + r * height).
struct SvgCells {
    double width = 0;
    double height = 0;
    double margin = 8;
};
SvgCells svgCells(const ChartGrid& grid);

// The SVG document, its title the grid's.
std::string svgChart(const ChartGrid& grid);

// "a &amp; b": text for XML's character data and attribute values.
std::string xmlEscaped(const std::string& text);

// Writes `bytes` as the file at `path` made anew: a new file beside it, made exclusively, then
// renamed over the name, so that a link of that name is replaced rather than followed and a
// reader never meets half a picture. A name that is (or links to) a pipe, a terminal or a
// device such as /dev/null is written into instead, and never replaced; a disk is refused.
// False, with the system's reason in `error`, when that fails; nothing is left behind then.
bool writeFreshFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace sm
