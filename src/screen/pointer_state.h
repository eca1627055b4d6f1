// The pointer as a window backend reports it: the canvas point under it and the buttons held.
#pragma once

#include "screen/backend.h"
#include "screen/letterbox.h"

namespace sm {

// Each change of the pointer becomes one event, and a repeat of the same state none, so that a
// press and its release that arrive in one batch stay two events, in their order.
struct PointerState {
    int x = -1;  // no canvas point until the pointer has been seen
    int y = -1;
    int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle

    // Maps the window point through the letterbox; true when the canvas point changed.
    constexpr bool moveTo(const Letterbox& box, int windowX, int windowY) {
        const int canvasX = canvasCoordinate(windowX, box.x, box.width, kCanvasWidth);
        const int canvasY = canvasCoordinate(windowY, box.y, box.height, kCanvasHeight);
        if (canvasX == x && canvasY == y) return false;
        x = canvasX;
        y = canvasY;
        return true;
    }

    // A button (its bit) pressed or let go; true when the buttons held changed.
    constexpr bool setButton(int bit, bool pressed) {
        const int held = pressed ? buttons | bit : buttons & ~bit;
        if (held == buttons) return false;
        buttons = held;
        return true;
    }

    InputEvent event(InputEvent::Kind kind) const {
        InputEvent made;
        made.kind = kind;
        made.x = x;
        made.y = y;
        made.buttons = buttons;
        return made;
    }
};

}  // namespace sm
