// What one cell of the 80 x 25 grid shows in a terminal: a glyph and two canvas colours.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace sm {

// Colours are the colours a pixel shows in (0 to 15, after the background and the 2-colour
// canvas's black and white are applied); the terminal's own colour numbers come later.
struct TerminalCell {
    char32_t glyph = U' ';
    uint8_t foreground = 7;
    uint8_t background = 0;
    bool operator==(const TerminalCell&) const = default;
};

// The cell at `row`, `column` (1-based) of the frame. A printed cell shows its character in the
// colour of the glyph's pixels on the colour of the others, as the canvas now stands; a cell
// with drawing only shows its pixels as braille dots, lit where a 4 x 2 block differs from
// the cell's most common colour; with `utf8` false as ' ', '.', ':' or '#' by how many pixels
// differ from the screen's background. Every glyph is printable: never a control character.
TerminalCell terminalCell(const Frame& frame, int row, int column, bool utf8);

// The nearest ASCII form of a code page 437 code, '?' where it has none; code 0 is a blank.
char asciiForm(uint8_t code);

}  // namespace sm
