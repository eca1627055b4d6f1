// Turning an activity into a log entry, through the entry form's own rules.
#include "import/activity_entry.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

#include "base/numeric.h"
#include "data/entry_rules.h"

namespace sm {

namespace {

constexpr double kMetersPerMile = 1609.344;
// Beyond these no entry could have a pace a report can show; they also keep the values far
// inside the single range before the form's rules look at them.
constexpr double kMostMiles = 1e6;
constexpr double kMostSeconds = 1e9;

// The date where the run was run: by the file's own offset when it gives one, else under TZ.
bool localDate(std::int64_t utc, std::optional<std::int64_t> offset, CalendarDate& date) {
    std::tm local{};
    if (offset) {
        const auto time = static_cast<std::time_t>(utc + *offset);
        if (gmtime_r(&time, &local) == nullptr) return false;
    } else {
        const auto time = static_cast<std::time_t>(utc);
        if (localtime_r(&time, &local) == nullptr) return false;
    }
    date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    return true;
}

// The distance in miles as typed or from meters, rounded to hundredths; negative when there
// is none that can be used.
double milesOf(const Activity& activity) {
    double miles = -1;
    if (activity.miles) {
        miles = *activity.miles;
    } else if (activity.meters) {
        miles = *activity.meters / kMetersPerMile;
    }
    if (!std::isfinite(miles) || miles < 0) return -1;
    return roundHalfEven(miles * 100) / 100;
}

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

}  // namespace

ImportedEntry entryOfActivity(const Activity& activity, bool race) {
    ImportedEntry imported;
    const auto refuse = [&imported](std::string fault) {
        imported.fault = std::move(fault);
        return imported;
    };
    if (!activity.fault.empty()) return refuse(activity.fault);

    if (activity.startUtc) {
        if (!localDate(*activity.startUtc, activity.utcOffsetSeconds, imported.date))
            return refuse("no start time");
    } else if (activity.date) {
        imported.date = *activity.date;
    } else {
        return refuse("no start time");
    }
    if (imported.date.year < kFirstImportYear || imported.date.year > kLastImportYear)
        return refuse("a date outside 1950 to 2049");

    if (!activity.seconds || !std::isfinite(*activity.seconds)) return refuse("no time");
    const double totalSeconds = roundHalfEven(*activity.seconds);
    if (totalSeconds <= 0) return refuse("no time");
    if (totalSeconds > kMostSeconds) return refuse("a pace out of range");

    const double miles = milesOf(activity);
    if (miles < 0) return refuse("no distance");
    if (miles == 0) return refuse("a distance of 0");
    if (miles > kMostMiles) return refuse("a pace out of range");

    LogEntry typed;
    const char raceKind = race ? 'R' : 'T';
    typed.kind = std::string(1, activity.kind.value_or(raceKind));
    typed.month = static_cast<Real>(imported.date.month);
    typed.day = static_cast<Real>(imported.date.day);
    typed.miles = static_cast<Real>(miles);
    const double wholeMinutes = std::floor(totalSeconds / 60);
    typed.minutes = static_cast<Real>(wholeMinutes);
    typed.seconds = static_cast<Real>(totalSeconds - wholeMinutes * 60);
    imported.yearField = twoDigits(imported.date.year);

    const CheckedEntry checked = checkEntry(typed, imported.yearField);
    switch (checked.refusal) {
        case EntryRefusal::None:
            break;
        case EntryRefusal::Kind:
            return refuse("a kind that cannot be written");
        case EntryRefusal::Miles:
            return refuse("a distance of 0");
        case EntryRefusal::Pace:
            return refuse("a pace out of range");
    }
    imported.entry = checked.entry;
    imported.entry.year = static_cast<Real>(imported.date.year % 100);
    return imported;
}

}  // namespace sm
