// The load of a year file's entries with their paces: the one read path of the program's year
// access, of the importer's look for entries already there, and of the export.
#pragma once

#include <array>
#include <cerrno>
#include <cmath>
#include <concepts>
#include <string>

#include "base/failure.h"
#include "base/file_io.h"
#include "data/log_entry.h"
#include "data/pace.h"
#include "data/year_file.h"
#include "data/year_file_access.h"

namespace sm {

// Where the load puts entries: `slot(n)` gives the place of entry n (from 1) before it is
// read, `loaded(entry)` is told of each entry once its pace is worked out; or
// `loaded(entry, line)`, with the line (from 1) its last number stands on, for a reader that
// names entries by their line. Slots that give every entry a place of its own can also give
// entry n back by `entry(n)`, wherever it has moved since: their paces are then worked out
// several entries at a time.
template <typename Slots>
concept YearSlots = requires(Slots slots, int n, LogEntry& entry) {
    { slots.slot(n) } -> std::same_as<LogEntry&>;
}
&&(
    requires(Slots slots, LogEntry& entry) { slots.loaded(entry); } ||
    requires(Slots slots, LogEntry& entry, int line) { slots.loaded(entry, line); });

namespace year_load_detail {

// The entries read whose paces are not yet worked out. A pace is two divisions, one waiting
// for the other, and its split: worked out one entry at a time, right after its reading, each
// waited for the last. Gathered, the divisions of several entries run side by side. Every
// pace is still worked out by the same steps, and handed out, or failing, in file order
// before anything read after it can fail.
template <YearSlots Slots>
class PendingPaces {
  public:
    static constexpr std::size_t kCapacity = requires(Slots slots) { slots.entry(1); }
    ? 16 : 1;

    explicit PendingPaces(Slots& slots) : slots_(slots) {}

    // Entry n, just read, whose last number stands on `line`. True when the batch is full.
    bool add(LogEntry& entry, int n, int line) {
        if constexpr (kCapacity == 1) {
            entries_[0] = &entry;
        } else if (count_ == 0) {
            first_ = n;
        }
        lines_[count_] = line;
        miles_[count_] = entry.miles;
        minutes_[count_] = entry.minutes;
        seconds_[count_] = entry.seconds;
        return ++count_ == kCapacity;
    }

    // Works out and hands out every pace held, in order. A pace that fails does so as
    // derivePace fails, and `failedLine` is then its entry's line.
    void finish(int& failedLine) {
        const std::size_t count = count_;
        if (count == 0) return;
        count_ = 0;
        // Handing an entry out belongs to its pace's stretch, as it did one entry at a time.
        const std::int16_t location = failureLocation;
        failureLocation = kAtYearPace;
        // paceOf's steps, its table of whole seconds aside: that saves one division's wait,
        // and holds that division's own results, while here the divisions of the batch go
        // side by side without a branch between them.
        std::array<double, kCapacity> quotients;
        for (std::size_t k = 0; k < count; ++k) {
            quotients[k] = (seconds_[k] / 60 + minutes_[k]) / miles_[k];
        }
        for (std::size_t k = 0; k < count; ++k) {
            LogEntry& entry = entryHeld(k);
            // What divide and toReal refuse, failed here by the very steps of a single pace. A
            // time is finite, so 0 miles gives an infinite quotient or no number, which this
            // one test also catches.
            if (!(std::fabs(quotients[k]) < numeric_detail::kSingleOverflow)) [[unlikely]] {
                failedLine = lines_[k];
                derivePace(entry);
            }
            const auto pace = static_cast<Real>(quotients[k]);
            const PaceSplit split = splitPace(pace);
            entry.pace = pace;
            entry.paceMinutes = split.minutes;
            entry.paceSeconds = split.seconds;
            if constexpr (requires { slots_.loaded(entry, lines_[k]); }) {
                slots_.loaded(entry, lines_[k]);
            } else {
                slots_.loaded(entry);
            }
        }
        failureLocation = location;
    }

  private:
    LogEntry& entryHeld(std::size_t k) {
        if constexpr (kCapacity == 1) {
            return *entries_[0];
        } else {
            return slots_.entry(first_ + static_cast<int>(k));
        }
    }

    Slots& slots_;
    std::size_t count_ = 0;
    // Where the entries held are: the one entry itself, which nothing moves before its pace is
    // done, or the number of the first of several.
    std::array<LogEntry*, 1> entries_{};
    int first_ = 0;
    std::array<int, kCapacity> lines_;
    std::array<double, kCapacity> miles_;
    std::array<double, kCapacity> minutes_;
    std::array<double, kCapacity> seconds_;
};

}  // namespace year_load_detail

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
    int paceFailedLine = 0;  // the line of the entry whose pace failed, when one did
    year_load_detail::PendingPaces<Slots> paces(slots);
    // The paces of the entries read so far come before anything later can fail.
    const auto finishPaces = [&] {
        paceFailedLine = 0;
        paces.finish(paceFailedLine);
    };
    try {
        for (int n = 1;; ++n) {
            failureLocation = kAtYearRead;
            LogEntry* entry = nullptr;
            try {
                if (!reader.dataLeft()) break;
                if (n > kMostEntries) [[unlikely]] {
                    // Read the entry that does not fit first, so the message names its line.
                    LogEntry extra;
                    read(extra);
                    fail(kOutOfMemory);
                }
                entry = &slots.slot(n);
                read(*entry);
            } catch (const Failure&) {
                finishPaces();
                throw;
            }
            if (paces.add(*entry, n, reader.lineNumber())) finishPaces();
        }
        finishPaces();
        // A last line that may have been cut inside its seconds is asked about before it
        // counts as read.
        failureLocation = kAtYearRead;
        throwIfTornLastLine(file.fd, file.path, reader.lineNumber());
    } catch (Failure& failure) {
        const int line = paceFailedLine != 0 ? paceFailedLine : reader.lineNumber();
        failure.where = placeInYearFile(file.path, line);
        failure.line = line;
        nameFileInFailure(failure, file.path);
        if (bytesFailed && paceFailedLine == 0) {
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
