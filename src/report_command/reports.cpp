// The six reports.
#include "report_command/reports.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace sm {

namespace {

// Sums compared with a whole number of miles keep a hair of room for the binary noise of
// adding decimal values.
constexpr double kSlack = 1e-9;

// Sums stay in miles whichever unit the report uses, and Units converts them when a cell is made.
// `longest` is the longest single entry, so two runs on one day are not added together for it.
struct Totals {
    int runs = 0;
    int races = 0;
    double miles = 0;
    double seconds = 0;
    double longest = 0;
    void add(const DatedRun& run) {
        ++runs;
        races += run.race ? 1 : 0;
        miles += run.miles;
        seconds += run.seconds;
        longest = std::max(longest, run.miles);
    }
};

class Units {
  public:
    explicit Units(bool km) : factor_(km ? kKmPerMile : 1), km_(km) {}
    double distance(double miles) const { return miles * factor_; }
    Cell distanceCell(double miles) const {
        return numberCell(CellKind::Distance, distance(miles));
    }
    // A pace is the time over the distance; none for no distance.
    Cell paceCell(double seconds, double miles) const {
        // Written as a negation so that a NaN distance gives an empty cell too, and the division
        // below has a distance above zero.
        if (!(miles > 0)) return {};
        return numberCell(CellKind::Pace, seconds / distance(miles));
    }
    std::string name() const { return km_ ? "km" : "miles"; }
    std::string symbol() const { return km_ ? "km" : "mi"; }

  private:
    double factor_;
    bool km_;
};

int yearOfDay(int day) {
    return dateOfDay(day).year;
}

// A week spans at most two calendar years, so its Monday and Sunday are enough to test. The week
// of Monday 30 December 2024 ends on 5 January 2025 and is shown for either year.
bool weekTouches(const std::set<int>& years, int monday) {
    return years.contains(yearOfDay(monday)) || years.contains(yearOfDay(monday + 6));
}

// Only the last section is looked at, so callers must come in order of year, or a year would get a
// second section. The reference holds until the next section is added, as the vector may then move
// its elements.
ReportSection& sectionFor(ReportTable& table, int year) {
    if (table.sections.empty() || table.sections.back().year != year) {
        table.sections.push_back({});
        table.sections.back().year = year;
    }
    return table.sections.back();
}

// Totals cover every loaded run, not just the shown years, because the year-before column and the
// four-week average look back into years that may not be shown.
std::map<int, Totals> weekTotals(const RunLog& log) {
    std::map<int, Totals> weeks;
    // The runs come sorted by day, so each week is the last one or a new last one.
    auto week = weeks.end();
    for (const DatedRun& run : log.runs) {
        const int monday = mondayOf(run.day);
        // try_emplace keeps an entry that is already there, so a week met again later would go on
        // adding to its own totals.
        if (week == weeks.end() || week->first != monday)
            week = weeks.try_emplace(weeks.lower_bound(monday), monday);
        week->second.add(run);
    }
    return weeks;
}

ReportTable weeksReport(const RunLog& log, const Units& units) {
    ReportTable table;
    table.columns = {
        {"week", "week"},   {"from", "from"},           {"runs", "runs"},
        {"races", "races"}, {"distance", units.name()}, {"time", "time"},
        {"pace", "pace"},   {"longest", "longest"},     {"distance_year_before", "year before"}};
    const auto weeks = weekTotals(log);
    for (const auto& [monday, totals] : weeks) {
        if (!weekTouches(log.shownYears, monday)) continue;
        const IsoWeek week = isoWeekOf(monday);
        // An empty cell means that the year before was not loaded. A loaded year without a run in
        // that week gives a distance of 0 instead.
        Cell before;
        if (log.loadedYears.contains(week.year - 1)) {
            // Some ISO years have 53 weeks and others 52, so a week 53 may have no counterpart a
            // year earlier. The cell then stays empty.
            if (const auto earlier = mondayOfWeek({week.year - 1, week.week})) {
                const auto found = weeks.find(*earlier);
                before = units.distanceCell(found == weeks.end() ? 0 : found->second.miles);
            }
        }
        // Rows are grouped by the week's own year, not the calendar year of its Monday: the week
        // of 30 December 2024 is week 1 of 2025 and stands in that section. Weeks without a run
        // have no row here.
        sectionFor(table, week.year)
            .rows.push_back({textCell(weekText(week)), textCell(dateText(monday)),
                             countCell(totals.runs), countCell(totals.races),
                             units.distanceCell(totals.miles),
                             numberCell(CellKind::Time, totals.seconds),
                             units.paceCell(totals.seconds, totals.miles),
                             units.distanceCell(totals.longest), before});
    }
    return table;
}

// How much of a year is gone, by today: all of a year that is over, none of one to come.
int daysGone(int year, CalendarDate today) {
    if (year > today.year) return 0;
    if (year < today.year) return daysInYear(year);
    // The 1 counts today as gone: 1 January gives 1, and 1 March of a leap year gives 61.
    return dayNumberOf(today) - dayNumberOf({year, 1, 1}) + 1;
}

// The way to a year's goal: for a year under way or to come, what is still to run and how much
// a week that needs over the weeks left; for a year that is over, by how much the goal was
// missed or passed, and nothing needed any more.
std::vector<Cell> goalSummary(double goal, double soFar, int year, CalendarDate today) {
    // The cells must stand in the order of summaryKeys in monthsReport, since the writers pair
    // them by position. `goal` and `soFar` are both in the report's unit, and the goal is not
    // converted.
    const int length = daysInYear(year);
    const int gone = daysGone(year, today);
    std::vector<Cell> summary{numberCell(CellKind::Distance, goal),
                              numberCell(CellKind::Distance, soFar),
                              numberCell(CellKind::Percent, 100.0 * gone / length)};
    if (year < today.year) {
        // The slack lets a sum of 999.9999999999 count as having reached 1000.
        const bool missed = soFar + kSlack < goal;
        // Leaves the two places for what is still to run and needed a week empty, so the next two
        // cells land under missed and passed. A goal of 1000 with 950 run gives 50 missed and an
        // empty passed.
        summary.resize(5);
        summary.push_back(missed ? numberCell(CellKind::Distance, goal - soFar) : Cell{});
        summary.push_back(missed ? Cell{} : numberCell(CellKind::Distance, soFar - goal));
        return summary;
    }
    const double still = std::max(0.0, goal - soFar);
    // Only the days after today count as left. With 600 of 1000 run and 225 of 365 days gone, 140
    // days or 20 weeks remain, and 400 / 20 makes 20 a week.
    const double weeksLeft = static_cast<double>(length - gone) / 7;
    Cell weekly;
    // A goal already reached needs 0 a week, even on 31 December. If something is still to run on
    // that day no weeks are left, and the cell stays empty rather than being divided by zero.
    if (still == 0) {
        weekly = numberCell(CellKind::Distance, 0);
    } else if (weeksLeft > 0) {
        weekly = numberCell(CellKind::Distance, still / weeksLeft);
    }
    summary.push_back(numberCell(CellKind::Distance, still));
    summary.push_back(weekly);
    // Fills the places for missed and passed with empty cells, as neither is settled before the
    // year is over.
    summary.resize(7);
    return summary;
}

ReportTable monthsReport(const RunLog& log, const Units& units, const ReportOptions& options) {
    ReportTable table;
    table.columns = {{"month", "month"},
                     {"runs", "runs"},
                     {"distance", units.name()},
                     {"time", "time"},
                     {"pace", "pace"},
                     {"longest", "longest"},
                     {"distance_year_before", "year before"}};
    // Without a goal there are no summary keys, so all three written forms leave the summary out.
    if (options.goal) {
        const std::string unit = " (" + units.name() + ")";
        table.summaryKeys = {{"goal", "goal" + unit},
                             {"so_far", "so far" + unit},
                             {"year_gone_percent", "year gone"},
                             {"still_to_run", "still to run" + unit},
                             {"weekly_needed", "needed a week" + unit},
                             {"missed", "missed" + unit},
                             {"passed", "passed" + unit}};
    }
    std::map<int, std::map<int, Totals>> months;  // year, month
    for (const DatedRun& run : log.runs) {
        const CalendarDate date = dateOfDay(run.day);
        months[date.year][date.month].add(run);
    }
    for (const int year : log.shownYears) {
        ReportSection& section = sectionFor(table, year);
        const auto& mine = months[year];
        const bool before = log.loadedYears.contains(year - 1);
        // Indexing adds an empty map for a year without runs. Adding to a std::map does not move
        // its other elements, so the reference `mine` taken above stays valid.
        const auto& earlier = months[year - 1];
        const auto earlierMiles = [&](int month) {
            const auto found = earlier.find(month);
            return found == earlier.end() ? 0.0 : found->second.miles;
        };
        // The total row sums the rows above it, so a year under way stands beside the same
        // months a year before, not beside the whole of that year.
        Totals total;
        double totalBefore = 0;
        // Rows run from January to the last month with an entry, whatever today is. A month
        // without runs in between gets a row of zeros, and a year without entries has its total
        // row alone.
        const int lastMonth = mine.empty() ? 0 : mine.rbegin()->first;
        for (int month = 1; month <= lastMonth; ++month) {
            const auto found = mine.find(month);
            // The months are added up in miles and converted once for the total, so the total does
            // not add up the rounded figures shown above it.
            const Totals totals = found == mine.end() ? Totals{} : found->second;
            total.runs += totals.runs;
            total.miles += totals.miles;
            total.seconds += totals.seconds;
            total.longest = std::max(total.longest, totals.longest);
            totalBefore += earlierMiles(month);
            char label[16];
            std::snprintf(label, sizeof label, "%04d-%02d", year, month);
            // `before` tells an unknown year from an idle month: the cell is empty if the year
            // before was not loaded, and 0 if it was loaded but had no runs that month.
            section.rows.push_back(
                {textCell(label), countCell(totals.runs), units.distanceCell(totals.miles),
                 numberCell(CellKind::Time, totals.seconds),
                 units.paceCell(totals.seconds, totals.miles), units.distanceCell(totals.longest),
                 before ? units.distanceCell(earlierMiles(month)) : Cell{}});
        }
        section.rows.push_back(
            {textCell(std::to_string(year) + " total"), countCell(total.runs),
             units.distanceCell(total.miles), numberCell(CellKind::Time, total.seconds),
             units.paceCell(total.seconds, total.miles), units.distanceCell(total.longest),
             before ? units.distanceCell(totalBefore) : Cell{}});
        if (options.goal)
            section.summary =
                goalSummary(*options.goal, units.distance(total.miles), year, options.today);
    }
    return table;
}

ReportTable recordsReport(const RunLog& log, const Units& units) {
    ReportTable table;
    table.columns = {{"distance", "distance"},
                     {"date", "date"},
                     {"race_distance", units.name()},
                     {"time", "time"},
                     {"pace", "pace"},
                     {"predicted_time", "predicted"},
                     {"predicted_pace", "its pace"}};
    table.summaryKeys = {{"predicted_from_date", "predicted from the race of"},
                         {"predicted_from_distance", "its distance (" + units.name() + ")"},
                         {"predicted_from_time", "its time"}};
    // The latest entry, and in the 365 days up to it the race that gives the fastest times
    // at every distance: the one with the least time over its distance to the exponent.
    std::optional<int> latest;
    // Any shown entry can be the latest, race or not. It stays unset if nothing is shown, and then
    // no race is chosen for the predictions.
    for (const DatedRun& run : log.runs)
        if (log.shown(run.day)) latest = std::max(latest.value_or(run.day), run.day);
    const DatedRun* base = nullptr;
    double baseScore = 0;
    for (const DatedRun& run : log.runs) {
        // The test of `latest` must come before it is read. With the latest entry on day 1000,
        // races on days 636 to 1000 count, which is 365 days. Races of loaded years that are not
        // shown count too, so the window can reach back over a new year.
        if (!latest || !run.race || !(run.miles > 0) || run.day > *latest ||
            run.day <= *latest - 365)
            continue;
        // A predicted time is this score times the target distance to the exponent, so the race
        // with the lowest score predicts the fastest time at any distance. On a tie the race that
        // comes first in the log stays.
        const double score = run.seconds / std::pow(run.miles, kRiegelExponent);
        if (base == nullptr || score < baseScore) {
            base = &run;
            baseScore = score;
        }
    }
    ReportSection section;
    for (const StandardDistance& standard : kStandardDistances) {
        // The fastest is the best pace, as the band lets distances differ by 3%.
        const DatedRun* best = nullptr;
        for (const DatedRun& run : log.runs) {
            // Records come from shown years only, unlike the race behind the predictions. The
            // slack keeps a race right on the edge of the band in.
            if (!run.race || !log.shown(run.day) ||
                std::fabs(run.miles - standard.miles) > kRecordBand * standard.miles + kSlack)
                continue;
            // Pace decides, not time: 4030 seconds over 10.1 miles, about 399 a mile, beat 4000
            // seconds over 10 miles, 400 a mile.
            if (best == nullptr || run.seconds / run.miles < best->seconds / best->miles)
                best = &run;
        }
        std::vector<Cell> row{textCell(std::string(standard.name))};
        if (best != nullptr) {
            row.push_back(textCell(dateText(best->day)));
            row.push_back(units.distanceCell(best->miles));
            row.push_back(numberCell(CellKind::Time, best->seconds));
            row.push_back(units.paceCell(best->seconds, best->miles));
        } else {
            // Keeps the name and adds four empty cells, so the predicted cells that follow still
            // land in columns six and seven.
            row.resize(5);
        }
        if (base != nullptr) {
            // Scales the chosen race's time by the ratio of the distances to the exponent. All
            // rows use the same race, so their predictions agree with one another.
            const double predicted =
                base->seconds * std::pow(standard.miles / base->miles, kRiegelExponent);
            row.push_back(numberCell(CellKind::Time, predicted));
            row.push_back(units.paceCell(predicted, standard.miles));
        } else {
            row.resize(7);
        }
        section.rows.push_back(std::move(row));
    }
    if (base != nullptr) {
        section.summary = {textCell(dateText(base->day)), units.distanceCell(base->miles),
                           numberCell(CellKind::Time, base->seconds)};
    } else {
        // Three empty cells keep the summary's places in CSV and JSON, while the text report
        // prints no line for them.
        section.summary.resize(3);
    }
    // The section's year stays 0, as the records are taken over all shown years together.
    table.sections.push_back(std::move(section));
    return table;
}

ReportTable loadReport(const RunLog& log, const Units& units) {
    ReportTable table;
    table.columns = {{"week", "week"},           {"from", "from"},
                     {"distance", units.name()}, {"four_week_average", "4-week average"},
                     {"ratio", "ratio"},         {"mark", ""}};
    const auto weeks = weekTotals(log);
    // Must come before the first week is read, since an empty map has no first element.
    if (weeks.empty()) return table;
    // The first week of the whole log, shown or not, so that a shown January can be averaged over
    // the December before it if that year is loaded.
    const int historyStart = weeks.begin()->first;
    std::optional<int> first;
    int last = 0;
    for (const auto& [monday, totals] : weeks) {
        if (!weekTouches(log.shownYears, monday)) continue;
        if (!first) first = monday;
        last = monday;
    }
    if (!first) return table;
    const auto milesOf = [&](int monday) {
        const auto found = weeks.find(monday);
        return found == weeks.end() ? 0.0 : found->second.miles;
    };
    // Steps through the calendar and not through the map, so a week without runs between the first
    // and last shown ones gets a row with distance 0.
    for (int monday = *first; monday <= last; monday += 7) {
        const double miles = milesOf(monday);
        std::vector<Cell> row{textCell(weekText(isoWeekOf(monday))), textCell(dateText(monday)),
                              units.distanceCell(miles)};
        // An average needs four weeks since the log began. If the first week starts on day 700,
        // the week of day 728 is the first to get one; before that the zeros would stand for weeks
        // not logged.
        if (monday - 28 >= historyStart) {
            double before = 0;
            // Only the four weeks before count, not the week itself. After weeks of 20, 24, 16 and
            // 20 the average is 20, and a week of 30 has the ratio 1.50.
            for (int back = 1; back <= 4; ++back)
                before += milesOf(monday - 7 * back);
            const double average = before / 4;
            row.push_back(units.distanceCell(average));
            // Four weeks without runs give an average of 0, and the ratio and mark then stay empty
            // instead of dividing by it.
            if (average > 0) {
                const double ratio = miles / average;
                row.push_back(numberCell(CellKind::Ratio, ratio));
                // The slack on both sides leaves a ratio that is exactly at a limit unmarked,
                // whatever the last binary digits say.
                const char* mark = ratio > kRampRatio + kSlack     ? "ramp"
                                   : ratio < kEasierRatio - kSlack ? "easier"
                                                                   : "";
                row.push_back(textCell(mark));
            } else {
                row.resize(6);
            }
        } else {
            row.resize(6);
        }
        sectionFor(table, isoWeekOf(monday).year).rows.push_back(std::move(row));
    }
    return table;
}

// `first` and `last` are day numbers, both part of the streak, and mean something only if `length`
// is above 0.
struct Streak {
    int length = 0;
    int first = 0;
    int last = 0;
};

ReportTable daysReport(const RunLog& log) {
    ReportTable table;
    // Headings short enough for the table to fit 80 columns: the longest streak and the latest,
    // the one that runs up to the year's last entry.
    table.columns = {
        {"year", "year"},         {"run_days", "run days"}, {"longest_streak", "longest"},
        {"longest_from", "from"}, {"longest_to", "to"},     {"current_streak", "latest"},
        {"current_from", "from"}, {"current_to", "to"}};
    std::map<int, std::vector<int>> days;  // each year's run days, once each
    for (const DatedRun& run : log.runs) {
        if (!log.shown(run.day)) continue;
        auto& mine = days[yearOfDay(run.day)];
        // Comparing with the last day alone is enough to drop duplicates, as the runs come sorted
        // by day.
        if (mine.empty() || mine.back() != run.day) mine.push_back(run.day);
    }
    ReportSection section;
    // Each year is scanned by itself, so a streak over New Year is cut in two: runs from 30
    // December to 2 January count as two days in either year. A shown year without runs still gets
    // a row, with zeros and empty dates.
    for (const int year : log.shownYears) {
        const auto& mine = days[year];
        Streak longest;
        Streak current;
        for (const int day : mine) {
            if (current.length > 0 && day == current.last + 1) {
                ++current.length;
                current.last = day;
            } else {
                current = {1, day, day};
            }
            // Only a longer streak replaces the longest, so the earliest of equal ones stays. For
            // days 3, 4, 5, 8, 9 and 10 the longest is 3 to 5, while `current` ends as 8 to 10.
            if (current.length > longest.length) longest = current;
        }
        const auto streakCells = [](const Streak& streak, std::vector<Cell>& row) {
            row.push_back(countCell(streak.length));
            if (streak.length > 0) {
                row.push_back(textCell(dateText(streak.first)));
                row.push_back(textCell(dateText(streak.last)));
            } else {
                // Two empty cells stand in for the dates, so that the second streak's cells stay
                // under their headings.
                row.resize(row.size() + 2);
            }
        };
        std::vector<Cell> row{textCell(std::to_string(year)),
                              countCell(static_cast<long long>(mine.size()))};
        streakCells(longest, row);
        streakCells(current, row);
        section.rows.push_back(std::move(row));
    }
    table.sections.push_back(std::move(section));
    return table;
}

ReportTable eddingtonReport(const RunLog& log, const Units& units) {
    ReportTable table;
    table.columns = {{"eddington", "Eddington (" + units.name() + ")"},
                     {"days_at_next", "days of the next"},
                     {"days_needed", "days still needed"}};
    // Runs of one day are added up first, so 3 and 4 on a day count as 7. They are summed in the
    // report's unit, because the number itself differs between miles and km.
    std::map<int, double> days;
    for (const DatedRun& run : log.runs)
        if (log.shown(run.day)) days[run.day] += units.distance(run.miles);
    std::vector<double> distances;
    distances.reserve(days.size());
    for (const auto& [day, distance] : days)
        distances.push_back(distance);
    std::sort(distances.begin(), distances.end(), std::greater<>());
    // E is the largest number with E days of at least E: the sorted distances' i-th (from 1)
    // reaches i for every i up to E.
    long long e = 0;
    // For days of 9, 7, 5, 4 and 2 the first four reach 1, 2, 3 and 4 but the fifth does not reach
    // 5, so E is 4. Without any days the loop does not start and E is 0.
    while (e < static_cast<long long>(distances.size()) &&
           distances[static_cast<std::size_t>(e)] + kSlack >= static_cast<double>(e + 1))
        ++e;
    // With the same days and E at 4, three days reach 5, so 5 - 3 = 2 more are needed. The loop
    // stopped because fewer than E + 1 days reach E + 1, so the number still needed is at least 1.
    const auto atNext = std::count_if(distances.begin(), distances.end(), [e](double distance) {
        return distance + kSlack >= static_cast<double>(e + 1);
    });
    ReportSection section;
    section.rows.push_back({countCell(e), countCell(atNext), countCell(e + 1 - atNext)});
    table.sections.push_back(std::move(section));
    return table;
}

}  // namespace

// The match is exact, capitals included, and an unknown name gives nothing, which leaves the error
// to the caller.
std::optional<ReportKind> reportNamed(std::string_view name) {
    constexpr std::pair<std::string_view, ReportKind> kNames[] = {
        {"weeks", ReportKind::Weeks},     {"months", ReportKind::Months},
        {"records", ReportKind::Records}, {"load", ReportKind::Load},
        {"days", ReportKind::Days},       {"eddington", ReportKind::Eddington},
    };
    for (const auto& [known, kind] : kNames)
        if (name == known) return kind;
    return std::nullopt;
}

// Each builder returns a whole new table, so the name and unit have to be set after it has run.
// The names are the same words that reportNamed reads.
ReportTable buildReport(ReportKind kind, const RunLog& log, const ReportOptions& options) {
    const Units units(options.km);
    ReportTable table;
    switch (kind) {
        case ReportKind::Weeks:
            table = weeksReport(log, units);
            table.name = "weeks";
            break;
        case ReportKind::Months:
            table = monthsReport(log, units, options);
            table.name = "months";
            break;
        case ReportKind::Records:
            table = recordsReport(log, units);
            table.name = "records";
            break;
        case ReportKind::Load:
            table = loadReport(log, units);
            table.name = "load";
            break;
        case ReportKind::Days:
            table = daysReport(log);
            table.name = "days";
            break;
        case ReportKind::Eddington:
            table = eddingtonReport(log, units);
            table.name = "eddington";
            break;
    }
    // Set for every kind, even the days report, which has no distances, since jsonReport writes
    // the unit in each case.
    table.unit = units.symbol();
    return table;
}

}  // namespace sm
