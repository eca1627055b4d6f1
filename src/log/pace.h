// Pace: minutes per mile, and its split into whole minutes and seconds.
#pragma once

#include "log/log_entry.h"
#include "platform/numeric.h"

namespace sm {

struct PaceSplit {
    Real minutes;
    Real seconds;
};

// The fraction of a minute times 60, rounded ties to even, gives the seconds; the floor
// gives the minutes; seconds of 60 are carried into the minutes.
PaceSplit splitPace(Real pace);

// Sets pace, paceMinutes and paceSeconds: pace = (seconds / 60 + minutes) / miles, worked out
// in double precision and stored as a single. Fails with 11 for 0 miles and with 6 when the
// pace is beyond the single range.
void derivePace(LogEntry& entry);

// Whether the entry's pace is a finite real that rounds into -32768 to 32767, so that every
// report can turn it into a whole number.
bool paceFitsWhole(const LogEntry& entry);

}  // namespace sm
