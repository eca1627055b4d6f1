// The pointer driver: the five functions the program calls, over the backend's pointer.
//
// The driver never draws a pointer image of its own (the count starts hidden and every hide
// is paired with a show), and it never moves the real pointer: function 4 sets where the
// driver says the pointer is, which holds until the real pointer next moves.
#include <algorithm>

#include "screen/input.h"
#include "screen/input_events.h"

namespace sm {

Whole mouseFunction = 0;
Whole mouseButtons = 0;
Whole mouseX = 0;
Whole mouseY = 0;
Flag mousePresent = kFalse;

namespace {

constexpr Whole kButtonCount = 3;
int visibility = -1;
Whole lastReadX = 0;

// The screen's clear handler: a left button held now reads as released until it has been let
// go, presses not read yet are forgotten, and held keys do not repeat into the new screen.
void latchHeldInput() {
    events::pumpAgain();
    events::PointerState& pointer = events::pointer();
    pointer.leftLatched = (pointer.buttons & 1) != 0;
    // A press that no read took before the clear was made on the screen that was left (a
    // click into a line input, say): it must not choose on the new one.
    pointer.pressedUnread = 0;
    backend().screenCleared();
}

}  // namespace

void MouseCall(Whole& function, Whole& buttons, Whole& x, Whole& y) {
    if (!backend().hasPointer()) {
        // No driver: only the reset answers, with "none" and no button count.
        if (function == 0) buttons = -1;
        return;
    }
    events::PointerState& pointer = events::pointer();
    switch (function) {
        case 0:  // reset: driver present, pointer hidden
            visibility = -1;
            function = kTrue;
            buttons = kButtonCount;
            break;
        case 1:  // show: the count rises, but not above 0
            visibility = std::min(visibility + 1, 0);
            break;
        case 2:  // hide
            --visibility;
            break;
        case 3: {  // read buttons and position
            events::pump();
            const int down = pointer.buttons | pointer.pressedUnread;
            pointer.pressedUnread = 0;
            buttons = static_cast<Whole>(pointer.leftLatched ? down & ~1 : down);
            x = static_cast<Whole>(pointer.driverX);
            y = static_cast<Whole>(pointer.driverY);
            lastReadX = x;
            break;
        }
        case 4:  // place the pointer
            pointer.driverX = std::clamp<int>(x, 0, kCanvasWidth - 1);
            pointer.driverY = std::clamp<int>(y, 0, kCanvasHeight - 1);
            events::noteDriverChange();
            break;
        default:
            break;
    }
}

int pointerVisibilityCount() {
    return visibility;
}

Whole lastPointerReadX() {
    return lastReadX;
}

void resetInput() {
    setClearHandler(latchHeldInput);
    events::reset();
    resetKeyboardIdle();
    mouseFunction = mouseButtons = mouseX = mouseY = 0;
    mousePresent = kFalse;
    visibility = -1;
    lastReadX = 0;
    selectionBar = Image{};
    barY = previousBarY = 0;
}

}  // namespace sm
