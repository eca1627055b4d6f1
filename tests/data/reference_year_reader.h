// The year-file reader as it was before the load was made fast, kept as the oracle that the
// fast reader is checked against: same entries, same condition codes, same line numbers.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/log_entry.h"

namespace sm::reference {

// The earlier reader, unchanged but for its namespace, its number reader (the earlier one
// too) and the blank lines it passes over. Its interface is the fast reader's.
class YearFileReader {
  public:
    using Source = std::function<std::size_t(char* buffer, std::size_t capacity)>;

    explicit YearFileReader(Source source);

    bool dataLeft();
    void readEntry(LogEntry& entry);
    int lineNumber() const { return fieldLine_; }

  private:
    int peek();  // the next byte, or -1 at the end of the data
    int peekSlowly();
    void advance();
    void start();   // the first fill, and the byte-order mark
    bool refill();  // false once the source has nothing more
    void skipBlanks();
    void skipBlankLines();
    void takeLineEnd();  // CR LF, LF or CR, when one is next
    std::string readKind();
    Real readNumber(int entryLine);

    Source source_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
    bool started_ = false;
    bool sourceDone_ = false;
    bool afterCarriageReturn_ = false;
    int line_ = 1;
    int fieldLine_ = 1;
};

std::vector<LogEntry> readAllEntries(std::string_view bytes);

}  // namespace sm::reference
