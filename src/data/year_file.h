// The year file's line format: writing one entry's line and reading entries back. Pure over
// bytes; the file itself is opened elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/log_entry.h"

namespace sm {

// The most entries a year file may hold, so that entryCount stays a 16-bit number.
inline constexpr int kMostEntries = 32766;

// The line of one entry, line end included: the kind (in double quotes when it holds a comma
// or starts with one), ",", month and day in the real form, the year field as given (see
// yearFieldOf in year_file_name.h), then miles, minutes and seconds in the real form.
// 'T, 3  5 88 6.2  45  30 ' followed by CR LF.
std::string entryLine(const LogEntry& entry, std::string_view yearField);

// Whether a year field reads back as one number (the entry form asks again when it does not).
bool yearFieldReadsAsNumber(std::string_view yearField);
// Whether a kind can be written so that it reads back the same: not with both a comma and a
// double quote, nor starting with a double quote, nor with blanks around it unless it is
// quoted, nor with a line end or a Ctrl-Z, nor longer than 255 characters.
bool kindCanBeWritten(std::string_view kind);

// Reads entries field by field from a stream of bytes. Fields are counted, not lines: a line
// with fewer than seven fields takes the rest from the next line. A line that is empty or holds
// only blanks holds no entry and is passed over, though it still counts as a line. A byte 26
// ends the data, a UTF-8 byte-order mark at the start is skipped, LF alone ends a line as CR LF
// does.
class YearFileReader {
  public:
    // Fills up to `capacity` bytes and returns how many; 0 at the end. It may throw a Failure
    // (a read error), which passes through the reader unchanged.
    using Source = std::function<std::size_t(char* buffer, std::size_t capacity)>;

    explicit YearFileReader(Source source);

    // True while anything but blank lines remains before the end of the data.
    bool dataLeft() {
        return (next_ < end_ && *next_ != ' ' && *next_ != '\r' && *next_ != '\n') ||
               dataLeftSlowly();
    }
    // The kind and the six numbers of the next entry into `entry` (the pace fields are left
    // alone). Fails with 62 when the data ends inside the entry, 5 for a number field that is
    // no number or a field longer than 255 characters, 6 for a number beyond the single range.
    void readEntry(LogEntry& entry) {
        if (!readEntryQuickly(entry)) [[unlikely]]
            readEntryByFields(entry);
    }
    // The line, from 1, on which the field last read (or failing) starts.
    int lineNumber() const { return fieldLine_; }
    // Where in the bytes of the source the entry being read (or failing) starts: just past the
    // entry before it, or past the last line end before it, so that only blanks stand between
    // that place and its kind. Kept up to date by the field-by-field reading only, which every
    // failing entry goes through.
    std::uintmax_t entryOffset() const { return entryOffset_; }
    // The line on which that entry starts.
    int entryStartLine() const { return entryLine_; }

  private:
    // dataLeft and readEntry are inline, as the load calls them for every entry.
    bool dataLeftSlowly();
    void readEntryByFields(LogEntry& entry);
    int peek();  // the next byte, or -1 at the end of the data
    int peekSlowly();
    void start();   // the first fill, and the byte-order mark
    bool refill();  // false once the source has nothing more
    bool moreMayCome() const;
    void takeLineByte();  // the CR or LF at `next_`
    void skipBlanks();
    void skipBlankLines();          // blanks and line ends, up to an entry's first byte
    std::uintmax_t offset() const;  // where `next_` stands in the source
    void takeLineEnd();             // CR LF, LF or CR, when one is next
    bool readEntryQuickly(LogEntry& entry);
    void readKind(std::string& kind);
    void readKindSlowly(std::string& kind);
    void readQuotedKind(std::string& kind);
    Real readNumber(int entryLine);
    Real readNumberSlowly();
    Real finishNumber(std::string_view token, int after);

    Source source_;
    // The bytes from the source, and one more past them: a byte that no scan takes (a 0, or
    // the Ctrl-Z that ends the data), so that runs of digits and blanks need no bounds check.
    std::unique_ptr<char[]> buffer_;
    const char* next_;                 // the first byte not yet taken
    const char* end_;                  // the end of the bytes to read: the fill's end or the Ctrl-Z
    const char* filled_;               // the end of the fill
    char beforeBuffer_ = 0;            // the byte taken just before the buffer's first one
    std::uintmax_t bufferOffset_ = 0;  // where the buffer's first byte stands in the source
    std::uintmax_t entryOffset_ = 0;
    std::uintmax_t blankLinesEnd_ = UINTMAX_MAX;  // where the last skip of blank lines ended
    bool started_ = false;
    bool sourceDone_ = false;
    bool endOfDataSeen_ = false;  // a Ctrl-Z is at end_
    int line_ = 1;
    int fieldLine_ = 1;
    int entryLine_ = 1;
};

// The most entries that `bytes` bytes can hold, up to the most a year file may hold: an entry
// takes at least seven bytes (a comma for an empty kind, one for each number), so a file's
// entries can be given their room before it is read.
std::size_t entriesThatFit(std::uintmax_t bytes);

// Every entry of a file's bytes, in file order; a failure propagates.
std::vector<LogEntry> readAllEntries(std::string_view bytes);

}  // namespace sm
