// A year file's bytes as the lines the program's reader counts, and the forms the editor
// writes back: its own line ends and closing blanks, the year in date order, and what another
// program changed. Pure over bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sm {

// The lines of a year file as the reader counts them: CR LF, CR alone and LF alone each end
// one; a last line without a line end is a line. A UTF-8 byte-order mark at the start is kept
// apart, and the data ends at the first Ctrl-Z (byte 26).
struct YearLines {
    std::string_view mark;  // the byte-order mark, or empty
    std::vector<std::string_view> lines;
    // From 1, the line on which a Ctrl-Z hides what follows it from the reader; 0 when only
    // Ctrl-Zs (or nothing) follow the data, as an old editor left them.
    int hiddenFrom = 0;
};
YearLines splitYearLines(std::string_view bytes);

// Whether a line holds no entry for the reader: empty, or only blanks.
bool isBlankLine(std::string_view line);

// The bytes as the program writes a year file: each entry's line with one closing blank and
// CR LF, each blank line as CR LF alone, the byte-order mark kept, the Ctrl-Zs at the end
// dropped. Nothing else of a line changes.
std::string writtenForm(std::string_view bytes);

// The entries' lines in the order of their dates, runs of one day in the order they stand,
// in the written form; blank lines, which belong to no date, are left out. Only for bytes
// whose every line reads as one entry (checkYearLines finds no fault).
std::string sortedByDate(std::string_view bytes);

// What differs between two forms of a year file, a line of text each, for the runner: the
// lines that went ("- line 7: ...") and those that came ("+ line 41: ..."), between the lines
// both have at their start and end, at most `most` of each, then how many more. In UTF-8.
std::vector<std::string> changedLines(std::string_view before, std::string_view now,
                                      std::size_t most = 10);

}  // namespace sm
