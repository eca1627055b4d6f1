// The entry form: appends runs and races to a year file.
#pragma once

namespace sm {

void showEntryForm();

}  // namespace sm
