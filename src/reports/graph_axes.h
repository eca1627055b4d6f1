// What the month graph and the year graph both draw around their bars: the left axis and
// the base line, the five labels of a scale, the pace scale's unit, and the dashed lines at
// its quarters.
#pragma once

#include "base/numeric.h"

namespace sm {

// The axis (50, 0)-(50, 170) and the base line from (45, 170) to (baseLineEndX, 170), in the
// foreground colour.
void drawGraphAxes(int baseLineEndX);

// The labels of a scale from `bottom` at the base line to `top` at row 0, at `column`: top
// as a whole number at row 1; as reals, three quarters, half and one quarter of the way up at
// rows 6, 11 and 17, beside the dashed lines; bottom as a whole number at row 22. In the
// colour in force; each label ends its line.
void printScaleLabels(int column, Whole32 bottom, Whole32 top);

// "MINUTES" at row 13, column 1 and "/MILE" at row 14, column 1, in the colour in force.
void printPaceUnit();

// Dashes along the quarter lines y = 42.5, 85 and 127.5 (pixel rows 42, 85 and 128), in the
// foreground colour: for x0 = firstX, firstX + step, ... up to lastX, each from x0 to
// x0 + length.
void drawQuarterDashes(int firstX, int lastX, int step, int length);

}  // namespace sm
