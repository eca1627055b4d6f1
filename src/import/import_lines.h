// Every line the importer prints, in its words: what became of each activity (added,
// skipped, passed over, refused), the faults it names, the progress line and the summary;
// and the printing of them on the two streams, counted for the summary and the exit status.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

#include "import/activity.h"
#include "import/activity_entry.h"
#include "import/import_record.h"

namespace sm {

struct Failure;
struct ReadActivity;
struct SportTwin;
enum class Screening;

struct ImportStreams {
    std::FILE* out;
    std::FILE* err;
    bool errIsTerminal = false;  // a progress line goes there once the import runs long
    std::chrono::milliseconds progressAfter{1000};
};

// What became of an activity: a line on standard output, or a refusal on standard error.
struct Outcome {
    enum class Kind { Added, Skipped, PassedOver, Refused } kind = Kind::Refused;
    std::string text;     // the output line, or the fault
    std::string what;     // what a refusal names
    std::string warning;  // an added run whose record line could not be written
};

Outcome refusal(std::string what, std::string fault);

// "a.gpx", or "a.gpx, track 2" for one activity of several.
std::string activityShown(const std::string& file, const Activity& activity);

// "2026-03-05  6.21 mi  45:30": the date, miles and time of the entry.
std::string runText(const ImportedEntry& imported);

// The line for an activity passed over or refused before its year is looked at, by the
// screening's reason; `twin` for a twin of another sport.
Outcome screenedOutcome(const ReadActivity& item, Screening screening, const SportTwin& twin);

// "passed over  a settings file  (watch/settings.fit)": a file, or a count of files of a
// folder or an archive, that holds no activity.
std::string filesPassedOverLine(const std::string& notActivities, const std::string& shown);

// The lines of a run checked against its year: added (`dryRun`: would add), skipped as
// recorded or as in the year, each with what the activity's reader noted.
Outcome addedOutcome(const ReadActivity& item, const std::string& yearShown, bool dryRun,
                     const std::string& recordFailed);
Outcome recordedOutcome(const ReadActivity& item, const RecordLine& recorded);
Outcome inYearOutcome(const ReadActivity& item, const std::string& yearShown);

// The faults that refuse a file or a run.
std::string noActivityText();
std::string noStartTimeText();
std::string yearFileLockedText(const std::string& yearShown);
std::string yearFileFullText(const std::string& yearShown);
std::string recordLockedText();
// A year file that failed while it was written ("year file 26.DAT: error 70 at 204"), the
// disk full in words.
std::string yearFileFailedText(const std::string& yearShown, const Failure& failure);
// A year file that does not load: "26.DAT does not load: error 62 at 102, IN 26.DAT, LINE 2".
std::string doesNotLoadText(const std::string& yearShown, const Failure& failure);
// A year file whose close failed, as its refusal names it and says why.
std::string closingFailedText(const Failure& failure);

// The summary: "3 added, 1 skipped, 0 passed over, 0 refused".
struct ImportCounts {
    int added = 0;
    int skipped = 0;
    int passedOver = 0;
    int refused = 0;
};
std::string summaryLine(const ImportCounts& counts, bool dryRun);

// The progress line on a terminal, to be written over in place: "\r12 files read (40 %): ...".
std::string progressLine(std::size_t filesRead, double share, const ImportCounts& counts);

// The lines on the two streams: every line of standard output flushed at once, so that a stop
// by a signal never loses the line of a run already written; a refusal after the lines before
// it, so that both streams into one place keep their order; on a terminal, a progress line
// once the import has run past its time, cleared for every other line.
class ImportOutput {
  public:
    explicit ImportOutput(const ImportStreams& streams);

    // One line on standard output. A line that cannot be written ends the import, with one
    // line on standard error.
    void say(const std::string& line);
    // One refused file or activity on standard error.
    void refuse(const std::string& what, const std::string& fault);
    // A fault that refuses nothing, but that the exit status tells of.
    void warn(const std::string& what, const std::string& fault);
    // The line of what became of an activity, counted.
    void emit(const Outcome& outcome);
    // A line for `count` files passed over unread.
    void filesPassedOver(const std::string& line, std::size_t count);
    // How far the reading has come, for the progress line.
    void reading(std::size_t filesRead, double share);
    void showProgress();
    // The progress line cleared and the summary said.
    void finish(bool dryRun);

    bool outFailed() const { return outFailed_; }
    // 0 when nothing was refused or warned of and every line was written, else 1.
    int status() const;

  private:
    void clearProgress();

    const ImportStreams& streams_;
    bool progress_ = false;
    bool progressShown_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point shownAt_;
    std::size_t filesRead_ = 0;
    double share_ = 0;  // of the bytes named, read so far
    bool outFailed_ = false;
    ImportCounts counts_;
    int warned_ = 0;
};

}  // namespace sm
