// The calendar every room counts on: leap years, month lengths, day numbers, ISO weeks, the
// year a year text names, and whether a month and day as typed make a date.
#pragma once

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

bool isLeapYear(int year);
// The days of a month from 1 to 12.
int daysInMonth(int year, int month);
int daysInYear(int year);
// Whether the numbers make a day: a month from 1 to 12 and a day that month has.
bool isCalendarDay(int year, int month, int day);

// Days counted from 1970-01-01 (day 0), both ways; negative before it.
int dayNumberOf(CalendarDate date);
CalendarDate dateOfDay(int dayNumber);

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
void appendIsoDate(std::string& out, CalendarDate date);
std::string dateText(int dayNumber);
std::string weekText(IsoWeek week);

// The years a two-digit year text can name: "50" is 1950 and "49" is 2049, so that a log kept
// today does not read as a hundred years old.
inline constexpr int kFirstTwoDigitYear = 1950;
inline constexpr int kLastTwoDigitYear = 2049;

// The year of a text of exactly four digits ("2026", "0026" is 26); nothing for any other.
std::optional<int> fourDigitYear(std::string_view text);
// The year a year text names as the year question reads it: two digits in the hundred years
// above, four digits as they are; nothing for any other text ("8", "8X", "198").
std::optional<int> yearOfText(std::string_view yearText);

// The date a month and day as typed make in `year`: whole numbers, a month from 1 to 12 and
// a day that month has that year; nothing otherwise.
std::optional<CalendarDate> typedDate(Real month, Real day, int year);
// Whether a month and day as typed can be a date of the year a year text names (yearOfText):
// where the text names a year, typedDate's answer; where it names none, whether they are a day
// of some year, so that February 29 stands.
bool canBeDate(Real month, Real day, std::string_view yearText);

}  // namespace sm
