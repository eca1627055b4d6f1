// Working out an entry's pace and splitting it into whole minutes and seconds.
#include "log/pace.h"

#include <cmath>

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

void derivePace(LogEntry& entry) {
    const double time =
        static_cast<double>(entry.seconds) / 60 + static_cast<double>(entry.minutes);
    const Real pace = divide(time, entry.miles);
    const PaceSplit split = splitPace(pace);
    entry.pace = pace;
    entry.paceMinutes = split.minutes;
    entry.paceSeconds = split.seconds;
}

bool paceFitsWhole(const LogEntry& entry) {
    if (entry.miles == 0) return false;
    const double pace =
        (static_cast<double>(entry.seconds) / 60 + static_cast<double>(entry.minutes)) /
        static_cast<double>(entry.miles);
    // Far outside the whole range it cannot fit whatever single it would round to; the bound
    // also keeps the conversion below inside the single range.
    if (!std::isfinite(pace) || std::fabs(pace) > 1e6) return false;
    const double rounded = roundHalfEven(static_cast<Real>(pace));
    return rounded >= -32768 && rounded <= 32767;
}

}  // namespace sm
