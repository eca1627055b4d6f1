// A service's table of a whole account's activities (Strava's activities.csv): one row for
// each activity, naming the file it came from, if any.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/activity.h"

namespace sm {

// One row: the file it names, its type, and the activity the row itself gives, for a row
// with no file (typed on the service, a treadmill).
struct StravaRow {
    std::size_t line = 0;
    std::string filename;  // as the row writes it: "activities/123.fit.gz"; empty for none
    std::string type;      // "Run", "Ride", "Weight Training"
    Activity activity;     // `where` is "line N"; a fault when the row cannot give one
    // The table's one "Distance" column is in the account's unit, and none was given: the row
    // can give no activity of its own (its file still can).
    bool needsUnit = false;
};

struct StravaTable {
    std::vector<StravaRow> rows;
    std::string fault;  // not empty: the table cannot be read (columns not found)
};

// Whether the header holds the "Activity ID" and "Filename" columns that mark the table.
bool looksLikeStravaTable(std::string_view bytes);

// The rows, their columns found by name whatever their order: "Activity Date" (an instant in
// UTC), "Activity Type", "Filename", the metres in the last of the "Distance" columns when
// there are two or more (the first is in the account's unit, and is the only one of older
// tables: then `options` give its unit), the time from "Moving Time", else "Elapsed Time". A
// header that lacks a column is refused, naming what it lacks.
StravaTable readStravaTable(std::string_view bytes, const ReadOptions& options);

// Whether the type is a run: Run, Trail Run, Virtual Run; an empty type too.
bool isStravaRun(std::string_view type);

// The table's date, "Sep 12, 2018, 3:02:23 PM" (or "2018-09-12 15:02:23"), in UTC, as seconds
// since 1970.
std::optional<std::int64_t> parseStravaDate(std::string_view text);

}  // namespace sm
