// The month the screen benchmarks draw: June of 1988 with a run every day, of every mileage
// class, loaded into the training log as the year access would leave it.
#pragma once

#include <cstddef>

#include "data/pace.h"
#include "data/training_log.h"

namespace sm::bench {

inline void loadJuneRuns() {
    for (int day = 1; day <= 31; ++day) {
        LogEntry& run = trainingLog.slots[static_cast<std::size_t>(day)];
        run.kind.assign(1, 'T');
        run.month = 6;
        run.day = static_cast<Real>(day);
        run.year = 88;
        run.miles = static_cast<Real>(day % 13 + 1);
        run.minutes = static_cast<Real>(run.miles * 7 + static_cast<Real>(day % 5));
        run.seconds = static_cast<Real>(day % 60);
        derivePace(run);
    }
    entryCount = 32;
    yearFileName = "88.DAT";
}

}  // namespace sm::bench
