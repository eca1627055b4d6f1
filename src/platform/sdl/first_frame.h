// The window's first frame, sent as the canvas's own rows for the X server to repeat.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/sdl/letterbox.h"

namespace sm {

// What a frame sent by rows is made of: the window's size, where the canvas sits in it,
// which canvas column and row each of its pixels takes, the canvas's colour numbers and the
// X pixel value of each colour number.
struct FrameByRows {
    int windowWidth = 0;
    int windowHeight = 0;
    Letterbox box;
    std::span<const int> columnSource;
    std::span<const int> rowSource;
    const uint8_t* canvas = nullptr;  // kCanvasWidth colour numbers a row
    std::array<unsigned long, 16> pixels{};
    unsigned long black = 0;
};

// Writing the whole window surface and sending it costs the fresh pages of a shared segment
// of several megabytes on both sides, the program's and the X server's, and that was most of
// the time from the start to the first frame. So the first frame goes another way: each
// canvas row, scaled across, goes once into a pixmap of the server's, and the server copies
// it onto the four or five window rows it covers, and fills the bars. `display` is an Xlib
// Display, `visual` the window's Visual, of `depth` 24 or 32 bits with 32-bit pixels. Returns
// once the server has drawn it; false, having drawn nothing, for a frame that does not fit.
bool sendFrameByRows(void* display, unsigned long window, void* visual, int depth,
                     const FrameByRows& frame);

}  // namespace sm
