// The record splitter of the CSV table reader.
#include "import/csv_records.h"

namespace sm {
namespace {

// Cuts a byte view into records one call at a time, and picks the separator by counting over the
// first line. The reader moves one cursor forward over the bytes and keeps a line counter beside
// it. Only the line-end step raises that counter, so line ends inside quotes go through it too, or
// later records would report the wrong line. Both the reader and the separator count drop a
// leading byte-order mark first.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view withoutMark(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    return bytes;
}

}  // namespace

CsvRecords::CsvRecords(std::string_view bytes, char separator)
    : bytes_(withoutMark(bytes)), separator_(separator) {}

bool CsvRecords::takeLineEnd() {
    if (at_ >= bytes_.size()) return false;
    if (bytes_[at_] == '\r') {
        ++at_;
        if (at_ < bytes_.size() && bytes_[at_] == '\n') ++at_;
    } else if (bytes_[at_] == '\n') {
        ++at_;
    } else {
        return false;
    }
    ++line_;
    return true;
}

bool CsvRecords::next(CsvRecord& record) {
    // Checked before anything is read, so a final line end adds no empty record, while a blank
    // line between rows gives a record with one empty field.
    if (at_ >= bytes_.size()) return false;
    record.fields.clear();
    record.line = line_;
    record.quoteOpen = false;
    std::string field;
    bool fieldStart = true;
    while (at_ < bytes_.size()) {
        const char c = bytes_[at_];
        if (fieldStart && c == '"') {
            ++at_;
            // The quoted part: a doubled quote is one quote; line ends are kept and counted.
            while (true) {
                if (at_ >= bytes_.size()) {
                    record.quoteOpen = true;
                    record.fields.push_back(std::move(field));
                    return true;
                }
                const char q = bytes_[at_];
                if (q == '"') {
                    if (at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '"') {
                        field += '"';
                        at_ += 2;
                        continue;
                    }
                    ++at_;
                    break;
                }
                if (q == '\r' || q == '\n') {
                    // The line end is copied from the source after the cursor has passed it, so a
                    // quoted CR LF keeps both bytes yet counts as one line.
                    const std::size_t from = at_;
                    takeLineEnd();
                    field.append(bytes_.substr(from, at_ - from));
                    continue;
                }
                field += q;
                ++at_;
            }
            // Text after the closing quote joins the same field, and a quote there is plain text:
            // "a"b reads as ab.
            fieldStart = false;
            continue;
        }
        fieldStart = false;
        if (c == separator_) {
            record.fields.push_back(std::move(field));
            // A moved-from string has no specified content, so it is emptied before the next
            // field.
            field.clear();
            fieldStart = true;
            ++at_;
        } else if (c == '\r' || c == '\n') {
            takeLineEnd();
            break;
        } else {
            // The rest of an unquoted field in one piece, up to its separator or line end.
            std::size_t end = at_ + 1;
            while (end < bytes_.size() && bytes_[end] != separator_ && bytes_[end] != '\r' &&
                   bytes_[end] != '\n') {
                ++end;
            }
            field.append(bytes_.substr(at_, end - at_));
            at_ = end;
        }
    }
    // The last field has no separator after it: "a," gives two fields, the second empty.
    record.fields.push_back(std::move(field));
    return true;
}

char detectSeparator(std::string_view bytes) {
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    bool quoted = false;
    // A doubled quote turns the state twice, so a toggle follows the quoting exactly.
    for (const char c : withoutMark(bytes)) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\r' || c == '\n')) {
            break;
        } else if (!quoted && c == ',') {
            ++commas;
        } else if (!quoted && c == ';') {
            ++semicolons;
        }
    }
    // A tie goes to the comma, as with a header of one column, where both counts are 0.
    return semicolons > commas ? ';' : ',';
}

}  // namespace sm
