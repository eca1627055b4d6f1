// The importer's work: the files named, their activities, and the year files they go to.
#include "import/import_run.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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
#include "import/activity_sources.h"
#include "import/import_record.h"
#include "import/iso_time.h"
#include "import/shown_text.h"
#include "import/xml_activities.h"
#include "log/year_file_access.h"
#include "log/year_load.h"
#include "screen/cp437.h"

namespace sm {

namespace {

namespace fs = std::filesystem;

// The progress line is written again at most this often.
constexpr std::chrono::milliseconds kProgressEvery{100};

// Shorter or briefer than this is a fragment of a track (a watch started by mistake, a GPS
// that jumped after the stop), not a run.
constexpr int kShortestRunHundredths = 10;  // 0.1 mile
constexpr int kShortestRunSeconds = 60;
// Faster than this over a whole run is no runner: a vehicle, or a track that jumps.
constexpr int kFastestSecondsPerMile = 210;  // 3:30 a mile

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

    int run(const std::vector<SourceName>& names) {
        started_ = std::chrono::steady_clock::now();
        progress_ = streams_.errIsTerminal;
        try {
            record_.read();
        } catch (const Failure& failure) {
            recordFault_ = std::string(kRecordFileName) + ": " + failureText(failure);
        }
        readSources(
            names, formats_, ReadOptions{command_.distanceUnit},
            [this](const SourceProgress& progress) {
                filesRead_ = progress.filesRead;
                share_ = progress.done;
                showProgress();
            },
            [this](const SourceItem& item) {
                if (outFailed_) return;
                importFile(item);
                showProgress();
            });
        closeYearFiles();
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

    // One line on a terminal, once the import has run past a second, written over in place.
    void showProgress() {
        if (!progress_) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - started_ < streams_.progressAfter || now - shownAt_ < kProgressEvery) return;
        shownAt_ = now;
        progressShown_ = true;
        // The share of the bytes named that has been read: how far "of all" has come, where
        // the files inside an archive are known only as it is read.
        std::fprintf(
            streams_.err,
            "\r%zu %s read (%d %%): %d added, %d skipped, %d passed over, %d refused\033[K",
            filesRead_, filesRead_ == 1 ? "file" : "files", static_cast<int>(share_ * 100), added_,
            skipped_, passedOver_, refused_);
        std::fflush(streams_.err);
    }
    // On a terminal the lines of standard output would start behind the progress line.
    void clearProgressForOutput() {
        if (!progress_) return;
        clearProgress();
    }
    void clearProgress() {
        if (!progressShown_) return;
        progressShown_ = false;
        std::fprintf(streams_.err, "\r\033[K");
        std::fflush(streams_.err);
    }

    void importFile(const SourceItem& input) {
        const ActivityFile& read = input.file;
        if (!read.fault.empty()) {
            refuse(input.shown, read.fault);
            return;
        }
        if (!read.notActivities.empty()) {
            // A line may stand for many files of a folder or an archive, passed over unread.
            say("passed over  " + read.notActivities + "  (" + input.shown + ")");
            passedOver_ += input.count > 0 ? static_cast<int>(input.count) : 1;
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
        auto [at, isNew] = years_.try_emplace(imported.yearField);
        YearState& year = at->second;
        if (!isNew) return year;
        year.fullYear = imported.date.year;
        year.name = yearFileNameOf(imported.yearField);
        year.shownName = resolveYearFileName(year.name);
        try {
            EntrySink sink{year, {}};
            year.shownName = loadYearFileNamed(year.name, sink);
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
        if (line.yearFile != year.shownName) return std::nullopt;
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

    // Whether a record line still stands for an entry: one of its miles and time on one of its
    // days, in its year file as it is now. A line whose entry was taken out (its year file
    // deleted, the line edited) stands for nothing, and the run goes in again.
    static bool standsInYear(const RecordLine& line, const YearState& year) {
        if (line.yearFile != year.shownName) return true;  // another year's: not looked at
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
                  const RecordLine*& recorded) const {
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
        recorded =
            record_.sameRunAs(*activity.startUtc, *activity.meters,
                              [&year](const RecordLine& line) { return standsInYear(line, year); });
        if (recorded != nullptr) return Verdict::Recorded;
        return unrecordedEntryAlike(year, key) ? Verdict::InYear : Verdict::Add;
    }

    RecordLine recordLineOf(const Activity& activity, const YearState& year,
                            const std::string& file) const {
        return {*activity.startUtc, *activity.seconds, *activity.meters, year.shownName, file};
    }

    // The record line of a run whose entry is on the disk. Its entry stays when the line
    // cannot be written: the run is added, and today's rule knows it again.
    void recordAdded(const Activity& activity, const YearState& year, const std::string& file) {
        try {
            record_.append(recordLineOf(activity, year, file));
        } catch (const Failure& failure) {
            recordFailure_ = failure.condition == kDiskFull ? "disk full" : failureText(failure);
        }
    }

    // The step under the record's lock when the run has a start, else at once.
    void withRecord(const Activity& activity, const std::function<void()>& step) {
        if (activity.startUtc) {
            record_.locked(step);
        } else {
            step();
        }
    }

    // Checks the run and writes its entry and record line, all under the year file's lock
    // (and the record's), so that another import at the same time cannot add it too.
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
                } catch (const Failure&) {
                }
                return;
            }
            if (yearFileFull(*year.file)) throw Refusal{"year file " + year.shownName + " full"};
            appendEntryHeld(*year.file, imported.entry, imported.yearField);
            year.seenUpTo = year.file->dataEnd;
            year.add(imported.entry);
            if (activity.startUtc) recordAdded(activity, year, file);
        };
        if (!year.file) {
            std::string path;
            bool made = false;
            withRecord(activity, [&] {
                if (!nameExists(resolveYearFileName(year.name))) {
                    verdict = check(activity, imported, year, recorded);
                    if (verdict != Verdict::Add) return;
                    made = createYearFileWithEntry(year.name, imported.entry, imported.yearField,
                                                   path, [&] {
                                                       year.shownName = path;
                                                       if (activity.startUtc)
                                                           recordAdded(activity, year, file);
                                                   });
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
            *year.file, year.seenUpTo, [&year](const LogEntry& entry) { year.add(entry); },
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
        if (!recordFailure_.empty()) {
            warn(shown, std::string("added, but not to the record ") + kRecordFileName + ": " +
                            recordFailure_);
            recordFailure_.clear();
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
    bool progressShown_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point shownAt_;
    std::size_t filesRead_ = 0;
    double share_ = 0;  // of the bytes named, read so far
    bool outFailed_ = false;
    int added_ = 0;
    int skipped_ = 0;
    int passedOver_ = 0;
    int refused_ = 0;
    int warned_ = 0;
    std::string recordFailure_;  // the record line of the run just added could not be written
};

}  // namespace

std::optional<ImportCommand> parseImportCommand(std::span<const std::string> args,
                                                std::string& error) {
    constexpr std::string_view kFlags[] = {"--race", "--dry-run", "--km", "--miles"};
    const auto read = readCompanionArguments(args, kFlags, "no file to import", error);
    if (!read) return std::nullopt;
    ImportCommand command;
    command.action = read->action;
    const auto given = [&](std::string_view flag) {
        return std::find(read->flags.begin(), read->flags.end(), flag) != read->flags.end();
    };
    command.race = given("--race");
    command.dryRun = given("--dry-run");
    if (given("--km") && given("--miles")) {
        error = "--km and --miles cannot be given together";
        return std::nullopt;
    }
    if (given("--km")) command.distanceUnit = DistanceUnit::Km;
    if (given("--miles")) command.distanceUnit = DistanceUnit::Miles;
    command.folder = read->folder;
    command.dataFolder = read->dataFolder;
    command.files = read->operands;
    return command;
}

std::string_view importHelpText() {
    return "Usage: stridemonitor-import [--race] [--dir FOLDER | --data] [--dry-run]\n"
           "                            [--km | --miles] FILE...\n"
           "Adds the runs of GPX, TCX and FIT activity files and of CSV tables to the year\n"
           "files, one entry for each run, on the date it started where it was run (the\n"
           "file's own local time, else TZ). Other sports, fragments and files of other\n"
           "kinds are passed over. Files are known by their content, and may be gzipped\n"
           "(a.fit.gz); a folder stands for its files and subfolders, a zip for its files\n"
           "and the zips in it. A service's account archive (Strava's export_NNN.zip,\n"
           "Garmin's export with DI_CONNECT/) is read as it is. A run added before, from\n"
           "any file, is skipped: the record imports.csv beside the year files says what\n"
           "was added.\n"
           "  --race        adds races (R), not training runs (T), where a table gives no kind\n"
           "  --dir FOLDER  the year files are in FOLDER, not in the current folder\n"
           "  --data        the year files are in the data folder the program's --data uses\n"
           "  --dry-run     shows what would be added, and writes nothing\n"
           "  --km, --miles the unit of a table's column named \"Distance\" alone\n"
           "  --help        shows this text; --version shows the version\n"
           "See also: man stridemonitor-import\n";
}

int runImport(const ImportCommand& command, std::span<const ActivityFormat> formats,
              const ImportStreams& streams) {
    // Made absolute before the year folder becomes the current one.
    std::vector<SourceName> names;
    for (const std::string& name : command.files) {
        std::error_code error;
        names.push_back({fs::absolute(name, error).string(), name});
    }
    const InFolder inFolder(command.folder);
    // No screen to ask at: a year file locked past the wait refuses the activity.
    setYearFileLockTimeout(LockTimeout::GiveUp);
    int status = 1;
    try {
        Importer importer(command, formats, streams);
        status = importer.run(names);
    } catch (...) {
        setYearFileLockTimeout(LockTimeout::AskAtScreen);
        throw;
    }
    setYearFileLockTimeout(LockTimeout::AskAtScreen);
    return status;
}

}  // namespace sm
