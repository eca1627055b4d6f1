// The entry form: appends runs and races to a year file, creating it for a new year.
#pragma once

#include <string>

#include "data/year_file_access.h"

namespace sm {

// Asks the year, opens its file for appending, and takes entries until the user returns.
void showEntryForm();

// The entry form's year question: askYearFileName, asked again until the first two
// characters of the answer read as a number (they become each line's year).
std::string askFormYearFileName();

// Opens yearFileName for appending under the file-error recovery, with its folder flushed when
// the file is new.
AppendFile openFormYearFile();

// Goes on in the form at its kind prompt with a year file already open, without clearing the
// screen first: the new-year choice of the file-error recovery.
void continueEntryForm(AppendFile& file);

}  // namespace sm
