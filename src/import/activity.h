// One run as an activity file or a table row describes it, before it becomes a log entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/calendar.h"

namespace sm {

// What a reader found of one activity. GPX, TCX and FIT give an instant (`startUtc`) that
// becomes a date in local time; a table row gives its date as written (`date`) and may give
// miles as typed and a kind. A reader leaves a field empty when the file does not say it;
// turning an activity into an entry decides what an empty field means.
struct Activity {
    std::string where;  // for messages: "track 2", "line 14"; empty when the file holds one
    std::optional<int64_t> startUtc;   // seconds since 1970-01-01 00:00:00 UTC
    std::optional<CalendarDate> date;  // as written in a table: no time of day, no zone
    std::optional<double> seconds;     // the time of the run
    std::optional<double> meters;      // its distance
    std::optional<double> miles;       // a distance given in miles, kept as typed
    std::optional<char> kind;          // 'T' or 'R' when the row gives one
    // Local time less UTC at the start, where the file records it (a FIT activity message);
    // the entry's date is then the date where the run was run, whatever the machine's TZ.
    std::optional<int64_t> utcOffsetSeconds;
    std::string otherSport;  // not empty: the file names another sport, as shown ("cycling")
    bool namesRun = false;   // the file itself says this is a run (not merely no sport)
    std::string typeNote;    // a type taken as a run that names no sport the importer knows
    // Not empty: no activity gone wrong, but nothing to take a run from ("a route with no
    // times"), passed over under this name.
    std::string passOver;
    int pointsWithoutPosition = 0;  // left out of the distance, and named on the line
    std::string fault;              // not empty: this activity cannot be read, and why
};

// The unit of a table's distance column that names none ("Distance"), as the import's
// --km or --miles gives it.
enum class DistanceUnit { Km, Miles };

// What the command line tells a reader that the file cannot.
struct ReadOptions {
    std::optional<DistanceUnit> distanceUnit;
};

// What a reader made of one file: its activities, or a fault for the whole file.
struct ActivityFile {
    std::vector<Activity> activities;
    std::string
        notActivities;  // not empty: a file of another kind, passed over ("a settings file")
    std::string fault;  // not empty: nothing of the file can be used, and why
};

}  // namespace sm
