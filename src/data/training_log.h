// The training log: one year of runs in memory, and the globals that name its year.
#pragma once

#include <string>
#include <vector>

#include "base/numeric.h"
#include "data/log_entry.h"

namespace sm {

// Slots numbered from 1 (slot 0 is never used). There are always at least 365; a longer
// year file gets as many as it needs, so no entry is dropped.
struct TrainingLog {
    std::vector<LogEntry> slots;
};
extern TrainingLog trainingLog;

// 0 while no year is loaded; otherwise one more than the entries of the last load.
extern Whole entryCount;
// The year file last asked for, such as "88.DAT".
extern std::string yearFileName;
// The answer last typed at the year question, without ".DAT".
extern std::string yearText;

// A message for the next year question to show at row 6, above itself, until its answer is
// taken: the question clears the screen first, which would otherwise wipe the message that
// explains why it is asked again.
extern std::string yearQuestionNotice;

// Puts the log back to its state at program start.
void resetTrainingLog();

}  // namespace sm
