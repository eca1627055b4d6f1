// The CSV table reader: a table of runs, one a row, into activities.
#pragma once

#include <string_view>

#include "import/activity.h"

namespace sm {

// Whether the bytes open with a header row (comma or semicolon separated) that names a
// `date` column: enough to tell a table of runs from the other files, so that a table that
// lacks another column is read, and named for what it lacks, rather than called unknown.
bool looksLikeCsv(std::string_view bytes);

// Whether the header names a date, a distance and a time column: a table of runs, where one
// that lacks them is some other table (a service's list of shoes, of comments).
bool looksLikeRunTable(std::string_view bytes);

// A table with a header row. Columns are found by name, case and blanks around it ignored:
// `date` (yyyy-mm-dd, or a date-time whose date is taken as written), the distance in `miles`
// or `km`, or in a column that names its unit wherever it stands ("Distance (km)",
// "distance_km", "Distance [mi]", "Distance (m)"; miles first, then km, then metres, for the
// first the row fills), or a bare "Distance" in the unit of `options` (a table with only that
// and no unit given is refused, saying to give one), the time as `minutes` and
// `seconds` (either may be empty, reading as 0) or as one `time` (h:mm:ss or m:ss; when both
// forms are there, minutes and seconds), and `kind` (T or R in either case, or empty; any
// other text is a fault of the row). A sport column ("Activity Type", "Type", "Sport", "Kind
// of activity") makes a row whose word does not hold "run" in any case another sport, named by
// its word; an empty one is a run. Other columns are ignored. Under semicolons a decimal
// comma reads as the point. Each row is an activity with `where` = "line N", N its first
// physical line with the header as line 1; a row that cannot be read carries a fault such as
// "line 14: no date", and a row whose fields are all empty is passed over. A table without
// the columns it needs is a fault of the whole file.
ActivityFile readCsv(std::string_view bytes, const ReadOptions& options);
ActivityFile readCsv(std::string_view bytes);

}  // namespace sm
