// A year's entries as rows of a CSV table (RFC 4180, CR LF), for spreadsheets.
#pragma once

#include <string>
#include <string_view>

#include "log/log_entry.h"

namespace sm {

// The header row, line end included.
std::string csvHeader();

// One entry's row, line end included: `fullYearText` is the year of its file's name through
// fullYear ("2026"), the entry's pace fields as the load worked them out.
std::string csvRow(const LogEntry& entry, std::string_view fullYearText);
// The same row added to the end of `row`, which a table of many rows grows without copies.
void appendCsvRow(std::string& row, const LogEntry& entry, std::string_view fullYearText);

// A field as RFC 4180 writes it: in double quotes, doubled inside, when it holds a comma, a
// double quote, a line end, or blanks at either end that a spreadsheet would drop.
std::string csvField(std::string_view text);

}  // namespace sm
