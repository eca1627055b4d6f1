// Where the 80 x 25 grid sits in a terminal, and what a terminal too small for it shows.
#pragma once

#include <string>

#include "platform/terminal/sgr_mouse.h"

namespace sm {

bool gridFits(int columns, int rows);

// The grid centred in a terminal at least as large as it.
GridOrigin centredOrigin(int columns, int rows);

// The one line a terminal too small for the grid shows; with `utf8` false the sign between
// the numbers is an 'x'.
std::string sizeRequest(int columns, int rows, bool utf8);

}  // namespace sm
