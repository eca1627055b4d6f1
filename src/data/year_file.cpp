// The year file's line format: the writer of one entry's line and the streaming field reader.
#include "data/year_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/failure.h"
#include "base/number_format.h"

namespace sm {

namespace {

constexpr std::size_t kBufferSize = std::size_t{64} * 1024;
// No field the program writes comes near this; a longer one means the file is no year file,
// and the limit keeps a stray huge file from being gathered into memory.
constexpr std::size_t kLongestField = 255;
constexpr int kEndOfData = 26;
constexpr int kNoByte = -1;

constexpr bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

constexpr bool isLineEnd(int c) {
    return c == '\r' || c == '\n';
}

constexpr bool isSign(int c) {
    return c == '+' || c == '-';
}

// What may follow a number's characters directly. A sign may: the year field is written
// right before the miles, so a negative distance reads '88-1.5'.
constexpr bool endsNumber(int c) {
    return c == ' ' || c == ',' || isLineEnd(c) || isSign(c);
}

// Classes of bytes for the quick reading of an entry, one bit each.
constexpr std::uint8_t kPartsFields = 1;   // a comma, a line end, or 0 or Ctrl-Z (see end_)
constexpr std::uint8_t kEndsNumber = 2;    // as endsNumber
constexpr std::uint8_t kStartsNumber = 4;  // a digit, a sign or a point

constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (const int c : {int{','}, int{'\r'}, int{'\n'}, 0, kEndOfData}) {
        classes[static_cast<std::size_t>(c)] |= kPartsFields;
    }
    for (int c = 0; c < 256; ++c) {
        if (endsNumber(c)) classes[static_cast<std::size_t>(c)] |= kEndsNumber;
        if (isDigit(c) || isSign(c) || c == '.')
            classes[static_cast<std::size_t>(c)] |= kStartsNumber;
    }
    return classes;
}();

bool byteIs(char c, std::uint8_t byteClass) {
    return (kByteClasses[static_cast<unsigned char>(c)] & byteClass) != 0;
}

bool needsQuotes(std::string_view kind) {
    return kind.find(',') != std::string_view::npos || (!kind.empty() && kind.front() == '"');
}

}  // namespace

std::string entryLine(const LogEntry& entry, std::string_view yearField) {
    std::string line;
    line.reserve(entry.kind.size() + yearField.size() + 64);
    if (needsQuotes(entry.kind)) {
        line += '"';
        line += entry.kind;
        line += '"';
    } else {
        line += entry.kind;
    }
    line += ',';
    line += realForm(entry.month);
    line += realForm(entry.day);
    line += yearField;
    line += realForm(entry.miles);
    line += realForm(entry.minutes);
    line += realForm(entry.seconds);
    line += "\r\n";
    return line;
}

bool yearFieldReadsAsNumber(std::string_view yearField) {
    if (yearField.empty()) return false;
    const NumberScan scan = scanNumber(yearField);
    return scan.length == yearField.size() && scan.fitsReal;
}

bool kindCanBeWritten(std::string_view kind) {
    if (kind.size() > kLongestField) return false;
    // Line ends and Ctrl-Z would end the field (or the data) early.
    if (kind.find_first_of("\r\n\x1a") != std::string_view::npos) return false;
    // A quoted field ends at its next quote, so a quote inside it cannot be kept; and a kind
    // that itself starts with a quote can only be written quoted.
    if (needsQuotes(kind)) return kind.find('"') == std::string_view::npos;
    // Unquoted, the reader drops blanks around the text.
    if (!kind.empty() && (kind.front() == ' ' || kind.back() == ' ')) return false;
    // The first line of a new file would lose it as a byte-order mark.
    return kind.substr(0, 3) != "\xEF\xBB\xBF";
}

YearFileReader::YearFileReader(Source source)
    : source_(std::move(source)),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize + 1)),
      next_(buffer_.get()),
      end_(next_),
      filled_(next_) {
    buffer_[0] = 0;
}

bool YearFileReader::refill() {
    if (sourceDone_) return false;
    char* const base = buffer_.get();
    // Keep what is not yet taken: the byte-order mark check looks three bytes ahead.
    const auto kept = static_cast<std::size_t>(filled_ - next_);
    if (kept == 0 && filled_ > base) beforeBuffer_ = filled_[-1];
    bufferOffset_ += static_cast<std::uintmax_t>(next_ - base);
    if (kept > 0 && next_ > base) std::memmove(base, next_, kept);
    const std::size_t room = kBufferSize - kept;
    const std::size_t got = std::min(source_(base + kept, room), room);
    next_ = base;
    filled_ = base + kept + got;
    base[kept + got] = 0;
    if (got == 0) sourceDone_ = true;
    // The data ends at the first Ctrl-Z, so no scan needs to look for one.
    const void* endOfData =
        std::memchr(next_, kEndOfData, static_cast<std::size_t>(filled_ - next_));
    endOfDataSeen_ = endOfData != nullptr;
    end_ = endOfDataSeen_ ? static_cast<const char*>(endOfData) : filled_;
    return got > 0;
}

void YearFileReader::start() {
    started_ = true;
    while (filled_ - next_ < 3 && refill()) {
    }
    static constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    if (end_ - next_ >= 3 && std::memcmp(next_, kByteOrderMark, 3) == 0) next_ += 3;
}

// Every field starts here, so the common case stays small enough to be inlined; refills, the
// first look and the end of the data go the long way.
inline int YearFileReader::peek() {
    if (next_ < end_) return static_cast<unsigned char>(*next_);
    return peekSlowly();
}

int YearFileReader::peekSlowly() {
    if (!started_) start();
    if (next_ == end_ && !endOfDataSeen_) refill();
    return next_ < end_ ? static_cast<unsigned char>(*next_) : kNoByte;
}

// Whether bytes may follow end_: the source has not said it is done and no Ctrl-Z ended the
// data. A scan that reaches end_ then goes the long way, which asks the source for more at
// the byte where a reader taking one byte at a time would ask.
inline bool YearFileReader::moreMayCome() const {
    return !endOfDataSeen_ && !sourceDone_;
}

// CR LF is one line end however the two bytes are taken; CR alone and LF alone are one each.
inline void YearFileReader::takeLineByte() {
    const char before = next_ > buffer_.get() ? next_[-1] : beforeBuffer_;
    if (*next_ == '\r' || before != '\r') ++line_;
    ++next_;
}

void YearFileReader::skipBlanks() {
    do {
        while (*next_ == ' ')
            ++next_;
    } while (next_ == end_ && peekSlowly() == ' ');
}

void YearFileReader::takeLineEnd() {
    const int c = peek();
    if (c == '\r') {
        takeLineByte();
        if (peek() == '\n') takeLineByte();
    } else if (c == '\n') {
        takeLineByte();
    }
}

std::uintmax_t YearFileReader::offset() const {
    return bufferOffset_ + static_cast<std::uintmax_t>(next_ - buffer_.get());
}

void YearFileReader::skipBlankLines() {
    int c = peek();
    std::uintmax_t from = offset();
    // Done already when dataLeft looked, which also knew where the last line end was.
    if (from == blankLinesEnd_) return;
    for (; c == ' ' || isLineEnd(c); c = peek()) {
        if (c == ' ') {
            ++next_;
        } else {
            takeLineByte();
            from = offset();
        }
    }
    entryOffset_ = from;
    blankLinesEnd_ = offset();
}

bool YearFileReader::dataLeftSlowly() {
    skipBlankLines();
    return peek() != kNoByte;
}

void YearFileReader::readQuotedKind(std::string& kind) {
    ++next_;
    int c = peek();
    for (; c != '"' && c != kNoByte && !isLineEnd(c); c = peek()) {
        if (kind.size() == kLongestField) fail(kIllegalValue);
        kind += static_cast<char>(c);
        ++next_;
    }
    if (c == '"') {
        ++next_;
        skipBlanks();
        c = peek();
    }
    if (c == ',') {
        ++next_;
    } else if (isLineEnd(c)) {
        takeLineEnd();
    } else if (c != kNoByte) {
        fail(kIllegalValue);
    }
}

// A kind that runs past the bytes at hand, one byte at a time.
void YearFileReader::readKindSlowly(std::string& kind) {
    // Blanks count only once something follows them, so trailing ones may run on.
    std::size_t blanks = 0;
    for (int c = peek(); c != ',' && c != kNoByte && !isLineEnd(c); c = peek()) {
        if (c == ' ') {
            ++blanks;
        } else {
            if (kind.size() + blanks >= kLongestField) fail(kIllegalValue);
            kind.append(blanks, ' ');
            blanks = 0;
            kind += static_cast<char>(c);
        }
        ++next_;
    }
}

void YearFileReader::readKind(std::string& kind) {
    skipBlanks();
    fieldLine_ = line_;
    if (peek() == '"') {
        readQuotedKind(kind);
        return;
    }
    const char* stop = next_;
    while (stop < end_ && *stop != ',' && !isLineEnd(*stop))
        ++stop;
    if (stop == end_ && moreMayCome()) {
        readKindSlowly(kind);
    } else {
        const char* last = stop;
        while (last > next_ && last[-1] == ' ')
            --last;
        if (static_cast<std::size_t>(last - next_) > kLongestField) fail(kIllegalValue);
        kind.assign(next_, last);
        next_ = stop;
    }
    if (peek() == ',') {
        ++next_;
        return;
    }
    takeLineEnd();
}

// What follows a number's characters decides whether they are one: `after` is the next byte
// (kNoByte at the end of the data).
Real YearFileReader::finishNumber(std::string_view token, int after) {
    if (token.size() > kLongestField) fail(kIllegalValue);
    const RealScan scan = scanReal(token);
    const bool ended = after == kNoByte || endsNumber(after);
    if (scan.length == 0 || scan.length != token.size() || !ended) fail(kIllegalValue);
    if (!scan.fitsReal) fail(kOverflow);

    skipBlanks();
    if (peek() == ',') {
        ++next_;
    } else {
        takeLineEnd();
    }
    return scan.real;
}

// A number that runs past the bytes at hand, gathered one byte at a time.
Real YearFileReader::readNumberSlowly() {
    std::array<char, kLongestField> token;
    std::size_t length = 0;
    int c = peek();
    const auto take = [&] {
        if (length == token.size()) fail(kIllegalValue);
        token[length++] = static_cast<char>(c);
        ++next_;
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
    return finishNumber(std::string_view(token.data(), length), c);
}

Real YearFileReader::readNumber(int entryLine) {
    int c = peek();
    while (c == ' ' || isLineEnd(c)) {
        if (c == ' ') {
            ++next_;
        } else {
            takeLineByte();
        }
        c = peek();
    }
    fieldLine_ = line_;
    if (c == kNoByte) {
        fieldLine_ = entryLine;
        fail(kInputPastEnd);
    }
    if (c == ',') {
        ++next_;
        return 0;
    }

    // The longest stretch that could belong to a number; scanReal decides what does. The
    // byte past the bytes at hand is none of these, so it stops every run.
    const char* stop = next_;
    if (isSign(*stop)) ++stop;
    bool digits = false;
    for (; isDigit(*stop); ++stop)
        digits = true;
    if (*stop == '.') {
        for (++stop; isDigit(*stop); ++stop)
            digits = true;
    }
    if (digits && (*stop == 'E' || *stop == 'e')) {
        ++stop;
        if (isSign(*stop)) ++stop;
        while (isDigit(*stop))
            ++stop;
    }
    if (stop == end_ && moreMayCome()) return readNumberSlowly();
    const std::string_view token(next_, static_cast<std::size_t>(stop - next_));
    next_ = stop;
    return finishNumber(token, stop < end_ ? static_cast<unsigned char>(*stop) : kNoByte);
}

namespace {

// Where the quick reading of an entry stands: the next byte, the line it is on, and the line
// of the number last read.
struct QuickPlace {
    const char* at;
    const char* end;
    int line;
    int numberLine;
};

// One number field of the quick reading, with what parts it from the next: false for
// anything the field-by-field reading must decide. The tests that lead away from the common
// entry are marked unlikely, here and in the scan of its numbers and of its kind, so that the
// common entry is laid out as one straight run: a twentieth of a full file's load. Inline into each
// of the six calls, so the numbers stay in registers rather than going through memory.
[[gnu::always_inline]] inline bool readQuickNumber(QuickPlace& place, Real& number) {
    const char* at = place.at;
    // The field before took the blanks after it, so a number nearly always starts here.
    if (!byteIs(*at, kStartsNumber)) {
        while (*at == ' ')
            ++at;
        if (isLineEnd(*at)) [[unlikely]] {
            // The comma before stays in the buffer, so at[-1] is the byte taken before.
            for (;; ++at) {
                if (*at == '\r' || (*at == '\n' && at[-1] != '\r')) {
                    ++place.line;
                } else if (*at != ' ' && *at != '\n') {
                    break;
                }
            }
        }
        if (*at == ',') [[unlikely]] {
            place.numberLine = place.line;
            number = 0;
            place.at = at + 1;
            return true;
        }
        if (!byteIs(*at, kStartsNumber)) [[unlikely]]
            return false;
    }
    place.numberLine = place.line;
    // The byte at the end is a 0 or a Ctrl-Z, which stops a number; an E after the digits is
    // refused below as a byte that ends no number.
    at = scanShortRealStopped(at, number);
    if (at == nullptr) [[unlikely]]
        return false;
    if (*at == ' ') {
        do {
            ++at;
        } while (*at == ' ');
    } else if (!byteIs(*at, kEndsNumber)) [[unlikely]] {
        return false;  // neither byte that may stand at the end ends a number
    }
    if (byteIs(*at, kPartsFields)) {
        if (*at == ',') {
            ++at;
        } else if (*at == '\r') {
            ++place.line;
            if (++at == place.end) [[unlikely]]
                return false;
            if (*at == '\n') ++at;
        } else if (*at == '\n') {
            ++place.line;
            ++at;
        } else [[unlikely]] {
            return false;  // the end of the bytes at hand, or a 0 in them
        }
    }
    place.at = at;
    return true;
}

}  // namespace

// The common entry, read straight from the bytes at hand: an unquoted kind ended by a comma,
// then six numbers of at most seven digits and no exponent, parted by blanks, a comma or line
// ends, none of them at the end of the bytes at hand. For anything else nothing is taken and
// the answer is false: the entry is then read field by field, which gives the same entry,
// and every failure with its line. Aligned to a 64-byte line, so that its loops lie the same
// way in every program whatever comes before it: 16 bytes further on, the same code took 2 %
// longer.
[[gnu::aligned(64)]] bool YearFileReader::readEntryQuickly(LogEntry& entry) {
    const char* at = next_;
    while (*at == ' ')
        ++at;
    const char* const kindStart = at;
    if (*at == '"') [[unlikely]]
        return false;
    // The byte at end_ is 0 or a Ctrl-Z, either of which ends the run.
    while (!byteIs(*at, kPartsFields))
        ++at;
    if (*at != ',') [[unlikely]]
        return false;
    const char* kindEnd = at;
    while (kindEnd > kindStart && kindEnd[-1] == ' ')
        --kindEnd;
    const auto kindLength = static_cast<std::size_t>(kindEnd - kindStart);
    if (kindLength > kLongestField) [[unlikely]]
        return false;

    QuickPlace place{at + 1, end_, line_, line_};
    Real month;
    Real day;
    Real year;
    Real miles;
    Real minutes;
    Real seconds;
    if (!readQuickNumber(place, month) || !readQuickNumber(place, day) ||
        !readQuickNumber(place, year) || !readQuickNumber(place, miles) ||
        !readQuickNumber(place, minutes) || !readQuickNumber(place, seconds)) {
        return false;
    }

    next_ = place.at;
    line_ = place.line;
    fieldLine_ = place.numberLine;
    // Kinds are nearly always one letter, which needs no call into the string.
    if (kindLength == 1) {
        entry.kind.clear();
        entry.kind.push_back(*kindStart);
    } else {
        entry.kind.assign(kindStart, kindLength);
    }
    entry.month = month;
    entry.day = day;
    entry.year = year;
    entry.miles = miles;
    entry.minutes = minutes;
    entry.seconds = seconds;
    return true;
}

void YearFileReader::readEntryByFields(LogEntry& entry) {
    skipBlankLines();
    const int entryLine = line_;
    entryLine_ = entryLine;
    fieldLine_ = entryLine;
    std::string kind;
    readKind(kind);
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

std::size_t entriesThatFit(std::uintmax_t bytes) {
    constexpr std::uintmax_t kShortestEntry = 7;
    return static_cast<std::size_t>(
        std::min<std::uintmax_t>(bytes / kShortestEntry, std::uintmax_t{kMostEntries}));
}

std::vector<LogEntry> readAllEntries(std::string_view bytes) {
    YearFileReader reader([bytes](char* buffer, std::size_t capacity) mutable {
        const std::size_t count = std::min(capacity, bytes.size());
        if (count > 0) std::memcpy(buffer, bytes.data(), count);
        bytes.remove_prefix(count);
        return count;
    });
    std::vector<LogEntry> entries;
    entries.reserve(entriesThatFit(bytes.size()));
    while (reader.dataLeft()) {
        reader.readEntry(entries.emplace_back());
    }
    return entries;
}

}  // namespace sm
