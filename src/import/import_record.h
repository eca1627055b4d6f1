// The importer's record of what it has added: imports.csv in the year folder, one CSV line per
// activity, so that a run met again (in another format, under another time zone) is known by
// its start and distance rather than by the day it was given.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sm {

inline constexpr char kRecordFileName[] = "imports.csv";
inline constexpr char kRecordHeader[] = "start,seconds,metres,year_file,source,sport";
// The sport of a line that stands for an entry; older records, which have no sport column,
// held nothing else.
inline constexpr char kRunSport[] = "run";

// Two activities are the same run when they start at most this far apart and their distances
// differ by at most this part of the longer: the formats of one recording differ by a few
// seconds of start and a percent or two of distance.
inline constexpr int64_t kSameRunStartSeconds = 120;
inline constexpr double kSameRunDistancePart = 0.03;

// A run's entry that the runner changed or removed by hand (in an editor of the year): the
// record line says so, and the run is not imported again although its entry is not there as
// it was added. Written in the year_file field after the name: "26.DAT changed by hand",
// "26.DAT removed by hand".
enum class ByHand { No, Changed, Removed };

struct RecordLine {
    int64_t start = 0;  // seconds since 1970-01-01 00:00:00 UTC
    double seconds = 0;
    double metres = 0;
    std::string yearFile;  // the year file's name on disk; empty for a line passed over
    std::string source;    // the file as the command line named it, escaped for printing
    // kRunSport for an entry; else the sport of an activity passed over ("cycling"), which
    // stands for no entry and is remembered so that its twin in a format that names no sport
    // is passed over with it.
    std::string sport = kRunSport;
    ByHand byHand = ByHand::No;

    bool isRun() const { return sport == kRunSport; }
};

// "2026-03-05T14:00:00Z,2730,9994.03,26.DAT,a.fit,run\n": the numbers in their shortest exact
// form, a field with a comma or a quote in quotes.
std::string recordLineText(const RecordLine& line);

// One line without its line end; nothing for the header, a torn line or any other text. A
// line of five fields, from before the sport column, is a run.
std::optional<RecordLine> parseRecordLine(std::string_view line);

// Whether the two are the same run.
bool sameRun(const RecordLine& recorded, int64_t start, double metres);

// The longest line the record is read with; a longer one is a line that cannot be read.
inline constexpr std::size_t kLongestRecordLine = 4096;

// The record could not be read or written, or is a link: `text` says which, naming the record
// ("record imports.csv cannot be written: Permission denied"); `why` is the reason alone.
struct RecordFailure {
    std::string text;
    std::string why;
};

// The line the importer gives once when lines of the record cannot be read.
std::string unreadableRecordText(int lines);

// Given up on: another program held the record's lock past the wait.
struct RecordLocked {};

// The record was not there when the lock was asked for, and another import made it before
// this one's lines went in: nothing is written, the record is now held with the other's
// lines read, and what was decided without them is to be decided again.
struct RecordMadeMeanwhile {};

// The record of the current folder, as far as it has been read.
class ImportRecord {
  public:
    ImportRecord() = default;
    ~ImportRecord();
    ImportRecord(const ImportRecord&) = delete;
    ImportRecord& operator=(const ImportRecord&) = delete;

    // Reads the lines there are without the lock, for a dry run and the first look: a line
    // being written is not ended yet and is read later. The record is read a block at a time
    // and kept as the lines it holds, so its size costs no memory of its own. A record that is
    // a link is refused (RecordFailure), as is one that cannot be read.
    void read();

    // Runs `step` holding the record's lock, the lines other programs added since read first.
    // A last line without its line end is torn, and passed over. A record that may not be
    // written is opened for reading alone, so that the runs it knows are still known.
    void locked(const std::function<void()>& step);

    // Appends lines in one write and flushes them to the disk once, inside `locked`. A record
    // not there yet is made with the header and the lines, and with the year files'
    // permissions; one made by another import meanwhile throws RecordMadeMeanwhile.
    // A write that fails throws a RecordFailure, nothing of the lines left behind.
    void append(std::span<const RecordLine> lines);

    const std::vector<RecordLine>& lines() const { return lines_; }

    // The lines read so far that are neither the header nor a record line (a torn last line
    // is not counted: it is read again once it is whole).
    int unreadableLines() const { return unreadable_; }

  private:
    void readFrom(int fd, bool underLock);
    void takeLine(std::string_view line);
    bool open();
    void lock();

    int fd_ = -1;            // open once the record was locked
    bool readOnly_ = false;  // opened for reading alone: the record cannot be written
    off_t seen_ = 0;
    int unreadable_ = 0;
    off_t tornAt_ = -1;     // where a torn last line read under the lock starts
    bool unended_ = false;  // the last line read under the lock is whole but has no line end
    bool held_ = false;     // inside `locked`
    bool locked_ = false;   // the lock itself is held (there is a record to lock)
    std::vector<RecordLine> lines_;
};

}  // namespace sm
