// The training log's globals, and their state at program start.
#include "data/training_log.h"

namespace sm {

TrainingLog trainingLog{std::vector<LogEntry>(366)};
Whole entryCount = 0;
std::string yearFileName;
std::string yearText;
std::string yearQuestionNotice;

void resetTrainingLog() {
    trainingLog.slots.assign(366, LogEntry{});
    entryCount = 0;
    yearFileName.clear();
    yearText.clear();
    yearQuestionNotice.clear();
}

}  // namespace sm
