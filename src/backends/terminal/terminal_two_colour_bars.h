// The bars of the graphs on the 2-colour canvas laid onto the terminal's columns of cells.
#pragma once

#include "screen/backend.h"

namespace sm {

// On the 2-colour canvas a bar is filled, an outline, or an outline with diagonal hatching, and
// the year graph's filled bar shares its last column with the side of the outline beside it.
// This finds each such shape (2 to 12 pixels wide, its top edge and both sides drawn, its top
// clear of what is beside it) and draws it again in the one column of cells that holds most of
// its width, the whole column wide: a filled bar solid from its top to its foot; an outline or
// a hatched one as a solid top by eighths in the cell of its top, then, in each whole cell below,
// the light or the medium shade pattern that the terminal's cells show as a shade character,
// with the foot's part cell left to the line it stands on. Every pixel a bar stood on is given
// what lies on both sides of the bars there (the axis, a line drawn across), else the screen.
void alignTwoColourBarsToCells(Frame& frame);

}  // namespace sm
