// Pace: minutes per mile, and its split into whole minutes and seconds.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/numeric.h"
#include "data/log_entry.h"

namespace sm {

struct PaceSplit {
    Real minutes;
    Real seconds;
};

// The fraction of a minute times 60, rounded ties to even, gives the seconds; the floor
// gives the minutes; seconds of 60 are carried into the minutes.
inline PaceSplit splitPace(Real pace) {
    // The common pace, in one step on whole seconds: a single times 60 is exact in double
    // precision, and rounding it ties to even gives 60 times the floor plus the rounded
    // seconds, carry included, because taking away a multiple of 60 (an even number) does not
    // change which way a tie goes. Below 2^24 minutes the seconds fit 32 bits, and division
    // by a constant 60 is cheap. Zero, negative and larger paces keep the steps below, which
    // also decide the sign of a zero.
    constexpr Real kQuickPaceLimit = 0x1p24f;
    // 0 < pace < 2^24 as one comparison: positive singles are ordered as their bits, which
    // from 0 up are below those of 2^24, and the bits of -0, of negatives and of NaN are not.
    if (std::bit_cast<std::uint32_t>(pace) - 1 <
        std::bit_cast<std::uint32_t>(kQuickPaceLimit) - 1) {
        const auto totalSeconds =
            static_cast<std::uint32_t>(roundHalfEvenToInt32(static_cast<double>(pace) * 60));
        const std::uint32_t minutes = totalSeconds / 60;
        return {static_cast<Real>(minutes), static_cast<Real>(totalSeconds - minutes * 60)};
    }
    const double stored = pace;
    const double minutes = std::floor(stored);
    const double seconds = roundHalfEven((stored - minutes) * 60);
    // 59.5 seconds and more round up to a whole minute.
    if (seconds == 60) return {static_cast<Real>(minutes + 1), 0};
    return {static_cast<Real>(minutes), static_cast<Real>(seconds)};
}

namespace pace_detail {

// The double quotients of the whole seconds 0 to 59 by 60, each the division's own result.
inline constexpr std::array<double, 60> kMinutesOfWholeSeconds = [] {
    std::array<double, 60> minutes{};
    for (std::size_t second = 0; second < minutes.size(); ++second)
        minutes[second] = static_cast<double>(second) / 60;
    return minutes;
}();

}  // namespace pace_detail

// seconds / 60 in double precision. The seconds of a run are nearly always a whole number
// below 60, whose quotient is taken from a table: the two divisions of a pace, one waiting for
// the other, were most of its time in a load. (-0 keeps its division, for the sign of a zero
// time.)
inline double minutesOf(Real seconds) {
    if (seconds >= 0 && seconds < 60 && !std::signbit(seconds)) {
        const auto whole = static_cast<std::uint32_t>(seconds);
        if (static_cast<Real>(whole) == seconds) return pace_detail::kMinutesOfWholeSeconds[whole];
    }
    return static_cast<double>(seconds) / 60;
}

// pace = (seconds / 60 + minutes) / miles, worked out in double precision and stored as a
// single: fails with 11 for 0 miles and with 6 beyond the single range.
inline Real paceOf(const LogEntry& entry) {
    const double time = minutesOf(entry.seconds) + static_cast<double>(entry.minutes);
    return divide(time, entry.miles);
}

// Sets pace, paceMinutes and paceSeconds from paceOf. Inline, with the rest of this header,
// because the load works out the pace of every entry.
inline void derivePace(LogEntry& entry) {
    const Real pace = paceOf(entry);
    const PaceSplit split = splitPace(pace);
    entry.pace = pace;
    entry.paceMinutes = split.minutes;
    entry.paceSeconds = split.seconds;
}

// Whether the entry's pace is a finite real that rounds into -32768 to 32767, so that every
// report can turn it into a whole number.
bool paceFitsWhole(const LogEntry& entry);

}  // namespace sm
