// The calendar every room counts on: leap years, month lengths, day numbers, ISO weeks, the
// year a year text names, and whether a month and day as typed make a date.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/numeric.h"

namespace sm {

// A day of the proleptic Gregorian calendar, as a table row or a year file gives it.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const CalendarDate&) const = default;
};

// The highest last day of each month, in a leap year.
inline constexpr int kMostDaysInMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Inline, as are the year of a text and the date typed below: the export and the reports ask
// them for every entry of a year.
inline bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
// The days of a month from 1 to 12.
inline int daysInMonth(int year, int month) {
    return month == 2 && !isLeapYear(year) ? 28 : kMostDaysInMonth[month - 1];
}
int daysInYear(int year);
// Whether the numbers make a day: a month from 1 to 12 and a day that month has.
bool isCalendarDay(int year, int month, int day);

// Days counted from 1970-01-01 (day 0), both ways; negative before it.
int dayNumberOf(CalendarDate date);
CalendarDate dateOfDay(int dayNumber);
// The day of `date` counted from 1 January of `year` (day 0): -1 for the last day of the year
// before, 365 or 366 on into the next, for dates near a turn of the year.
inline int dayFromNewYear(int year, CalendarDate date) {
    return dayNumberOf(date) - dayNumberOf({year, 1, 1});
}

// 1 Monday to 7 Sunday.
int weekdayOf(int dayNumber);
int mondayOf(int dayNumber);

// The ISO 8601 week a day lies in: weeks run Monday to Sunday, and week 1 is the one that
// holds its year's first Thursday, so a week's year is that of its Thursday.
struct IsoWeek {
    int year = 0;
    int week = 0;
    auto operator<=>(const IsoWeek&) const = default;
};
IsoWeek isoWeekOf(int dayNumber);
// The Monday of a week, or nothing past the weeks its year has (week 53 of a 52-week year).
std::optional<int> mondayOfWeek(IsoWeek week);

// "2026-03-05" (years outside 0 to 9999 as printf's %04d writes them), "2026-W10".
std::string isoDate(CalendarDate date);
void appendIsoDateOutsideFourDigits(std::string& out, CalendarDate date);
// The digits of 00 to 99, two by two.
inline constexpr auto kTwoDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();
// Inline, its digits taken two at a time and added in one step: the export adds one to every
// row of a table.
inline void appendIsoDate(std::string& out, CalendarDate date) {
    if (date.year < 0 || date.year > 9999 || date.month < 0 || date.month > 99 || date.day < 0 ||
        date.day > 99) {
        appendIsoDateOutsideFourDigits(out, date);
        return;
    }
    const auto pair = [](int value) {
        return &kTwoDigitPairs[static_cast<std::size_t>(value) * 2];
    };
    char text[10];
    std::memcpy(text, pair(date.year / 100), 2);
    std::memcpy(text + 2, pair(date.year % 100), 2);
    text[4] = '-';
    std::memcpy(text + 5, pair(date.month), 2);
    text[7] = '-';
    std::memcpy(text + 8, pair(date.day), 2);
    out.append(text, sizeof text);
}
std::string dateText(int dayNumber);
std::string weekText(IsoWeek week);

// The years a two-digit year text can name: "50" is 1950 and "49" is 2049, so that a log kept
// today does not read as a hundred years old.
inline constexpr int kFirstTwoDigitYear = 1950;
inline constexpr int kLastTwoDigitYear = 2049;

// The year of a text of exactly four digits ("2026", "0026" is 26); nothing for any other.
inline std::optional<int> fourDigitYear(std::string_view text) {
    if (text.size() != 4) return std::nullopt;
    int year = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        year = year * 10 + (ch - '0');
    }
    return year;
}
// The year a year text names as the year question reads it: two digits in the hundred years
// above, four digits as they are; nothing for any other text ("8", "8X", "198").
std::optional<int> yearOfText(std::string_view yearText);

// The date a month and day as typed make in `year`: whole numbers, a month from 1 to 12 and
// a day that month has that year (with no year, a day it has in a leap year); nothing
// otherwise.
inline std::optional<CalendarDate> typedDate(Real month, Real day, std::optional<int> year) {
    if (!(month >= 1 && month <= 12 && month == std::floor(month))) return std::nullopt;
    const int m = static_cast<int>(month);
    const int last = year ? daysInMonth(*year, m) : kMostDaysInMonth[m - 1];
    if (!(day >= 1 && day <= static_cast<Real>(last) && day == std::floor(day)))
        return std::nullopt;
    return CalendarDate{year.value_or(0), m, static_cast<int>(day)};
}
// Whether a month and day as typed can be a date of the year a year text names (yearOfText):
// where the text names a year, typedDate's answer; where it names none, whether they are a day
// of some year, so that February 29 stands.
bool canBeDate(Real month, Real day, std::string_view yearText);

}  // namespace sm
