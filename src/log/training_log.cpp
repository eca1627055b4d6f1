// The training log's globals and the year access.
#include "log/training_log.h"

namespace sm {

Whole entryCount = 0;
std::string yearFileName;
std::string yearText;
Whole slotsScanned = 365;

void accessYear() {}

void closeYearFiles() {}

void resetTrainingLog() {
    entryCount = 0;
    yearFileName.clear();
    yearText.clear();
    slotsScanned = 365;
}

}  // namespace sm
