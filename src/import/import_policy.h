// What the importer adds and what it passes over: the bounds of a run, and whether a run is
// in its year already (by the record's lines, by the year's entries, by a twin read in the
// same import). Pure over the record's lines, the year's entries and the activities read.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/log_entry.h"
#include "import/import_reading.h"
#include "import/import_record.h"

namespace sm {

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
RunKey keyOf(const LogEntry& entry);

// Where a record line puts its entry in a year: its miles and time as an import writes them,
// the day of its start here, and its day in UTC (the place it was run may have been anywhere
// from twelve hours behind UTC to fourteen ahead, a day either side), each from 1 January of
// the year. Nothing when the start cannot become an entry.
struct RecordedEntry {
    double hundredths = 0;
    double seconds = 0;
    int hereDay = 0;
    int utcDay = 0;
};
std::optional<RecordedEntry> recordedEntryOf(const RecordLine& line, int fullYear);

// Whether a recorded entry stands for an entry of its miles and time on `day` of its year:
// the day of its start here, else its day in UTC or a day either side.
inline bool standsOnDay(const RecordedEntry& recorded, int day) {
    return day == recorded.hereDay || (day >= recorded.utcDay - 1 && day <= recorded.utcDay + 1);
}

// The entries one year file holds, and those this import added to it, as the checks see
// them: by the name of the year's rule and the name on disk, and for each miles and time
// the days of the year (from 0) of the entries that have them.
struct YearEntries {
    int fullYear = 0;
    std::string name;       // the name of the rule: "26.DAT"
    std::string shownName;  // the name on disk once known, else the name of the rule
    std::map<std::pair<double, double>, std::vector<int>> runs;

    void add(const LogEntry& entry);
};

// Why an activity is passed over or refused before its year is looked at, or that it is a
// run to look for there.
enum class Screening {
    Run,                // a run, to be checked against its year
    Fault,              // the reader's fault for the activity: refused
    EntryFault,         // it cannot become an entry (no time, a pace the form refuses): refused
    PassOver,           // the reader's own reason to pass it over (a route with no times)
    OtherSport,         // the file names another sport
    NoDistance,         // recorded with a start but no distance
    TooShort,           // a fragment of a track
    TwinOfOtherSport,   // names no sport, and is the same as one of another sport
    TooFastPassedOver,  // faster than any runner, and the file does not say it is a run
    TooFastRefused,     // the same where the file says it is a run: a broken track
};

// The other sport's name and the file it came in, for TwinOfOtherSport, as read: met in this
// import, or remembered in the record (whose lines hold them escaped once already).
struct SportTwin {
    std::string sport;
    std::string source;
    bool recorded = false;
};

// What the check of a run against its year and the record found.
enum class Verdict {
    Add,       // not in the year: to be added
    Recorded,  // a record line knows it, and still stands for an entry of it
    InYear,    // an entry of the year is the same run
    Full,      // to be added, but the year file holds as many entries as it may
};

// The decisions for the runs of one year, made together under the locks.
struct YearBatch {
    std::vector<Verdict> verdicts;     // of each run, in order
    std::vector<RecordLine> recorded;  // the line that knew a run skipped
    std::vector<LogEntry> entries;     // to be added
    std::vector<RecordLine> lines;     // to be recorded
};

// The year a record line of another year's file names, loaded when first asked for; nothing
// when that file does not load, so that nothing can be told against the line.
using OtherYear = std::function<const YearEntries*(const std::string& yearField, int fullYear)>;

// The rules over what the import knows besides the year files: the record's lines as read,
// this import's lines not written to it yet (all of them in a dry run), and the activities
// of another sport read in this import.
class SameRunPolicy {
  public:
    SameRunPolicy(const std::vector<RecordLine>& record, std::vector<RecordLine>& pending,
                  const std::vector<RecordLine>& otherSports, OtherYear otherYear)
        : record_(record),
          pending_(pending),
          otherSports_(otherSports),
          otherYear_(std::move(otherYear)) {}

    // Whatever needs no year file: faults, what is passed over, the bounds of a run. `twin`
    // is set for TwinOfOtherSport.
    Screening screen(const ReadActivity& item, SportTwin& twin) const;

    // The record line that remembers an activity passed over for its sport, when no line
    // remembers it already.
    std::optional<RecordLine> passedOverLine(const ReadActivity& item) const;

    // The check of one run against the record, the runs before it and the year as they
    // stand; `recorded` is the line that knew it. `rowsBefore`: the table rows alike in day,
    // miles and time decided before this one.
    Verdict check(const ReadActivity& item, const YearEntries& year, RecordLine& recorded,
                  int rowsBefore = 0) const;

    // Decides every run of the batch in turn, each counting the ones before it: the entries
    // to add go into `year` and the batch, the record lines of the runs with a start into the
    // batch and the pending lines. `entriesInFile`: the entries of the year file when it is
    // open, for its limit.
    void decide(const std::vector<const ReadActivity*>& runs, YearEntries& year,
                std::optional<int> entriesInFile, YearBatch& batch);

    // After a write that failed, which runs of the batch are not in the year after all, and
    // so are refused: each that was to be added, and each skipped as the twin of one of them,
    // checked again against the year as it stands and the record without the lines of the
    // failed write; what was decided as in the year or recorded stays so. A batch that was
    // never decided had every run to be added.
    std::vector<bool> notInYearAfterAll(const std::vector<const ReadActivity*>& runs,
                                        const YearEntries& year, YearBatch& batch) const;

  private:
    // The record's lines, then this import's.
    std::array<const std::vector<RecordLine>*, 2> known() const { return {&record_, &pending_}; }
    bool standsInYear(const RecordLine& line, const YearEntries& year) const;
    bool unrecordedEntryAlike(const YearEntries& year, const RunKey& key) const;

    const std::vector<RecordLine>& record_;
    std::vector<RecordLine>& pending_;
    const std::vector<RecordLine>& otherSports_;
    OtherYear otherYear_;
};

}  // namespace sm
