// The calendar under the reports: ISO weeks at the turn of the year, and which entries have a
// date at all.
#include <gtest/gtest.h>

#include "report_command/report_log.h"

namespace sm {
namespace {

TEST(ReportCalendar, isoWeeksTurnWithTheThursday) {
    const struct {
        CalendarDate date;
        const char* week;
    } cases[] = {
        {{2025, 12, 29}, "2026-W01"},  // a Monday whose Thursday is New Year's Day
        {{2026, 1, 4}, "2026-W01"},    // the Sunday that ends it
        {{2024, 12, 30}, "2025-W01"},
        {{2021, 1, 3}, "2020-W53"},  // a Sunday of January in the year before's last week
        {{2027, 1, 3}, "2026-W53"},
        {{2024, 2, 29}, "2024-W09"},
        {{1969, 12, 29}, "1970-W01"},  // before day 0
    };
    for (const auto& c : cases) {
        const int day = dayNumberOf(c.date);
        EXPECT_EQ(weekText(isoWeekOf(day)), c.week) << dateText(day);
        EXPECT_EQ(dateOfDay(day), c.date) << c.week;
        EXPECT_EQ(weekdayOf(mondayOf(day)), 1);
    }
    EXPECT_EQ(mondayOfWeek({2026, 1}), dayNumberOf({2025, 12, 29}));
    EXPECT_EQ(mondayOfWeek({2026, 53}), dayNumberOf({2026, 12, 28}));
    EXPECT_EQ(mondayOfWeek({2025, 53}), std::nullopt);
}

TEST(ReportCalendar, daysCountOnEveryDayOfFourHundredYears) {
    int day = dayNumberOf({1900, 1, 1});
    for (int year = 1900; year < 2300; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int date = 1; date <= daysInMonth(year, month); ++date, ++day) {
                ASSERT_EQ(dayNumberOf({year, month, date}), day);
                ASSERT_EQ(dateOfDay(day), (CalendarDate{year, month, date}));
            }
        }
    }
    EXPECT_EQ(dayNumberOf({1970, 1, 1}), 0);
    EXPECT_EQ(weekdayOf(0), 4);  // a Thursday
}

TEST(ReportCalendar, anEntryHasADateOnlyWhenItsMonthAndDayMakeOne) {
    const struct {
        float month;
        float day;
        const char* year;
        bool dated;
    } cases[] = {
        {2, 29, "2024", true},    {2, 29, "2025", false},   {2, 29, "2000", true},
        {2, 29, "1900", false},   {4, 31, "2026", false},   {12, 31, "2026", true},
        {13, 1, "2026", false},   {0, 1, "2026", false},    {1, 0, "2026", false},
        {3, 5.5f, "2026", false}, {3.5f, 5, "2026", false}, {-1, 5, "2026", false},
        {3, 5, "198", false},     {3, 5, "19X8", false},
    };
    for (const auto& c : cases) {
        CalendarDate date;
        EXPECT_EQ(entryDate(c.month, c.day, c.year, date), c.dated)
            << c.month << "/" << c.day << " " << c.year;
    }
}

}  // namespace
}  // namespace sm
