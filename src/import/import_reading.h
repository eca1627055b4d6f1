// The importer's reading of everything named, before anything is written: each file's
// activities with the entries they become, in the order the writing takes them.
#pragma once

#include <string>
#include <vector>

#include "import/activity.h"
#include "import/activity_entry.h"
#include "import/import_record.h"

namespace sm {

// One activity read, waiting for its turn: every file is read before anything is written,
// so that the runs go in by their starts whatever the order of the files.
struct ReadActivity {
    Activity activity;
    ImportedEntry imported;  // its entry, or the fault that keeps it from being one
    std::string file;        // the input as shown
    std::string shown;       // and which activity of it this is
};

// What one file read gives the import: a fault for the whole of it, another kind of file
// passed over whole, or its activities, each with its entry.
struct FileActivities {
    std::string fault;          // not empty: the file is refused, and why
    std::string notActivities;  // not empty: passed over under this name
    std::vector<ReadActivity> activities;
};

// The activities of a file as the command line's `race` makes them entries, `shown` naming
// the file and each activity of several by its place ("a.gpx, track 2"). A file with no
// activity at all is refused.
FileActivities activitiesOfFile(const ActivityFile& read, const std::string& shown, bool race);

// Whether an activity waits for its year: one with a fault, or with no date, never becomes a
// run and has no place among the runs' lines, so its line is said as it is read.
bool waitsForItsYear(const ReadActivity& item);

// The activities waiting, in the order of their dates and then of their starts (a table's
// rows, which have none, after the runs of their day with one), each day's in the order read.
void sortByStarts(std::vector<ReadActivity>& read);

// The activities of another sport among those read, for those that name none to be matched
// against, whichever file they came in: as record lines that stand for no entry, each named
// as shown.
std::vector<RecordLine> otherSportsOf(const std::vector<ReadActivity>& read);

}  // namespace sm
