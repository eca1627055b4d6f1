// The 16 colours of the canvas as RGB, and how a frame's colour numbers show.
#pragma once

#include <array>
#include <cstdint>

#include "screen/backend.h"

namespace sm {

struct Rgb {
    uint8_t r, g, b;
};

inline constexpr std::array<Rgb, 16> kPalette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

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
