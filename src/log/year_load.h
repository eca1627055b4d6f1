// The load of a year file's entries with their paces: the one read path of the program's year
// access, of the importer's look for entries already there, and of the export.
#pragma once

#include <cerrno>
#include <concepts>
#include <string>

#include "base/failure.h"
#include "base/file_io.h"
#include "log/log_entry.h"
#include "log/pace.h"
#include "log/year_file.h"
#include "log/year_file_access.h"

namespace sm {

// Where the load puts entries: `slot(n)` gives the place of entry n (from 1) before it is
// read, `loaded(entry)` is told of each entry once its pace is worked out; or
// `loaded(entry, line)`, with the line (from 1) its last number stands on, for a reader that
// names entries by their line.
template <typename Slots>
concept YearSlots = requires(Slots slots, int n, LogEntry& entry) {
    { slots.slot(n) } -> std::same_as<LogEntry&>;
}
&&(
    requires(Slots slots, LogEntry& entry) { slots.loaded(entry); } ||
    requires(Slots slots, LogEntry& entry, int line) { slots.loaded(entry, line); });

// Reads every entry of an open year file in file order and works out its pace. Failures come
// as the year access reports them: at 102 while an entry is read (62 when the data ends in
// one, 5 or 6 for a field, 7 for an entry past the most a year file may hold), at 103 for a
// pace, each naming the file and its line. A last entry cut short, or bytes of 0 at the end,
// fail as a CutShortLine. A template, as it runs once for every entry of a load.
template <YearSlots Slots>
void loadYearEntries(const ReadFile& file, Slots& slots) {
    bool readFailed = false;
    YearFileReader reader(
        [&readFailed, source = readSource(file)](char* buffer, std::size_t capacity) {
            try {
                return source(buffer, capacity);
            } catch (const Failure&) {
                readFailed = true;
                throw;
            }
        });
    bool bytesFailed = false;  // the reader, not the device, found the fault
    const auto read = [&](LogEntry& entry) {
        try {
            reader.readEntry(entry);
        } catch (const Failure&) {
            bytesFailed = !readFailed;
            throw;
        }
    };
    try {
        for (int n = 1;; ++n) {
            failureLocation = kAtYearRead;
            if (!reader.dataLeft()) break;
            if (n > kMostEntries) {
                // Read the entry that does not fit first, so the message names its line.
                LogEntry extra;
                read(extra);
                fail(kOutOfMemory);
            }
            LogEntry& entry = slots.slot(n);
            read(entry);
            failureLocation = kAtYearPace;
            derivePace(entry);
            if constexpr (requires { slots.loaded(entry, n); }) {
                slots.loaded(entry, reader.lineNumber());
            } else {
                slots.loaded(entry);
            }
        }
        // A last line that may have been cut inside its seconds is asked about before it
        // counts as read.
        failureLocation = kAtYearRead;
        throwIfTornLastLine(file.fd, file.path, reader.lineNumber());
    } catch (Failure& failure) {
        failure.where = placeInYearFile(file.path, reader.lineNumber());
        failure.line = reader.lineNumber();
        nameFileInFailure(failure, file.path);
        if (bytesFailed) {
            throwIfCutShort(file.fd, file.path, reader.entryOffset(), reader.entryStartLine(),
                            failure);
        }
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
    closeReadFile(file);
    return file.path;
}

}  // namespace sm
