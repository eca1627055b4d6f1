// The 8 x 8 font of the canvas, one glyph per code page 437 code.
#pragma once

#include <array>
#include <cstdint>

namespace sm {

// Eight rows per glyph, top row first; in each row bit 7 is the leftmost pixel.
using Glyph = std::array<uint8_t, 8>;
extern const std::array<Glyph, 256> kFont8x8;

}  // namespace sm
