// What the command line names, as the activity files the importer reads: files, folders with
// their subfolders, zips (zips inside zips too) and gzip files, and the two services'
// account archives, each file read in memory and read by its format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "import/activity.h"
#include "import/activity_formats.h"
#include "import/archive_stream.h"

namespace sm {

// A name from the command line: the path to read (absolute) and the name as given.
struct SourceName {
    std::string path;
    std::string given;
};

// One file read, or one line for a count of files inside a folder or an archive that were
// passed over unread.
struct SourceItem {
    // The file as the output names it, escaped: "watch/a.fit", "export.zip:activities/1.fit.gz".
    std::string shown;
    ActivityFile file;
    // More than 0: this item stands for so many files, `file.notActivities` says which
    // ("412 other files").
    std::size_t count = 0;
};

struct SourceProgress {
    std::size_t filesRead = 0;
    double done = 0;  // the share of the bytes named, 0 to 1
};

// Reads everything named and gives each item to `each`, in order: a folder's files and subfolders
// in the order of their names (links to folders not followed), a zip's members in the zip's order.
// A file named by itself is read, listed or refused as always; inside a folder or an archive, files
// of no activity format and FIT files that are no activity are counted in one line each for the
// name. Strava's table (activities.csv) gives each of its files the sport of its row, and its
// rows with no file their own activity; the summaries of Garmin's export give the runs whose
// start no file read has, at the end. A file named by itself is given as soon as it is read; the
// items of a folder or an archive once it is read to its end, as its table may change them.
// Only activities are kept, never a file's bytes: memory stays that of the largest file read.
void readSources(const std::vector<SourceName>& names, std::span<const ActivityFormat> formats,
                 const ReadOptions& options,
                 const std::function<void(const SourceProgress&)>& progress,
                 const std::function<void(const SourceItem&)>& each,
                 const UnpackLimits& limits = {});

}  // namespace sm
