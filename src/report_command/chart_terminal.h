// A chart as a terminal shows it: block elements or ASCII marks, ANSI colours or none, in the
// width the terminal has.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "report_command/chart_layout.h"

namespace sm {

struct ChartTerminal {
    int width = 100;
    bool utf8 = false;    // block elements, box drawing; else ASCII marks
    bool colour = false;  // ANSI colours
};

// What the chart's form is chosen by, as the program finds it.
struct ChartEnvironment {
    const char* columns = nullptr;       // COLUMNS
    std::optional<int> terminalColumns;  // the terminal's own width, where out is one
    const char* noColor = nullptr;       // NO_COLOR
    const char* term = nullptr;          // TERM
    bool utf8Locale = false;             // the locale's character set is UTF-8
};

// COLUMNS where it is a number, else the terminal's width, else 100, and at least 80 (at most
// kChartMaxWidth). Blocks where the locale is UTF-8, except on the Linux console, whose fonts
// hold no eighths, as the program's own terminal does; colours only on a terminal that is no
// dumb one, and never with NO_COLOR set to anything but nothing.
ChartTerminal chartTerminal(const ChartEnvironment& environment);

// The environment of the program writing to `out`.
ChartEnvironment chartEnvironment(std::FILE* out);

// The chart's rows, each ending in a newline, with no blanks at their ends.
std::string terminalChart(const ChartGrid& grid, bool utf8, bool colour);

}  // namespace sm
