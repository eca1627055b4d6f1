// Lines of a year file, their written form, their order by date and their differences.
#include "edit/year_lines.h"

#include <algorithm>
#include <tuple>

#include "base/cp437.h"
#include "edit/line_check.h"

namespace sm {

namespace {

constexpr char kCtrlZ = 26;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only the space character counts as a blank here; a tab at the end of a line stays.
std::string_view withoutClosingBlanks(std::string_view line) {
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    return line;
}

// However many closing blanks a line has, one is written, so a second pass changes nothing: "T,1,2
// " and "T,1,2" both become "T,1,2 " and CR LF.
void appendWritten(std::string& bytes, std::string_view line) {
    if (!isBlankLine(line)) {
        bytes += withoutClosingBlanks(line);
        bytes += ' ';
    }
    bytes += "\r\n";
}

}  // namespace

// The mark and the lines are views into `bytes`, so the caller's buffer must outlive the result.
YearLines splitYearLines(std::string_view bytes) {
    YearLines split;
    if (bytes.starts_with(kByteOrderMark)) {
        split.mark = bytes.substr(0, kByteOrderMark.size());
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::string_view hidden;
    if (const std::size_t stop = bytes.find(kCtrlZ); stop != std::string_view::npos) {
        hidden = bytes.substr(stop);
        bytes = bytes.substr(0, stop);
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        split.lines.push_back(bytes.substr(start, i - start));
        // Skipping the LF of a CR LF pair keeps it from ending a second, empty line, which would
        // shift every later line number.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    const bool openLine = start < bytes.size();
    if (openLine) split.lines.push_back(bytes.substr(start));
    // "A", CR LF, Ctrl-Z, "B" gives one line and hiddenFrom 2; "A", Ctrl-Z, "B" gives hiddenFrom
    // 1, as the Ctrl-Z ends the open line A.
    if (hidden.find_first_not_of(kCtrlZ) != std::string_view::npos) {
        // The Ctrl-Z stands on the line after the last line end, or ends the open last line.
        split.hiddenFrom = static_cast<int>(split.lines.size()) + (openLine ? 0 : 1);
    }
    return split;
}

bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

std::string writtenForm(std::string_view bytes) {
    const YearLines split = splitYearLines(bytes);
    std::string written(split.mark);
    // A line that ended in LF alone can gain two bytes, a blank and a CR.
    written.reserve(bytes.size() + split.lines.size() * 2);
    for (const std::string_view line : split.lines)
        appendWritten(written, line);
    return written;
}

std::string sortedByDate(std::string_view bytes) {
    const YearLines split = splitYearLines(bytes);
    std::vector<LineEntry> entries = lineEntries(bytes);
    std::stable_sort(entries.begin(), entries.end(), [](const LineEntry& a, const LineEntry& b) {
        return std::tie(a.entry.month, a.entry.day) < std::tie(b.entry.month, b.entry.day);
    });
    std::string sorted(split.mark);
    sorted.reserve(bytes.size());
    // An entry's line number counts from 1 and indexes the split of the same bytes, so lineEntries
    // must count lines as splitYearLines does.
    for (const LineEntry& entry : entries)
        appendWritten(sorted, split.lines[static_cast<std::size_t>(entry.line - 1)]);
    return sorted;
}

std::vector<std::string> changedLines(std::string_view before, std::string_view now,
                                      std::size_t most) {
    const std::vector<std::string_view> old = splitYearLines(before).lines;
    const std::vector<std::string_view> fresh = splitYearLines(now).lines;
    std::size_t first = 0;
    // Lines that differ only in closing blanks or line ends count as equal and are not reported.
    while (first < old.size() && first < fresh.size() &&
           withoutClosingBlanks(old[first]) == withoutClosingBlanks(fresh[first]))
        ++first;
    std::size_t last = 0;
    while (last < old.size() - first && last < fresh.size() - first &&
           withoutClosingBlanks(old[old.size() - 1 - last]) ==
               withoutClosingBlanks(fresh[fresh.size() - 1 - last]))
        ++last;
    std::vector<std::string> text;
    const auto list = [&](const std::vector<std::string_view>& lines, const char* sign) {
        const std::size_t end = lines.size() - last;
        for (std::size_t i = first; i < end; ++i) {
            // With `most` at 10 and 13 differing lines, ten are listed and then "and 3 more".
            if (i - first == most) {
                text.push_back("  and " + std::to_string(end - i) + " more");
                break;
            }
            text.push_back(std::string(sign) + " line " + std::to_string(i + 1) + ": " +
                           cp437TextToUtf8(withoutClosingBlanks(lines[i])));
        }
    };
    list(old, "-");
    list(fresh, "+");
    return text;
}

}  // namespace sm
