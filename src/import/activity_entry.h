// An activity as the year file will hold it: the entry, its local date and its year file.
#pragma once

#include <string>

#include "data/calendar.h"
#include "data/log_entry.h"
#include "import/activity.h"

namespace sm {

// The oldest and newest years a year file's two-digit name can hold, so a run outside them
// would show under another century.
inline constexpr int kFirstImportYear = kFirstTwoDigitYear;
inline constexpr int kLastImportYear = kLastTwoDigitYear;

struct ImportedEntry {
    // The kind, month, day, miles, minutes and seconds as its line reads back, and the year
    // field read as a number; the pace fields are left at 0.
    LogEntry entry;
    CalendarDate date;      // the date of the start in local time (the file's own, else under TZ)
    std::string yearField;  // the year's last two digits: "26", "05"
    std::string fault;      // not empty: the activity cannot become an entry, and why
};

// The entry an activity becomes: kind "T" ("R" with `race`) unless the activity names one, the
// month and day of its start in local time (the file's own offset where it gives one, else
// under TZ; a table's date as written), miles rounded to
// hundredths, the time rounded to the nearest second as whole minutes and seconds. Refused
// when it has no start, no time, no distance or one of 0, a year outside 1950 to 2049, or a
// pace that the entry form would refuse.
ImportedEntry entryOfActivity(const Activity& activity, bool race);

}  // namespace sm
