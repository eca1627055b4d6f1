// The six reports over a run log, each as a table: what a runner asks of a log beside the
// screens of one year.
#pragma once

#include <optional>
#include <string_view>

#include "report_command/report_log.h"
#include "report_command/report_table.h"

namespace sm {

enum class ReportKind { Weeks, Months, Records, Load, Days, Eddington };

// The report a name on the command line asks for ("weeks"), or nothing.
std::optional<ReportKind> reportNamed(std::string_view name);

struct ReportOptions {
    bool km = false;             // distances in km and paces a km
    std::optional<double> goal;  // months: the year's goal in the unit of the report
    CalendarDate today;          // months with a goal: how much of the current year is gone
};

inline constexpr double kKmPerMile = 1.609344;

// The standard distances of the records, in miles, and the band around each that a race's
// distance must fall in to count for it: courses are seldom measured to the metre.
struct StandardDistance {
    std::string_view name;
    double miles;
};
inline constexpr StandardDistance kStandardDistances[] = {
    {"1 mile", 1},        {"5K", 3.107},    {"10K", 6.214},
    {"15K", 9.321},       {"10 miles", 10}, {"half marathon", 13.109},
    {"marathon", 26.219},
};
inline constexpr double kRecordBand = 0.015;

// The race-time prediction's exponent: t2 = t1 * (d2 / d1) ^ 1.06.
inline constexpr double kRiegelExponent = 1.06;

// A week's distance over the average of the four before it: above this is a ramp, below the
// other an easier week.
inline constexpr double kRampRatio = 1.3;
inline constexpr double kEasierRatio = 0.8;

ReportTable buildReport(ReportKind kind, const RunLog& log, const ReportOptions& options);

}  // namespace sm
