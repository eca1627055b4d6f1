// The load of a year file's entries with their paces: the one read path of the program's year
// access, of the importer's look for entries already there, and of the export.
#pragma once

#include <cerrno>
#include <concepts>
#include <string>

#include "log/log_entry.h"
#include "log/pace.h"
#include "log/year_file.h"
#include "log/year_file_access.h"
#include "platform/failure.h"
#include "platform/file_io.h"

namespace sm {

// Where the load puts entries: `slot(n)` gives the place of entry n (from 1) before it is
// read, `loaded(entry)` is told of each entry once its pace is worked out.
template <typename Slots>
concept YearSlots = requires(Slots slots, int n, LogEntry& entry) {
    { slots.slot(n) } -> std::same_as<LogEntry&>;
    slots.loaded(entry);
};

// Reads every entry of an open year file in file order and works out its pace. Failures come
// as the year access reports them: at 102 while an entry is read (62 when the data ends in
// one, 5 or 6 for a field, 7 for an entry past the most a year file may hold), at 103 for a
// pace, each naming the file's line. A template, as it runs once for every entry of a load.
template <YearSlots Slots>
void loadYearEntries(const ReadFile& file, Slots& slots) {
    YearFileReader reader(readSource(file));
    try {
        for (int n = 1;; ++n) {
            failureLocation = kAtYearRead;
            if (!reader.dataLeft()) break;
            if (n > kMostEntries) {
                // Read the entry that does not fit first, so the message names its line.
                LogEntry extra;
                reader.readEntry(extra);
                fail(kOutOfMemory);
            }
            LogEntry& entry = slots.slot(n);
            reader.readEntry(entry);
            failureLocation = kAtYearPace;
            derivePace(entry);
            slots.loaded(entry);
        }
    } catch (Failure& failure) {
        failure.where = placeInYearFile(file.path, reader.lineNumber());
        throw;
    }
}

// The year access without its screens, for the programs beside the main one: opens the year
// file at 101 (53 when it is missing), loads it, and closes it at 104. Returns the file's name
// on disk.
template <YearSlots Slots>
std::string loadYearFileNamed(const std::string& name, Slots& slots) {
    failureLocation = kAtYearOpen;
    ReadFile file = openYearFileForReading(name);
    loadYearEntries(file, slots);
    failureLocation = kAtYearClose;
    const int fd = file.fd;
    file.fd = -1;
    if (fileClose(fd) < 0) fail(conditionOfErrno(errno));
    return file.path;
}

}  // namespace sm
