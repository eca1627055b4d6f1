// The figures a chart draws.
#include "report_command/chart_figures.h"

#include <algorithm>
#include <map>

#include "command_line/companion_programs.h"
#include "data/calendar.h"
#include "data/full_year.h"

namespace sm {

namespace {

// Sums compared with a bound keep a hair of room for the binary noise of adding decimal values,
// as the tables do.
constexpr double kSlack = 1e-9;

// Counts today itself: within the current year, January 1st gives 1 and February 1st gives 32. A
// later year gives 0 and an earlier one its full length.
int daysGone(int year, CalendarDate today) {
    if (year > today.year) return 0;
    if (year < today.year) return daysInYear(year);
    return dayNumberOf(today) - dayNumberOf({year, 1, 1}) + 1;
}

}  // namespace

// Only the last name counts; if it yields no year, or one that is not among the shown years, the
// choice falls to the latest shown year. The empty check must come first, as the last line
// dereferences the end of the set.
std::optional<int> chartYear(const std::vector<std::string>& named, const RunLog& log) {
    if (log.shownYears.empty()) return std::nullopt;
    if (!named.empty()) {
        const auto year = fourDigitYear(fullYear(yearArgument(named.back()).yearText));
        if (year && log.shownYears.contains(*year)) return year;
    }
    return *log.shownYears.rbegin();
}

ChartFigures chartFigures(ReportKind kind, const RunLog& log, const ReportOptions& options,
                          int year) {
    // Runs are stored in miles. Weeks are converted when `weekOf` reads them and days as they are
    // added up, so each distance is multiplied once.
    const double factor = options.km ? kKmPerMile : 1;
    ChartFigures figures;
    figures.kind = kind;
    figures.year = year;
    figures.unit = options.km ? "km" : "miles";
    figures.goal = options.goal;

    std::map<int, double> weekMiles;  // by Monday, over the whole log
    for (const DatedRun& run : log.runs)
        weekMiles[mondayOf(run.day)] += run.miles;
    // A week without runs reads as 0, so it lowers a four-week average instead of being left out
    // of it.
    const auto weekOf = [&](int monday) {
        const auto found = weekMiles.find(monday);
        return found == weekMiles.end() ? 0.0 : found->second * factor;
    };
    // ISO week 1 can begin in December: that of 2025 starts on December 30th, 2024. The weeks can
    // therefore hold runs that the days of the calendar year below leave out.
    figures.firstMonday = *mondayOfWeek({year, 1});
    const int weekCount = mondayOfWeek({year, 53}) ? 53 : 52;
    const bool before = log.loadedYears.contains(year - 1);
    if (before) figures.yearBefore = year - 1;
    const int historyStart = weekMiles.empty() ? 0 : weekMiles.begin()->first;
    for (int week = 1; week <= weekCount; ++week) {
        const int monday = figures.firstMonday + 7 * (week - 1);
        const double distance = weekOf(monday);
        figures.weeks.push_back(distance);
        std::optional<double> earlier;
        if (before) {
            // Week 53 may have no counterpart a year earlier; an empty entry is still pushed,
            // which keeps the vectors aligned by week.
            if (const auto monday0 = mondayOfWeek({year - 1, week})) earlier = weekOf(*monday0);
        }
        figures.weeksBefore.push_back(earlier);
        // As the load report: an average once four weeks stand before the week since the log's
        // first week, and a band once that average is above nothing.
        std::optional<double> average;
        LoadBand band = LoadBand::Unknown;
        // With a first week on Monday 700, the first average is for Monday 728, from weeks 721,
        // 714, 707 and 700.
        if (!weekMiles.empty() && monday - 28 >= historyStart) {
            double sum = 0;
            for (int back = 1; back <= 4; ++back)
                sum += weekOf(monday - 7 * back);
            average = sum / 4;
            if (*average > 0) {
                const double ratio = distance / *average;
                // A ratio exactly on either bound is Steady.
                band = ratio > kRampRatio + kSlack     ? LoadBand::Ramp
                       : ratio < kEasierRatio - kSlack ? LoadBand::Easier
                                                       : LoadBand::Steady;
            }
        }
        figures.averages.push_back(average);
        figures.bands.push_back(band);
    }

    figures.firstDay = dayNumberOf({year, 1, 1});
    const int length = daysInYear(year);
    figures.days.assign(static_cast<std::size_t>(length), 0.0);
    figures.ran.assign(static_cast<std::size_t>(length), false);
    for (const DatedRun& run : log.runs) {
        const int index = run.day - figures.firstDay;
        if (index < 0 || index >= length) continue;
        figures.days[static_cast<std::size_t>(index)] += run.miles * factor;
        // Kept apart from the distance, so a run of 0 miles still carries a streak.
        figures.ran[static_cast<std::size_t>(index)] = true;
    }
    figures.daysGone = daysGone(year, options.today);

    LongestStreak current;
    for (int index = 0; index < length; ++index) {
        if (!figures.ran[static_cast<std::size_t>(index)]) {
            current = {};
            continue;
        }
        const int day = figures.firstDay + index;
        current = current.length > 0 ? LongestStreak{current.length + 1, current.first, day}
                                     : LongestStreak{1, day, day};
        // Strictly greater, so the earliest of equally long streaks is kept.
        if (current.length > figures.longest.length) figures.longest = current;
    }

    // E is the largest n with n days of at least n; the counts run to the longest day.
    std::vector<double> sorted;
    for (std::size_t index = 0; index < figures.days.size(); ++index)
        if (figures.ran[index]) sorted.push_back(figures.days[index]);
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    // The slack lets a sum such as 9.9999999999 count as 10 before the fraction is cut off.
    const int longestDay = sorted.empty() ? 0 : static_cast<int>(sorted.front() + kSlack);
    for (int n = 1; n <= longestDay; ++n) {
        const auto count = std::count_if(sorted.begin(), sorted.end(), [n](double distance) {
            return distance + kSlack >= static_cast<double>(n);
        });
        figures.eddingtonCounts.push_back(static_cast<int>(count));
        // Days of 5, 4, 3, 3 and 1 give counts 5, 4, 4, 2, 1, so E is 3. Counts never rise with n,
        // so the last n to pass is the largest.
        if (count >= n) figures.eddington = n;
    }
    return figures;
}

}  // namespace sm
