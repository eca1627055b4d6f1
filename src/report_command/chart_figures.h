// The figures of one year that a chart draws, worked out from the run log in the report's unit:
// the weeks, the same weeks a year before, the days, the load's bands and the Eddington counts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report_command/report_log.h"
#include "report_command/reports.h"

namespace sm {

// What the load report says of a week beside the four before it.
enum class LoadBand { Unknown, Easier, Steady, Ramp };

struct LongestStreak {
    int length = 0;
    int first = 0;  // day numbers
    int last = 0;
};

struct ChartFigures {
    ReportKind kind = ReportKind::Weeks;
    int year = 0;
    std::string unit = "miles";  // "miles" or "km"

    // The ISO weeks of the year, week 1 first: their distance, and the Monday of week 1.
    int firstMonday = 0;
    std::vector<double> weeks;
    // The same ISO week a year before; nothing where that year was not read or has no such week.
    std::vector<std::optional<double>> weeksBefore;
    int yearBefore = 0;  // the year of those, 0 where none was read

    // The days of the calendar year, January 1st first: the distance and whether a run stands.
    int firstDay = 0;
    std::vector<double> days;
    std::vector<bool> ran;
    int daysGone = 0;  // how many of them the runner's miles so far reach over (months)
    std::optional<double> goal;

    // Load: the four-week average before each week, where four weeks of history stand.
    std::vector<std::optional<double>> averages;
    std::vector<LoadBand> bands;

    // Eddington: counts[n - 1] days of at least n, for n up to the longest day; and E.
    std::vector<int> eddingtonCounts;
    int eddington = 0;

    LongestStreak longest;
};

// The year a chart draws: the last one named, where it loaded, else the latest that did; none
// when no year loaded.
std::optional<int> chartYear(const std::vector<std::string>& named, const RunLog& log);

ChartFigures chartFigures(ReportKind kind, const RunLog& log, const ReportOptions& options,
                          int year);

}  // namespace sm
