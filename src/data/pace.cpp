// Working out an entry's pace and splitting it into whole minutes and seconds.
#include "data/pace.h"

#include "base/failure.h"
#include "base/numeric.h"

namespace sm {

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
