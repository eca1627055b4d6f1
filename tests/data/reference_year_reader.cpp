// The earlier year-file reader, unchanged but for its namespace and the blank lines it passes
// over: the oracle for the fast one.
#include "data/reference_year_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/failure.h"
#include "base/reference_number_scan.h"

namespace sm::reference {

namespace {

constexpr std::size_t kBufferSize = std::size_t{64} * 1024;
// No field the program writes comes near this; a longer one means the file is no year file,
// and the limit keeps a stray huge file from being gathered into memory.
constexpr std::size_t kLongestField = 255;
constexpr int kEndOfData = 26;
constexpr int kNoByte = -1;

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

bool isLineEnd(int c) {
    return c == '\r' || c == '\n';
}

bool isSign(int c) {
    return c == '+' || c == '-';
}

}  // namespace

YearFileReader::YearFileReader(Source source) : source_(std::move(source)), buffer_(kBufferSize) {}

bool YearFileReader::refill() {
    if (sourceDone_) return false;
    // Keep what is not yet taken: the byte-order mark check looks three bytes ahead.
    const std::size_t kept = filled_ - position_;
    if (kept > 0 && position_ > 0) std::memmove(buffer_.data(), buffer_.data() + position_, kept);
    position_ = 0;
    filled_ = kept;
    const std::size_t room = buffer_.size() - filled_;
    const std::size_t got = std::min(source_(buffer_.data() + filled_, room), room);
    if (got == 0) {
        sourceDone_ = true;
        return false;
    }
    filled_ += got;
    return true;
}

void YearFileReader::start() {
    started_ = true;
    while (filled_ - position_ < 3 && refill()) {
    }
    static constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    if (filled_ - position_ >= 3 && std::memcmp(buffer_.data() + position_, kByteOrderMark, 3) == 0)
        position_ += 3;
}

// Every byte of the file passes through here, so the common case stays small enough to be
// inlined; refills, the first look and the end of the data go the long way.
inline int YearFileReader::peek() {
    if (position_ < filled_) {
        const int c = static_cast<unsigned char>(buffer_[position_]);
        if (c != kEndOfData) return c;
    }
    return peekSlowly();
}

int YearFileReader::peekSlowly() {
    if (!started_) start();
    if (ended_) return kNoByte;
    if (position_ == filled_ && !refill()) {
        ended_ = true;
        return kNoByte;
    }
    const int c = static_cast<unsigned char>(buffer_[position_]);
    if (c == kEndOfData) {
        ended_ = true;
        return kNoByte;
    }
    return c;
}

void YearFileReader::advance() {
    const char c = buffer_[position_++];
    // CR LF is one line end however the two bytes are taken.
    if (c == '\r' || (c == '\n' && !afterCarriageReturn_)) ++line_;
    afterCarriageReturn_ = c == '\r';
}

void YearFileReader::skipBlanks() {
    while (peek() == ' ')
        advance();
}

void YearFileReader::takeLineEnd() {
    if (peek() == '\r') {
        advance();
        if (peek() == '\n') advance();
    } else if (peek() == '\n') {
        advance();
    }
}

// Blank lines hold no entry, wherever they stand.
void YearFileReader::skipBlankLines() {
    while (peek() == ' ' || isLineEnd(peek()))
        advance();
}

bool YearFileReader::dataLeft() {
    skipBlankLines();
    return peek() != kNoByte;
}

std::string YearFileReader::readKind() {
    skipBlanks();
    fieldLine_ = line_;
    std::string kind;
    int c = peek();
    if (c == '"') {
        advance();
        for (c = peek(); c != '"' && c != kNoByte && !isLineEnd(c); c = peek()) {
            if (kind.size() == kLongestField) fail(kIllegalValue);
            kind += static_cast<char>(c);
            advance();
        }
        if (c == '"') {
            advance();
            skipBlanks();
            c = peek();
        }
        if (c == ',') {
            advance();
        } else if (isLineEnd(c)) {
            takeLineEnd();
        } else if (c != kNoByte) {
            fail(kIllegalValue);
        }
        return kind;
    }
    // Blanks count only once something follows them, so trailing ones may run on.
    std::size_t blanks = 0;
    for (; c != ',' && c != kNoByte && !isLineEnd(c); c = peek()) {
        if (c == ' ') {
            ++blanks;
        } else {
            if (kind.size() + blanks >= kLongestField) fail(kIllegalValue);
            kind.append(blanks, ' ');
            blanks = 0;
            kind += static_cast<char>(c);
        }
        advance();
    }
    if (c == ',') {
        advance();
        return kind;
    }
    takeLineEnd();
    return kind;
}

Real YearFileReader::readNumber(int entryLine) {
    int c = peek();
    while (c == ' ' || isLineEnd(c)) {
        advance();
        c = peek();
    }
    fieldLine_ = line_;
    if (c == kNoByte) {
        fieldLine_ = entryLine;
        fail(kInputPastEnd);
    }
    if (c == ',') {
        advance();
        return 0;
    }

    // The longest stretch that could belong to a number; scanNumber decides what does.
    std::array<char, kLongestField> token;
    std::size_t length = 0;
    const auto take = [&] {
        if (length == token.size()) fail(kIllegalValue);
        token[length++] = static_cast<char>(c);
        advance();
        c = peek();
    };
    if (isSign(c)) take();
    bool digits = false;
    while (isDigit(c)) {
        take();
        digits = true;
    }
    if (c == '.') {
        take();
        while (isDigit(c)) {
            take();
            digits = true;
        }
    }
    if (digits && (c == 'E' || c == 'e')) {
        take();
        if (isSign(c)) take();
        while (isDigit(c))
            take();
    }

    const NumberScan scan = reference::scanNumber(std::string_view(token.data(), length));
    // A sign may follow directly: the year field is written right before the miles, so a
    // negative distance reads '88-1.5'.
    const bool ended = c == ' ' || c == ',' || isLineEnd(c) || c == kNoByte || isSign(c);
    if (scan.length == 0 || scan.length != length || !ended) fail(kIllegalValue);
    if (!scan.fitsReal) fail(kOverflow);

    skipBlanks();
    if (peek() == ',') {
        advance();
    } else {
        takeLineEnd();
    }
    return scan.real;
}

void YearFileReader::readEntry(LogEntry& entry) {
    skipBlankLines();
    const int entryLine = line_;
    fieldLine_ = entryLine;
    std::string kind = readKind();
    Real numbers[6];
    for (Real& number : numbers) {
        number = readNumber(entryLine);
    }
    entry.kind = std::move(kind);
    entry.month = numbers[0];
    entry.day = numbers[1];
    entry.year = numbers[2];
    entry.miles = numbers[3];
    entry.minutes = numbers[4];
    entry.seconds = numbers[5];
}

std::vector<LogEntry> readAllEntries(std::string_view bytes) {
    YearFileReader reader([bytes](char* buffer, std::size_t capacity) mutable {
        const std::size_t count = std::min(capacity, bytes.size());
        if (count > 0) std::memcpy(buffer, bytes.data(), count);
        bytes.remove_prefix(count);
        return count;
    });
    std::vector<LogEntry> entries;
    while (reader.dataLeft()) {
        reader.readEntry(entries.emplace_back());
    }
    return entries;
}

}  // namespace sm::reference
