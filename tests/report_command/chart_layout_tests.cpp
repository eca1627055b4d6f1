// The charts' layout over figures made by hand: the scale, the bars' heights in eighths, the
// places of the weeks, the months and the days, and the marks of the year before.
#include <gtest/gtest.h>

#include <string>

#include "report_command/chart_layout.h"

namespace sm {
namespace {

// The rows of the bars: the foot row is the lowest.
constexpr int kFirstBarRow = 2;
constexpr int kFootRow = kFirstBarRow + kChartRows - 1;

const ChartCell& cellAt(const ChartGrid& grid, int row, int column) {
    return grid.rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

// A row's letters, every other mark as '#'; no blanks at the end.
std::string rowText(const ChartGrid& grid, int row) {
    std::string text;
    for (const ChartCell& cell : grid.rows.at(static_cast<std::size_t>(row)))
        text += cell.mark == Mark::Letter ? cell.letter : cell.mark == Mark::Blank ? ' ' : '#';
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The bar standing in a column: its whole cells and the eighths of its top.
struct BarHeight {
    int eighths = 0;
    Ink ink = Ink::None;
};
BarHeight barIn(const ChartGrid& grid, int column) {
    BarHeight bar;
    for (int row = kFootRow; row >= kFirstBarRow; --row) {
        const ChartCell& cell = cellAt(grid, row, column);
        const bool under =
            (cell.mark == Mark::Tick || cell.mark == Mark::Dot) && cell.back != Ink::None;
        if (cell.mark != Mark::Bar && !under) break;
        bar.eighths += cell.mark == Mark::Bar ? cell.eighths : cell.underEighths;
        bar.ink = cell.mark == Mark::Bar ? cell.ink : cell.back;
    }
    return bar;
}

// 2026: ISO weeks from Monday 2025-12-29, 53 of them.
ChartFigures weeksOf2026() {
    ChartFigures figures;
    figures.kind = ReportKind::Weeks;
    figures.year = 2026;
    figures.firstMonday = dayNumberOf({2025, 12, 29});
    figures.weeks.assign(53, 0.0);
    figures.weeksBefore.assign(53, std::nullopt);
    figures.firstDay = dayNumberOf({2026, 1, 1});
    figures.days.assign(365, 0.0);
    figures.ran.assign(365, false);
    return figures;
}

TEST(ChartScale, topLabelsAndEighths) {
    const struct {
        double largest;
        double top;
    } tops[] = {{0, 1},  {0.7, 0.8}, {1, 1},     {1.2, 1.5}, {7.5, 8},
                {9, 10}, {43, 50},   {100, 100}, {101, 150}, {2600, 3000}};
    for (const auto& c : tops)
        EXPECT_DOUBLE_EQ(scaleTop(c.largest), c.top) << c.largest;
    const struct {
        double value;
        double top;
        int eighths;
    } heights[] = {
        {0, 10, 0},    {10, 10, 112}, {5, 10, 56},     {20, 10, 112},  // over the top
        {0.01, 10, 1}, {-3, 10, 0},   {0.3125, 10, 4}, {0.3, 10, 3},   // ties go up
    };
    for (const auto& c : heights)
        EXPECT_EQ(eighthsOf(c.value, c.top, kChartRows), c.eighths) << c.value;
    const struct {
        double value;
        const char* text;
    } labels[] = {{0, "0"},        {7.5, "7.5"},   {50, "50"},
                  {12.25, "12.3"}, {1500, "1500"}, {1e30, "1e+30"}};
    for (const auto& c : labels)
        EXPECT_EQ(scaleLabel(c.value), c.text) << c.value;
    // In the scale's six columns, a large top's scale reads in thousands, millions, or powers.
    const struct {
        double value;
        double top;
        const char* text;
    } fitted[] = {{150000, 150000, "150000"},  {75000, 150000, "75000"},
                  {1500000, 1500000, "1500k"}, {750000, 1500000, "750k"},
                  {0, 1500000, "0"},           {1e8, 1e8, "100M"},
                  {5e7, 1e8, "50M"},           {1.25e9, 2.5e9, "1250M"},
                  {4e18, 8e18, "4e+18"},       {0, 8e18, "0"}};
    for (const auto& c : fitted)
        EXPECT_EQ(scaleLabelIn(c.value, c.top, kScaleColumns - 1), c.text) << c.value;
}

TEST(ChartLayout, weeksStandAColumnEachWithTheirHeightInEighths) {
    ChartFigures figures = weeksOf2026();
    figures.weeks[0] = 15;   // the top of the scale: every row full
    figures.weeks[4] = 7.5;  // half: seven rows
    figures.weeks[9] = 1;    // 7.47 eighths: one cell of seven
    figures.weeks[52] = 0.05;
    const struct {
        int width;
        int week;
        int column;
        int eighths;
    } cases[] = {
        {80, 0, 7, 112},
        {80, 4, 11, 56},
        {80, 9, 16, 7},
        {80, 52, 59, 1},
        {80, 1, 8, 0},
        // 132 columns give each week two: the bar and the column beside it.
        {132, 0, 7, 112},
        {132, 4, 15, 56},
        {132, 52, 111, 1},
    };
    for (const auto& c : cases) {
        const ChartGrid grid = chartLayout(figures, c.width);
        EXPECT_EQ(grid.width, c.width);
        EXPECT_EQ(barIn(grid, c.column).eighths, c.eighths) << c.width << " week " << c.week;
        if (c.eighths > 0) {
            EXPECT_EQ(barIn(grid, c.column).ink, Ink::Bar);
        }
        if (c.width == 132) {
            EXPECT_EQ(barIn(grid, c.column + 1).eighths, 0) << c.week;
        }
    }
    // The scale on the left: the top, its half and 0, each by its row.
    const ChartGrid grid = chartLayout(figures, 80);
    EXPECT_EQ(rowText(grid, kFirstBarRow).substr(0, 7), "    15#");
    EXPECT_EQ(rowText(grid, kFootRow - 6).substr(0, 7), "   7.5#");
    EXPECT_EQ(rowText(grid, kFootRow).substr(0, 7), "     0#");
    EXPECT_EQ(grid.title, "weeks: 2026, miles a week");
    // Under 80 columns a chart still takes 80.
    EXPECT_EQ(chartLayout(figures, 20).width, 80);
}

TEST(ChartLayout, monthsStandUnderTheWeekOfTheirFirstThursday) {
    const ChartFigures figures = weeksOf2026();
    // 2026: January 1st is a Thursday (week 1), February 5th opens week 6, March 5th week 10,
    // and the Thursday of the week of June 1st is June 4th (week 23).
    const struct {
        int width;
        const char* month;
        std::size_t column;
    } cases[] = {{80, "Jan", 7},  {80, "Feb", 12},  {80, "Mar", 16}, {80, "Jun", 29},
                 {80, "Dec", 55}, {132, "Feb", 17}, {132, "Jun", 51}};
    for (const auto& c : cases) {
        const std::string months = rowText(chartLayout(figures, c.width), kFootRow + 1);
        EXPECT_EQ(months.find(c.month), c.column) << c.width << " " << c.month << ": " << months;
    }
}

TEST(ChartLayout, lastYearsWeekIsAMarkOverTheBarOrBesideIt) {
    ChartFigures figures = weeksOf2026();
    figures.yearBefore = 2025;
    figures.weeks[0] = 15;
    figures.weeksBefore[0] = 7.5;  // 56 eighths: the top of the seventh row
    figures.weeksBefore[1] = 0;    // a week without a run a year before: on the floor
    figures.weeks[2] = 3;
    figures.weeksBefore[2] = 15;  // above the bar
    // Over the bar, in 80 columns: the mark in the bar's colour behind it.
    const ChartGrid narrow = chartLayout(figures, 80);
    EXPECT_EQ(cellAt(narrow, kFootRow - 6, 7),
              (ChartCell{Mark::Tick, ' ', 8, Ink::LastYear, Ink::Bar, 8}));
    EXPECT_EQ(barIn(narrow, 7).eighths, 112);
    EXPECT_EQ(cellAt(narrow, kFootRow, 8), (ChartCell{Mark::Tick, ' ', 1, Ink::LastYear}));
    EXPECT_EQ(cellAt(narrow, kFirstBarRow, 9), (ChartCell{Mark::Tick, ' ', 8, Ink::LastYear}));
    EXPECT_EQ(barIn(narrow, 9).eighths, 22);
    // Beside it, in 132: the column after the bar, which stays whole.
    const ChartGrid wide = chartLayout(figures, 132);
    EXPECT_EQ(cellAt(wide, kFootRow - 6, 8), (ChartCell{Mark::Tick, ' ', 8, Ink::LastYear}));
    EXPECT_EQ(barIn(wide, 7).eighths, 112);
    EXPECT_EQ(wide.title, "weeks: 2026 beside 2025, miles a week");
    // No year before read: no mark among the bars, none in the legend.
    figures.weeksBefore.assign(53, std::nullopt);
    figures.yearBefore = 0;
    const ChartGrid alone = chartLayout(figures, 80);
    for (const auto& row : alone.rows)
        for (const ChartCell& cell : row)
            EXPECT_NE(cell.ink, Ink::LastYear);
}

TEST(ChartLayout, theCalendarShadesEachDayOfARunInFourSteps) {
    ChartFigures figures = weeksOf2026();
    figures.kind = ReportKind::Days;
    const auto run = [&](CalendarDate date, double miles) {
        const auto index = static_cast<std::size_t>(dayNumberOf(date) - figures.firstDay);
        figures.days[index] = miles;
        figures.ran[index] = true;
    };
    // Each step holds a quarter of the days of a run, the shortest in the first.
    run({2026, 1, 1}, 4);    // Thursday of the first column: the longest day, step 4
    run({2026, 1, 5}, 1);    // Monday of the second: step 2
    run({2026, 1, 6}, 2.5);  // step 3
    run({2026, 12, 31}, 0);  // a run of no miles is a run: step 1
    figures.longest = {2, dayNumberOf({2026, 1, 5}), dayNumberOf({2026, 1, 6})};
    constexpr int kMonday = 3;
    const struct {
        int width;
        CalendarDate date;
        int row;
        int column;
        int step;  // 0: blank
    } cases[] = {
        {80, {2026, 1, 1}, kMonday + 3, 4, 4}, {80, {2026, 1, 5}, kMonday, 5, 2},
        {80, {2026, 1, 6}, kMonday + 1, 5, 3}, {80, {2026, 1, 2}, kMonday + 4, 4, 0},
        {80, {2025, 12, 29}, kMonday, 4, 0},   {80, {2026, 12, 31}, kMonday + 3, 56, 1},
        {132, {2026, 1, 5}, kMonday, 6, 2},    {132, {2026, 1, 1}, kMonday + 3, 4, 4},
    };
    for (const auto& c : cases) {
        const ChartGrid grid = chartLayout(figures, c.width);
        const ChartCell& cell = cellAt(grid, c.row, c.column);
        const std::string where = std::to_string(c.width) + " " + dateText(dayNumberOf(c.date));
        if (c.step == 0) {
            EXPECT_EQ(cell.mark, Mark::Blank) << where;
        } else {
            EXPECT_EQ(cell,
                      (ChartCell{Mark::Shade, ' ', static_cast<uint8_t>(c.step),
                                 static_cast<Ink>(static_cast<int>(Ink::Shade1) + c.step - 1)}))
                << where;
        }
        // Between the days of 132 columns a blank column.
        if (c.width == 132) {
            EXPECT_EQ(cellAt(grid, c.row, c.column + 1).mark, Mark::Blank);
        }
    }
    const ChartGrid grid = chartLayout(figures, 80);
    // The months above the column of the week that holds their 1st (February 1st is a
    // Sunday, in the week of January 26th), the days on the left, the streak under it all.
    const std::string months = rowText(grid, 2);
    EXPECT_EQ(months.find("Jan"), 4u) << months;
    EXPECT_EQ(months.find("Feb"), 8u) << months;
    EXPECT_EQ(rowText(grid, kMonday).substr(0, 3), "Mon");
    EXPECT_EQ(rowText(grid, kMonday + 6).substr(0, 3), "Sun");
    EXPECT_EQ(rowText(grid, 11), "less #### more: up to 0, 1, 2.5, 4 miles a day");
    EXPECT_EQ(rowText(grid, 12), "longest streak: 2 days, 2026-01-05 to 2026-01-06");
    figures.ran.assign(365, false);
    figures.longest = {};
    EXPECT_EQ(rowText(chartLayout(figures, 80), 12), "no run in 2026");
}

TEST(ChartLayout, theMilesSoFarStopAtTodayAndTheGoalsLineReachesItAtTheYearsEnd) {
    ChartFigures figures = weeksOf2026();
    figures.kind = ReportKind::Months;
    figures.goal = 365;
    for (std::size_t day = 0; day < 31; ++day) {
        figures.days[day] = 1;
        figures.ran[day] = true;
    }
    figures.daysGone = 31;  // today is January 31st
    const ChartGrid grid = chartLayout(figures, 80);
    // Five columns a month from column 7; January's bar, 31 of a top of 40, is the middle three.
    EXPECT_EQ(barIn(grid, 7).eighths, 0);
    EXPECT_EQ(barIn(grid, 8).eighths, 87);
    EXPECT_EQ(barIn(grid, 10).eighths, 87);
    EXPECT_EQ(barIn(grid, 13).eighths, 0);
    // The lines' scale on the right goes to 400; at January's end both stand at 31 (9
    // eighths), the miles so far over the goal's dot.
    EXPECT_EQ(rowText(grid, kFirstBarRow).substr(73), "#400");
    EXPECT_EQ(cellAt(grid, kFootRow - 1, 11), (ChartCell{Mark::Tick, ' ', 1, Ink::SoFar}));
    // After today no mark of the miles so far; the goal's line reaches 365 at December's end.
    for (int row = kFirstBarRow; row <= kFootRow; ++row)
        for (int column = 12; column < grid.width; ++column)
            EXPECT_NE(cellAt(grid, row, column).ink, Ink::SoFar) << column;
    EXPECT_EQ(cellAt(grid, kFootRow - 12, 7 + 12 * 5 - 1),
              (ChartCell{Mark::Dot, ' ', 6, Ink::Goal}));
    EXPECT_EQ(grid.title, "months: 2026, miles a month and so far, goal 365 miles");
    EXPECT_EQ(rowText(grid, kFootRow + 3), "# miles a month   # so far: 31.00   # the way to 365");
    // A goal past what the scale's column holds is read in millions there, not cut short.
    figures.goal = 99999999;
    const ChartGrid far = chartLayout(figures, 80);
    EXPECT_EQ(rowText(far, kFirstBarRow).substr(73), "#100M");
    EXPECT_EQ(rowText(far, kFootRow - 6).substr(73), "#50M");
}

TEST(ChartLayout, loadBarsTakeTheirBandsColourAndMark) {
    ChartFigures figures = weeksOf2026();
    figures.kind = ReportKind::Load;
    figures.averages.assign(53, std::nullopt);
    figures.bands.assign(53, LoadBand::Unknown);
    figures.weeks[4] = 10;
    figures.averages[4] = 5;
    figures.bands[4] = LoadBand::Ramp;
    figures.weeks[5] = 2;
    figures.averages[5] = 6;
    figures.bands[5] = LoadBand::Easier;
    figures.weeks[6] = 6;
    figures.averages[6] = 6;
    figures.bands[6] = LoadBand::Steady;
    figures.weeks[0] = 3;  // no four weeks before it: no band
    const ChartGrid grid = chartLayout(figures, 80);
    const struct {
        int column;
        Ink ink;
        char mark;
    } cases[] = {
        {11, Ink::Ramp, '^'}, {12, Ink::Easier, 'v'}, {13, Ink::Steady, ' '}, {7, Ink::Plain, ' '}};
    for (const auto& c : cases) {
        EXPECT_EQ(barIn(grid, c.column).ink, c.ink) << c.column;
        EXPECT_EQ(cellAt(grid, kFootRow + 1, c.column).letter, c.mark) << c.column;
    }
    // The average of 5 of a top of 10 as a line over the ramp's bar, at the top of row 7.
    EXPECT_EQ(cellAt(grid, kFootRow - 6, 11),
              (ChartCell{Mark::Tick, ' ', 8, Ink::Average, Ink::Ramp, 8}));
}

TEST(ChartLayout, eddingtonMarksTheNumbersBar) {
    ChartFigures figures = weeksOf2026();
    figures.kind = ReportKind::Eddington;
    figures.eddingtonCounts = {9, 7, 5, 3, 1};
    figures.eddington = 3;
    const ChartGrid grid = chartLayout(figures, 80);
    // Five numbers over 72 columns: six columns each, the bar in five.
    EXPECT_EQ(barIn(grid, 7).eighths, 101);  // 9 of a top of 10
    // The line of n days in dots where a bar falls short of it: over 4, none over E's bar.
    EXPECT_EQ(cellAt(grid, kFootRow - 5, 7 + 3 * 6), (ChartCell{Mark::Dot, ' ', 5, Ink::Goal}));
    for (int row = kFirstBarRow; row <= kFootRow; ++row)
        EXPECT_NE(cellAt(grid, row, 7 + 2 * 6).mark, Mark::Dot) << row;
    EXPECT_EQ(barIn(grid, 7 + 2 * 6).ink, Ink::Marked);
    EXPECT_EQ(barIn(grid, 7 + 1 * 6).ink, Ink::Bar);
    EXPECT_EQ(rowText(grid, kFootRow + 2).substr(19), "^ E = 3");
    EXPECT_EQ(rowText(grid, kFootRow + 1).substr(7), "1     2     3     4     5");
}

}  // namespace
}  // namespace sm
