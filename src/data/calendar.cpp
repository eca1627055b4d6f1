// The calendar: one rule for leap years, one day count, one answer to "is this a date".
#include "data/calendar.h"

#include <cmath>
#include <cstdio>

namespace sm {

namespace {

// The highest last day of each month, in a leap year.
constexpr int kMostDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// The digits of 0 to 9999 in four places, of 0 to 99 in two: a report writes a date or a week
// on every row, and the export one on every row of a table.
void addFourDigits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 1000);
    out += static_cast<char>('0' + value / 100 % 10);
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

void addTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

bool fitsDigits(int value, int most) {
    return value >= 0 && value <= most;
}

// A whole month and day of a year, or of a leap year where `year` is none.
std::optional<CalendarDate> wholeDate(Real month, Real day, std::optional<int> year) {
    if (!(month >= 1 && month <= 12 && month == std::floor(month))) return std::nullopt;
    const int m = static_cast<int>(month);
    const int last = year ? daysInMonth(*year, m) : kMostDays[m - 1];
    if (!(day >= 1 && day <= static_cast<Real>(last) && day == std::floor(day)))
        return std::nullopt;
    return CalendarDate{year.value_or(0), m, static_cast<int>(day)};
}

}  // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    return month == 2 && !isLeapYear(year) ? 28 : kMostDays[month - 1];
}

int daysInYear(int year) {
    return isLeapYear(year) ? 366 : 365;
}

bool isCalendarDay(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// The civil-calendar day count over 400-year eras of 146 097 days from 0000-03-01, which puts
// the leap day at the end of its year and makes leap years a matter of where a day falls in
// its era.
int dayNumberOf(CalendarDate date) {
    const int year = date.year - (date.month <= 2 ? 1 : 0);
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int monthFromMarch = date.month + (date.month > 2 ? -3 : 9);
    const int dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate dateOfDay(int dayNumber) {
    const int z = dayNumber + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = z - era * 146097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const int month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int weekdayOf(int dayNumber) {
    // 1970-01-01 was a Thursday.
    const int fromMonday = ((dayNumber + 3) % 7 + 7) % 7;
    return fromMonday + 1;
}

int mondayOf(int dayNumber) {
    return dayNumber - (weekdayOf(dayNumber) - 1);
}

IsoWeek isoWeekOf(int dayNumber) {
    const int thursday = mondayOf(dayNumber) + 3;
    const int year = dateOfDay(thursday).year;
    return {year, (thursday - dayNumberOf({year, 1, 1})) / 7 + 1};
}

std::optional<int> mondayOfWeek(IsoWeek week) {
    // January 4th is always in week 1.
    const int monday = mondayOf(dayNumberOf({week.year, 1, 4})) + (week.week - 1) * 7;
    if (week.week < 1 || isoWeekOf(monday).year != week.year) return std::nullopt;
    return monday;
}

void appendIsoDate(std::string& out, CalendarDate date) {
    if (fitsDigits(date.year, 9999) && fitsDigits(date.month, 99) && fitsDigits(date.day, 99)) {
        addFourDigits(out, date.year);
        out += '-';
        addTwoDigits(out, date.month);
        out += '-';
        addTwoDigits(out, date.day);
        return;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    out += text;
}

std::string isoDate(CalendarDate date) {
    std::string text;
    appendIsoDate(text, date);
    return text;
}

std::string dateText(int dayNumber) {
    return isoDate(dateOfDay(dayNumber));
}

std::string weekText(IsoWeek week) {
    if (fitsDigits(week.year, 9999) && fitsDigits(week.week, 99)) {
        std::string text;
        addFourDigits(text, week.year);
        text += "-W";
        addTwoDigits(text, week.week);
        return text;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d-W%02d", week.year, week.week);
    return text;
}

std::optional<int> fourDigitYear(std::string_view text) {
    if (text.size() != 4) return std::nullopt;
    int year = 0;
    for (const char ch : text) {
        if (!isDigit(ch)) return std::nullopt;
        year = year * 10 + (ch - '0');
    }
    return year;
}

std::optional<int> yearOfText(std::string_view yearText) {
    if (yearText.size() == 2 && isDigit(yearText[0]) && isDigit(yearText[1])) {
        const int twoDigits = (yearText[0] - '0') * 10 + (yearText[1] - '0');
        const int century = kFirstTwoDigitYear / 100 * 100;
        const int year = century + twoDigits;
        return year < kFirstTwoDigitYear ? year + 100 : year;
    }
    return fourDigitYear(yearText);
}

std::optional<CalendarDate> typedDate(Real month, Real day, int year) {
    return wholeDate(month, day, year);
}

bool canBeDate(Real month, Real day, std::string_view yearText) {
    return wholeDate(month, day, yearOfText(yearText)).has_value();
}

}  // namespace sm
