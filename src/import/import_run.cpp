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
#include <new>
#include <optional>
#include <tuple>
#include <utility>

#include "base/cp437.h"
#include "base/failure.h"
#include "base/file_io.h"
#include "base/number_format.h"
#include "base/numeric.h"
#include "command_line/companion_programs.h"
#include "data/calendar.h"
#include "data/year_file.h"
#include "data/year_file_access.h"
#include "data/year_file_name.h"
#include "data/year_load.h"
#include "import/activity_entry.h"
#include "import/activity_sources.h"
#include "import/import_record.h"
#include "import/iso_time.h"
#include "import/shown_text.h"
#include "import/xml_activities.h"

namespace sm {

namespace {

namespace fs = std::filesystem;

// The progress line is written again at most this often.
constexpr std::chrono::milliseconds kProgressEvery{100};

// Shorter or briefer than this is a fragment of a track (a watch started by mistake, a GPS
// that jumped after the stop), not a run.
constexpr int kShortestRunHundredths = 10;  // 0.1 mile
constexpr int kShortestRunSeconds = 60;
// Faster than this for a mile is no runner (the mile's record is a few seconds slower): a
// vehicle, or a track that jumps. Longer runs are held to it stretched by Riegel's exponent.
constexpr double kFastestMileSeconds = 223;  // 3:43
constexpr double kRiegelExponent = 1.06;
constexpr double kMetersPerMile = 1609.344;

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
    return dayNumberOf({year, month, day}) - dayNumberOf({year, 1, 1});
}

// The failure as the error screen and the program's own standard-error line give it.
std::string failureText(const Failure& failure) {
    std::string text =
        "error " + std::to_string(failure.condition) + " at " + std::to_string(failure.location);
    if (!failure.where.empty()) text += ", " + cp437TextToUtf8(failure.where);
    return text;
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

// Shorter or briefer than this is a fragment; see kShortestRunHundredths.
bool tooShort(const RunKey& key) {
    return key.hundredths < kShortestRunHundredths || key.seconds < kShortestRunSeconds;
}

// What no runner has run: 3:43 for a mile, and for longer runs that time stretched by Riegel's
// exponent, as the records of longer races slow (a marathon in 2:00:35 is inside it, 25.26
// miles in 98:30 is not). Below a mile the mile's pace is the bound.
bool tooFast(const RunKey& key) {
    const double miles = key.hundredths / 100;
    const double bound = miles < 1 ? kFastestMileSeconds * miles
                                   : kFastestMileSeconds * std::pow(miles, kRiegelExponent);
    return key.seconds < bound;
}

// One activity read, waiting for its turn: every file is read before anything is written,
// so that the runs go in by their starts whatever the order of the files.
struct ReadActivity {
    Activity activity;
    ImportedEntry imported;  // its entry, or the fault that keeps it from being one
    std::string file;        // the input as shown
    std::string shown;       // and which activity of it this is
};

// What became of an activity: a line on standard output, or a refusal on standard error.
struct Outcome {
    enum class Kind { Added, Skipped, PassedOver, Refused } kind = Kind::Refused;
    std::string text;     // the output line, or the fault
    std::string what;     // what a refusal names
    std::string warning;  // an added run whose record line could not be written
};

Outcome refusal(std::string what, std::string fault) {
    return {Outcome::Kind::Refused, std::move(fault), std::move(what), {}};
}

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
        } catch (const RecordFailure& failure) {
            recordFault_ = failure.text;
        }
        tellUnreadableRecord();
        readSources(
            names, formats_, ReadOptions{command_.distanceUnit},
            [this](const SourceProgress& progress) {
                filesRead_ = progress.filesRead;
                share_ = progress.done;
                showProgress();
            },
            [this](const SourceItem& item) {
                if (outFailed_) return;
                takeItem(item);
                showProgress();
            });
        settleAll();
        closeYearFiles();
        tellUnreadableRecord();
        if (progress_) clearProgress();
        say(std::to_string(added_) + (command_.dryRun ? " would be added, " : " added, ") +
            std::to_string(skipped_) + " skipped, " + std::to_string(passedOver_) +
            " passed over, " + std::to_string(refused_) + " refused");
        return refused_ > 0 || warned_ > 0 || outFailed_ ? 1 : 0;
    }

    // One item the sources read: a file's activities, or a line that stands for many files
    // of a folder or an archive, passed over unread.
    void takeItem(const SourceItem& item) {
        if (item.count > 0) {
            say("passed over  " + item.file.notActivities + "  (" + item.shown + ")");
            passedOver_ += static_cast<int>(item.count);
            return;
        }
        takeFile(item.file, item.shown);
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

    // One line on standard output, flushed at once, so that a stop by a signal never loses
    // the line of a run already written. A line that cannot be written ends the import, with
    // one line on standard error.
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

    void emit(const Outcome& outcome) {
        switch (outcome.kind) {
            case Outcome::Kind::Refused:
                refuse(outcome.what, outcome.text);
                return;
            case Outcome::Kind::Added:
                ++added_;
                break;
            case Outcome::Kind::Skipped:
                ++skipped_;
                break;
            case Outcome::Kind::PassedOver:
                ++passedOver_;
                break;
        }
        say(outcome.text);
        if (!outcome.warning.empty()) warn(outcome.what, outcome.warning);
        // Written again as the runs go in, once it has been cleared for the line.
        showProgress();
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

    void takeFile(const ActivityFile& read, const std::string& file) {
        if (!read.fault.empty()) {
            refuse(file, read.fault);
            return;
        }
        if (!read.notActivities.empty()) {
            emit({Outcome::Kind::PassedOver,
                  "passed over  " + read.notActivities + "  (" + file + ")",
                  {},
                  {}});
            return;
        }
        if (read.activities.empty()) {
            refuse(file, "no activity");
            return;
        }
        for (const Activity& activity : read.activities) {
            ReadActivity item{activity, entryOfActivity(activity, command_.race), file, file};
            if (!activity.where.empty()) item.shown += ", " + escapedText(activity.where);
            // What has no date never becomes a run, and has no place among the runs' lines.
            if (!activity.fault.empty() || item.imported.date.year == 0) {
                const auto settled = settle(item);
                emit(settled ? *settled : refusal(item.shown, "no start time"));
                continue;
            }
            read_.push_back(std::move(item));
        }
    }

    // The runs in the order of their starts, a year at a time: each year's lines are written
    // and flushed to the disk before they are said.
    void settleAll() {
        // The activities of another sport, for those that name none to be matched against,
        // whichever file they came in.
        for (const ReadActivity& other : read_) {
            if (!other.activity.otherSport.empty() && other.activity.startUtc &&
                other.activity.meters)
                otherSports_.push_back({*other.activity.startUtc,
                                        0,
                                        *other.activity.meters,
                                        {},
                                        other.shown,
                                        other.activity.otherSport});
        }
        std::stable_sort(read_.begin(), read_.end(),
                         [](const ReadActivity& a, const ReadActivity& b) {
                             const CalendarDate& x = a.imported.date;
                             const CalendarDate& y = b.imported.date;
                             const auto start = [](const ReadActivity& item) {
                                 return item.activity.startUtc.value_or(INT64_MAX);
                             };
                             return std::tuple(x.year, x.month, x.day, start(a)) <
                                    std::tuple(y.year, y.month, y.day, start(b));
                         });
        for (std::size_t from = 0; from < read_.size() && !outFailed_;) {
            std::size_t to = from + 1;
            while (to < read_.size() &&
                   read_[to].imported.date.year == read_[from].imported.date.year)
                ++to;
            settleYear(std::span(read_).subspan(from, to - from));
            from = to;
        }
    }

    static std::string minutesText(double seconds) {
        const auto total = static_cast<std::int64_t>(roundHalfEven(seconds));
        const std::int64_t rest = total % 60;
        return std::to_string(total / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
    }

    static std::string runText(const ImportedEntry& imported) {
        const LogEntry& entry = imported.entry;
        return isoDate(imported.date) + "  " + fixedForm(entry.miles, 2) + " mi  " +
               fixedForm(entry.minutes, 0) + ":" + (entry.seconds < 10 ? "0" : "") +
               fixedForm(entry.seconds, 0);
    }

    // The date, miles and time of an activity as far as it gives them, for a line that passes
    // it over: a swim with no distance still says its day.
    static std::string knownText(const ReadActivity& item) {
        if (item.imported.fault.empty()) return runText(item.imported);
        if (item.imported.date.year == 0) return {};
        const Activity& activity = item.activity;
        std::string text = isoDate(item.imported.date);
        if (activity.meters && std::isfinite(*activity.meters) && *activity.meters > 0 &&
            *activity.meters < 1e9) {
            text +=
                "  " +
                fixedForm(
                    static_cast<Real>(roundHalfEven(*activity.meters / kMetersPerMile * 100) / 100),
                    2) +
                " mi";
        }
        if (activity.seconds && std::isfinite(*activity.seconds) && *activity.seconds >= 0 &&
            *activity.seconds < 1e9) {
            text += "  " + minutesText(*activity.seconds);
        }
        return text;
    }

    static Outcome passedOver(const std::string& why, const std::string& run,
                              const std::string& shown) {
        return {Outcome::Kind::PassedOver,
                "passed over " + run + (run.empty() ? " " : "  ") + why + "  (" + shown + ")",
                {},
                {}};
    }

    // A passed-over activity of another sport that is the same as this one: met in this
    // import (in any file, before or after it), or remembered in the record.
    std::optional<std::pair<std::string, std::string>> passedOverTwin(
        const Activity& activity) const {
        const auto sameAs = [&](const RecordLine& line) {
            return !line.isRun() && sameRun(line, *activity.startUtc, *activity.meters);
        };
        for (const RecordLine& line : otherSports_) {
            if (sameRun(line, *activity.startUtc, *activity.meters))
                return std::pair(escapedText(line.sport), line.source);
        }
        for (const auto* lines : {&record_.lines(), &pending_}) {
            for (const RecordLine& line : *lines) {
                if (sameAs(line))
                    return std::pair(escapedText(line.sport, false),
                                     escapedText(line.source, false));
            }
        }
        return std::nullopt;
    }

    // Whatever needs no year file: faults, what is passed over, the bounds of a run. Nothing
    // when the activity is a run to look for in its year.
    std::optional<Outcome> settle(const ReadActivity& item) const {
        const Activity& activity = item.activity;
        const ImportedEntry& imported = item.imported;
        // A reader may name the place in its fault already ("line 3: bad date").
        const auto refused = [&](const std::string& fault) {
            const bool placed = !activity.where.empty() && fault.starts_with(activity.where + ":");
            return refusal(placed ? item.file : item.shown, fault);
        };
        if (!activity.fault.empty()) return refused(activity.fault);
        if (!activity.passOver.empty())
            return passedOver(activity.passOver, knownText(item), item.shown);
        if (!activity.otherSport.empty())
            return passedOver(escapedText(activity.otherSport), knownText(item), item.shown);
        // Tables are runs as the runner typed them; files recorded by a device may hold
        // fragments, checks of the heart that go nowhere, and tracks that jumped.
        if (activity.startUtc && imported.date.year != 0 &&
            (!activity.meters || !(*activity.meters > 0)))
            return passedOver("no distance", knownText(item), item.shown);
        if (!imported.fault.empty()) return refused(imported.fault);
        if (!activity.startUtc) return std::nullopt;
        const std::string run = runText(imported);
        const RunKey key = keyOf(imported.entry);
        if (tooShort(key)) return passedOver("too short", run, item.shown);
        if (!activity.namesRun) {
            if (const auto twin = passedOverTwin(activity))
                return passedOver(twin->first + ", as in " + twin->second, run, item.shown);
        }
        if (tooFast(key)) {
            // A file that says it is a run has a broken track; one that says nothing was no run.
            if (!activity.namesRun) return passedOver("too fast for a run", run, item.shown);
            return refusal(item.shown, "too fast for a run: " + fixedForm(imported.entry.miles, 2) +
                                           " mi in " + run.substr(run.rfind("  ") + 2));
        }
        return std::nullopt;
    }

    // The record line that remembers an activity passed over for its sport, when no line
    // remembers it already.
    std::optional<RecordLine> passedOverLine(const ReadActivity& item) const {
        const Activity& activity = item.activity;
        if (activity.otherSport.empty() || !activity.passOver.empty() || !activity.startUtc ||
            !activity.meters || !(*activity.meters > 0) || !activity.fault.empty())
            return std::nullopt;
        const std::string sport = escapedText(activity.otherSport, false);
        for (const auto* lines : {&record_.lines(), &pending_}) {
            for (const RecordLine& line : *lines) {
                if (!line.isRun() && line.sport == sport &&
                    sameRun(line, *activity.startUtc, *activity.meters))
                    return std::nullopt;
            }
        }
        const double seconds =
            activity.seconds && std::isfinite(*activity.seconds) ? *activity.seconds : 0;
        return RecordLine{*activity.startUtc, seconds, *activity.meters, {}, item.file, sport};
    }

    YearState& yearState(const ImportedEntry& imported) {
        return yearStateOf(imported.yearField, imported.date.year);
    }

    YearState& yearStateOf(const std::string& yearField, int fullYearNumber) {
        auto [at, isNew] = years_.try_emplace(yearField);
        YearState& year = at->second;
        if (!isNew) return year;
        year.fullYear = fullYearNumber;
        // By the name rule of the year question: a year kept under its full number (2026.DAT)
        // goes on there while no 26.DAT stands beside it, as resolveYearFileName finds.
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
        if (!line.isRun() || !namesYear(line, year)) return std::nullopt;
        Activity recorded;
        recorded.startUtc = line.start;
        recorded.seconds = line.seconds;
        recorded.meters = line.metres;
        const ImportedEntry here = entryOfActivity(recorded, false);
        if (!here.fault.empty()) return std::nullopt;
        recorded.utcOffsetSeconds = 0;
        const ImportedEntry inUtc = entryOfActivity(recorded, false);
        const RunKey key = keyOf(here.entry);
        const auto dayHere = [&year](const CalendarDate& date) {
            return dayNumberOf(date) - dayNumberOf({year.fullYear, 1, 1});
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
        if (line.byHand != ByHand::No) return true;
        if (!namesYear(line, year)) {
            // A name that is no year's of two or four digits is no file an import writes.
            if (otherYearFileName(line.yearFile).empty()) return true;
            YearState& its =
                yearStateOf(yearFieldOf(line.yearFile), *yearOfFileName(line.yearFile));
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

    // The record's lines and those of this import not written to it yet (all of them in a
    // dry run), each once.
    template <class Visit>
    void forEachRecordLine(Visit visit) const {
        for (const RecordLine& line : record_.lines())
            visit(line);
        for (const RecordLine& line : pending_)
            visit(line);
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
        forEachRecordLine([&](const RecordLine& line) {
            const auto entry = recordedEntry(line, year);
            if (!entry || entry->hundredths != key.hundredths || entry->seconds != key.seconds)
                return;
            for (const int wanted :
                 {entry->hereDay, entry->utcDay, entry->utcDay - 1, entry->utcDay + 1}) {
                bool took = false;
                for (std::size_t i = 0; i < days.size() && !took; ++i) {
                    if (!claimed[i] && days[i] == wanted) claimed[i] = took = true;
                }
                if (took) break;
            }
        });
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (!claimed[i] && days[i] == day) return true;
        }
        return false;
    }

    // The check of one run, against the record, the runs before it and the year as they
    // stand.
    // `rowsBefore`: the rows alike in day, miles and time decided before this one.
    Verdict check(const Activity& activity, const ImportedEntry& imported, const YearState& year,
                  RecordLine& recorded, int rowsBefore = 0) {
        const RunKey key = keyOf(imported.entry);
        if (!activity.startUtc) {
            // A table's row has no start: its month, day, miles and time alone decide, and each
            // alike entry stands for one row, so that two runs of one loop in a day stay two.
            const auto found = year.runs.find({key.hundredths, key.seconds});
            if (found == year.runs.end()) return Verdict::Add;
            const int day = dayOfYear(year.fullYear, key.month, key.day);
            const auto alike = std::count(found->second.begin(), found->second.end(), day);
            return alike > rowsBefore ? Verdict::InYear : Verdict::Add;
        }
        bool known = false;
        forEachRecordLine([&](const RecordLine& line) {
            if (known || !line.isRun() || !sameRun(line, *activity.startUtc, *activity.meters) ||
                !standsInYear(line, year))
                return;
            recorded = line;
            known = true;
        });
        if (known) return Verdict::Recorded;
        return unrecordedEntryAlike(year, key) ? Verdict::InYear : Verdict::Add;
    }

    RecordLine recordLineOf(const Activity& activity, const YearState& year,
                            const std::string& file) const {
        return {*activity.startUtc, *activity.seconds, *activity.meters, year.shownName, file,
                kRunSport};
    }

    // The decisions for the runs of one year, made together under the locks.
    struct YearBatch {
        std::vector<Verdict> verdicts;     // of each run, in order; Add for one refused
        std::vector<RecordLine> recorded;  // the line that knew a run skipped
        std::vector<std::string> refused;  // not empty: this run is refused, and why
        std::vector<LogEntry> entries;     // to be added
        std::vector<RecordLine> lines;     // to be recorded
    };

    // Decides every run of the batch in turn, each counting the ones before it.
    void decide(const std::vector<const ReadActivity*>& runs, YearState& year, YearBatch& batch) {
        batch.verdicts.assign(runs.size(), Verdict::Add);
        batch.recorded.assign(runs.size(), RecordLine{});
        batch.refused.assign(runs.size(), std::string());
        batch.entries.clear();
        std::map<std::tuple<double, double, int>, int> rowsSeen;  // by miles, time and day
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const ReadActivity& item = *runs[i];
            int* rowsBefore = nullptr;
            if (!item.activity.startUtc) {
                const RunKey key = keyOf(item.imported.entry);
                rowsBefore = &rowsSeen[{key.hundredths, key.seconds,
                                        dayOfYear(year.fullYear, key.month, key.day)}];
            }
            const Verdict verdict = check(item.activity, item.imported, year, batch.recorded[i],
                                          rowsBefore ? (*rowsBefore)++ : 0);
            batch.verdicts[i] = verdict;
            if (verdict == Verdict::Recorded) continue;
            if (verdict == Verdict::Add) {
                if (year.file && year.file->entries + std::ssize(batch.entries) >= kMostEntries) {
                    batch.refused[i] = "year file " + year.shownName + " full";
                    continue;
                }
                year.add(item.imported.entry);
                batch.entries.push_back(item.imported.entry);
            }
            // A run skipped as in the year is that entry: the record stands for it from now
            // on, whatever the time zone of a later import.
            if (item.activity.startUtc) {
                batch.lines.push_back(recordLineOf(item.activity, year, item.file));
                pending_.push_back(batch.lines.back());
            }
        }
    }

    // The record's lines of the batch, written and flushed before the entries they stand for,
    // so that an entry on the disk always has its record line. One that cannot be written
    // leaves the entries to go in: the rule of day, miles and time knows them again.
    void writeRecord(YearBatch& batch, std::string& failed) {
        try {
            record_.append(batch.lines);
            pending_.clear();
        } catch (const RecordFailure& failure) {
            failed = failure.why;
        }
    }

    // Writes the year's entries and the record's lines, the checks made under the year file's
    // lock and the record's, so that another import at the same time cannot add them too.
    void decideAndWrite(const std::vector<const ReadActivity*>& runs, YearState& year,
                        YearBatch& batch, std::string& recordFailed) {
        constexpr int kTries = 3;
        for (int tried = 1;; ++tried) {
            const auto runsBefore = year.runs;
            const off_t seenBefore = year.seenUpTo;
            const std::size_t pendingBefore = pending_.size();
            const std::size_t linesBefore = batch.lines.size();
            try {
                tryToWrite(runs, year, batch, recordFailed);
                return;
            } catch (const RecordMadeMeanwhile&) {
                year.runs = runsBefore;
                year.seenUpTo = seenBefore;
                pending_.resize(std::min(pending_.size(), pendingBefore));
                batch.lines.resize(std::min(batch.lines.size(), linesBefore));
                if (tried == kTries) throw RecordLocked{};
            }
        }
    }

    void tryToWrite(const std::vector<const ReadActivity*>& runs, YearState& year, YearBatch& batch,
                    std::string& recordFailed) {
        const auto runsBefore = year.runs;
        const std::size_t pendingBefore = pending_.size();
        const std::size_t linesBefore = batch.lines.size();
        // The lines were written already, or are still to be written once the file is open.
        const auto undo = [&] {
            year.runs = runsBefore;
            if (pending_.size() > pendingBefore) pending_.resize(pendingBefore);
            batch.lines.resize(std::min(batch.lines.size(), linesBefore));
        };
        if (!year.file) {
            bool made = false;
            bool there = false;
            record_.locked([&] {
                if (nameExists(resolveYearFileName(year.name))) {
                    there = true;
                    return;
                }
                decide(runs, year, batch);
                writeRecord(batch, recordFailed);
                if (batch.entries.empty()) return;  // made with its first line, and only then
                std::string path;
                try {
                    made = createYearFileWithEntries(year.name, batch.entries,
                                                     runs.front()->imported.yearField, path, [] {});
                } catch (...) {
                    undo();
                    throw;
                }
                if (made) {
                    year.shownName = path;
                } else {
                    // Made by another program meanwhile: decided again once it is open.
                    undo();
                    batch.lines.clear();
                    there = true;
                }
            });
            if (!there) return;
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
            [&] {
                record_.locked([&] {
                    const auto caughtUp = year.runs;
                    decide(runs, year, batch);
                    writeRecord(batch, recordFailed);
                    try {
                        appendEntriesHeld(*year.file, batch.entries,
                                          runs.front()->imported.yearField);
                    } catch (...) {
                        year.runs = caughtUp;
                        throw;
                    }
                    year.seenUpTo = year.file->dataEnd;
                });
            });
    }

    // The runs of one year: checked and written together, their lines said once on the disk.
    void settleYear(std::span<ReadActivity> items) {
        std::vector<std::optional<Outcome>> outcomes(items.size());
        std::vector<const ReadActivity*> runs;
        std::vector<std::size_t> runAt;
        YearBatch batch;
        for (std::size_t i = 0; i < items.size(); ++i) {
            outcomes[i] = settle(items[i]);
            if (!outcomes[i]) {
                runs.push_back(&items[i]);
                runAt.push_back(i);
            } else if (const auto line = passedOverLine(items[i])) {
                batch.lines.push_back(*line);
                pending_.push_back(*line);
            }
        }
        std::vector<Outcome> decided = settleRuns(runs, batch);
        for (std::size_t i = 0; i < runs.size(); ++i)
            outcomes[runAt[i]] = std::move(decided[i]);
        for (const auto& outcome : outcomes) {
            if (outFailed_) return;
            emit(*outcome);
        }
    }

    std::vector<Outcome> settleRuns(const std::vector<const ReadActivity*>& runs,
                                    YearBatch& batch) {
        std::vector<Outcome> outcomes;
        const auto refuseAll = [&](const std::string& fault) {
            outcomes.clear();
            for (const ReadActivity* run : runs)
                outcomes.push_back(refusal(run->shown, fault));
            return outcomes;
        };
        if (runs.empty()) {
            // Only activities passed over: their lines are remembered all the same.
            if (!command_.dryRun && !batch.lines.empty() && recordFault_.empty()) {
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
            return outcomes;
        }
        YearState& year = yearState(runs.front()->imported);
        if (!year.loadFault.empty()) return refuseAll(year.loadFault);
        if (year.lockedOut) return refuseAll("year file " + year.shownName + " locked");
        std::vector<const ReadActivity*> live;
        std::vector<std::size_t> liveAt;
        outcomes.resize(runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i]->activity.startUtc && !recordFault_.empty()) {
                outcomes[i] = refusal(runs[i]->shown, recordFault_);
            } else {
                live.push_back(runs[i]);
                liveAt.push_back(i);
            }
        }
        if (live.empty()) return outcomes;
        std::string recordFailed;
        if (command_.dryRun) {
            decide(live, year, batch);
        } else {
            std::string fault;
            try {
                decideAndWrite(live, year, batch, recordFailed);
            } catch (const YearFileLocked&) {
                year.lockedOut = true;
                fault = "year file " + year.shownName + " locked";
            } catch (const RecordLocked&) {
                fault = std::string("record ") + kRecordFileName + " locked";
            } catch (const RecordFailure& failure) {
                fault = failure.text;
            } catch (const YearInTwoFiles& two) {
                fault = yearInTwoFilesText(two);
            } catch (const CutShortLine& cut) {
                // The file now at the year's name (put there meanwhile) ends cut short.
                fault = cutShortAdvice(cut);
            } catch (const Failure& failure) {
                const std::string why =
                    failure.condition == kDiskFull ? "disk full" : failureText(failure);
                fault = "year file " + year.shownName + ": " + why;
            }
            if (!fault.empty()) {
                pending_.clear();
                // What was decided as in the year or recorded stays so; what was to be
                // added is refused.
                if (batch.verdicts.size() != live.size()) {
                    batch.verdicts.assign(live.size(), Verdict::Add);
                    batch.refused.assign(live.size(), std::string());
                    batch.recorded.assign(live.size(), RecordLine{});
                }
                // A run skipped as the twin of one this batch was to add is not in the year
                // either: checked again against the year as it stands, it is refused too.
                for (std::size_t i = 0; i < live.size(); ++i) {
                    if (!batch.refused[i].empty()) continue;
                    RecordLine unused;
                    if (batch.verdicts[i] == Verdict::Add ||
                        check(live[i]->activity, live[i]->imported, year, unused) == Verdict::Add)
                        batch.refused[i] = fault;
                }
            }
        }
        for (std::size_t i = 0; i < live.size(); ++i)
            outcomes[liveAt[i]] = runOutcome(*live[i], year, batch, i, recordFailed);
        return outcomes;
    }

    Outcome runOutcome(const ReadActivity& item, const YearState& year, const YearBatch& batch,
                       std::size_t i, const std::string& recordFailed) const {
        if (!batch.refused[i].empty()) return refusal(item.shown, batch.refused[i]);
        const std::string run = runText(item.imported);
        std::string note;
        if (!item.activity.typeNote.empty())
            note += "  " + escapedText(item.activity.typeNote) + " taken as a run";
        if (const int points = item.activity.pointsWithoutPosition; points > 0)
            note += "  " + std::to_string(points) +
                    (points == 1 ? " point without a position" : " points without a position");
        switch (batch.verdicts[i]) {
            case Verdict::Recorded: {
                const RecordLine& recorded = batch.recorded[i];
                return {Outcome::Kind::Skipped,
                        "skipped " + run + "  already in " + escapedText(recorded.yearFile, false) +
                            " from " + escapedText(recorded.source, false) + "  (" + item.shown +
                            ")" + note,
                        item.shown,
                        {}};
            }
            case Verdict::InYear:
                return {Outcome::Kind::Skipped,
                        "skipped " + run + "  already in " + escapedText(year.shownName) + "  (" +
                            item.shown + ")" + note,
                        item.shown,
                        {}};
            case Verdict::Add:
                break;
        }
        std::string warning;
        if (!recordFailed.empty() && item.activity.startUtc)
            warning = std::string("added, but not to the record ") + kRecordFileName + ": " +
                      recordFailed;
        return {Outcome::Kind::Added,
                std::string(command_.dryRun ? "would add " : "added ") + run + "  to " +
                    escapedText(year.shownName) + "  (" + item.shown + ")" + note,
                item.shown, warning};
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
    // The record's lines of this import not yet written to it: all of them in a dry run, so
    // that it decides as the import would.
    std::vector<RecordLine> pending_;
    std::vector<ReadActivity> read_;       // the activities with a date, waiting for the writing
    std::vector<RecordLine> otherSports_;  // those of another sport among them, as shown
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
    bool unreadableTold_ = false;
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
    // No screen to ask at, so no hook is installed: a year file locked past the wait refuses
    // the activity.
    Importer importer(command, formats, streams);
    return importer.run(names);
}

}  // namespace sm
