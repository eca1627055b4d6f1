// The importer's words, and the two streams they go to.
#include "import/import_lines.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "base/failure.h"
#include "base/number_format.h"
#include "base/numeric.h"
#include "command_line/companion_programs.h"
#include "import/import_policy.h"
#include "import/import_reading.h"
#include "import/shown_text.h"

namespace sm {

namespace {

// The progress line is written again at most this often.
constexpr std::chrono::milliseconds kProgressEvery{100};

constexpr double kMetersPerMile = 1609.344;

// The whole time is rounded before it is split, so 59.6 seconds gives "1:00" and never "0:60".
// Hours stay in the minutes: 3700 seconds is "61:40".
std::string minutesText(double seconds) {
    const auto total = static_cast<std::int64_t>(roundHalfEven(seconds));
    const std::int64_t rest = total % 60;
    return std::to_string(total / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// The date, miles and time of an activity as far as it gives them, for a line that passes
// it over: a swim with no distance still says its day.
std::string knownText(const ReadActivity& item) {
    // An entry without a fault has all its parts, so the usual run text serves. Otherwise the text
    // is built from the raw activity, and a year of 0 means that not even the day is known.
    if (item.imported.fault.empty()) return runText(item.imported);
    if (item.imported.date.year == 0) return {};
    const Activity& activity = item.activity;
    std::string text = isoDate(item.imported.date);
    // The upper bound keeps wild values out of the line. A distance of 0 is left out, while a time
    // of 0 below is still shown. 5000 metres are 3.1069 miles, shown as "3.11 mi".
    if (activity.meters && std::isfinite(*activity.meters) && *activity.meters > 0 &&
        *activity.meters < 1e9) {
        text += "  " +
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

// Two spaces come before the reason either way: with no run text, the one after "over" and the one
// added here make the pair.
Outcome passedOver(const std::string& why, const std::string& run, const std::string& shown) {
    return {Outcome::Kind::PassedOver,
            "passed over " + run + (run.empty() ? " " : "  ") + why + "  (" + shown + ")",
            {},
            {}};
}

// What the activity's reader noted of it, after its line.
std::string noteOf(const Activity& activity) {
    // Each note brings its own two leading spaces, so the result can be put straight after a
    // finished line, and is empty when there is nothing to tell.
    std::string note;
    if (!activity.typeNote.empty())
        note += "  " + escapedText(activity.typeNote) + " taken as a run";
    if (const int points = activity.pointsWithoutPosition; points > 0)
        note += "  " + std::to_string(points) +
                (points == 1 ? " point without a position" : " points without a position");
    return note;
}

}  // namespace

// The fault goes into `text` and the name into `what`, the reverse of the parameters' order;
// `emit` hands them back to `refuse` as name and fault.
Outcome refusal(std::string what, std::string fault) {
    return {Outcome::Kind::Refused, std::move(fault), std::move(what), {}};
}

// Only `where` is escaped here; `file` goes in as the caller gives it.
std::string activityShown(const std::string& file, const Activity& activity) {
    if (activity.where.empty()) return file;
    return file + ", " + escapedText(activity.where);
}

// The two spaces before the time are relied on: `screenedOutcome` cuts the time out of this text
// at the last pair of them.
std::string runText(const ImportedEntry& imported) {
    const LogEntry& entry = imported.entry;
    return isoDate(imported.date) + "  " + fixedForm(entry.miles, 2) + " mi  " +
           fixedForm(entry.minutes, 0) + ":" + (entry.seconds < 10 ? "0" : "") +
           fixedForm(entry.seconds, 0);
}

// Screenings that can lack a valid entry go through `knownText`, which copes with missing parts.
// The others use `runText`, which needs the entry filled in.
Outcome screenedOutcome(const ReadActivity& item, Screening screening, const SportTwin& twin) {
    const Activity& activity = item.activity;
    // A reader may name the place in its fault already ("line 3: bad date").
    const auto refused = [&](const std::string& fault) {
        const bool placed = !activity.where.empty() && fault.starts_with(activity.where + ":");
        return refusal(placed ? item.file : item.shown, fault);
    };
    switch (screening) {
        case Screening::Fault:
            return refused(activity.fault);
        case Screening::EntryFault:
            return refused(item.imported.fault);
        case Screening::PassOver:
            return passedOver(activity.passOver, knownText(item), item.shown);
        case Screening::OtherSport:
            return passedOver(escapedText(activity.otherSport), knownText(item), item.shown);
        case Screening::NoDistance:
            return passedOver("no distance", knownText(item), item.shown);
        case Screening::TooShort:
            return passedOver("too short", runText(item.imported), item.shown);
        case Screening::TwinOfOtherSport: {
            // The record's lines hold their names escaped once already.
            const std::string sport = escapedText(twin.sport, !twin.recorded);
            const std::string source =
                twin.recorded ? escapedText(twin.source, false) : twin.source;
            return passedOver(sport + ", as in " + source, runText(item.imported), item.shown);
        }
        case Screening::TooFastPassedOver:
            return passedOver("too fast for a run", runText(item.imported), item.shown);
        case Screening::TooFastRefused: {
            const std::string run = runText(item.imported);
            // From "2026-03-05  6.21 mi  15:30" the last double space leads to "15:30", giving
            // "too fast for a run: 6.21 mi in 15:30".
            return refusal(item.shown,
                           "too fast for a run: " + fixedForm(item.imported.entry.miles, 2) +
                               " mi in " + run.substr(run.rfind("  ") + 2));
        }
        case Screening::Run:
            break;
    }
    // `Screening::Run` gets here, so a run handed to this function is refused for having no start
    // time.
    return refusal(item.shown, noStartTimeText());
}

std::string filesPassedOverLine(const std::string& notActivities, const std::string& shown) {
    return "passed over  " + notActivities + "  (" + shown + ")";
}

Outcome addedOutcome(const ReadActivity& item, const std::string& yearShown, bool dryRun,
                     const std::string& recordFailed) {
    std::string warning;
    // The record's failure is told of only for an activity with a UTC start; without one the run
    // is reported as added and nothing more.
    if (!recordFailed.empty() && item.activity.startUtc)
        warning =
            std::string("added, but not to the record ") + kRecordFileName + ": " + recordFailed;
    // `what` is filled though this is no refusal, because `emit` needs a name to print the warning
    // under.
    return {Outcome::Kind::Added,
            std::string(dryRun ? "would add " : "added ") + runText(item.imported) + "  to " +
                escapedText(yearShown) + "  (" + item.shown + ")" + noteOf(item.activity),
            item.shown, warning};
}

// The names from the record line are escaped already, hence the `false`; a year name handed in by
// the caller, as in `inYearOutcome`, gets the full escaping.
Outcome recordedOutcome(const ReadActivity& item, const RecordLine& recorded) {
    return {Outcome::Kind::Skipped,
            "skipped " + runText(item.imported) + "  already in " +
                escapedText(recorded.yearFile, false) + " from " +
                escapedText(recorded.source, false) + "  (" + item.shown + ")" +
                noteOf(item.activity),
            item.shown,
            {}};
}

Outcome inYearOutcome(const ReadActivity& item, const std::string& yearShown) {
    return {Outcome::Kind::Skipped,
            "skipped " + runText(item.imported) + "  already in " + escapedText(yearShown) + "  (" +
                item.shown + ")" + noteOf(item.activity),
            item.shown,
            {}};
}

std::string noActivityText() {
    return "no activity";
}

std::string noStartTimeText() {
    return "no start time";
}

std::string yearFileLockedText(const std::string& yearShown) {
    return "year file " + yearShown + " locked";
}

std::string yearFileFullText(const std::string& yearShown) {
    return "year file " + yearShown + " full";
}

std::string recordLockedText() {
    return std::string("record ") + kRecordFileName + " locked";
}

std::string yearFileFailedText(const std::string& yearShown, const Failure& failure) {
    // Other conditions than a full disk are given by their codes.
    const std::string why =
        failure.condition == kDiskFull ? "disk full" : failureCodesText(failure);
    return "year file " + yearShown + ": " + why;
}

std::string doesNotLoadText(const std::string& yearShown, const Failure& failure) {
    return yearShown + " does not load: " + failureCodesText(failure);
}

std::string closingFailedText(const Failure& failure) {
    return "closing: " + failureCodesText(failure);
}

// A dry run changes only the wording of the first count; the numbers come from the same counters.
std::string summaryLine(const ImportCounts& counts, bool dryRun) {
    return std::to_string(counts.added) + (dryRun ? " would be added, " : " added, ") +
           std::to_string(counts.skipped) + " skipped, " + std::to_string(counts.passedOver) +
           " passed over, " + std::to_string(counts.refused) + " refused";
}

std::string progressLine(std::size_t filesRead, double share, const ImportCounts& counts) {
    // The share of the bytes named that has been read: how far "of all" has come, where the
    // files inside an archive are known only as it is read.
    // Appended piece by piece: GCC 12 at -O3 sees an overlap that is not there in a text
    // that starts from a literal and goes on by +.
    std::string line = "\r";
    line += std::to_string(filesRead);
    line += filesRead == 1 ? " file read (" : " files read (";
    // `share` is a fraction from 0 to 1, and the cast cuts off: 0.999 shows as 99, so 100 appears
    // only once all is read.
    line += std::to_string(static_cast<int>(share * 100));
    // The closing sequence erases what a longer line before it left behind. No newline follows, so
    // the next "\r" writes over the same line.
    line += " %): " + summaryLine(counts, false) + "\033[K";
    return line;
}

// `streams` is held by reference and must outlive this object. The wait before the first progress
// line is counted from here.
ImportOutput::ImportOutput(const ImportStreams& streams)
    : streams_(streams),
      progress_(streams.errIsTerminal),
      started_(std::chrono::steady_clock::now()) {}

void ImportOutput::say(const std::string& line) {
    // After the first failure later lines are dropped, so the message below is printed once. The
    // caller learns of it through `outFailed()`.
    if (outFailed_) return;
    // On a terminal the lines of standard output would start behind the progress line.
    if (progress_) clearProgress();
    std::fputs(line.c_str(), streams_.out);
    std::fputc('\n', streams_.out);
    // Flushing brings a full disk or closed pipe to light at this line; `ferror` also catches an
    // error that an earlier write left on the stream.
    if (std::fflush(streams_.out) == 0 && std::ferror(streams_.out) == 0) return;
    outFailed_ = true;
    if (progress_) clearProgress();
    std::fprintf(streams_.err, "stridemonitor-import: cannot write to standard output\n");
    std::fflush(streams_.err);
}

void ImportOutput::refuse(const std::string& what, const std::string& fault) {
    if (progress_) clearProgress();
    // The lines before it first, so both streams into one place keep their order.
    std::fflush(streams_.out);
    // The fault is escaped here, so the fault texts can carry names as they were given.
    std::fprintf(streams_.err, "stridemonitor-import: %s: %s\n", what.c_str(),
                 escapedText(fault, false).c_str());
    std::fflush(streams_.err);
    ++counts_.refused;
}

void ImportOutput::warn(const std::string& what, const std::string& fault) {
    // `refuse` does the printing and counts a refusal, which is taken back at once. `warned_`
    // keeps the exit status at 1 while the summary shows no refusal.
    refuse(what, fault);
    --counts_.refused;
    ++warned_;
}

void ImportOutput::emit(const Outcome& outcome) {
    switch (outcome.kind) {
        case Outcome::Kind::Refused:
            // `refuse` does its own counting, so adding to the count here would count it twice.
            refuse(outcome.what, outcome.text);
            return;
        case Outcome::Kind::Added:
            ++counts_.added;
            break;
        case Outcome::Kind::Skipped:
            ++counts_.skipped;
            break;
        case Outcome::Kind::PassedOver:
            ++counts_.passedOver;
            break;
    }
    // The count has gone up before the line is printed, so the progress line drawn afterwards
    // includes this activity.
    say(outcome.text);
    if (!outcome.warning.empty()) warn(outcome.what, outcome.warning);
    // Written again as the runs go in, once it has been cleared for the line.
    showProgress();
}

void ImportOutput::filesPassedOver(const std::string& line, std::size_t count) {
    say(line);
    // One line can stand for many files, so the summary's count may exceed the number of "passed
    // over" lines.
    counts_.passedOver += static_cast<int>(count);
}

void ImportOutput::reading(std::size_t filesRead, double share) {
    // Both values are kept so that `emit` can redraw the progress line between two reports of the
    // reading.
    filesRead_ = filesRead;
    share_ = share;
    showProgress();
}

void ImportOutput::showProgress() {
    if (!progress_) return;
    const auto now = std::chrono::steady_clock::now();
    // Nothing is drawn until the import has run for `progressAfter`, nor within 100 ms of the last
    // drawing. A line cleared inside that span stays away until a later call.
    if (now - started_ < streams_.progressAfter || now - shownAt_ < kProgressEvery) return;
    shownAt_ = now;
    progressShown_ = true;
    std::fputs(progressLine(filesRead_, share_, counts_).c_str(), streams_.err);
    std::fflush(streams_.err);
}

void ImportOutput::clearProgress() {
    // The flag keeps the erase sequence from being written when no progress line stands there, so
    // standard error gets no control codes when it is not a terminal.
    if (!progressShown_) return;
    progressShown_ = false;
    std::fprintf(streams_.err, "\r\033[K");
    std::fflush(streams_.err);
}

void ImportOutput::finish(bool dryRun) {
    // `say` returns early once output has failed, before it clears anything, so the progress line
    // is cleared here first.
    if (progress_) clearProgress();
    say(summaryLine(counts_, dryRun));
}

// Ask for this after `finish`, since a summary that cannot be written also turns the status to 1.
// Skipped and passed over activities leave it at 0.
int ImportOutput::status() const {
    return counts_.refused > 0 || warned_ > 0 || outFailed_ ? 1 : 0;
}

}  // namespace sm
