// The importer's work: the files named, their activities, and the year files they go to.
#include "import/import_run.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "base/failure.h"
#include "base/file_io.h"
#include "base/number_format.h"
#include "base/numeric.h"
#include "companions/companion_programs.h"
#include "import/activity_entry.h"
#include "import/import_record.h"
#include "import/iso_time.h"
#include "import/shown_text.h"
#include "import/xml_activities.h"
#include "log/full_year.h"
#include "log/year_file.h"
#include "log/year_file_access.h"
#include "log/year_load.h"
#include "screen/cp437.h"

namespace sm {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFilesBeforeProgress = 20;

// Shorter or briefer than this is a fragment of a track (a watch started by mistake, a GPS
// that jumped after the stop), not a run.
constexpr int kShortestRunHundredths = 10;  // 0.1 mile
constexpr int kShortestRunSeconds = 60;
// Faster than this over a whole run is no runner: a vehicle, or a track that jumps.
constexpr int kFastestSecondsPerMile = 210;  // 3:30 a mile

struct InputFile {
    std::string path;   // absolute, as the year folder becomes the current one
    std::string shown;  // as the command line gave it, escaped for printing
};

// What makes two entries the same run: month and day, and miles and time as an import writes
// them, whatever the kind. An entry typed with more digits (6.214 miles, 29.6 seconds) is the
// run an import of its exported row brings back (6.21, 30), so exporting a year and importing
// it again adds nothing. Miles round as the export prints them, from the seven-digit form.
struct RunKey {
    int month = 0;
    int day = 0;
    double hundredths = 0;
    double seconds = 0;
};

RunKey keyOf(const LogEntry& entry) {
    const double hundredths = std::strtod(fixedForm(entry.miles, 2).c_str(), nullptr) * 100;
    const double seconds =
        static_cast<double>(entry.minutes) * 60 + static_cast<double>(entry.seconds);
    return {static_cast<int>(entry.month), static_cast<int>(entry.day), roundHalfEven(hundredths),
            roundHalfEven(seconds)};
}

// The day of the year from 0, for the nearness of two dates of one year file.
int dayOfYear(int year, int month, int day) {
    return static_cast<int>(daysFromCivil(year, month, day) - daysFromCivil(year, 1, 1));
}

// The failure as the error screen and the program's own standard-error line give it.
std::string failureText(const Failure& failure) {
    std::string text =
        "error " + std::to_string(failure.condition) + " at " + std::to_string(failure.location);
    if (!failure.where.empty()) text += ", " + cp437TextToUtf8(failure.where);
    return text;
}

// The year file an entry of the year goes to, by the name rule of the year question: a
// year kept under its full number (2026.DAT) goes on there while no 26.DAT stands beside it.
std::string yearFileNameOf(const std::string& yearField) {
    return yearFileNameOfField(yearField);
}

// One year file of the folder, as far as this import has come with it.
struct YearState {
    int fullYear = 0;
    std::string name;        // the name of the rule: "26.DAT"
    std::string shownName;   // the name on disk once known, else the name of the rule
    std::string loadFault;   // not empty: it does not load, so nothing goes into it
    bool lockedOut = false;  // held by another program past the wait once: refused from then on
    std::unique_ptr<AppendFile> file;
    off_t seenUpTo = 0;  // the entries before this byte are in `runs`
    // The entries it holds, and those added: the days of the year of each miles and time.
    std::map<std::pair<double, double>, std::vector<int>> runs;

    void add(const LogEntry& entry) {
        const RunKey key = keyOf(entry);
        runs[{key.hundredths, key.seconds}].push_back(dayOfYear(fullYear, key.month, key.day));
    }
};

struct EntrySink {
    YearState& year;
    LogEntry current;
    LogEntry& slot(int /*n*/) { return current; }
    void loaded(const LogEntry& entry) { year.add(entry); }
};

// What the check of a run against its year and the record found.
enum class Verdict { Add, Recorded, InYear };

// Why a run did not go in, to be said once the locks are given back.
struct Refusal {
    std::string fault;
};

class Importer {
  public:
    Importer(const ImportCommand& command, std::span<const ActivityFormat> formats,
             const ImportStreams& streams)
        : command_(command), formats_(formats), streams_(streams) {}

    int run(const std::vector<InputFile>& files) {
        progress_ = streams_.errIsTerminal && files.size() > kFilesBeforeProgress;
        try {
            record_.read();
        } catch (const RecordFailure& failure) {
            recordFault_ = failure.text;
        }
        tellUnreadableRecord();
        for (std::size_t i = 0; i < files.size() && !outFailed_; ++i) {
            if (progress_) showProgress(i + 1, files.size());
            importFile(files[i]);
        }
        closeYearFiles();
        tellUnreadableRecord();
        if (progress_) clearProgress();
        say(std::to_string(added_) + (command_.dryRun ? " would be added, " : " added, ") +
            std::to_string(skipped_) + " skipped, " + std::to_string(passedOver_) +
            " passed over, " + std::to_string(refused_) + " refused");
        return refused_ > 0 || warned_ > 0 || outFailed_ ? 1 : 0;
    }

  private:
    void refuse(const std::string& what, const std::string& fault) {
        if (progress_) clearProgress();
        // The lines before it first, so both streams into one place keep their order.
        std::fflush(streams_.out);
        std::fprintf(streams_.err, "stridemonitor-import: %s: %s\n", what.c_str(),
                     escapedText(fault, false).c_str());
        std::fflush(streams_.err);
        ++refused_;
    }

    // A fault that refuses nothing, but that the exit status tells of.
    void warn(const std::string& what, const std::string& fault) {
        refuse(what, fault);
        --refused_;
        ++warned_;
    }

    // Lines of the record that cannot be read are said once, at the first look or when the
    // reading under the lock meets them; the runs they may stand for go by the year alone.
    void tellUnreadableRecord() {
        if (unreadableTold_ || record_.unreadableLines() == 0) return;
        unreadableTold_ = true;
        const std::string text = unreadableRecordText(record_.unreadableLines());
        const std::size_t colon = text.find(": ");
        warn(text.substr(0, colon), text.substr(colon + 2));
    }

    // One line on standard output, flushed before anything else is read, so that a stop by a
    // signal never loses the line of a run already written. A line that cannot be written
    // ends the import, with one line on standard error.
    void say(const std::string& line) {
        if (outFailed_) return;
        clearProgressForOutput();
        std::fputs(line.c_str(), streams_.out);
        std::fputc('\n', streams_.out);
        if (std::fflush(streams_.out) == 0 && std::ferror(streams_.out) == 0) return;
        outFailed_ = true;
        if (progress_) clearProgress();
        std::fprintf(streams_.err, "stridemonitor-import: cannot write to standard output\n");
        std::fflush(streams_.err);
    }

    void showProgress(std::size_t at, std::size_t of) {
        std::fprintf(streams_.err, "\rimporting file %zu of %zu", at, of);
        std::fflush(streams_.err);
    }
    // On a terminal the lines of standard output would start behind the progress line.
    void clearProgressForOutput() {
        if (!progress_) return;
        clearProgress();
    }
    void clearProgress() {
        std::fprintf(streams_.err, "\r\033[K");
        std::fflush(streams_.err);
    }

    // The whole file, opened without blocking (a FIFO would wait for a writer for ever) and
    // read only when it is a regular file of at most 64 MiB.
    bool readWhole(const InputFile& input, std::vector<std::uint8_t>& bytes) {
        const int fd = fileOpen(input.path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            refuse(input.shown, std::strerror(errno));
            return false;
        }
        std::string fault;
        bool regular = false;
        off_t size = 0;
        if (fileIsRegular(fd, regular) < 0 || fileSize(fd, size) < 0) {
            fault = std::strerror(errno);
        } else if (!regular) {
            fault = "not a regular file";
        } else if (static_cast<std::uintmax_t>(size) > kLargestActivityFile) {
            fault = "larger than 64 MiB";
        } else {
            bytes.resize(static_cast<std::size_t>(size));
            std::size_t got = 0;
            for (;;) {
                // One more byte than the size is asked for, so a file that grew is seen.
                if (got == bytes.size()) bytes.resize(got + 1);
                const ssize_t count = fileRead(fd, bytes.data() + got, bytes.size() - got);
                if (count < 0 && errno == EINTR) continue;
                if (count < 0) {
                    fault = std::strerror(errno);
                    break;
                }
                if (count == 0) break;
                got += static_cast<std::size_t>(count);
                if (got > kLargestActivityFile) {
                    fault = "larger than 64 MiB";
                    break;
                }
            }
            bytes.resize(got);
        }
        (void)fileClose(fd);
        if (!fault.empty()) refuse(input.shown, fault);
        return fault.empty();
    }

    void importFile(const InputFile& input) {
        std::vector<std::uint8_t> bytes;
        if (!readWhole(input, bytes)) return;
        // A GPX or TCX file saved as UTF-16 is read as the same text in UTF-8.
        std::vector<std::uint8_t> decoded;
        switch (decodeUtf16(bytes, decoded)) {
            case Utf16::No:
                break;
            case Utf16::Decoded:
                bytes.swap(decoded);
                break;
            case Utf16::Broken:
                refuse(input.shown, kNotUtf);
                return;
        }
        const ActivityFormat* format = nullptr;
        for (const ActivityFormat& candidate : formats_) {
            if (candidate.looksLike(bytes)) {
                format = &candidate;
                break;
            }
        }
        if (format == nullptr) {
            refuse(input.shown, "not GPX, TCX or FIT");
            return;
        }
        const ActivityFile read = format->read(bytes);
        if (!read.fault.empty()) {
            refuse(input.shown, read.fault);
            return;
        }
        if (!read.notActivities.empty()) {
            say("passed over  " + read.notActivities + "  (" + input.shown + ")");
            ++passedOver_;
            return;
        }
        if (read.activities.empty()) {
            refuse(input.shown, "no activity");
            return;
        }
        for (const Activity& activity : read.activities) {
            if (outFailed_) return;
            std::string shown = input.shown;
            if (!activity.where.empty()) shown += ", " + escapedText(activity.where);
            importActivity(activity, input.shown, shown);
        }
    }

    YearState& yearState(const ImportedEntry& imported) {
        return yearStateOf(imported.yearField, imported.date.year);
    }

    YearState& yearStateOf(const std::string& yearField, int fullYearNumber) {
        auto [at, isNew] = years_.try_emplace(yearField);
        YearState& year = at->second;
        if (!isNew) return year;
        year.fullYear = fullYearNumber;
        year.name = yearFileNameOf(yearField);
        year.shownName = year.name;
        try {
            year.shownName = resolveYearFileName(year.name);
            EntrySink sink{year, {}};
            year.shownName = loadYearFileNamed(year.name, sink);
        } catch (const YearInTwoFiles& two) {
            year.runs.clear();
            year.loadFault = yearInTwoFilesText(two);
        } catch (const CutShortLine& cut) {
            // Cutting is the runner's choice, made at the program's screen.
            year.runs.clear();
            year.loadFault = cutShortAdvice(cut);
        } catch (const Failure& failure) {
            year.runs.clear();
            if (failure.condition != kFileNotFound) {
                year.loadFault = year.shownName + " does not load: " + failureText(failure);
            }
        }
        return year;
    }

    static std::string runText(const ImportedEntry& imported) {
        const LogEntry& entry = imported.entry;
        return isoDate(imported.date) + "  " + fixedForm(entry.miles, 2) + " mi  " +
               fixedForm(entry.minutes, 0) + ":" + (entry.seconds < 10 ? "0" : "") +
               fixedForm(entry.seconds, 0);
    }

    void passOver(const std::string& why, const std::string& run, const std::string& shown) {
        say("passed over " + run + (run.empty() ? " " : "  ") + why + "  (" + shown + ")");
        ++passedOver_;
    }

    // Where a record line of the year's file puts its entry: its miles and time as an import
    // writes them, the day of its start here, and its day in UTC (the place it was run may
    // have been anywhere from twelve hours behind UTC to fourteen ahead, a day either side).
    struct RecordedEntry {
        double hundredths = 0;
        double seconds = 0;
        int hereDay = 0;
        int utcDay = 0;
    };
    static std::optional<RecordedEntry> recordedEntry(const RecordLine& line,
                                                      const YearState& year) {
        if (!namesYear(line, year)) return std::nullopt;
        Activity recorded;
        recorded.startUtc = line.start;
        recorded.seconds = line.seconds;
        recorded.meters = line.metres;
        const ImportedEntry here = entryOfActivity(recorded, false);
        if (!here.fault.empty()) return std::nullopt;
        recorded.utcOffsetSeconds = 0;
        const ImportedEntry inUtc = entryOfActivity(recorded, false);
        const RunKey key = keyOf(here.entry);
        const auto dayHere = [&year](const CivilDate& date) {
            return static_cast<int>(daysFromCivil(date.year, date.month, date.day) -
                                    daysFromCivil(year.fullYear, 1, 1));
        };
        return RecordedEntry{key.hundredths, key.seconds, dayHere(here.date), dayHere(inUtc.date)};
    }

    // Whether a record line names this year's file: either file of the year (26.DAT or
    // 2026.DAT), so that a year joined into one file imports nothing again.
    static bool namesYear(const RecordLine& line, const YearState& year) {
        return namesSameYear(line.yearFile, year.shownName) ||
               namesSameYear(line.yearFile, year.name);
    }

    // Whether a record line still stands for an entry: one of its miles and time on one of its
    // days, in its year file as it is now, whichever year that is (a run near midnight at the
    // turn of the year may be given the other year under another time zone). A line whose
    // entry was taken out (its year file deleted, the line edited) stands for nothing, and the
    // run goes in again, unless the line says the entry was changed or removed by hand. A year
    // file that cannot be read leaves the line standing: nothing can be told against it.
    bool standsInYear(const RecordLine& line, const YearState& year) {
        // Marked by hand, or the line of a run passed over (no year file): it stands as long
        // as it is in the record.
        if (line.byHand != ByHand::No || line.yearFile.empty()) return true;
        if (!namesYear(line, year)) {
            // A name that is no year's of two or four digits is no file an import writes.
            if (otherYearFileName(line.yearFile).empty()) return true;
            std::string_view stem = line.yearFile;
            stem.remove_suffix(4);
            YearState& its =
                yearStateOf(yearFieldOf(line.yearFile), std::atoi(fullYear(stem).c_str()));
            if (!its.loadFault.empty()) return true;
            return namesYear(line, its) && standsInItsYear(line, its);
        }
        return standsInItsYear(line, year);
    }

    static bool standsInItsYear(const RecordLine& line, const YearState& year) {
        const auto entry = recordedEntry(line, year);
        if (!entry) return false;
        const auto found = year.runs.find({entry->hundredths, entry->seconds});
        if (found == year.runs.end()) return false;
        return std::any_of(found->second.begin(), found->second.end(), [&](int day) {
            return day == entry->hereDay || std::abs(day - entry->utcDay) <= 1;
        });
    }

    // Whether an entry of the year with the run's month, day, miles and time is one that no
    // record line stands for, so that today's rule still decides for it. Each record line of
    // the year file with the same miles and time stands for one entry of them: the one on its
    // start's date here, else in UTC, else a day either side.
    bool unrecordedEntryAlike(const YearState& year, const RunKey& key) const {
        const auto found = year.runs.find({key.hundredths, key.seconds});
        if (found == year.runs.end()) return false;
        const std::vector<int>& days = found->second;
        const int day = dayOfYear(year.fullYear, key.month, key.day);
        if (std::find(days.begin(), days.end(), day) == days.end()) return false;
        std::vector<bool> claimed(days.size(), false);
        for (const RecordLine& line : record_.lines()) {
            const auto entry = recordedEntry(line, year);
            if (!entry || entry->hundredths != key.hundredths || entry->seconds != key.seconds)
                continue;
            for (const int wanted :
                 {entry->hereDay, entry->utcDay, entry->utcDay - 1, entry->utcDay + 1}) {
                bool took = false;
                for (std::size_t i = 0; i < days.size() && !took; ++i) {
                    if (!claimed[i] && days[i] == wanted) claimed[i] = took = true;
                }
                if (took) break;
            }
        }
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (!claimed[i] && days[i] == day) return true;
        }
        return false;
    }

    // The check of one run, against the record and the year as they stand.
    Verdict check(const Activity& activity, const ImportedEntry& imported, const YearState& year,
                  const RecordLine*& recorded) {
        const RunKey key = keyOf(imported.entry);
        if (!activity.startUtc) {
            // A table's row has no start: its month, day, miles and time alone decide.
            const auto found = year.runs.find({key.hundredths, key.seconds});
            if (found == year.runs.end()) return Verdict::Add;
            const int day = dayOfYear(year.fullYear, key.month, key.day);
            const bool there =
                std::find(found->second.begin(), found->second.end(), day) != found->second.end();
            return there ? Verdict::InYear : Verdict::Add;
        }
        recorded = record_.sameRunAs(
            *activity.startUtc, *activity.meters,
            [this, &year](const RecordLine& line) { return standsInYear(line, year); });
        if (recorded != nullptr) return Verdict::Recorded;
        return unrecordedEntryAlike(year, key) ? Verdict::InYear : Verdict::Add;
    }

    RecordLine recordLineOf(const Activity& activity, const YearState& year,
                            const std::string& file) const {
        return {*activity.startUtc, *activity.seconds, *activity.meters, year.shownName, file};
    }

    // The step under the record's lock when the run has a start, else at once.
    void withRecord(const Activity& activity, const std::function<void()>& step) {
        if (activity.startUtc) {
            record_.locked(step);
        } else {
            step();
        }
    }

    // Checks the run and writes its record line and then its entry, all under the year file's
    // lock (and the record's), so that another import at the same time cannot add it too. The
    // record line goes first and is flushed: a crash before the entry leaves a line whose
    // entry is not there, which stands for nothing, so the next import adds the run once. A
    // record that cannot be written refuses the run before anything is written.
    Verdict checkAndWrite(const Activity& activity, const ImportedEntry& imported, YearState& year,
                          const std::string& file, const RecordLine*& recorded) {
        Verdict verdict = Verdict::Add;
        const auto decideAndWrite = [&] {
            verdict = check(activity, imported, year, recorded);
            if (verdict == Verdict::Recorded) return;
            if (verdict == Verdict::InYear) {
                // The entry is this run: the record stands for it from now on, whatever the
                // time zone of a later import. A line that cannot be written is tried again
                // by the next import that meets the run; the run is skipped all the same.
                if (!activity.startUtc) return;
                try {
                    record_.append(recordLineOf(activity, year, file));
                } catch (const RecordFailure&) {
                }
                return;
            }
            if (yearFileFull(*year.file)) throw Refusal{"year file " + year.shownName + " full"};
            if (activity.startUtc) record_.append(recordLineOf(activity, year, file));
            appendEntryHeld(*year.file, imported.entry, imported.yearField);
            year.seenUpTo = year.file->dataEnd;
            year.add(imported.entry);
        };
        if (!year.file) {
            std::string path;
            bool made = false;
            withRecord(activity, [&] {
                const std::string named = resolveYearFileName(year.name);
                if (!nameExists(named)) {
                    verdict = check(activity, imported, year, recorded);
                    if (verdict != Verdict::Add) return;
                    year.shownName = named;
                    if (activity.startUtc) record_.append(recordLineOf(activity, year, file));
                    made = createYearFileWithEntry(year.name, imported.entry, imported.yearField,
                                                   path, [] {});
                    if (made) year.shownName = path;
                }
            });
            if (made || verdict != Verdict::Add) {
                if (made) year.add(imported.entry);
                return verdict;
            }
            failureLocation = kAtFormOpen;
            year.file = std::make_unique<AppendFile>(openYearFileForAppending(year.name));
            year.shownName = year.file->path;
            year.runs.clear();
            year.seenUpTo = 0;
            flushNewYearFile(*year.file);
        }
        failureLocation = kAtFormWrite;
        underYearFileLock(
            *year.file, year.seenUpTo, [&year] { year.runs.clear(); },
            [&year](const LogEntry& entry) { year.add(entry); },
            [&] { withRecord(activity, decideAndWrite); });
        return verdict;
    }

    void importActivity(const Activity& activity, const std::string& file,
                        const std::string& shown) {
        const ImportedEntry imported = entryOfActivity(activity, command_.race);
        if (!activity.otherSport.empty()) {
            passOver(escapedText(activity.otherSport),
                     imported.fault.empty() ? runText(imported) : "", shown);
            return;
        }
        if (!imported.fault.empty()) {
            // A reader may name the place in its fault already ("line 3: bad date").
            const bool placed =
                !activity.where.empty() && imported.fault.starts_with(activity.where + ":");
            refuse(placed ? file : shown, imported.fault);
            return;
        }
        const std::string run = runText(imported);
        const RunKey key = keyOf(imported.entry);
        if (activity.startUtc) {
            // Tables are runs as the runner typed them; files recorded by a device may hold
            // fragments and tracks that jumped.
            if (key.hundredths < kShortestRunHundredths || key.seconds < kShortestRunSeconds) {
                passOver("too short", run, shown);
                return;
            }
            if (key.seconds * 100 < kFastestSecondsPerMile * key.hundredths) {
                refuse(shown, "too fast for a run: " + fixedForm(imported.entry.miles, 2) +
                                  " mi in " + run.substr(run.rfind("  ") + 2));
                return;
            }
        }
        YearState& year = yearState(imported);
        if (!year.loadFault.empty()) {
            refuse(shown, year.loadFault);
            return;
        }
        if (year.lockedOut) {
            refuse(shown, "year file " + year.shownName + " locked");
            return;
        }
        if (activity.startUtc && !recordFault_.empty()) {
            refuse(shown, recordFault_);
            return;
        }
        const std::string note = activity.typeNote.empty()
                                     ? ""
                                     : "  " + escapedText(activity.typeNote) + " taken as a run";
        const RecordLine* recorded = nullptr;
        Verdict verdict = Verdict::Add;
        if (command_.dryRun) {
            verdict = check(activity, imported, year, recorded);
            if (verdict == Verdict::Add) year.add(imported.entry);
        } else {
            try {
                verdict = checkAndWrite(activity, imported, year, file, recorded);
            } catch (const YearFileLocked&) {
                year.lockedOut = true;
                refuse(shown, "year file " + year.shownName + " locked");
                return;
            } catch (const RecordLocked&) {
                refuse(shown, std::string("record ") + kRecordFileName + " locked");
                return;
            } catch (const RecordFailure& failure) {
                refuse(shown, failure.text);
                return;
            } catch (const YearInTwoFiles& two) {
                refuse(shown, yearInTwoFilesText(two));
                return;
            } catch (const CutShortLine& cut) {
                // The file now at the year's name (put there meanwhile) ends cut short.
                refuse(shown, cutShortAdvice(cut));
                return;
            } catch (const Refusal& refusal) {
                refuse(shown, refusal.fault);
                return;
            } catch (const Failure& failure) {
                const std::string why =
                    failure.condition == kDiskFull ? "disk full" : failureText(failure);
                refuse(shown, "year file " + year.shownName + ": " + why);
                return;
            }
        }
        switch (verdict) {
            case Verdict::Recorded:
                say("skipped " + run + "  already in " + escapedText(recorded->yearFile, false) +
                    " from " + escapedText(recorded->source, false) + "  (" + shown + ")" + note);
                ++skipped_;
                break;
            case Verdict::InYear:
                say("skipped " + run + "  already in " + escapedText(year.shownName) + "  (" +
                    shown + ")" + note);
                ++skipped_;
                break;
            case Verdict::Add:
                say(std::string(command_.dryRun ? "would add " : "added ") + run + "  to " +
                    escapedText(year.shownName) + "  (" + shown + ")" + note);
                ++added_;
                break;
        }
    }

    void closeYearFiles() {
        for (auto& [field, year] : years_) {
            if (!year.file) continue;
            try {
                failureLocation = kAtFormClose;
                closeAppendFile(*year.file);
            } catch (const Failure& failure) {
                refuse(escapedText(year.shownName), "closing: " + failureText(failure));
            }
        }
    }

    const ImportCommand& command_;
    std::span<const ActivityFormat> formats_;
    const ImportStreams& streams_;
    std::map<std::string, YearState> years_;
    ImportRecord record_;
    std::string
        recordFault_;  // not empty: the record does not read, so no run with a start goes in
    bool progress_ = false;
    bool outFailed_ = false;
    int added_ = 0;
    int skipped_ = 0;
    int passedOver_ = 0;
    int refused_ = 0;
    int warned_ = 0;
    bool unreadableTold_ = false;
};

// The files named, with each folder as the regular files directly in it in name order; a
// name that is missing stays, to be refused by its open. Made absolute before the year folder
// becomes the current one.
std::vector<InputFile> filesNamed(const std::vector<std::string>& names) {
    std::vector<InputFile> files;
    for (const std::string& name : names) {
        std::error_code error;
        const fs::path path = fs::absolute(name, error);
        if (fs::is_directory(path, error)) {
            std::vector<std::string> inside;
            for (const fs::directory_entry& item : fs::directory_iterator(path, error)) {
                if (item.is_regular_file(error)) inside.push_back(item.path().filename());
            }
            std::sort(inside.begin(), inside.end());
            for (const std::string& file : inside) {
                files.push_back(
                    {(path / file).string(), escapedText((fs::path(name) / file).string())});
            }
        } else {
            files.push_back({path.string(), escapedText(name)});
        }
    }
    return files;
}

}  // namespace

std::optional<ImportCommand> parseImportCommand(std::span<const std::string> args,
                                                std::string& error) {
    constexpr std::string_view kFlags[] = {"--race", "--dry-run"};
    const auto read = readCompanionArguments(args, kFlags, "no file to import", error);
    if (!read) return std::nullopt;
    ImportCommand command;
    command.action = read->action;
    const auto given = [&](std::string_view flag) {
        return std::find(read->flags.begin(), read->flags.end(), flag) != read->flags.end();
    };
    command.race = given("--race");
    command.dryRun = given("--dry-run");
    command.folder = read->folder;
    command.dataFolder = read->dataFolder;
    command.files = read->operands;
    return command;
}

std::string_view importHelpText() {
    return "Usage: stridemonitor-import [--race] [--dir FOLDER | --data] [--dry-run] FILE...\n"
           "Adds the runs of GPX, TCX and FIT activity files and of CSV tables to the year\n"
           "files, one entry for each run, on the date it started where it was run (the\n"
           "file's own local time, else TZ). Other sports, fragments and files of other\n"
           "kinds are passed over. Files are known by their content; a folder stands for\n"
           "the files directly in it. A run added before, from any file, is skipped: the\n"
           "record imports.csv beside the year files says what was added.\n"
           "  --race        adds races (R), not training runs (T), where a table gives no kind\n"
           "  --dir FOLDER  the year files are in FOLDER, not in the current folder\n"
           "  --data        the year files are in the data folder the program's --data uses\n"
           "  --dry-run     shows what would be added, and writes nothing\n"
           "  --help        shows this text; --version shows the version\n"
           "See also: man stridemonitor-import\n";
}

int runImport(const ImportCommand& command, std::span<const ActivityFormat> formats,
              const ImportStreams& streams) {
    const std::vector<InputFile> files = filesNamed(command.files);
    const InFolder inFolder(command.folder);
    // No screen to ask at: a year file locked past the wait refuses the activity.
    setYearFileLockTimeout(LockTimeout::GiveUp);
    int status = 1;
    try {
        Importer importer(command, formats, streams);
        status = importer.run(files);
    } catch (...) {
        setYearFileLockTimeout(LockTimeout::AskAtScreen);
        throw;
    }
    setYearFileLockTimeout(LockTimeout::AskAtScreen);
    return status;
}

}  // namespace sm
