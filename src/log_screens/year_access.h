// The year access: asks for a year and loads its file into the training log, under the
// file-error recovery, whose new-year choice turns it into the entry form instead.
#pragma once

namespace sm {

// Asks for a year and loads its file into the log, under the file-error recovery.
void accessYear();

// For the reports: loads a year when none is loaded. When the year access turned into a new
// year through the entry form, the file that the form just wrote is loaded without asking.
void ensureYearLoaded();

}  // namespace sm
