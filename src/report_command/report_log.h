// The runs the reports read: every dated entry of the year files asked for, with the years
// beside them that weeks and comparisons reach into.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "base/failure.h"
#include "data/calendar.h"

namespace sm {

// One entry with a date: its distance and time worked out from the decimal digits the runner
// typed, so that sums and rounding go by those digits and not by the singles' binary noise.
struct DatedRun {
    int day = 0;  // day number
    double miles = 0;
    double seconds = 0;
    bool race = false;  // kind R
};

// An entry of a year asked for whose month and day make no date, left out: its file (the
// name on disk) and line.
struct UndatedEntry {
    std::string file;
    int line = 0;
};

// A year file that did not load, where the report goes on without it: the name it was read
// by and the load's failure.
struct UnloadedYear {
    std::string file;
    Failure failure;
};

struct RunLog {
    std::vector<DatedRun> runs;  // by day, in file order within a day
    std::set<int> shownYears;    // the years asked for
    std::set<int> loadedYears;   // those and the neighbouring years whose files were read
    std::vector<UndatedEntry> undated;
    std::vector<UnloadedYear> unloaded;  // with no year named, in the order of the files
    std::vector<std::string> yearless;   // files named whose name gives no year, left out
    // Not named: the years kept in two files (26.DAT and 2026.DAT), left out, each as the line
    // that says so.
    std::set<std::string> yearsInTwoFiles;

    bool shown(int dayNumber) const { return shownYears.contains(dateOfDay(dayNumber).year); }
};

// Reads the year files of the current folder: those named by `years` (YEAR arguments as the
// export takes them), or with none every file named by two or four digits and .DAT; then
// the files of the two years before and the year after each of them, when the folder holds
// them, for the weeks that span New Year and the year-earlier columns. A file that holds no
// entry is passed over, as if it were not there, unless it is named. With years named a file
// that does not load throws it as an UnloadedYear; with none it goes into `unloaded` and the
// other years are read.
RunLog readRunLog(const std::vector<std::string>& years);

}  // namespace sm
