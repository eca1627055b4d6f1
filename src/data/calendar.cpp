// The calendar: one rule for leap years, one day count, one answer to "is this a date".
#include "data/calendar.h"

#include <cstdio>

namespace sm {

namespace {

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// The digits of 0 to 9999 in four places, of 0 to 99 in two: a report writes a week on every
// row.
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

}  // namespace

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

void appendIsoDateOutsideFourDigits(std::string& out, CalendarDate date) {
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

std::optional<int> yearOfText(std::string_view yearText) {
    if (yearText.size() == 2 && isDigit(yearText[0]) && isDigit(yearText[1])) {
        const int twoDigits = (yearText[0] - '0') * 10 + (yearText[1] - '0');
        const int century = kFirstTwoDigitYear / 100 * 100;
        const int year = century + twoDigits;
        return year < kFirstTwoDigitYear ? year + 100 : year;
    }
    return fourDigitYear(yearText);
}

bool canBeDate(Real month, Real day, std::string_view yearText) {
    return typedDate(month, day, yearOfText(yearText)).has_value();
}

}  // namespace sm
