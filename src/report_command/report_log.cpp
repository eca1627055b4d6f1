// The runs the reports read, and the calendar they are counted on.
#include "report_command/report_log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "base/number_format.h"
#include "command_line/companion_programs.h"
#include "data/full_year.h"
#include "data/year_load.h"

namespace sm {

namespace {

// The value a single was typed as: the decimal digits of its seven-significant-digit form.
double typedValue(float value) {
    return printedValue(value);
}

bool fourDigitYear(const std::string& text, int& year) {
    if (text.size() != 4 ||
        !std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return false;
    year = std::atoi(text.c_str());
    return true;
}

// Takes the entries of one year file as the load hands them out.
struct RunSink {
    RunLog& log;
    std::string fullYearText;
    bool yearless = false;  // the file's name gives no year: no entry has a date
    std::vector<int> undatedLines;
    int entries = 0;
    LogEntry current;
    LogEntry& slot(int /*n*/) {
        current = LogEntry{};
        return current;
    }
    void loaded(const LogEntry& entry, int line) {
        ++entries;
        if (yearless) return;
        CalendarDate date;
        if (!entryDate(entry.month, entry.day, fullYearText, date)) {
            undatedLines.push_back(line);
            return;
        }
        log.runs.push_back({dayNumberOf(date), typedValue(entry.miles),
                            typedValue(entry.minutes) * 60 + typedValue(entry.seconds),
                            entry.kind == "R"});
    }
};

}  // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

int daysInYear(int year) {
    return isLeapYear(year) ? 366 : 365;
}

// The civil-calendar day count over 400-year eras of 146 097 days, which makes leap years
// a matter of where a day falls in its era.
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

namespace {

// The digits of 0 to 9999 in four places, of 0 to 99 in two: a report writes a date or a week
// on every row.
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

bool fourDigitsHold(int year) {
    return year >= 0 && year <= 9999;
}

}  // namespace

std::string dateText(int dayNumber) {
    const CalendarDate date = dateOfDay(dayNumber);
    if (fourDigitsHold(date.year)) {
        std::string text;
        addFourDigits(text, date.year);
        text += '-';
        addTwoDigits(text, date.month);
        text += '-';
        addTwoDigits(text, date.day);
        return text;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string weekText(IsoWeek week) {
    if (fourDigitsHold(week.year) && week.week >= 0 && week.week <= 99) {
        std::string text;
        addFourDigits(text, week.year);
        text += "-W";
        addTwoDigits(text, week.week);
        return text;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%04d-W%02d", week.year, week.week);
    return text;
}

bool entryDate(float month, float day, const std::string& fullYearText, CalendarDate& date) {
    int year = 0;
    if (!fourDigitYear(fullYearText, year)) return false;
    if (!(month >= 1 && month <= 12) || month != static_cast<float>(static_cast<int>(month)))
        return false;
    const int m = static_cast<int>(month);
    if (!(day >= 1 && day <= static_cast<float>(daysInMonth(year, m))) ||
        day != static_cast<float>(static_cast<int>(day)))
        return false;
    date = {year, m, static_cast<int>(day)};
    return true;
}

RunLog readRunLog(const std::vector<std::string>& years) {
    RunLog log;
    const auto here = yearFilesHere();
    std::set<std::string> read;
    // Loads one file. One that holds no entry and is not named is passed over, as if it were
    // not there: the entry form leaves an empty file for a year mistyped.
    const auto load = [&](const std::string& fileName, const std::string& fullYearText, bool shown,
                          bool named) {
        int year = 0;
        const bool dated = fourDigitYear(fullYearText, year);
        RunSink sink{log, fullYearText, !dated, {}, 0, {}};
        const std::size_t runsBefore = log.runs.size();
        std::string onDisk;
        try {
            onDisk = loadYearFileNamed(fileName, sink);
        } catch (const YearInTwoFiles& two) {
            // Refused where it was named; over every year, and as a neighbour, it is left out
            // and said, and the others go on.
            log.runs.resize(runsBefore);
            if (named) throw;
            log.yearsInTwoFiles.insert(yearInTwoFilesText(two));
            read.insert(fileName);
            return;
        } catch (const Failure& failure) {
            log.runs.resize(runsBefore);
            throw UnloadedYear{fileName, failure};
        }
        // A file named twice ("26 26.DAT") counts once: which file a name opens is known
        // once it is open.
        if (!read.insert(onDisk).second || (sink.entries == 0 && !named)) {
            log.runs.resize(runsBefore);
            return;
        }
        if (shown && !dated) log.yearless.push_back(onDisk);
        if (shown) {
            for (const int line : sink.undatedLines)
                log.undated.push_back({onDisk, line});
        }
        if (dated) {
            log.loadedYears.insert(year);
            if (shown) log.shownYears.insert(year);
        }
    };
    if (years.empty()) {
        // Every year that loads; the report names each that does not and goes on without it.
        for (const auto& [year, names] : here) {
            for (const std::string& name : names) {
                try {
                    load(name, std::to_string(year), true, false);
                } catch (const UnloadedYear& unloaded) {
                    read.insert(name);
                    log.unloaded.push_back(unloaded);
                }
            }
        }
    } else {
        for (const std::string& argument : years) {
            const YearArgument named = yearArgument(argument);
            load(named.fileName, fullYear(named.yearText), true, true);
        }
    }
    // The neighbours, each file once, whatever name brought it in before: the year before for
    // its weeks and months, the one before that for the first week a year before, which may
    // begin in it, and the year after for the last week.
    const std::set<int> shown = log.shownYears;
    for (const int year : shown) {
        for (const int near : {year - 2, year - 1, year + 1}) {
            const auto found = here.find(near);
            if (found == here.end() || shown.contains(near)) continue;
            for (const std::string& name : found->second) {
                if (read.contains(name)) continue;
                // A neighbour only fills the columns beside the year asked for: one that does
                // not load is named and left out, as a file not there, and the year goes on.
                try {
                    load(name, std::to_string(near), false, false);
                } catch (const UnloadedYear& unloaded) {
                    read.insert(name);
                    log.unloaded.push_back(unloaded);
                }
            }
        }
    }
    // Year files in year order hold their runs by day nearly always; the sort of an ordered
    // log, which would change nothing, still moves every run several times.
    const auto byDay = [](const DatedRun& a, const DatedRun& b) { return a.day < b.day; };
    if (!std::is_sorted(log.runs.begin(), log.runs.end(), byDay))
        std::stable_sort(log.runs.begin(), log.runs.end(), byDay);
    return log;
}

}  // namespace sm
