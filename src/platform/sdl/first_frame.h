// The window's first frame, sent as the canvas's own rows for the X server to repeat.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>

#include "platform/sdl/letterbox.h"

namespace sm {

// What the first frame is made of: the surface SDL made for the window (its size and pixel
// format), where the canvas sits in it, which canvas column and row each of its pixels
// takes, the canvas's colour numbers and what each colour number is in the surface's format.
struct FirstFrame {
    const SDL_Surface* surface = nullptr;
    Letterbox box;
    std::span<const int> columnSource;
    std::span<const int> rowSource;
    const uint8_t* canvas = nullptr;  // kCanvasWidth colour numbers a row
    std::array<Uint32, 16> colours{};
    Uint32 black = 0;
};

// Writing the whole window surface and sending it costs the fresh pages of a shared segment
// of several megabytes on both sides, the program's and the X server's, and that was most of
// the time from the start to the first frame. So the first frame goes another way: each
// canvas row, scaled across, goes once into a pixmap of the server's, and the server copies
// it onto the four or five window rows it covers, and fills the bars. Returns once the server
// has drawn it; false, having sent nothing, where the window is not an X window or its
// pixels are not the surface's format, and the frame must go as any other.
bool sendFirstFrameByRows(SDL_Window* window, const FirstFrame& frame);

}  // namespace sm
