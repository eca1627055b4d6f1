// Opening year files by name, for reading and for appending, and appending lines so that
// nothing confirmed is lost and no half line is left.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/failure.h"
#include "data/year_file.h"
#include "data/year_file_name.h"

namespace sm {

// The file on disk that a year file name opens. The name holds the screen's characters (code
// page 437); on disk it is their UTF-8 form: that exact name, else the one file of the folder
// that matches it ignoring the case of A to Z, else the name itself. A year has one file: where
// the name is not there and the other name of its year is (2026.DAT for 26.DAT, and back),
// that one. Where both are there, fails with YearInTwoFiles.
std::string resolveYearFileName(const std::string& yearFileName);

// One year in two files, both made before a year had one: refused until the runner joins them.
// A bad file name (64), so that whatever does not know it asks for another year.
struct YearInTwoFiles : Failure {
    std::string shortName;  // on disk: "26.DAT"
    std::string fullName;   // "2026.DAT"
};
// The one line that says so: "26.DAT and 2026.DAT hold one year: join them (cat 2026.DAT >>
// 26.DAT), then remove 2026.DAT". In UTF-8, as the names on disk are.
std::string yearInTwoFilesText(const YearInTwoFiles& two);
// Nothing when the name's year has one file (or none), else that line.
std::string yearInTwoFilesTextFor(const std::string& yearFileName);

// Where in a year file a failure lies, for the error screen: 'IN 88.dat, LINE 2', with the
// file's name on disk (UTF-8) in the screen's characters.
std::string placeInYearFile(const std::string& path, int line);

// Names the file of a failed step in the failure, for the sentence that explains it, unless
// the failure names one already.
void nameFileInFailure(Failure& failure, const std::string& path);

// A year file whose last entry was never finished: a crash or a full disk in the middle of its
// line, or bytes of 0 that a crash left after the last line end. The reading's own failure
// (62, 5, ...), as the programs without a screen report it, with the bytes that the recovery
// moves out of the year file.
struct CutShortLine : Failure {
    std::string path;   // the year file's name on disk
    off_t from = 0;     // where the cut-short bytes start
    std::string bytes;  // from there to the end of the file
    int firstLine = 0;  // the line they start on
    // A last line that reads, but without the closing blank and line end the program writes,
    // perhaps cut inside its seconds: the runner may keep it as it stands (keepCutShortLine).
    bool mayKeep = false;
};

// Where a year file's cut-short bytes start, and what they are.
struct CutShortTail {
    off_t from = 0;
    std::string bytes;
};

// After the reading of the entry that starts at `entryOffset` (and on line `entryLine`) failed
// for what the bytes hold: throws the failure as a CutShortLine when that entry stands alone on
// the file's last line, which has no line end (a whole last line without its line end reads
// like any other), or when the file ends in bytes of 0 after a line end. Returns otherwise.
void throwIfCutShort(int fd, const std::string& path, std::uintmax_t entryOffset, int entryLine,
                     const Failure& failure);

// The cut-short end of a file's bytes, pure: `tail` is the end of the file from `tailStart`
// on, and the failing entry starts at `entryOffset`.
std::optional<CutShortTail> cutShortTail(std::string_view tail, std::uintmax_t tailStart,
                                         std::uintmax_t entryOffset);

// A last line with neither a line end nor the closing blank the program writes, which a crash
// may have cut inside its seconds ('T, 6  25 88 6.2  45  3' loads as 45:03): to be asked about
// when it is laid out as the program writes a line, or when every other line of the end looked
// at ends as the program ends one (" " and CR LF). An editor's last line in an editor's file
// is left alone. Pure: `tail` is the file's end from `tailStart` on.
std::optional<CutShortTail> tornLastLine(std::string_view tail, std::uintmax_t tailStart);

// After a whole read of a year file whose last entry ends on line `lastLine`: throws that line
// as a CutShortLine that may be kept (62), when tornLastLine asks about it. Returns otherwise.
// `size` is where the data ends, when known (else -1: the file's size).
void throwIfTornLastLine(int fd, const std::string& path, int lastLine, off_t size = -1);

// Keeps a last line that was asked about: adds the closing blank and the line end, flushed,
// under the lock; nothing when the file no longer ends in that line.
void keepCutShortLine(const CutShortLine& cut);

// Moves the cut-short bytes to the end of a file named as the year file with ".cut" added
// as a line of their own (flushed to the disk, its folder too when it is new; a link there is
// refused with 75 naming it), then cuts them off the year file and flushes it, all under the
// year file's lock. Nothing is done when the file no longer ends in
// those bytes (another program has changed it since): the retried step looks again.
void cutOffCutShortLine(const CutShortLine& cut);

// The line an importer gives for a year it cannot add to until the runner lets the program
// cut the line off.
std::string cutShortAdvice(const CutShortLine& cut);

// A year file open for reading; closed by its destructor (or closeAllFiles at the end).
struct ReadFile {
    int fd = -1;
    std::string path;  // the name on disk, which may differ from the one typed
    ReadFile() = default;
    ReadFile(int descriptor, std::string name) : fd(descriptor), path(std::move(name)) {}
    ReadFile(ReadFile&& other) noexcept : fd(other.fd), path(std::move(other.path)) {
        other.fd = -1;
    }
    ReadFile& operator=(ReadFile&& other) noexcept;
    ~ReadFile();
};

// Opens for reading; a missing file fails with 53 (76 when the folder itself is gone),
// anything but a regular file with 75, other
// errors as their condition codes.
ReadFile openYearFileForReading(const std::string& yearFileName);

// Closes a file opened for reading, failing with the code of a close that fails.
void closeReadFile(ReadFile& file);

// A source for the reader that reads the open file; a read error fails with its code.
YearFileReader::Source readSource(const ReadFile& file);

// A year file open for appending. Another program may append to the same file at the same
// time: every step that reads or changes the file's end holds the file's exclusive lock, and
// what is known of the end is checked again under the lock before each line.
struct AppendFile {
    int fd = -1;
    std::string path;
    off_t dataEnd = 0;   // where the data ends: the first Ctrl-Z, or the end of the file
    off_t lookedAt = 0;  // how far the file has been read; past dataEnd there are only Ctrl-Zs
    // The entries counted at the open (up to one past the most a year file may hold; 0 when
    // the file does not read as entries) and one more for each line written since.
    int entries = 0;
    off_t lengthBeforeWrite = 0;
    bool created = false;      // made by the open, its folder not yet flushed
    bool closeFailed = false;  // a close failed, which releases the descriptor all the same
    std::string lastWrite;     // the bytes of the last write, for the cut-back after a retry
    int opens = 1;  // how often the name was opened: once more each time it showed another file
};

// How long a step waits for the lock while another program holds it, before the in-use
// screen asks; tests shorten it.
inline constexpr std::chrono::milliseconds kYearFileLockWait{5000};
void setYearFileLockWait(std::chrono::milliseconds wait);

// What a step does once the wait for the lock runs out. A program with a screen installs a
// hook that asks there (the in-use screen, which returns to wait again or ends the program);
// with none installed, as in the companions, the step is given up by throwing YearFileLocked,
// with nothing of the step done. The disk layer itself never draws.
using LockHeldHook = void (*)();
void setYearFileLockHeldHook(LockHeldHook hook);
struct YearFileLocked {};

// Takes the exclusive lock of an open year file as every step of the disk layer takes it:
// waiting, then the hook (or YearFileLocked) once the wait runs out. For a step of its own
// that must hold off the other programs, as a rewrite of the whole file does.
void waitForYearFileLock(int fd);

// Opens for appending, creating the file when it does not exist. ENOENT here means the folder
// itself is gone: 76. Anything but a regular file is 75. Then, under the lock, one pass over
// the file: data hidden behind a Ctrl-Z is 75, a last entry cut short is a CutShortLine, any
// other entry cut short at the end is 62 naming the line it begins on, and the entries are
// counted.
AppendFile openYearFileForAppending(const std::string& yearFileName);

// Flushes the folder of a file that the open created, so that its name is on the disk too;
// nothing once that has been done, or for a file that was there.
void flushNewYearFile(AppendFile& file);

// Whether the file holds as many entries as a year file may: no line may be added.
bool yearFileFull(const AppendFile& file);

// Writes one line and flushes it to the disk, under the lock of the file at the name: when the
// name shows another file than the one held (renamed over, deleted, an older copy put back),
// that file is opened (made anew when the name is gone) and looked over as the open does, and
// the line goes there. The last bytes of the file are
// read first: a Ctrl-Z end of data is removed (75 when other data follows it) and a missing
// line end is supplied. When a write or flush fails the file is cut back to its length
// before the line, then the failure is raised.
void appendLine(AppendFile& file, std::string_view line);

// The one way an entry goes into a year file, for the entry form and the importer alike: its
// line as entryLine writes it with `yearField`, through appendLine. A file that holds as many
// entries as a year file may takes no more: fails with 7, as the load of one more would.
void appendEntry(AppendFile& file, const LogEntry& entry, std::string_view yearField);

// One step of a program that decides under the lock whether a line goes in, by what the file
// holds as it stands then (the importer, so that two imports at once add each run once):
// the file at the name is locked (opened again when the name shows another file now), its
// end is brought up to date, the entries from byte `seenUpTo` to the data's end (from 0 the
// first time; later, the lines other programs added since) are given to `seen`, `seenUpTo`
// moves to the data's end, and `step` runs, still holding the lock. When the file is read
// from its start again (another file at the name, or one cut short), `startOver` is told
// first, so that the entries seen before are forgotten. A line that does not read as an
// entry is passed over here; the load of the year reports it.
void underYearFileLock(AppendFile& file, off_t& seenUpTo, const std::function<void()>& startOver,
                       const std::function<void(const LogEntry&)>& seen,
                       const std::function<void()>& step);

// appendEntry inside the step of underYearFileLock, whose lock it uses, for several entries
// at once: their lines go in one write and one flush to the disk, all or none. Fails with 7
// when they would take the file past the most entries a year file may hold.
void appendEntriesHeld(AppendFile& file, std::span<const LogEntry> entries,
                       std::string_view yearField);

// Makes a year file that is not there yet with its first entries in it, so that a failed
// write leaves no empty year file behind: the lines are written and flushed to a hidden file
// of the folder, which then takes the year file's name only if no other program has made that
// file meanwhile. `path` is the name on disk. `whileLocked` runs once the file has its name
// and before its lock is given back. False, with nothing made, when the year file exists: the
// caller opens it for appending as usual.
bool createYearFileWithEntries(const std::string& yearFileName, std::span<const LogEntry> entries,
                               std::string_view yearField, std::string& path,
                               const std::function<void()>& whileLocked);

// After a failed write: opens the file again and cuts it back to its length before the line,
// when what follows that length is still part of the failed write.
void reopenAfterFailedWrite(AppendFile& file);

// Closes the file; a failure to close is raised with its code. Called again after a failed
// close, it opens the file once more and flushes it before closing, so that the retry still
// finds out whether what was written is on the disk.
void closeAppendFile(AppendFile& file);

}  // namespace sm
