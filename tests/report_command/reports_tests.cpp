// The figures of each report over a few runs built here, with the years shown and the years read
// beside them as the log gives them: weeks and months beside a year before, the goal seen from
// before, during and after its year, records and predictions, load bands, streaks and the
// Eddington number, at a year's end, on a leap day and for a year without runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "report_command/reports.h"

namespace sm {
namespace {

struct Entry {
    CalendarDate date;
    double miles = 0;
    double seconds = 0;
    bool race = false;
};

int dayOf(CalendarDate date) {
    return dayNumberOf(date);
}

// The log as the reader leaves it: runs by day, the years shown, and those read (the shown
// ones and `beside`).
RunLog logOf(const std::vector<Entry>& runs, std::set<int> shown,
             const std::set<int>& beside = {}) {
    RunLog log;
    for (const Entry& run : runs)
        log.runs.push_back({dayOf(run.date), run.miles, run.seconds, run.race});
    std::stable_sort(log.runs.begin(), log.runs.end(),
                     [](const DatedRun& a, const DatedRun& b) { return a.day < b.day; });
    log.loadedYears = shown;
    log.loadedYears.insert(beside.begin(), beside.end());
    log.shownYears = std::move(shown);
    return log;
}

std::string cellText(const Cell& cell) {
    char text[32];
    switch (cell.kind) {
        case CellKind::Empty:
            return {};
        case CellKind::Text:
            return cell.text;
        case CellKind::Count:
            return std::to_string(std::llround(cell.number));
        case CellKind::Distance:
        case CellKind::Ratio:
            return twoDecimals(cell.number);
        case CellKind::Time:
        case CellKind::Pace:
            return durationText(cell.number);
        case CellKind::Percent:
            std::snprintf(text, sizeof text, "%.1f%%", cell.number);
            return text;
    }
    return "?";
}

std::string cellsText(const std::vector<Cell>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i)
        line += (i == 0 ? "" : "|") + cellText(cells[i]);
    return line;
}

// Each row as its cells between bars, behind its section's year where the section is one
// year's; a section's summary as a line of "= " and its cells.
std::vector<std::string> linesOf(const ReportTable& table) {
    std::vector<std::string> lines;
    for (const ReportSection& section : table.sections) {
        const std::string year = section.year == 0 ? "" : std::to_string(section.year) + ": ";
        for (const auto& row : section.rows) {
            EXPECT_EQ(row.size(), table.columns.size()) << cellsText(row);
            lines.push_back(year + cellsText(row));
        }
        if (!section.summary.empty()) {
            EXPECT_EQ(section.summary.size(), table.summaryKeys.size());
            lines.push_back("= " + cellsText(section.summary));
        }
    }
    return lines;
}

std::vector<std::string> report(ReportKind kind, const RunLog& log,
                                const ReportOptions& options = {}) {
    return linesOf(buildReport(kind, log, options));
}

using Lines = std::vector<std::string>;

ReportOptions inKm(bool km) {
    ReportOptions options;
    options.km = km;
    return options;
}

constexpr double minutes(double count) {
    return count * 60;
}

// The new year's week: Monday 2025-12-29 to Sunday 2026-01-04, and the one a year before from
// Monday 2024-12-30.
const std::vector<Entry> kNewYear = {
    {{2024, 12, 31}, 2, minutes(16)},
    {{2025, 1, 1}, 4, minutes(32)},
    {{2025, 12, 30}, 5, minutes(40)},
    {{2026, 1, 2}, 3, minutes(24)},
};

TEST(Reports, weeksCrossTheYearEndAndStandBesideTheWeekAYearBefore) {
    const struct {
        const char* what;
        RunLog log;
        bool km;
        Lines lines;
    } cases[] = {
        {"the week of New Year under its Thursday's year, beside 2025-W01 across its own",
         logOf(kNewYear, {2026}, {2024, 2025}),
         false,
         {"2026: 2026-W01|2025-12-29|2|0|8.00|1:04:00|8:00|5.00|6.00"}},
        {"2025 shown: its first week begins in 2024, its last is 2026's first",
         logOf(kNewYear, {2025}, {2024, 2026}),
         false,
         {"2025: 2025-W01|2024-12-30|2|0|6.00|48:00|8:00|4.00|0.00",
          "2026: 2026-W01|2025-12-29|2|0|8.00|1:04:00|8:00|5.00|6.00"}},
        {"no year before read: nothing beside the week",
         logOf({kNewYear[3]}, {2026}),
         false,
         {"2026: 2026-W01|2025-12-29|1|0|3.00|24:00|8:00|3.00|"}},
        {"in km: 3 miles are 4.83 km, 8:00 a mile 4:58 a km",
         logOf({kNewYear[3]}, {2026}),
         true,
         {"2026: 2026-W01|2025-12-29|1|0|4.83|24:00|4:58|4.83|"}},
        {"a 53rd week has none a year before, though that year was read",
         logOf({{{2025, 12, 24}, 6, minutes(48)}, {{2026, 12, 31}, 4, minutes(30), true}}, {2026},
               {2025}),
         false,
         {"2026: 2026-W53|2026-12-28|1|1|4.00|30:00|7:30|4.00|"}},
        {"a year without runs", logOf({}, {2023}), false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report(ReportKind::Weeks, c.log, inKm(c.km)), c.lines) << c.what;
}

TEST(Reports, monthsRunToTheLastMonthWithRunsBesideTheSameMonthsAYearBefore) {
    const std::vector<Entry> runs = {
        {{2024, 2, 29}, 3, minutes(24)},  // a leap day
        {{2024, 3, 1}, 1, minutes(8)},    {{2025, 1, 10}, 4, minutes(32)},
        {{2025, 12, 30}, 5, minutes(40)}, {{2026, 1, 5}, 2, minutes(16)},
        {{2026, 3, 2}, 6, minutes(46)},
    };
    const struct {
        const char* what;
        RunLog log;
        Lines lines;
    } cases[] = {
        {"a year under way: its total beside 2025's January to March, not all of 2025",
         logOf(runs, {2026}, {2024, 2025}),
         {"2026: 2026-01|1|2.00|16:00|8:00|2.00|4.00", "2026: 2026-02|0|0.00|0:00||0.00|0.00",
          "2026: 2026-03|1|6.00|46:00|7:40|6.00|0.00",
          "2026: 2026 total|2|8.00|1:02:00|7:45|6.00|4.00"}},
        {"the leap day in February; no year before read, nothing beside",
         logOf(runs, {2024}, {2025}),
         {"2024: 2024-01|0|0.00|0:00||0.00|", "2024: 2024-02|1|3.00|24:00|8:00|3.00|",
          "2024: 2024-03|1|1.00|8:00|8:00|1.00|", "2024: 2024 total|2|4.00|32:00|8:00|3.00|"}},
        {"a year without runs has its total alone",
         logOf({}, {2023}),
         {"2023: 2023 total|0|0.00|0:00||0.00|"}},
        {"and beside a year before, none of that year's months",
         logOf(runs, {2027}, {2026}),
         {"2027: 2027 total|0|0.00|0:00||0.00|0.00"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report(ReportKind::Months, c.log), c.lines) << c.what;
}

TEST(Reports, aGoalIsSeenFromTodayBeforeDuringAndAfterItsYear) {
    const std::vector<Entry> tenMiles = {{{2026, 1, 10}, 10, minutes(80)}};
    // 0.6 + 0.3 + 0.1 adds up to a hair under 1.
    const std::vector<Entry> oneMile = {{{2026, 1, 10}, 0.6, minutes(5)},
                                        {{2026, 1, 11}, 0.3, minutes(3)},
                                        {{2026, 1, 12}, 0.1, minutes(1)}};
    const std::vector<Entry> leapYear = {{{2024, 1, 10}, 10, minutes(80)}};
    // goal, so far, year gone, still to run, needed a week, missed, passed.
    const struct {
        const char* what;
        std::vector<Entry> runs;
        int year;
        double goal;
        CalendarDate today;
        bool km;
        const char* summary;
    } cases[] = {
        {"over: all of it gone, the goal missed",
         tenMiles,
         2026,
         100,
         {2027, 1, 5},
         false,
         "= 100.00|10.00|100.0%|||90.00|"},
        {"over: passed", tenMiles, 2026, 5, {2030, 6, 1}, false, "= 5.00|10.00|100.0%||||5.00"},
        {"over: met to the digit the runner typed is passed by nothing, not missed",
         oneMile,
         2026,
         1,
         {2027, 1, 1},
         false,
         "= 1.00|1.00|100.0%||||0.00"},
        {"under way: 90 of 365 days gone, 90 miles over 275 days",
         tenMiles,
         2026,
         100,
         {2026, 3, 31},
         false,
         "= 100.00|10.00|24.7%|90.00|2.29||"},
        {"its first day: one day gone, 52 weeks left",
         tenMiles,
         2026,
         100,
         {2026, 1, 1},
         false,
         "= 100.00|10.00|0.3%|90.00|1.73||"},
        {"its last day: no week left to need anything of",
         tenMiles,
         2026,
         100,
         {2026, 12, 31},
         false,
         "= 100.00|10.00|100.0%|90.00|||"},
        {"a leap year on its leap day: 60 of 366 days gone",
         leapYear,
         2024,
         100,
         {2024, 2, 29},
         false,
         "= 100.00|10.00|16.4%|90.00|2.06||"},
        {"to come: none gone, over 52 1/7 weeks",
         tenMiles,
         2026,
         100,
         {2025, 6, 1},
         false,
         "= 100.00|10.00|0.0%|90.00|1.73||"},
        {"to come and already past: nothing more a week",
         tenMiles,
         2026,
         5,
         {2025, 6, 1},
         false,
         "= 5.00|10.00|0.0%|0.00|0.00||"},
        {"in km: the goal and the miles run both in km",
         tenMiles,
         2026,
         100,
         {2027, 1, 5},
         true,
         "= 100.00|16.09|100.0%|||83.91|"},
        {"a year without runs",
         {},
         2026,
         100,
         {2027, 1, 5},
         false,
         "= 100.00|0.00|100.0%|||100.00|"},
    };
    for (const auto& c : cases) {
        ReportOptions options = inKm(c.km);
        options.goal = c.goal;
        options.today = c.today;
        const Lines lines = report(ReportKind::Months, logOf(c.runs, {c.year}), options);
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_EQ(lines.back(), c.summary) << c.what;
    }
    // Without a goal, no summary at all.
    const Lines plain = report(ReportKind::Months, logOf(tenMiles, {2026}));
    EXPECT_TRUE(std::none_of(plain.begin(), plain.end(),
                             [](const std::string& line) { return line.starts_with("= "); }));
}

TEST(Reports, recordsTakeRacesInTheBandAndPredictFromTheBestOfTheLastYear) {
    const RunLog log = logOf(
        {
            {{2025, 3, 1}, 1, minutes(4), true},  // the best race, 393 days before the last entry
            {{2026, 3, 1}, 3.06, minutes(18), true},  // just below the 5K's band (3.0604 to 3.1536)
            {{2026, 3, 8}, 3.16, minutes(19), true},  // just above it
            {{2026, 3, 15}, 3.15, minutes(20), true},
            {{2026, 3, 22}, 3.107, minutes(19) + 50, true},  // a faster time, a slower pace
            {{2026, 3, 29}, 3.107, minutes(17)},             // fast, but no race
            {{2027, 1, 10}, 3.107, minutes(15), true},       // the year after, read for its weeks
        },
        {2026}, {2025, 2027});
    // 1080 s * (d / 3.06) ^ 1.06 for the prediction; the 2025 mile is out of the year and out of
    // the years shown.
    EXPECT_EQ(report(ReportKind::Records, log), (Lines{
                                                    "1 mile|||||5:30|5:30",
                                                    "5K|2026-03-15|3.15|20:00|6:21|18:18|5:53",
                                                    "10K|||||38:08|6:08",
                                                    "15K|||||58:37|6:17",
                                                    "10 miles|||||1:03:09|6:19",
                                                    "half marathon|||||1:24:09|6:25",
                                                    "marathon|||||2:55:27|6:41",
                                                    "= 2026-03-01|3.06|18:00",
                                                }));

    // No race at all: the distances alone.
    EXPECT_EQ(report(ReportKind::Records, logOf({{{2026, 3, 29}, 3.107, minutes(17)}}, {2026})),
              (Lines{"1 mile||||||", "5K||||||", "10K||||||", "15K||||||", "10 miles||||||",
                     "half marathon||||||", "marathon||||||", "= ||"}));
}

TEST(Reports, predictionsComeFromTheRacesOfTheYearUpToTheLastEntry) {
    // A mile in 4:00 beats the 5K of the last day; it counts only within 365 days of it, in
    // either year.
    const struct {
        CalendarDate mile;
        CalendarDate last;
        bool counts;
    } cases[] = {
        {{2025, 3, 30}, {2026, 3, 29}, true},  // 364 days before
        {{2025, 3, 29}, {2026, 3, 29}, false},
        {{2024, 3, 1}, {2025, 2, 28}, true},  // 364 days across a leap day
        {{2024, 2, 29}, {2025, 2, 28}, false},
        {{2026, 3, 29}, {2026, 3, 29}, true},   // the same day
        {{2027, 1, 2}, {2026, 12, 30}, false},  // after it, in the year after read beside
    };
    for (const auto& c : cases) {
        const RunLog log =
            logOf({{c.mile, 1, minutes(4), true}, {c.last, 3.107, minutes(20), true}},
                  {c.last.year}, {c.last.year - 1, c.last.year + 1});
        const std::string from = dateText(dayOf(c.counts ? c.mile : c.last));
        EXPECT_EQ(report(ReportKind::Records, log).back().substr(2, 10), from)
            << dateText(dayOf(c.mile)) << " before " << dateText(dayOf(c.last));
    }
}

TEST(Reports, loadMarksAWeekAgainstTheFourBeforeIt) {
    // Four weeks of three runs that add up to a hair off 10, then a fifth of two: the bands'
    // edges hold under the noise of adding typed decimals.
    const std::vector<double> under = {3.3, 6.6, 0.1};  // 9.999999999999998
    const std::vector<double> over = {0.3, 7.9, 1.8};   // 10.000000000000002
    const struct {
        std::vector<double> week;
        double first;
        double second;
        const char* fifth;
    } cases[] = {
        {under, 6.5, 6.5, "2026: 2026-W06|2026-02-02|13.00|10.00|1.30|"},
        {under, 6.6, 6.5, "2026: 2026-W06|2026-02-02|13.10|10.00|1.31|ramp"},
        {over, 4.1, 3.9, "2026: 2026-W06|2026-02-02|8.00|10.00|0.80|"},
        {over, 4.0, 3.9, "2026: 2026-W06|2026-02-02|7.90|10.00|0.79|easier"},
    };
    for (const auto& c : cases) {
        std::vector<Entry> runs;
        for (int week = 0; week < 4; ++week) {
            const CalendarDate monday{2026, 1, 5 + 7 * week};
            for (const double miles : c.week)
                runs.push_back({monday, miles, minutes(8 * miles)});
        }
        runs.push_back({{2026, 2, 2}, c.first, minutes(60)});
        runs.push_back({{2026, 2, 3}, c.second, minutes(60)});
        const Lines lines = report(ReportKind::Load, logOf(runs, {2026}));
        ASSERT_EQ(lines.size(), 5u) << c.fifth;
        EXPECT_EQ(lines[0], "2026: 2026-W02|2026-01-05|10.00|||");
        EXPECT_EQ(lines[4], c.fifth);
    }
}

TEST(Reports, loadCountsTheWeeksWithoutRunsFromTheFirstWeekOfTheHistory) {
    // The history begins in 2025's last days, in the week of New Year; four weeks on the first
    // average. Weeks without runs between count as 0, and after four of them there is nothing
    // to stand a week beside.
    const RunLog log = logOf({{{2025, 12, 29}, 8, minutes(64)},
                              {{2026, 1, 26}, 12, minutes(96)},
                              {{2026, 3, 2}, 5, minutes(40)}},
                             {2026}, {2025});
    EXPECT_EQ(report(ReportKind::Load, log), (Lines{
                                                 "2026: 2026-W01|2025-12-29|8.00|||",
                                                 "2026: 2026-W02|2026-01-05|0.00|||",
                                                 "2026: 2026-W03|2026-01-12|0.00|||",
                                                 "2026: 2026-W04|2026-01-19|0.00|||",
                                                 "2026: 2026-W05|2026-01-26|12.00|2.00|6.00|ramp",
                                                 "2026: 2026-W06|2026-02-02|0.00|3.00|0.00|easier",
                                                 "2026: 2026-W07|2026-02-09|0.00|3.00|0.00|easier",
                                                 "2026: 2026-W08|2026-02-16|0.00|3.00|0.00|easier",
                                                 "2026: 2026-W09|2026-02-23|0.00|3.00|0.00|easier",
                                                 "2026: 2026-W10|2026-03-02|5.00|0.00||",
                                             }));
    // 2025 shown: its last week is 2026's first, and nothing after the last run of 2025.
    EXPECT_EQ(report(ReportKind::Load,
                     logOf({{{2025, 12, 29}, 8, minutes(64)}, {{2026, 1, 26}, 12, minutes(96)}},
                           {2025}, {2026})),
              (Lines{"2026: 2026-W01|2025-12-29|8.00|||"}));
    EXPECT_EQ(report(ReportKind::Load, logOf({}, {2023})), Lines{});
}

TEST(Reports, daysCountEachRunDayOnceAndTheStreaksOfEachYear) {
    const struct {
        const char* what;
        RunLog log;
        Lines lines;
    } cases[] = {
        {"through a leap day",
         logOf({{{2024, 2, 28}, 3, minutes(24)},
                {{2024, 2, 29}, 3, minutes(24)},
                {{2024, 3, 1}, 3, minutes(24)}},
               {2024}),
         {"2024|3|3|2024-02-28|2024-03-01|3|2024-02-28|2024-03-01"}},
        {"from February 28th to March 1st in a year without one",
         logOf({{{2025, 2, 28}, 3, minutes(24)}, {{2025, 3, 1}, 3, minutes(24)}}, {2025}),
         {"2025|2|2|2025-02-28|2025-03-01|2|2025-02-28|2025-03-01"}},
        {"two runs a day are one day; of two equal streaks the first is the longest; the latest "
         "is the one at the last entry",
         logOf({{{2026, 1, 1}, 3, minutes(24)},
                {{2026, 1, 1}, 2, minutes(16)},
                {{2026, 1, 2}, 3, minutes(24)},
                {{2026, 1, 10}, 3, minutes(24)},
                {{2026, 1, 11}, 3, minutes(24)},
                {{2026, 1, 20}, 3, minutes(24)}},
               {2026}),
         {"2026|5|2|2026-01-01|2026-01-02|1|2026-01-20|2026-01-20"}},
        {"a streak over New Year counts in each year",
         logOf({{{2025, 12, 30}, 3, minutes(24)},
                {{2025, 12, 31}, 3, minutes(24)},
                {{2026, 1, 1}, 3, minutes(24)},
                {{2026, 1, 2}, 3, minutes(24)},
                {{2026, 1, 3}, 3, minutes(24)}},
               {2025, 2026}),
         {"2025|2|2|2025-12-30|2025-12-31|2|2025-12-30|2025-12-31",
          "2026|3|3|2026-01-01|2026-01-03|3|2026-01-01|2026-01-03"}},
        {"and a year read beside not at all",
         logOf({{{2025, 12, 31}, 3, minutes(24)}, {{2026, 1, 1}, 3, minutes(24)}}, {2026}, {2025}),
         {"2026|1|1|2026-01-01|2026-01-01|1|2026-01-01|2026-01-01"}},
        {"a year without runs", logOf({}, {2023}), {"2023|0|0|||0||"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report(ReportKind::Days, c.log), c.lines) << c.what;
}

TEST(Reports, eddingtonAddsUpEachDayOfTheYearsShown) {
    // Each run on a day of its own in 2026, unless a list: the runs of one day.
    const struct {
        const char* what;
        std::vector<std::vector<double>> days;
        bool km;
        const char* row;  // E, days of the next, days still needed
    } cases[] = {
        {"no runs", {}, false, "0|0|1"},
        {"a day of less than 1", {{0.99}}, false, "0|0|1"},
        {"one mile", {{1}}, false, "1|0|2"},
        {"a hair under 1 by the noise of adding typed decimals", {{0.6, 0.3, 0.1}}, false, "1|0|2"},
        {"a day's runs added", {{1.5, 1.5}, {4}, {5}, {2.9}, {1}}, false, "3|2|2"},
        {"the same days in km: 4.83, 6.44, 8.05, 4.67, 1.61",
         {{1.5, 1.5}, {4}, {5}, {2.9}, {1}},
         true,
         "4|2|3"},
        {"five days of 5", {{5}, {5}, {5}, {5}, {5}}, false, "5|0|6"},
    };
    for (const auto& c : cases) {
        std::vector<Entry> runs;
        for (std::size_t day = 0; day < c.days.size(); ++day)
            for (const double miles : c.days[day])
                runs.push_back({{2026, 1, 1 + static_cast<int>(day)}, miles, minutes(8 * miles)});
        EXPECT_EQ(report(ReportKind::Eddington, logOf(runs, {2026}), inKm(c.km)), Lines{c.row})
            << c.what;
    }
    // The year read beside the one shown adds nothing.
    const RunLog beside =
        logOf({{{2025, 12, 31}, 10, minutes(80)}, {{2026, 1, 1}, 1, minutes(8)}}, {2026}, {2025});
    EXPECT_EQ(report(ReportKind::Eddington, beside), Lines{"1|0|2"});
}

}  // namespace
}  // namespace sm
