// The training log: one year of runs in memory, the year file it comes from, and the year
// access that loads it.
#pragma once

#include <string>

#include "platform/numeric.h"

namespace sm {

// 0 while no year is loaded; otherwise one more than the entries of the last load.
extern Whole entryCount;
// The year file last asked for, such as "88.DAT".
extern std::string yearFileName;
// The answer last typed at the year question, without ".DAT".
extern std::string yearText;
// How many slots the reports scan at most.
extern Whole slotsScanned;

// Asks for a year and loads its file into the log.
void accessYear();

// Closes the year file that is open, if any (the end routines close all files).
void closeYearFiles();

// Puts the log back to its state at program start.
void resetTrainingLog();

}  // namespace sm
