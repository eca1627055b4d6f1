// RFC 4180 records over bytes: quoted fields, doubled quotes, CR LF, LF or CR line ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sm {

struct CsvRecord {
    std::vector<std::string> fields;
    std::size_t line = 0;    // the physical line the record starts on, from 1
    bool quoteOpen = false;  // a quoted field ran to the end of the bytes
};

class CsvRecords {
  public:
    // `bytes` must outlive the reader; a UTF-8 byte-order mark at its head is passed over.
    CsvRecords(std::string_view bytes, char separator);

    // The next record, or false at the end. Lenient where spreadsheets are: a quote inside
    // an unquoted field and text after a closing quote are kept as they are.
    bool next(CsvRecord& record);

  private:
    // Takes the line end at `at_` (CR LF counts as one) and counts the line.
    bool takeLineEnd();

    std::string_view bytes_;
    char separator_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

// The separator the header row uses: ';' when it holds more semicolons than commas outside
// quotes, else ','.
char detectSeparator(std::string_view bytes);

}  // namespace sm
