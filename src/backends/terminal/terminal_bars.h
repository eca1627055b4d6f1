// The bars of the graphs laid onto the terminal's columns of cells.
#pragma once

#include "screen/backend.h"

namespace sm {

// A terminal cell shows one glyph, so a bar 6 pixels wide that crosses a cell boundary would
// read as two slivers in two columns. This moves every bar of the frame into the one column of
// cells that holds most of it (the left one of two that hold as much), widened to the whole
// column from its top to its foot, so that each bar is one column and its top a block by
// eighths; the pixels it leaves show what is beside it (a line it stood on, else the screen).
// A bar is a filled rectangle of one colour, 2 to 12 pixels wide and 2 or more high, outside
// printed cells; a thin line drawn across it stays across it. Other drawings are left alone.
// On the 2-colour canvas the bars are found by their outlines (alignTwoColourBarsToCells).
void alignBarsToCells(Frame& frame);

// The column of cells (0-based) that holds most of the pixels from `left` to `right`; the left
// one of two that hold as much.
int barColumn(int left, int right);

}  // namespace sm
