// The entry form's rules: the kind, the miles, and the pace of the line as it will read back.
#include "data/entry_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/failure.h"
#include "base/number_format.h"
#include "data/full_year.h"
#include "data/pace.h"
#include "data/year_file.h"

namespace sm {

namespace {

// Whether the line reads back as one entry whose pace every report can turn into a whole.
bool paceWillLoad(const LogEntry& entry, std::string_view yearField) {
    try {
        const auto entries = readAllEntries(entryLine(entry, yearField));
        return entries.size() == 1 && paceFitsWhole(entries.front());
    } catch (const Failure&) {
        return false;
    }
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

bool isCalendarDate(Real month, Real day, std::string_view yearText) {
    constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (!(month >= 1 && month <= 12 && month == std::floor(month))) return false;
    if (!(day >= 1 && day == std::floor(day))) return false;
    const int monthNumber = static_cast<int>(month);
    int last = kDays[monthNumber - 1];
    const std::string year = fullYear(yearText);
    const bool fullYearGiven =
        year.size() == 4 &&
        std::all_of(year.begin(), year.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (monthNumber == 2 && fullYearGiven && !isLeapYear(std::stoi(year))) last = 28;
    return day <= static_cast<Real>(last);
}

CheckedEntry checkEntry(const LogEntry& typed, std::string_view yearField) {
    CheckedEntry checked{typed, EntryRefusal::None};
    LogEntry& entry = checked.entry;
    if (entry.kind == "t") entry.kind = "T";
    if (entry.kind == "r") entry.kind = "R";
    for (Real* value : {&entry.month, &entry.day, &entry.miles, &entry.minutes, &entry.seconds}) {
        *value = asWritten(*value);
    }
    if (!kindCanBeWritten(typed.kind)) {
        checked.refusal = EntryRefusal::Kind;
    } else if (entry.miles == 0) {
        checked.refusal = EntryRefusal::Miles;
    } else if (!paceWillLoad(entry, yearField)) {
        checked.refusal = EntryRefusal::Pace;
    }
    return checked;
}

}  // namespace sm
