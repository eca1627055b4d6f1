// Working out an entry's pace and splitting it into whole minutes and seconds.
#include "log/pace.h"

#include <cmath>

#include "platform/failure.h"
#include "platform/numeric.h"

namespace sm {

PaceSplit splitPace(Real pace) {
    const double stored = pace;
    const double minutes = std::floor(stored);
    const double seconds = roundHalfEven((stored - minutes) * 60);
    // 59.5 seconds and more round up to a whole minute.
    if (seconds == 60) return {static_cast<Real>(minutes + 1), 0};
    return {static_cast<Real>(minutes), static_cast<Real>(seconds)};
}

namespace {

// pace = (seconds / 60 + minutes) / miles, worked out in double precision and stored as a
// single: fails with 11 for 0 miles and with 6 beyond the single range.
Real paceOf(const LogEntry& entry) {
    const double time =
        static_cast<double>(entry.seconds) / 60 + static_cast<double>(entry.minutes);
    return divide(time, entry.miles);
}

}  // namespace

void derivePace(LogEntry& entry) {
    const Real pace = paceOf(entry);
    const PaceSplit split = splitPace(pace);
    entry.pace = pace;
    entry.paceMinutes = split.minutes;
    entry.paceSeconds = split.seconds;
}

bool paceFitsWhole(const LogEntry& entry) {
    // The very steps of the load and of a report, so the answer cannot drift from theirs.
    try {
        toWhole(paceOf(entry));
        return true;
    } catch (const Failure&) {
        return false;
    }
}

}  // namespace sm
