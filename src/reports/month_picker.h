// The month picker of the month reports, and the choice of a report's month: the picker with
// a pointer, the typed question without one.
#pragma once

#include "base/numeric.h"

namespace sm {

// The month the month reports show: 1 to 12 once chosen, 0 while none is recognised.
extern Whole selectedMonth;

// The strip of the numbers 1 to 12 with a box that follows the pointer sideways; a left click
// chooses the month under the box, a digit key the month it names ("1" waits briefly for a
// second digit). Leaves 1 to 12 in selectedMonth, or 0 when nothing was recognised, and the
// screen clear; Escape throws ReturnToMenu, with selectedMonth 0. The caller clears the screen
// first: the box is built at (1, 30)-(20, 40). The screens know the picker by its given name, kept
// against the naming rule. NOLINTNEXTLINE(readability-identifier-naming)
void MonthPicker();

// The start of a month report: a year loaded, the screen clear, and a month from 1 to 12 in
// selectedMonth. Asks again until it has one, through the picker with a pointer and the
// typed question without. Escape at either throws ReturnToMenu.
void chooseReportMonth();

}  // namespace sm
