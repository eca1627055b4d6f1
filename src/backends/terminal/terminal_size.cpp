// The grid's place in the terminal.
#include "backends/terminal/terminal_size.h"

#include <algorithm>

namespace sm {

bool gridFits(int columns, int rows) {
    return columns >= kTextColumns && rows >= kTextRows;
}

// Each side is capped on its own, so 500 x 30 becomes 320 x 30.
TerminalSize cursesSize(int columns, int rows) {
    return {std::min(columns, kLargestCursesSize.columns), std::min(rows, kLargestCursesSize.rows)};
}

// Rows come first in the result, though columns come first in the parameters. An odd spare row or
// column falls below or to the right: 30 rows give 2 above, 3 below. Too small a side gives 0,
// never a negative origin.
GridOrigin centredOrigin(int columns, int rows) {
    return {rows > kTextRows ? (rows - kTextRows) / 2 : 0,
            columns > kTextColumns ? (columns - kTextColumns) / 2 : 0};
}

std::string sizeRequest(int columns, int rows, bool utf8) {
    const std::string by = utf8 ? " \u00D7 " : " x ";
    return "STRIDEMONITOR needs a terminal of " + std::to_string(kTextColumns) + by +
           std::to_string(kTextRows) + "; this one is " + std::to_string(columns) + by +
           std::to_string(rows);
}

}  // namespace sm
