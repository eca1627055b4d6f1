// An erase of the rest of a line sent through curses' own output, where curses would send blanks.
#pragma once

#include <curses.h>

namespace sm {

// Moves the cursor to row `y`, column `x` (from 0), sets `attributes` and colour pair `pair`,
// and sends `eraseLine` (the terminal's el), all through `screen`'s output, in order with what
// it sends next and with its own record of the cursor and the attributes kept right.
void sendEraseOfRest(SCREEN* screen, int y, int x, attr_t attributes, int pair,
                     const char* eraseLine);

}  // namespace sm
