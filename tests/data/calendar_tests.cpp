// Tests of the calendar: leap years and month lengths, day numbers both ways, ISO weeks at the
// turn of the year, the year a year text names, and which month and day make a date.
#include "data/calendar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sm {
namespace {

// Years divisible by 4 are leap, except centuries not divisible by 400: hence 1900 and 2100
// against 2000 and 2400. Years 0 and -4 hold the same rule at and below zero, where a remainder
// test must still come out even.
TEST(Calendar, leapYearsGiveFebruaryItsTwentyNinth) {
    const struct {
        int year;
        bool leap;
    } cases[] = {
        {1900, false}, {2000, true}, {2100, false}, {2400, true}, {1988, true},
        {1989, false}, {2024, true}, {2026, false}, {0, true},    {-4, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(daysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
        EXPECT_EQ(daysInYear(c.year), c.leap ? 366 : 365) << c.year;
    }
    // February is 28 here because 2026 is a common year. Each month's last day must be accepted
    // and the day after it refused.
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(daysInMonth(2026, month), lengths[month - 1]) << month;
        EXPECT_TRUE(isCalendarDay(2026, month, lengths[month - 1])) << month;
        EXPECT_FALSE(isCalendarDay(2026, month, lengths[month - 1] + 1)) << month;
    }
    // A month outside 1 to 12, or day 0, is answered with false, so callers may ask about
    // unchecked numbers.
    EXPECT_FALSE(isCalendarDay(2026, 0, 1));
    EXPECT_FALSE(isCalendarDay(2026, 13, 1));
    EXPECT_FALSE(isCalendarDay(2026, 1, 0));
}

// 400 years are one full Gregorian cycle, so the walk meets every case of the leap rule: 2000 has
// a 29 February, while 1900, 2100 and 2200 have none. It relies on daysInMonth for where each
// month ends.
TEST(Calendar, daysCountOnEveryDayOfFourHundredYears) {
    int day = dayNumberOf({1900, 1, 1});
    for (int year = 1900; year < 2300; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // The day count advances with the date and is never reset at a month or year end, so a
            // skipped or repeated number shows at once. ASSERT stops there, since all later days
            // would be off as well.
            for (int date = 1; date <= daysInMonth(year, month); ++date, ++day) {
                ASSERT_EQ(dayNumberOf({year, month, date}), day);
                ASSERT_EQ(dateOfDay(day), (CalendarDate{year, month, date}));
            }
        }
    }
    // The walk takes its start from dayNumberOf itself and so proves only that days are
    // consecutive; this fixes the count to day 0.
    EXPECT_EQ(dayNumberOf({1970, 1, 1}), 0);
    EXPECT_EQ(weekdayOf(0), 4);  // a Thursday
}

// Day numbers run below zero without a gap, and year 0 exists: 0000-01-01 is -719528 and the day
// before it, in year -1, is -719529. Weekdays must wrap there too: day 0 is 4, so day -1 is 3. The
// sign of a negative year takes one of its four places, as in "-001".
TEST(Calendar, dayNumbersAndWeekdaysOfKnownDays) {
    const struct {
        CalendarDate date;
        int day;
        int weekday;
        const char* text;
    } cases[] = {
        {{1970, 1, 1}, 0, 4, "1970-01-01"},       {{1969, 12, 31}, -1, 3, "1969-12-31"},
        {{2000, 3, 1}, 11017, 3, "2000-03-01"},   {{1900, 3, 1}, -25508, 4, "1900-03-01"},
        {{2100, 3, 1}, 47541, 1, "2100-03-01"},   {{2026, 3, 5}, 20517, 4, "2026-03-05"},
        {{2027, 1, 1}, 20819, 5, "2027-01-01"},   {{0, 1, 1}, -719528, 6, "0000-01-01"},
        {{-1, 12, 31}, -719529, 5, "-001-12-31"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dayNumberOf(c.date), c.day) << c.text;
        EXPECT_EQ(dateOfDay(c.day), c.date) << c.text;
        EXPECT_EQ(weekdayOf(c.day), c.weekday) << c.text;
        EXPECT_EQ(dateText(c.day), c.text);
        EXPECT_EQ(isoDate(c.date), c.text);
    }
    EXPECT_EQ(isoDate({}), "0000-00-00");  // a date not known, as the import's lines write it
}

// A week belongs to the year that holds its Thursday. Sunday 2021-01-03 follows Thursday
// 2020-12-31, so it is in 2020-W53; Monday 2024-12-30 comes before Thursday 2025-01-02, so it is
// in 2025-W01.
TEST(Calendar, isoWeeksTurnWithTheThursday) {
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
    // 2025 has 52 weeks. Counting on to a 53rd would land on 2025-12-29, which is already the
    // Monday of 2026-W01, so there is no answer instead.
    EXPECT_EQ(mondayOfWeek({2025, 53}), std::nullopt);
}

// A year has 53 weeks when its 1 January or its 31 December is a Thursday, as in 2026 and 2020.
TEST(Calendar, theLastWeekOfALongYearReachesIntoTheNext) {
    const struct {
        CalendarDate date;
        IsoWeek week;
    } cases[] = {
        {{2026, 12, 31}, {2026, 53}},  // a Thursday: the year has 53 weeks
        {{2027, 1, 1}, {2026, 53}},    // the Friday after it, still in that week
        {{2027, 1, 4}, {2027, 1}},    {{2020, 12, 31}, {2020, 53}}, {{2021, 1, 1}, {2020, 53}},
        {{2025, 12, 31}, {2026, 1}},  // a Wednesday: already the next year's first week
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isoWeekOf(dayNumberOf(c.date)), c.week) << isoDate(c.date);
    }
    EXPECT_EQ(mondayOfWeek({2020, 53}), dayNumberOf({2020, 12, 28}));
    // Even in a year of 53 weeks, 54 and 0 name no week.
    EXPECT_EQ(mondayOfWeek({2020, 54}), std::nullopt);
    EXPECT_EQ(mondayOfWeek({2020, 0}), std::nullopt);
    EXPECT_EQ(weekText({2026, 53}), "2026-W53");
}

// Two digits fall in the hundred years from 1950 to 2049, so "49" is 2049 but "50" is 1950. Four
// digits are taken as they stand: "0026" is the year 26, not 2026. fourDigitYear refuses the
// two-digit form, and any other length or a character that is no digit gives neither function a
// year.
TEST(Calendar, aYearTextNamesItsCenturyByItsTwoDigitsOrItsFour) {
    const struct {
        const char* text;
        std::optional<int> year;
        std::optional<int> fourDigits;
    } cases[] = {
        {"26", 2026, std::nullopt},
        {"00", 2000, std::nullopt},
        {"49", 2049, std::nullopt},
        {"50", 1950, std::nullopt},
        {"99", 1999, std::nullopt},
        {"2026", 2026, 2026},
        {"1988", 1988, 1988},
        {"0026", 26, 26},
        {"8", std::nullopt, std::nullopt},
        {"8X", std::nullopt, std::nullopt},
        {"198", std::nullopt, std::nullopt},
        {"19a8", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"12345", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(yearOfText(c.text), c.year) << c.text;
        EXPECT_EQ(fourDigitYear(c.text), c.fourDigits) << c.text;
    }
    EXPECT_EQ(*yearOfText("50"), kFirstTwoDigitYear);
    EXPECT_EQ(*yearOfText("49"), kLastTwoDigitYear);
}

// With a year text that names no year, such as "8X", February is allowed 29 days but not 30.
// Fractions are refused, not rounded, and so is NaN, which compares false with every bound and
// would slip past a check that only looks for values too low or too high.
TEST(Calendar, aDateTypedIsAWholeMonthAndADayItHasInTheYearTyped) {
    struct Case {
        const char* yearText;
        Real month;
        Real day;
        bool real;
    };
    const Case cases[] = {
        {"89", 1, 1, true},     {"89", 12, 31, true},
        {"89", 6, 30, true},    {"89", 6, 31, false},
        {"89", 2, 28, true},    {"89", 2, 29, false},
        {"88", 2, 29, true},    {"1900", 2, 29, false},
        {"2000", 2, 29, true},  {"00", 2, 29, true},
        {"8X", 2, 29, true},    {"8X", 2, 30, false},
        {"89", 0, 1, false},    {"89", 13, 1, false},
        {"89", -1, 1, false},   {"89", 1, 0, false},
        {"89", 1, 32, false},   {"89", 0.5F, 1, false},
        {"89", 1, 1.5F, false}, {"89", std::nanf(""), 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canBeDate(c.month, c.day, c.yearText), c.real)
            << c.yearText << " " << c.month << "/" << c.day;
    }
}

TEST(Calendar, anEntryHasADateOnlyWhenItsMonthAndDayMakeOne) {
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
        const auto year = fourDigitYear(c.year);
        // The year is tested first because typedDate needs it dereferenced: "198" and "19X8" stop
        // here and count as undated.
        EXPECT_EQ(year && typedDate(c.month, c.day, *year), c.dated)
            << c.month << "/" << c.day << " " << c.year;
    }
}

// The entry form asks of the year text as typed, the reports and the export of the full year
// its file's name gives: for "24" and "2024" every one of them must answer alike.
TEST(Calendar, twoAndFourDigitsOfOneYearGiveOneAnswer) {
    const struct {
        const char* twoDigits;
        const char* fourDigits;
    } years[] = {{"24", "2024"}, {"25", "2025"}, {"00", "2000"}, {"88", "1988"}, {"50", "1950"}};
    const struct {
        Real month;
        Real day;
    } days[] = {{2, 28}, {2, 29}, {2, 30}, {4, 30}, {4, 31}, {12, 31}, {1, 1}, {13, 1}};
    // 29 February separates the leap years 2024, 2000 and 1988 from 2025 and 1950; 30 February, 31
    // April and month 13 must be refused in all of them.
    for (const auto& year : years) {
        for (const auto& day : days) {
            // The answer for the two-digit text is the yardstick for both checks below.
            const bool typed = canBeDate(day.month, day.day, year.twoDigits);
            EXPECT_EQ(canBeDate(day.month, day.day, year.fourDigits), typed)
                << year.fourDigits << " " << day.month << "/" << day.day;
            // The dereference holds because each text in the second column has exactly four
            // digits.
            const auto date = typedDate(day.month, day.day, *fourDigitYear(year.fourDigits));
            EXPECT_EQ(date.has_value(), typed)
                << year.fourDigits << " " << day.month << "/" << day.day;
            if (date) {
                // Agreeing that a date exists is not enough: it must also carry the year that the
                // two digits name, 2024 for "24".
                EXPECT_EQ(date->year, *yearOfText(year.twoDigits));
            }
        }
    }
}

}  // namespace
}  // namespace sm
