// The canvas's 16 colours as a terminal's colour numbers, for terminals of 8, 16 and 256 colours.
#pragma once

#include <cstdint>

#include "screen/palette.h"

namespace sm {

// The terminal's colour for a canvas colour where it has 16: the canvas numbers its colours
// blue first, terminals red first.
uint8_t sixteenColour(uint8_t canvasColour);

// With 8 colours: the same colour without its brightness, which a foreground shows as bold.
struct EightColour {
    uint8_t number;
    bool bold;
};
EightColour eightColour(uint8_t canvasColour);

// The nearest colour of a 256-colour terminal's fixed part (the 6 x 6 x 6 cube and the 24
// greys, 16 to 255); colours 0 to 15 are left out, since users give them colours of their own.
int nearestOf256(Rgb rgb);

}  // namespace sm
