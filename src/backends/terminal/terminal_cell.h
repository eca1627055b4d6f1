// What one cell of the 80 x 25 grid shows in a terminal: a glyph and two canvas colours.
#pragma once

#include <cstdint>

#include "screen/backend.h"

namespace sm {

// Colours are the colours a pixel shows in (0 to 15, after the background and the 2-colour
// canvas's black and white are applied); the terminal's own colour numbers come later.
struct TerminalCell {
    char32_t glyph = U' ';
    uint8_t foreground = 7;
    uint8_t background = 0;
    bool operator==(const TerminalCell&) const = default;
};

// The cell at `row`, `column` (1-based) of the frame, the first form that fits:
// - a printed cell shows its character in the colour of the glyph's pixels on the colour of
//   the others, as the canvas now stands, whatever was drawn over it later;
// - a cell of the 2-colour canvas that is exactly a shade pattern (below) shows its shade;
// - a cell whose drawn pixels are lines through it shows the box-drawing character of those
//   lines (double where two parallel lines run through it, dashed where the line is dashed
//   along the row or column); a line that stops short of a label beside it keeps the gap;
// - a cell of two colours, one of them filling its lower, upper, left or right part, shows
//   the block element of that share in eighths, the filling colour as the foreground where it
//   can, so that a bar keeps its colour and its height; a thin line of a third colour across
//   a block counts as the block, as a grid line crossing a bar;
// - any other cell shows its pixels as braille dots, lit where a 4 x 2 block differs from the
//   cell's most common colour.
// With `utf8` false, lines are '-', '|' and '+', and other drawing ' ', '.', ':' or '#' by how
// many pixels differ from the screen's background. With `brightBackgrounds` false (a terminal
// of 8 colours, where only a foreground shows brightness) a bright colour is never given as a
// background. Every glyph is printable: never a control character.
TerminalCell terminalCell(const Frame& frame, int row, int column, bool utf8,
                          bool brightBackgrounds = true);

// The two shade patterns of the 2-colour canvas, lit by a pixel's place in its cell (0 to 7 each
// way). The bars laid onto columns paint them; a cell of the 2-colour canvas that shows exactly
// one of them is its shade character ('▒' or '░'; ':' or '.' without UTF-8), white on black.
enum class Shade { Medium, Light };
bool shadeLit(Shade shade, int x, int y);

// The nearest ASCII form of a code page 437 code, '?' where it has none; code 0 is a blank.
char asciiForm(uint8_t code);

}  // namespace sm
