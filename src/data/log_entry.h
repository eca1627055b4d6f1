// One logged run: what the year file holds, and the pace worked out from it.
#pragma once

#include <string>

#include "base/numeric.h"

namespace sm {

// "T" a training run, "R" a race; any other text is an unknown kind that still counts.
using RunKind = std::string;

struct LogEntry {
    RunKind kind;
    Real month = 0;
    Real day = 0;
    Real year = 0;  // the two year characters of the line, read as a number
    Real miles = 0;
    Real minutes = 0;
    Real seconds = 0;
    Real pace = 0;  // minutes per mile
    Real paceMinutes = 0;
    Real paceSeconds = 0;  // a whole number 0 to 59
};

}  // namespace sm
