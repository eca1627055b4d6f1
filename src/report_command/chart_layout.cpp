// The charts' layout: where each week, month and day stands, and how high.
#include "report_command/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "report_command/report_table.h"

namespace sm {

namespace {

// Turns one year's figures into a grid of character cells, with a separate function for each kind
// of chart. chartLayout clamps the width and picks the function, which builds a Canvas, draws the
// title and then its marks, and hands the grid out with take. In the charts with a scale, scaleTop
// rounds the largest value up to the scale's top and eighthsOf turns each value into a height
// against it. Later drawing replaces what a cell held, except that Canvas::level remembers a bar,
// so bars must be drawn before the ticks and dots over them.
constexpr double kSlack = 1e-9;
constexpr std::string_view kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kDayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// The rows every chart with a scale shares: the title, a row for the scale's heading, the bars,
// then what each chart puts under them.
constexpr int kHeadingRow = 1;
constexpr int kFirstBarRow = 2;
// Row 15, with fourteen bar rows from row 2. The charts with a scale count their names and legends
// from here, and their canvas heights (kChartRows + 5 or + 6) make the legend's row the last, so
// the two must change together.
constexpr int kFootRow = kFirstBarRow + kChartRows - 1;

class Canvas {
  public:
    // The width and the rows must be set before the title is drawn, since at checks against both.
    // A title wider than the grid is cut off in row 0 but kept whole in grid_.title.
    Canvas(int width, int height, std::string title) {
        grid_.width = width;
        grid_.rows.assign(static_cast<std::size_t>(height),
                          std::vector<ChartCell>(static_cast<std::size_t>(width)));
        text(0, 0, title, Ink::Title);
        grid_.title = std::move(title);
    }

    int width() const { return grid_.width; }

    // A cell off the grid takes what is put in it and shows nothing.
    ChartCell& at(int row, int column) {
        if (row < 0 || column < 0 || row >= static_cast<int>(grid_.rows.size()) ||
            column >= grid_.width) {
            // Cleared on each use, because level reads the cell before it writes: without this it
            // could take an earlier stray bar for one standing behind its mark.
            offGrid_ = {};
            return offGrid_;
        }
        return grid_.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }

    // Returns the column after the text.
    int text(int row, int column, std::string_view text, Ink ink) {
        for (const char ch : text) {
            ChartCell& cell = at(row, column++);
            // Cleared first, so that a space wipes out whatever mark the cell held. The column
            // moves on even past the grid's edge, so the returned column can lie beyond the width.
            cell = {};
            if (ch != ' ') cell = {Mark::Letter, ch, 0, ink};
        }
        return column;
    }

    // A bar standing on the foot row, `eighths` high.
    void bar(int column, int eighths, Ink ink) {
        // Fills upwards from the foot, eight eighths a row: 20 eighths give full cells in rows 15
        // and 14 and a cell of 4 in row 13. Zero draws nothing.
        for (int row = kFootRow; eighths > 0; --row, eighths -= 8)
            at(row, column) = {Mark::Bar, ' ', static_cast<uint8_t>(std::min(8, eighths)), ink};
    }

    // A tick or a dot `eighths` above the foot row's foot; one at nothing sits on the floor. Over
    // a bar it keeps the bar's ink and height in its cell behind it.
    void level(int column, int eighths, Mark mark, Ink ink) {
        const int above = std::max(1, eighths);
        // Taking 1 off before dividing keeps a full cell in its own row, as bar does: 16 eighths
        // is the top of row 14 and not the foot of row 13, and 20 is 4 eighths up row 13.
        const int row = kFootRow - (above - 1) / 8;
        ChartCell& cell = at(row, column);
        ChartCell mine{mark, ' ', static_cast<uint8_t>(above - 8 * ((above - 1) / 8)), ink};
        if (cell.mark == Mark::Bar) {
            mine.back = cell.ink;
            mine.underEighths = cell.eighths;
        } else if (cell.mark == Mark::Tick || cell.mark == Mark::Dot) {
            // A mark over another mark replaces it but inherits the bar it remembered, so the bar
            // is still drawn behind the last one.
            mine.back = cell.back;
            mine.underEighths = cell.underEighths;
        }
        cell = mine;
    }

    // The scale's labels (0, half the top and the top, each at the row whose top edge it is)
    // and its rule, left of the bars or, with `right`, right of them from `column`.
    void scale(int column, double top, bool right) {
        const int rule = right ? column : column + kScaleColumns - 1;
        for (int row = kFirstBarRow; row <= kFootRow; ++row)
            at(row, rule) = {Mark::Rule, ' ', 0, Ink::Plain};
        const auto label = [&](int row, double value) {
            // The rule takes one of the scale's seven columns, which leaves six for the label.
            // Left of the bars it is set flush against the rule, right of them it starts just
            // after it.
            const std::string text = scaleLabelIn(value, top, kScaleColumns - 1);
            const int width = static_cast<int>(text.size());
            this->text(row, right ? rule + 1 : rule - std::min(width, kScaleColumns - 1), text,
                       Ink::Plain);
        };
        label(kFootRow, 0);
        // Row 15 - 6 = 9: rows 9 to 15 are seven of the fourteen bar rows, so the top edge of row
        // 9 is half the scale. This needs kChartRows to be even.
        label(kFootRow - (kChartRows / 2 - 1), top / 2);
        label(kFirstBarRow, top);
    }

    // A sample of a mark and its words, for the legend; returns the column after them and a
    // gap.
    int legend(int row, int column, ChartCell sample, std::string_view words) {
        at(row, column) = sample;
        // The words start two columns after the sample, leaving one blank, and three blanks follow
        // them: a sample at column 0 with the words "2024" returns 9.
        return text(row, column + 2, words, Ink::Plain) + 3;
    }

    // Moves the grid out, so it must be the last call on a canvas.
    ChartGrid take() { return std::move(grid_); }

  private:
    ChartGrid grid_;
    ChartCell offGrid_;
};

ChartCell barSample(Ink ink) {
    return {Mark::Bar, ' ', 8, ink};
}

// Where the weeks stand: `per` columns each from `left`, the bar in the first `barWidth`.
struct WeekColumns {
    int left = kScaleColumns;
    int per = 1;
    int barWidth = 1;
    int of(int week) const { return left + week * per; }
};

// Shares out the columns right of the scale, less one kept free at the edge. For 53 weeks a width
// of 80 gives 72 / 53 = 1 column each, and a width of 200 gives 192 / 53 = 3, two for the bar and
// one for the gap. Weeks that do not fit at one column each run off the grid, where Canvas::at
// drops them.
WeekColumns weekColumns(int width, int weeks) {
    WeekColumns columns;
    columns.per = std::max(1, (width - columns.left - 1) / std::max(1, weeks));
    columns.barWidth = columns.per >= 2 ? columns.per - 1 : 1;
    return columns;
}

// Each month's name under the first of the weeks whose Thursday (the day that gives an ISO week
// its year) lies in it; a name that would run into the one before is left out.
void monthsUnderWeeks(Canvas& canvas, int row, const ChartFigures& figures,
                      const WeekColumns& columns) {
    // The first column a name may start in. With one column a week, "Jan" at column 7 sets it to
    // 11, which is just where a month four weeks later stands.
    int free = 0;
    int month = 0;
    for (std::size_t week = 0; week < figures.weeks.size(); ++week) {
        const CalendarDate thursday =
            dateOfDay(figures.firstMonday + 7 * static_cast<int>(week) + 3);
        if (thursday.month == month) continue;
        // Noted before the check for room, so that a name left out is not tried again under a
        // later week of the same month.
        month = thursday.month;
        const int column = columns.of(static_cast<int>(week));
        if (column < free) continue;
        free = canvas.text(row, column, kMonthNames[month - 1], Ink::Plain) + 1;
    }
}

std::string unitWord(const ChartFigures& figures) {
    return figures.unit;
}

// Starts from 0, so an empty list gives 0, for which scaleTop answers 1.
double largest(const std::vector<double>& values) {
    double most = 0;
    for (const double value : values)
        most = std::max(most, value);
    return most;
}

ChartGrid weeksChart(const ChartFigures& figures, int width) {
    std::string title = "weeks: " + std::to_string(figures.year);
    // A yearBefore of 0 means there is no year to compare with; the legend below goes by the same
    // test.
    if (figures.yearBefore != 0) title += " beside " + std::to_string(figures.yearBefore);
    title += ", " + unitWord(figures) + " a week";
    Canvas canvas(width, kChartRows + 5, title);
    // Both years share one scale, so its top must hold the larger of the two. A week with no
    // figure the year before counts as 0.
    double most = largest(figures.weeks);
    for (const auto& before : figures.weeksBefore)
        most = std::max(most, before.value_or(0));
    const double top = scaleTop(most);
    canvas.text(kHeadingRow, 0, unitWord(figures), Ink::Plain);
    canvas.scale(0, top, false);
    const WeekColumns columns = weekColumns(width, static_cast<int>(figures.weeks.size()));
    // The index is used for weeksBefore as well, which must therefore have an entry, if an empty
    // one, for each of the weeks.
    for (std::size_t week = 0; week < figures.weeks.size(); ++week) {
        const int column = columns.of(static_cast<int>(week));
        const int eighths = eighthsOf(figures.weeks[week], top, kChartRows);
        for (int x = 0; x < columns.barWidth; ++x)
            canvas.bar(column + x, eighths, Ink::Bar);
        // The week a year before beside the bar where there is a column for it, else over it.
        if (const auto before = figures.weeksBefore[week]) {
            const int mark = columns.per >= 2 ? column + columns.barWidth : column;
            canvas.level(mark, eighthsOf(*before, top, kChartRows), Mark::Tick, Ink::LastYear);
        }
    }
    monthsUnderWeeks(canvas, kFootRow + 1, figures, columns);
    int column = canvas.legend(kFootRow + 3, 0, barSample(Ink::Bar), std::to_string(figures.year));
    if (figures.yearBefore != 0)
        canvas.legend(kFootRow + 3, column, {Mark::Tick, ' ', 4, Ink::LastYear},
                      std::to_string(figures.yearBefore) + ", the same week");
    return canvas.take();
}

ChartGrid loadChart(const ChartFigures& figures, int width) {
    Canvas canvas(width, kChartRows + 6,
                  "load: " + std::to_string(figures.year) + ", " + unitWord(figures) +
                      " a week and the four-week average");
    // The averages count towards the top too, else one above the largest week would be clamped by
    // eighthsOf and drawn level with the scale's top.
    double most = largest(figures.weeks);
    for (const auto& average : figures.averages)
        most = std::max(most, average.value_or(0));
    const double top = scaleTop(most);
    canvas.text(kHeadingRow, 0, unitWord(figures), Ink::Plain);
    canvas.scale(0, top, false);
    const WeekColumns columns = weekColumns(width, static_cast<int>(figures.weeks.size()));
    for (std::size_t week = 0; week < figures.weeks.size(); ++week) {
        const int column = columns.of(static_cast<int>(week));
        const LoadBand band = figures.bands[week];
        // A band that is none of the three gets the plain ink and no letter under its bar.
        const Ink ink = band == LoadBand::Easier   ? Ink::Easier
                        : band == LoadBand::Steady ? Ink::Steady
                        : band == LoadBand::Ramp   ? Ink::Ramp
                                                   : Ink::Plain;
        const int eighths = eighthsOf(figures.weeks[week], top, kChartRows);
        for (int x = 0; x < columns.barWidth; ++x)
            canvas.bar(column + x, eighths, ink);
        // The average as a line: across the week's columns, gap and all.
        if (const auto average = figures.averages[week]) {
            // Runs over `per` columns and not `barWidth`, so that the ticks of neighbouring weeks
            // meet. It comes after the bars so that level can keep their ink behind the line.
            for (int x = 0; x < columns.per; ++x)
                canvas.level(column + x, eighthsOf(*average, top, kChartRows), Mark::Tick,
                             Ink::Average);
        }
        // The band in a mark of its own as well, for a terminal without colours.
        if (band == LoadBand::Ramp) canvas.text(kFootRow + 1, column, "^", Ink::Ramp);
        if (band == LoadBand::Easier) canvas.text(kFootRow + 1, column, "v", Ink::Easier);
    }
    // One row lower than in weeksChart, as the row under the bars holds the band marks.
    monthsUnderWeeks(canvas, kFootRow + 2, figures, columns);
    const int row = kFootRow + 4;
    int column = canvas.legend(row, 0, barSample(Ink::Easier), "easier (v)");
    column = canvas.legend(row, column, barSample(Ink::Steady), "steady");
    column = canvas.legend(row, column, barSample(Ink::Ramp), "ramp (^)");
    canvas.legend(row, column, {Mark::Tick, ' ', 4, Ink::Average}, "four-week average");
    return canvas.take();
}

ChartGrid monthsChart(const ChartFigures& figures, int width) {
    std::string title = "months: " + std::to_string(figures.year) + ", " + unitWord(figures) +
                        " a month and so far";
    if (figures.goal) title += ", goal " + scaleLabel(*figures.goal) + " " + unitWord(figures);
    Canvas canvas(width, kChartRows + 5, title);
    // One pass fills both series: each day is added to its month's total, and soFar[index] is the
    // year's sum up to and including that day.
    std::vector<double> months(12, 0.0);
    std::vector<double> soFar(figures.days.size(), 0.0);
    double sum = 0;
    for (std::size_t index = 0; index < figures.days.size(); ++index) {
        months[static_cast<std::size_t>(
            dateOfDay(figures.firstDay + static_cast<int>(index)).month - 1)] +=
            figures.days[index];
        sum += figures.days[index];
        soFar[index] = sum;
    }
    // Held within the days there are, so that soFar[gone - 1] exists whenever gone is above 0.
    const int gone = std::clamp(figures.daysGone, 0, static_cast<int>(figures.days.size()));
    const double reached = gone > 0 ? soFar[static_cast<std::size_t>(gone - 1)] : 0;
    const double top = scaleTop(largest(months));
    // The running total has a scale of its own on the right, since on the months' scale a whole
    // year's sum would run far over the top. It must hold the goal as well: 400 reached of a goal
    // of 1000 gives a top of 1000.
    const double lineTop = scaleTop(std::max(reached, figures.goal.value_or(0)));
    canvas.text(kHeadingRow, 0, unitWord(figures), Ink::Plain);
    canvas.text(kHeadingRow, width - kScaleColumns, "so far", Ink::Plain);
    canvas.scale(0, top, false);
    canvas.scale(width - kScaleColumns, lineTop, true);
    const int left = kScaleColumns;
    // Both scales take their seven columns first: a width of 80 leaves 66, so 5 a month, with a
    // bar of 3 and one blank column on each side.
    const int per = std::max(1, (width - 2 * kScaleColumns) / 12);
    const int barWidth = std::max(1, per - 2);
    const int length = static_cast<int>(figures.days.size());
    for (int month = 0; month < 12; ++month) {
        const int start = left + month * per;
        const int eighths = eighthsOf(months[static_cast<std::size_t>(month)], top, kChartRows);
        for (int x = 0; x < barWidth; ++x)
            canvas.bar(start + (per - barWidth) / 2 + x, eighths, Ink::Bar);
        canvas.text(kFootRow + 1, start + (per - 3) / 2, kMonthNames[month], Ink::Plain);
        // Each column stands for the end of its share of the month's days.
        const int first = dayNumberOf({figures.year, month + 1, 1}) - figures.firstDay;
        const int days = daysInMonth(figures.year, month + 1);
        for (int x = 0; x < per; ++x) {
            const int day = first + (x + 1) * days / per - 1;
            if (figures.goal) {
                // The goal spread evenly over the year's days: for 1000 in 365 days, index 30 is
                // the 31st day and is due 1000 * 31 / 365, about 84.9.
                const double due = *figures.goal * (day + 1) / length;
                // Measured on the right scale, like the ticks below. The dot goes in first, so
                // where both fall in one cell the tick is what stays.
                canvas.level(start + x, eighthsOf(due, lineTop, kChartRows), Mark::Dot, Ink::Goal);
            }
            if (day < gone)
                canvas.level(start + x,
                             eighthsOf(soFar[static_cast<std::size_t>(day)], lineTop, kChartRows),
                             Mark::Tick, Ink::SoFar);
        }
    }
    const int row = kFootRow + 3;
    int column = canvas.legend(row, 0, barSample(Ink::Bar), unitWord(figures) + " a month");
    column = canvas.legend(row, column, {Mark::Tick, ' ', 4, Ink::SoFar},
                           "so far: " + twoDecimals(reached));
    if (figures.goal)
        canvas.legend(row, column, {Mark::Dot, ' ', 4, Ink::Goal},
                      "the way to " + scaleLabel(*figures.goal));
    return canvas.take();
}

ChartGrid daysChart(const ChartFigures& figures, int width) {
    constexpr int kMonthRow = 2;
    constexpr int kMonday = 3;
    constexpr int kLeft = 4;
    Canvas canvas(width, 13,
                  "days: " + std::to_string(figures.year) + ", " + unitWord(figures) + " a day");
    const int length = static_cast<int>(figures.days.size());
    const int firstMonday = mondayOf(figures.firstDay);
    // Counts calendar weeks touched, not days divided by seven: a leap year that starts on a
    // Sunday touches 54.
    const int weeks = (mondayOf(figures.firstDay + length - 1) - firstMonday) / 7 + 1;
    // At most three columns a week, two for the day and one for the gap, however wide the
    // terminal; at one column the days stand without a gap.
    const int per = std::clamp((width - kLeft - 1) / weeks, 1, 3);
    const int dayWidth = per >= 2 ? per - 1 : 1;
    for (int weekday = 0; weekday < 7; ++weekday)
        canvas.text(kMonday + weekday, 0, kDayNames[weekday], Ink::Plain);
    // Four steps of about as many days each, by the quarters of the days of a run: shades of
    // a quarter of the longest day left all but a race's day in the first step.
    std::vector<double> sorted;
    for (int index = 0; index < length; ++index)
        if (figures.ran[static_cast<std::size_t>(index)])
            sorted.push_back(figures.days[static_cast<std::size_t>(index)]);
    // The bounds below are picked by position, so the distances must be in order.
    std::sort(sorted.begin(), sorted.end());
    double bounds[4] = {0, 0, 0, 0};
    // Nine days give positions 2, 4, 6 and 8. The fourth bound is the longest day itself, so no
    // day lies above the last step. With no runs the bounds stay 0.
    for (std::size_t quarter = 0; quarter < 4 && !sorted.empty(); ++quarter)
        bounds[quarter] = sorted[(sorted.size() - 1) * (quarter + 1) / 4];
    for (int index = 0; index < length; ++index) {
        const int day = figures.firstDay + index;
        const int column = kLeft + (mondayOf(day) - firstMonday) / 7 * per;
        // Firsts of months are at least 28 days apart, so at least four columns, and a
        // three-letter name cannot run into the next.
        if (dateOfDay(day).day == 1)
            canvas.text(kMonthRow, column, kMonthNames[dateOfDay(day).month - 1], Ink::Plain);
        if (!figures.ran[static_cast<std::size_t>(index)]) continue;
        const double distance = figures.days[static_cast<std::size_t>(index)];
        int step = 1;
        // Finds the first step whose bound holds the day. Where bounds coincide the lowest step
        // wins, so days all of one length are all step 1. The slack keeps a difference of mere
        // rounding from lifting a day a step.
        while (step < 4 && distance > bounds[step - 1] + kSlack)
            ++step;
        // Relies on Shade1 to Shade4 standing one after the other in Ink.
        const Ink ink = static_cast<Ink>(static_cast<int>(Ink::Shade1) + step - 1);
        for (int x = 0; x < dayWidth; ++x)
            canvas.at(kMonday + weekdayOf(day) - 1, column + x) = {Mark::Shade, ' ',
                                                                   static_cast<uint8_t>(step), ink};
    }
    int column = canvas.text(11, 0, "less ", Ink::Plain);
    for (int step = 1; step <= 4; ++step)
        canvas.at(11, column++) = {Mark::Shade, ' ', static_cast<uint8_t>(step),
                                   static_cast<Ink>(static_cast<int>(Ink::Shade1) + step - 1)};
    std::string steps = " more: up to ";
    for (int step = 1; step <= 4; ++step)
        steps += scaleLabel(bounds[step - 1]) + (step < 4 ? ", " : " ");
    canvas.text(11, column, steps + unitWord(figures) + " a day", Ink::Plain);
    const LongestStreak& longest = figures.longest;
    // Holds for a longest streak of length 0; the two tests below replace it.
    std::string streak = "no run in " + std::to_string(figures.year);
    if (longest.length == 1) streak = "longest streak: 1 day, " + dateText(longest.first);
    if (longest.length > 1)
        streak = "longest streak: " + std::to_string(longest.length) + " days, " +
                 dateText(longest.first) + " to " + dateText(longest.last);
    canvas.text(12, 0, streak, Ink::Plain);
    return canvas.take();
}

ChartGrid eddingtonChart(const ChartFigures& figures, int width) {
    Canvas canvas(width, kChartRows + 6,
                  "eddington: " + std::to_string(figures.year) + ", days of at least each " +
                      "number of " + unitWord(figures));
    const auto& counts = figures.eddingtonCounts;
    const int count = static_cast<int>(counts.size());
    const int left = kScaleColumns;
    const int area = width - left - 1;
    // Up to six columns for each n. In a width of 80 there are 72 for the bars: 30 counts get 2
    // each, while 100 get 1 each and only the first 72 are shown.
    const int per = std::clamp(area / std::max(1, count), 1, 6);
    const int barWidth = per >= 2 ? per - 1 : 1;
    const int shown = std::min(count, area / per);
    // counts[n - 1] is the number of days of at least n, which cannot grow with n, so the first is
    // the largest.
    const double top = scaleTop(counts.empty() ? 0 : counts.front());
    canvas.text(kHeadingRow, 0, "days", Ink::Plain);
    canvas.scale(0, top, false);
    int free = 0;
    // Numbers stand under each n where there is room, else under every fifth or tenth. `free`
    // still skips one that would touch the number before it.
    const int every = per >= 4 ? 1 : per >= 2 ? 5 : 10;
    for (int n = 1; n <= shown; ++n) {
        const int column = left + (n - 1) * per;
        const int eighths = eighthsOf(counts[static_cast<std::size_t>(n - 1)], top, kChartRows);
        for (int x = 0; x < barWidth; ++x)
            canvas.bar(column + x, eighths, n == figures.eddington ? Ink::Marked : Ink::Bar);
        // The line of n days where a bar falls short of it: E is the last bar that reaches it.
        if (counts[static_cast<std::size_t>(n - 1)] < n && n <= top + kSlack)
            for (int x = 0; x < barWidth; ++x)
                canvas.level(column + x, eighthsOf(n, top, kChartRows), Mark::Dot, Ink::Goal);
        if ((n == 1 || n % every == 0) && column >= free)
            free = canvas.text(kFootRow + 1, column, std::to_string(n), Ink::Plain) + 1;
    }
    const std::string e = "E = " + std::to_string(figures.eddington);
    if (figures.eddington >= 1 && figures.eddington <= shown) {
        const int column = left + (figures.eddington - 1) * per;
        // The inner call draws the caret and returns the column after it; one blank on, the E text
        // follows. An E of 0, or one past the bars shown, has no bar to point at and goes to the
        // left edge.
        canvas.text(kFootRow + 2, canvas.text(kFootRow + 2, column, "^", Ink::Marked) + 1, e,
                    Ink::Marked);
    } else {
        canvas.text(kFootRow + 2, left, e, Ink::Marked);
    }
    const int row = kFootRow + 4;
    int column =
        canvas.legend(row, 0, barSample(Ink::Bar), "days of at least n " + unitWord(figures));
    column = canvas.legend(row, column, {Mark::Dot, ' ', 4, Ink::Goal}, "n days");
    if (shown < count)
        canvas.text(row, column,
                    "(n up to " + std::to_string(shown) + " of " + std::to_string(count) + ")",
                    Ink::Plain);
    return canvas.take();
}

}  // namespace

double scaleTop(double largest) {
    // Written as a negation so that NaN ends here too and never reaches the logarithm.
    if (!(largest > 0)) return 1;
    constexpr double kSteps[] = {1, 1.5, 2, 3, 4, 5, 6, 8};
    // The power of ten at or below the value. For 37 it is 10 and the first step to hold it is 4,
    // giving 40. For 85 even 8 * 10 is too low, so the next round, at 100, gives 100. The slack
    // grows with the power, so a sum a hair above a step still takes that step.
    double power = std::pow(10.0, std::floor(std::log10(largest)));
    for (;;) {
        for (const double step : kSteps)
            if (step * power + kSlack * power >= largest) return step * power;
        power *= 10;
    }
}

int eighthsOf(double value, double top, int rows) {
    if (!(value > 0) || !(top > 0)) return 0;
    const int most = rows * 8;
    // Fourteen rows are 112 eighths, so 25 on a scale up to 40 is 70: eight full cells and 6
    // eighths of a ninth. The clamp works on the double, before the cast, as a quotient too large
    // for an int could not be converted.
    const double eighths = std::round(value / top * most);
    return static_cast<int>(std::clamp(eighths, 1.0, static_cast<double>(most)));
}

std::string scaleLabel(double value) {
    // Past what tenths can be counted in (a mistyped run of 1E30 miles), in powers of ten.
    if (!(std::fabs(value) < 1e15)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2g", value);
        return text;
    }
    // Rounded to whole tenths before it is split, so that a carry reaches the units: 9.96 becomes
    // 100 tenths and prints as "10", and 12.04 prints as "12".
    const long long tenths = std::llround(value * 10);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        // Added a piece at a time: GCC 12 at -O3 warns falsely (-Wrestrict) of a short text
        // put in front of a string.
        text += '.';
        text += std::to_string(tenths % 10);
    }
    return text;
}

std::string scaleLabelIn(double value, double top, std::size_t room) {
    // The top alone decides the form, whatever the value, so that the labels of one scale share a
    // unit.
    if (scaleLabel(top).size() <= room) return scaleLabel(value);
    double unit = 1;
    for (const char* thousands : {"k", "M", "G", "T"}) {
        unit *= 1000;
        // The 1 is the suffix letter. In six characters a top of 1500000 is too long plain but
        // fits as "1500k", so half of it becomes "750k", while zero stays a bare "0".
        if (scaleLabel(top / unit).size() + 1 <= room)
            return value == 0 ? "0" : scaleLabel(value / unit) + thousands;
    }
    if (value == 0) return "0";
    char power[32];
    std::snprintf(power, sizeof power, "%.0e", value);
    return power;
}

ChartGrid chartLayout(const ChartFigures& figures, int width) {
    // The chart functions take their width from here and subtract the scales' columns without a
    // check of their own.
    width = std::clamp(width, kChartMinWidth, kChartMaxWidth);
    switch (figures.kind) {
        case ReportKind::Months:
            return monthsChart(figures, width);
        case ReportKind::Load:
            return loadChart(figures, width);
        case ReportKind::Days:
            return daysChart(figures, width);
        case ReportKind::Eddington:
            return eddingtonChart(figures, width);
        case ReportKind::Weeks:
        case ReportKind::Records:
            // Records shares the weeks' chart; drawChart asks for it only for an SVG, as it skips
            // the terminal chart for that kind.
            break;
    }
    return weeksChart(figures, width);
}

}  // namespace sm
