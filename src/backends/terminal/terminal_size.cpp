// The grid's place in the terminal.
#include "backends/terminal/terminal_size.h"

#include <algorithm>
#include <string_view>

namespace sm {

// Compares a terminal's size with the fixed text grid and works out either the grid's placement or
// the message shown instead. All of it is stateless arithmetic on columns and rows. The message is
// built as one string, then wrapped greedily at its spaces, counting characters rather than bytes.
bool gridFits(int columns, int rows) {
    return columns >= kTextColumns && rows >= kTextRows;
}

TerminalSize cursesSize(int columns, int rows) {
    return {std::min(columns, kLargestCursesSize.columns), std::min(rows, kLargestCursesSize.rows)};
}

GridOrigin centredOrigin(int columns, int rows) {
    // Halving rounds down, so an odd spare cell falls below or to the right: 101 x 30 gives row 2,
    // column 10.
    return {rows > kTextRows ? (rows - kTextRows) / 2 : 0,
            columns > kTextColumns ? (columns - kTextColumns) / 2 : 0};
}

std::string sizeRequest(int columns, int rows, bool utf8) {
    const std::string by = utf8 ? " \u00D7 " : " x ";
    return "STRIDEMONITOR needs a terminal of " + std::to_string(kTextColumns) + by +
           std::to_string(kTextRows) + "; this one is " + std::to_string(columns) + by +
           std::to_string(rows);
}

namespace {

// The cells a UTF-8 text takes: one a character (the request holds none wider).
int cellsOf(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
    }));
}

// The first `cells` characters of a UTF-8 text.
std::string_view firstCells(std::string_view text, int cells) {
    std::size_t end = 0;
    for (int taken = 0; end < text.size(); ++end) {
        // Stops at the lead byte of the first character too many, so the last one kept retains its
        // continuation bytes.
        if ((static_cast<unsigned char>(text[end]) & 0xC0U) != 0x80U && taken++ == cells) break;
    }
    return text.substr(0, end);
}

}  // namespace

std::vector<std::string> sizeRequestLines(int columns, int rows, bool utf8) {
    const std::string text = sizeRequest(columns, rows, utf8);
    // At least 1, so a zero or negative width still leaves a character of each word.
    const int width = std::max(columns, 1);
    std::vector<std::string> lines;
    std::string line;
    int used = 0;
    for (std::size_t from = 0; from <= text.size();) {
        std::size_t end = text.find(' ', from);
        if (end == std::string::npos) end = text.size();
        const std::string_view word =
            firstCells(std::string_view(text).substr(from, end - from), width);
        const int cells = cellsOf(word);
        // The 1 is the joining space: at width 20, "STRIDEMONITOR needs" uses 19, and "a" would
        // make 21.
        if (!line.empty() && used + 1 + cells > width) {
            lines.push_back(line);
            line.clear();
            used = 0;
        }
        if (!line.empty()) {
            line += ' ';
            ++used;
        }
        line += word;
        used += cells;
        from = end + 1;
    }
    lines.push_back(line);
    return lines;
}

}  // namespace sm
