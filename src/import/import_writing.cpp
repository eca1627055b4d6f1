// The year files of an import: loaded once, written a year at a time under the locks.
#include "import/import_writing.h"

#include <algorithm>
#include <optional>

#include "base/failure.h"
#include "base/file_io.h"
#include "data/year_file.h"
#include "data/year_file_name.h"
#include "data/year_load.h"
#include "import/import_lines.h"

namespace sm {

namespace {

// Takes the entries of a year file as the load reads them, for the checks alone.
struct EntrySink {
    YearEntries& year;
    LogEntry current;
    LogEntry& slot(int /*n*/) { return current; }
    void loaded(const LogEntry& entry) { year.add(entry); }
};

}  // namespace

ImportYear& ImportYears::of(const std::string& yearField, int fullYear) {
    auto [at, isNew] = years_.try_emplace(yearField);
    ImportYear& year = at->second;
    if (!isNew) return year;
    YearEntries& entries = year.entries;
    entries.fullYear = fullYear;
    // By the name rule of the year question: a year kept under its full number (2026.DAT)
    // goes on there while no 26.DAT stands beside it, as resolveYearFileName finds.
    entries.name = yearFileNameOf(yearField);
    entries.shownName = entries.name;
    try {
        entries.shownName = resolveYearFileName(entries.name);
        EntrySink sink{entries, {}};
        entries.shownName = loadYearFileNamed(entries.name, sink);
    } catch (const YearInTwoFiles& two) {
        entries.runs.clear();
        year.loadFault = yearInTwoFilesText(two);
    } catch (const CutShortLine& cut) {
        // Cutting is the runner's choice, made at the program's screen.
        entries.runs.clear();
        year.loadFault = cutShortAdvice(cut);
    } catch (const Failure& failure) {
        entries.runs.clear();
        if (failure.condition != kFileNotFound)
            year.loadFault = doesNotLoadText(entries.shownName, failure);
    }
    return year;
}

void ImportYears::closeAll(
    const std::function<void(const std::string& shownName, const Failure&)>& failed) {
    for (auto& [field, year] : years_) {
        if (!year.file) continue;
        try {
            failureLocation = kAtImportClose;
            closeAppendFile(*year.file);
        } catch (const Failure& failure) {
            failed(year.entries.shownName, failure);
        }
    }
}

std::string YearWriting::write(const std::vector<const ReadActivity*>& runs, ImportYear& year,
                               YearBatch& batch, std::string& recordFailed) {
    try {
        decideAndWrite(runs, year, batch, recordFailed);
    } catch (const YearFileLocked&) {
        year.lockedOut = true;
        return yearFileLockedText(year.entries.shownName);
    } catch (const RecordLocked&) {
        return recordLockedText();
    } catch (const RecordFailure& failure) {
        return failure.text;
    } catch (const YearInTwoFiles& two) {
        return yearInTwoFilesText(two);
    } catch (const CutShortLine& cut) {
        // The file now at the year's name (put there meanwhile) ends cut short.
        return cutShortAdvice(cut);
    } catch (const Failure& failure) {
        return yearFileFailedText(year.entries.shownName, failure);
    }
    return {};
}

void YearWriting::writeLinesAlone(YearBatch& batch) {
    std::string failed;
    try {
        try {
            record_.locked([&] { writeRecord(batch, failed); });
        } catch (const RecordMadeMeanwhile&) {
            record_.locked([&] { writeRecord(batch, failed); });
        }
    } catch (const RecordLocked&) {
    } catch (const RecordMadeMeanwhile&) {
    } catch (const RecordFailure&) {
        // Remembering what was passed over is no more than a help.
    }
}

void YearWriting::decide(const std::vector<const ReadActivity*>& runs, ImportYear& year,
                         YearBatch& batch) {
    policy_.decide(runs, year.entries,
                   year.file ? std::optional<int>(year.file->entries) : std::nullopt, batch);
}

// The record's lines of the batch, written and flushed before the entries they stand for,
// so that an entry on the disk always has its record line. One that cannot be written
// leaves the entries to go in: the rule of day, miles and time knows them again.
void YearWriting::writeRecord(YearBatch& batch, std::string& failed) {
    try {
        record_.append(batch.lines);
        pending_.clear();
    } catch (const RecordFailure& failure) {
        failed = failure.why;
    }
}

// Tried again when another import made the record meanwhile, its lines read now.
void YearWriting::decideAndWrite(const std::vector<const ReadActivity*>& runs, ImportYear& year,
                                 YearBatch& batch, std::string& recordFailed) {
    constexpr int kTries = 3;
    for (int tried = 1;; ++tried) {
        const auto runsBefore = year.entries.runs;
        const off_t seenBefore = year.seenUpTo;
        const std::size_t pendingBefore = pending_.size();
        const std::size_t linesBefore = batch.lines.size();
        try {
            tryToWrite(runs, year, batch, recordFailed);
            return;
        } catch (const RecordMadeMeanwhile&) {
            year.entries.runs = runsBefore;
            year.seenUpTo = seenBefore;
            pending_.resize(std::min(pending_.size(), pendingBefore));
            batch.lines.resize(std::min(batch.lines.size(), linesBefore));
            if (tried == kTries) throw RecordLocked{};
        }
    }
}

void YearWriting::tryToWrite(const std::vector<const ReadActivity*>& runs, ImportYear& year,
                             YearBatch& batch, std::string& recordFailed) {
    auto& entries = year.entries;
    const auto runsBefore = entries.runs;
    const std::size_t pendingBefore = pending_.size();
    const std::size_t linesBefore = batch.lines.size();
    // The lines were written already, or are still to be written once the file is open.
    const auto undo = [&] {
        entries.runs = runsBefore;
        if (pending_.size() > pendingBefore) pending_.resize(pendingBefore);
        batch.lines.resize(std::min(batch.lines.size(), linesBefore));
    };
    const std::string& yearField = runs.front()->imported.yearField;
    if (!year.file) {
        bool made = false;
        bool there = false;
        record_.locked([&] {
            if (nameExists(resolveYearFileName(entries.name))) {
                there = true;
                return;
            }
            decide(runs, year, batch);
            writeRecord(batch, recordFailed);
            if (batch.entries.empty()) return;  // made with its first line, and only then
            std::string path;
            try {
                made =
                    createYearFileWithEntries(entries.name, batch.entries, yearField, path, [] {});
            } catch (...) {
                undo();
                throw;
            }
            if (made) {
                entries.shownName = path;
            } else {
                // Made by another program meanwhile: decided again once it is open.
                undo();
                batch.lines.clear();
                there = true;
            }
        });
        if (!there) return;
        failureLocation = kAtImportOpen;
        year.file = std::make_unique<AppendFile>(openYearFileForAppending(entries.name));
        entries.shownName = year.file->path;
        entries.runs.clear();
        year.seenUpTo = 0;
        flushNewYearFile(*year.file);
    }
    failureLocation = kAtImportWrite;
    underYearFileLock(
        *year.file, year.seenUpTo, [&entries] { entries.runs.clear(); },
        [&entries](const LogEntry& entry) { entries.add(entry); },
        [&] {
            record_.locked([&] {
                const auto caughtUp = entries.runs;
                decide(runs, year, batch);
                writeRecord(batch, recordFailed);
                try {
                    appendEntriesHeld(*year.file, batch.entries, yearField);
                } catch (...) {
                    entries.runs = caughtUp;
                    throw;
                }
                year.seenUpTo = year.file->dataEnd;
            });
        });
}

}  // namespace sm
