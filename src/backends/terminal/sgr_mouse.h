// The xterm mouse reports in SGR form (ESC [ < code ; column ; row M or m), and what they mean
// on the canvas.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "screen/backend.h"

namespace sm {

struct SgrMouseReport {
    int code = 0;    // bits 0-1 the button (3: none), 32 a move, 64 the wheel; 4, 8, 16 modifiers
    int column = 1;  // the terminal cell, 1-based
    int row = 1;
    bool release = false;  // the report ended in 'm'
};

// Reads the part of a report after "ESC [ <", up to and with its final 'M' or 'm'; nothing
// when it is not one.
std::optional<SgrMouseReport> parseSgrMouse(std::string_view body);

// Where the canvas's top left cell sits in the terminal, 0-based.
struct GridOrigin {
    int row = 0;
    int column = 0;
};

// The pointer as the program last heard of it.
struct PointerTrack {
    int x = -1;
    int y = -1;
    int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

// The canvas pixel a terminal cell stands for: the one at its centre, clamped to the canvas.
void cellToCanvas(int column, int row, GridOrigin origin, int& x, int& y);

// The events a report gives, as the window gives them: a move when the canvas pixel changes,
// then the buttons when they change. Press and release in one read each count.
void applySgrMouse(const SgrMouseReport& report, GridOrigin origin, PointerTrack& track,
                   std::vector<InputEvent>& events);

}  // namespace sm
