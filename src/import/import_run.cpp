// The importer's work, in its order: the record read, every file named read, then each
// year's runs screened, decided and written, and every line said.
#include "import/import_run.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>

#include "import/activity_sources.h"
#include "import/import_lines.h"
#include "import/import_policy.h"
#include "import/import_reading.h"
#include "import/import_record.h"
#include "import/import_writing.h"
#include "import/shown_text.h"

namespace sm {

namespace {

namespace fs = std::filesystem;

class Importer {
  public:
    Importer(const ImportCommand& command, std::span<const ActivityFormat> formats,
             const ImportStreams& streams)
        : command_(command),
          formats_(formats),
          output_(streams),
          policy_(record_.lines(), pending_, otherSports_,
                  [this](const std::string& yearField, int fullYear) -> const YearEntries* {
                      const ImportYear& year = years_.of(yearField, fullYear);
                      return year.loadFault.empty() ? &year.entries : nullptr;
                  }),
          writing_(record_, pending_, policy_) {}

    int run(const std::vector<SourceName>& names) {
        try {
            record_.read();
        } catch (const RecordFailure& failure) {
            recordFault_ = failure.text;
        }
        tellUnreadableRecord();
        readSources(
            names, formats_, ReadOptions{command_.distanceUnit},
            [this](const SourceProgress& progress) {
                output_.reading(progress.filesRead, progress.done);
            },
            [this](const SourceItem& item) {
                if (output_.outFailed()) return;
                takeItem(item);
                output_.showProgress();
            });
        settleAll();
        years_.closeAll([this](const std::string& shownName, const Failure& failure) {
            output_.refuse(escapedText(shownName), closingFailedText(failure));
        });
        tellUnreadableRecord();
        output_.finish(command_.dryRun);
        return output_.status();
    }

  private:
    // One item the sources read: a file's activities, or a line that stands for many files
    // of a folder or an archive, passed over unread.
    void takeItem(const SourceItem& item) {
        if (item.count > 0) {
            output_.filesPassedOver(filesPassedOverLine(item.file.notActivities, item.shown),
                                    item.count);
            return;
        }
        FileActivities taken = activitiesOfFile(item.file, item.shown, command_.race);
        if (!taken.fault.empty()) {
            output_.refuse(item.shown, taken.fault);
            return;
        }
        if (!taken.notActivities.empty()) {
            output_.emit({Outcome::Kind::PassedOver,
                          filesPassedOverLine(taken.notActivities, item.shown),
                          {},
                          {}});
            return;
        }
        for (ReadActivity& activity : taken.activities) {
            if (waitsForItsYear(activity)) {
                read_.push_back(std::move(activity));
            } else {
                output_.emit(screened(activity));
            }
        }
    }

    // Lines of the record that cannot be read are said once, at the first look or when the
    // reading under the lock meets them; the runs they may stand for go by the year alone.
    void tellUnreadableRecord() {
        if (unreadableTold_ || record_.unreadableLines() == 0) return;
        unreadableTold_ = true;
        const std::string text = unreadableRecordText(record_.unreadableLines());
        const std::size_t colon = text.find(": ");
        output_.warn(text.substr(0, colon), text.substr(colon + 2));
    }

    // The line of an activity that is no run to look for in its year.
    Outcome screened(const ReadActivity& item) const {
        SportTwin twin;
        const Screening screening = policy_.screen(item, twin);
        return screenedOutcome(item, screening, twin);
    }

    // Whatever needs no year file: faults, what is passed over, the bounds of a run. Nothing
    // when the activity is a run to look for in its year.
    std::optional<Outcome> settle(const ReadActivity& item) const {
        SportTwin twin;
        const Screening screening = policy_.screen(item, twin);
        if (screening == Screening::Run) return std::nullopt;
        return screenedOutcome(item, screening, twin);
    }

    // The runs in the order of their starts, a year at a time: each year's lines are written
    // and flushed to the disk before they are said.
    void settleAll() {
        otherSports_ = otherSportsOf(read_);
        sortByStarts(read_);
        for (std::size_t from = 0; from < read_.size() && !output_.outFailed();) {
            std::size_t to = from + 1;
            while (to < read_.size() &&
                   read_[to].imported.date.year == read_[from].imported.date.year)
                ++to;
            settleYear(std::span(read_).subspan(from, to - from));
            from = to;
        }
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
            } else if (const auto line = policy_.passedOverLine(items[i])) {
                batch.lines.push_back(*line);
                pending_.push_back(*line);
            }
        }
        std::vector<Outcome> decided = settleRuns(runs, batch);
        for (std::size_t i = 0; i < runs.size(); ++i)
            outcomes[runAt[i]] = std::move(decided[i]);
        for (const auto& outcome : outcomes) {
            if (output_.outFailed()) return;
            output_.emit(*outcome);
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
            if (!command_.dryRun && !batch.lines.empty() && recordFault_.empty())
                writing_.writeLinesAlone(batch);
            return outcomes;
        }
        ImportYear& year =
            years_.of(runs.front()->imported.yearField, runs.front()->imported.date.year);
        if (!year.loadFault.empty()) return refuseAll(year.loadFault);
        if (year.lockedOut) return refuseAll(yearFileLockedText(year.entries.shownName));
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
        std::vector<std::string> refused(live.size());
        if (command_.dryRun) {
            policy_.decide(live, year.entries,
                           year.file ? std::optional<int>(year.file->entries) : std::nullopt,
                           batch);
        } else if (const std::string fault = writing_.write(live, year, batch, recordFailed);
                   !fault.empty()) {
            // Nothing of the failed write went in: what was to be added is refused.
            pending_.clear();
            const std::vector<bool> notIn = policy_.notInYearAfterAll(live, year.entries, batch);
            for (std::size_t i = 0; i < live.size(); ++i) {
                if (notIn[i]) refused[i] = fault;
            }
        }
        for (std::size_t i = 0; i < live.size(); ++i)
            outcomes[liveAt[i]] = runOutcome(*live[i], year, batch, i, refused[i], recordFailed);
        return outcomes;
    }

    Outcome runOutcome(const ReadActivity& item, const ImportYear& year, const YearBatch& batch,
                       std::size_t i, const std::string& refused,
                       const std::string& recordFailed) const {
        if (!refused.empty()) return refusal(item.shown, refused);
        const std::string& yearShown = year.entries.shownName;
        switch (batch.verdicts[i]) {
            case Verdict::Recorded:
                return recordedOutcome(item, batch.recorded[i]);
            case Verdict::InYear:
                return inYearOutcome(item, yearShown);
            case Verdict::Full:
                return refusal(item.shown, yearFileFullText(yearShown));
            case Verdict::Add:
                break;
        }
        return addedOutcome(item, yearShown, command_.dryRun, recordFailed);
    }

    const ImportCommand& command_;
    std::span<const ActivityFormat> formats_;
    ImportOutput output_;
    ImportRecord record_;
    // The record's lines of this import not yet written to it: all of them in a dry run, so
    // that it decides as the import would.
    std::vector<RecordLine> pending_;
    std::vector<ReadActivity> read_;       // the activities with a date, waiting for the writing
    std::vector<RecordLine> otherSports_;  // those of another sport among them, as shown
    ImportYears years_;
    SameRunPolicy policy_;
    YearWriting writing_;
    // Not empty: the record does not read, so no run with a start goes in.
    std::string recordFault_;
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
