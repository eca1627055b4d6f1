// The check of every line of a year file by the program's own reader and rules, with the
// reason for each line that fails in words. Pure over bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/numeric.h"
#include "data/log_entry.h"

namespace sm {

struct LineProblem {
    int line = 0;  // from 1
    std::string reason;
    // A warning does not stop the file from being written: the load takes the line, and the
    // entry form writes it too (a kind other than T or R, a year of another file, a value
    // below 0).
    bool warning = false;
};

// Every line of a year file's bytes, named `yearFileName` ("26.DAT"): each line that is not
// blank must read as one entry (a kind, a comma and six numbers) on a date that is a day of
// the year, with miles that give a pace the reports can show, and no more lines than a year
// file may hold; data hidden behind a Ctrl-Z is a fault too. In the order of the lines.
std::vector<LineProblem> checkYearLines(std::string_view bytes, std::string_view yearFileName);

// Whether any of them is more than a warning.
bool anyFault(const std::vector<LineProblem>& problems);

// "line 7: February has no 30th", "line 9: warning: the kind ...". In UTF-8.
std::string problemText(const LineProblem& problem);

// Why a month and day are no day of the year `yearText` gives ("February has no 30th",
// "February 2026 has no 29th", "there is no month 13"); empty when they are one.
std::string dateFault(Real month, Real day, std::string_view yearText);

// The entries of bytes that checkYearLines passes, each with its line.
struct LineEntry {
    int line = 0;
    LogEntry entry;
};
std::vector<LineEntry> lineEntries(std::string_view bytes);

}  // namespace sm
