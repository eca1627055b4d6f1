// Where the 80 x 25 grid sits in a terminal, and what a terminal too small for it shows.
#pragma once

#include <string>
#include <vector>

#include "backends/terminal/sgr_mouse.h"

namespace sm {

bool gridFits(int columns, int rows);

// The size curses is given for a terminal: the terminal's own, up to a few times the grid's,
// where the grid still stands centred with room to spare; a larger terminal shows the grid
// centred within that much of it, from its top left corner.
struct TerminalSize {
    int columns;
    int rows;
};
inline constexpr TerminalSize kLargestCursesSize{4 * kTextColumns, 4 * kTextRows};
TerminalSize cursesSize(int columns, int rows);

// The grid centred in a terminal at least as large as it.
GridOrigin centredOrigin(int columns, int rows);

// The one line a terminal too small for the grid shows; with `utf8` false the sign between
// the numbers is an 'x'.
std::string sizeRequest(int columns, int rows, bool utf8);

// That line word by word over as many rows as a terminal `columns` wide needs, so that a narrow
// one still shows its own size; a word wider than the terminal is cut where it ends.
std::vector<std::string> sizeRequestLines(int columns, int rows, bool utf8);

}  // namespace sm
