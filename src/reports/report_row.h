// The row printer of the month table and the race table, the mileage classes that colour its
// rows and the month graph's bars, and the table heading both tables print.
#pragma once

#include <string_view>

#include "base/numeric.h"
#include "data/log_entry.h"

namespace sm {

// =========================================================================================
// Mileage classes
// =========================================================================================

enum class MileageBand { Long, Medium, Short };

// Long from 10 miles, Medium from 5, Short below (exactly 5 is Medium, exactly 10 Long).
MileageBand mileageBand(Real miles);

// The text and bar colour of a class on the 16-colour canvas: Long 13, Medium 14, Short 3.
int mileageColour(MileageBand band);

// =========================================================================================
// Table rows
// =========================================================================================

// Prints one run at the cursor through "##/##/##    ##.#   ###:##    ##:##" and ends the
// line. With useColour non-zero the row takes its class's colour on background 1 and the
// colour goes back to 7 on 1 after it; with useColour 0 no colour is set at all. Every caller
// passes colorMode. The tables know the printer by its given name, kept against the naming rule.
// NOLINTNEXTLINE(readability-identifier-naming)
void ReportRow(Flag useColour, Real month, Real day, Real year, Real miles, Real minutes,
               Real seconds, Real paceMinutes, Real paceSeconds);
// The same for a slot of the log, its fields in that order.
// NOLINTNEXTLINE(readability-identifier-naming)
void ReportRow(Flag useColour, const LogEntry& entry);

// The heading above a column of rows.
inline constexpr std::string_view kTableHeading = " DATE       MILES    E.T.   MIN/MILE ";

// The heading at row 2 and the given column, in the colour in force, then an empty line: the
// cursor is left at row 4, column 1, where the first row of a column goes.
void printTableHeading(int column);

}  // namespace sm
