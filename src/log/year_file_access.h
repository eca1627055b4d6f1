// Opening year files by name, for reading and for appending, and appending lines so that
// nothing confirmed is lost and no half line is left.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>

#include "log/year_file.h"

namespace sm {

// Fails with a bad file name (64) unless the name stays in the current folder: no path
// separator, no control character, not "." or "..".
void checkYearFileName(const std::string& yearFileName);

// The file on disk that a year file name opens. The name holds the screen's characters (code
// page 437); on disk it is their UTF-8 form: that exact name, else the one file of the folder
// that matches it ignoring the case of A to Z, else the name itself.
std::string resolveYearFileName(const std::string& yearFileName);

// Where in a year file a failure lies, for the error screen: 'IN 88.dat, LINE 2', with the
// file's name on disk (UTF-8) in the screen's characters.
std::string placeInYearFile(const std::string& path, int line);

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

// Opens for reading; a missing file fails with 53 (76 when the folder itself is gone), other
// errors as their condition codes.
ReadFile openYearFileForReading(const std::string& yearFileName);

// A source for the reader that reads the open file; a read error fails with its code.
YearFileReader::Source readSource(const ReadFile& file);

// A year file open for appending.
struct AppendFile {
    int fd = -1;
    std::string path;
    bool endChecked = false;  // the data's end has been looked at (Ctrl-Z, line end)
    char lastByte = '\n';     // the last byte of the data, once checked
    off_t lengthBeforeWrite = 0;
    bool created = false;      // made by the open, its folder not yet flushed
    bool closeFailed = false;  // a close failed, which releases the descriptor all the same
};

// Opens for appending, creating the file when it does not exist. ENOENT here means the folder
// itself is gone: 76.
AppendFile openYearFileForAppending(const std::string& yearFileName);

// Flushes the folder of a file that the open created, so that its name is on the disk too;
// nothing once that has been done, or for a file that was there.
void flushNewYearFile(AppendFile& file);

// Writes one line and flushes it to the disk. Before the first line, a Ctrl-Z end of data is
// removed (75 when other data follows it) and a missing line end is supplied. When a write
// or flush fails the file is cut back to its length before the line, then the failure is
// raised.
void appendLine(AppendFile& file, std::string_view line);

// After a failed write: opens the file again and cuts it back to its length before the line.
void reopenAfterFailedWrite(AppendFile& file);

// Closes the file; a failure to close is raised with its code. Called again after a failed
// close, it opens the file once more and flushes it before closing, so that the retry still
// finds out whether what was written is on the disk.
void closeAppendFile(AppendFile& file);

}  // namespace sm
