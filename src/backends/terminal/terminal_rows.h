// What to send a terminal to bring one row of cells from what it shows to what it is to show:
// the fewest colour changes, blanks erased where the terminal erases in the background colour,
// and cells that already show what they should skipped by the shortest move.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace sm {

// A cell as the terminal is to show it, in the terminal's own colour numbers (-1: the
// terminal's default colour).
struct ShownCell {
    char32_t glyph = U' ';
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool operator==(const ShownCell&) const = default;
};

// What the terminal is known to be set to: the cursor's place (-1: not known, as after a
// write to the last column, where the terminal may wait to wrap) and the colours in force.
struct Pen {
    int row = -1;
    int column = -1;
    int foreground = -1;
    int background = -1;
    bool bold = false;
};

// The terminal's sequences. Those it lacks are left empty (a function left empty, a string
// left empty); a move to a place must always be there.
struct TerminalCodes {
    std::function<std::string(int row, int column)> moveTo;  // from 0
    std::function<std::string(int column)> moveToColumn;     // on the cursor's row
    std::function<std::string(int count)> moveRight;
    std::function<std::string(int colour)> foreground;
    std::function<std::string(int colour)> background;
    std::string bold;
    std::string normal;  // every attribute and colour back to the default
    // Erases, only where they erase in the background colour in force.
    std::function<std::string(int count)> eraseCharacters;  // leaves the cursor where it is
    std::string eraseLine;                                  // to the right edge
    // `count` times the glyph, where the terminal can repeat it (empty where it cannot).
    std::function<std::string(char32_t glyph, int count)> repeat;
    // The glyph in the terminal's encoding.
    std::function<void(std::string&, char32_t)> glyph;
};

// Appends to `out` what brings the row at terminal row `row`, whose first cell is at terminal
// column `firstColumn`, from `was` to `now` (the same length), keeping `pen` up to date.
// A blank counts as its background alone. `reachesRightEdge`: the row's last cell is the terminal's
// last column, so the terminal waits to wrap after it and an erase of the line's rest ends there.
void writeRow(std::string& out, int row, int firstColumn, std::span<const ShownCell> was,
              std::span<const ShownCell> now, bool reachesRightEdge, const TerminalCodes& codes,
              Pen& pen);

}  // namespace sm
