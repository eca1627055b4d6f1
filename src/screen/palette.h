// How a frame's colour numbers show, in the 16 colours of the canvas.
#pragma once

#include <cstdint>

#include "base/colours.h"
#include "screen/backend.h"

namespace sm {

// The colour a pixel shows in: colour 0 takes the background colour on the 16-colour canvas;
// the 2-colour canvas is black and white.
inline Rgb shownColour(const Frame& frame, uint8_t colour) {
    switch (frame.mode) {
        case DisplayMode::Mono:
            return colour != 0 ? kPalette[15] : kPalette[0];
        case DisplayMode::Color:
            return kPalette[colour == 0 ? frame.background & 15 : colour & 15];
        case DisplayMode::Text:
            break;
    }
    return kPalette[colour & 15];
}

}  // namespace sm
