// A report as the companion prints it: columns of typed cells in sections (most often one a
// year), with a few named values after each section, written as an aligned text table, as
// CSV or as JSON from the one form.
#pragma once

#include <string>
#include <vector>

namespace sm {

// What a cell holds decides how each output shows it.
enum class CellKind {
    Empty,     // nothing: "" in text and CSV, null in JSON
    Text,      // as it is
    Count,     // a whole number
    Distance,  // miles or km: two decimals
    Time,      // seconds: h:mm:ss or m:ss, a number of seconds in JSON
    Pace,      // seconds a mile or a km: as a time
    Ratio,     // two decimals
    Percent,   // a share from 0 to 100: one decimal and "%", the number in JSON
};

struct Cell {
    CellKind kind = CellKind::Empty;
    double number = 0;
    std::string text;
};

Cell textCell(std::string text);
Cell countCell(long long count);
Cell numberCell(CellKind kind, double number);

struct Column {
    std::string key;      // the CSV header's and the JSON object's name
    std::string heading;  // the text table's
};

struct ReportSection {
    int year = 0;  // 0 for a section that is not one year's
    std::vector<std::vector<Cell>> rows;
    std::vector<Cell> summary;  // one for each of the report's summary columns, or none
};

struct ReportTable {
    std::string name;                 // "weeks"
    std::string unit;                 // "mi" or "km"
    std::vector<Column> columns;      // of every row
    std::vector<Column> summaryKeys;  // of the values after a section
    std::vector<ReportSection> sections;
};

// A header row, the rows of each section with a blank line between sections, and after a
// section's rows its summary as lines of a heading and a value, an empty value no line. Numbers
// stand to the right of their column, texts to the left.
std::string textReport(const ReportTable& table);

// RFC 4180 with CR LF: a header row, then every row of every section, each followed by its
// section's summary values, so that a spreadsheet has one table.
std::string csvReport(const ReportTable& table);

// {"report": ..., "unit": ..., "sections": [{"year": ..., "rows": [{...}], summary...}]}.
std::string jsonReport(const ReportTable& table);

// "1:02:03", "7:05": whole seconds, rounded ties to even.
std::string durationText(double seconds);

// Two decimals of a sum of typed values, rounded half away from zero as a runner rounds.
std::string twoDecimals(double value);

}  // namespace sm
