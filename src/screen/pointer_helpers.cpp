// The input helpers the screens share: the wait for a key or click, the pointer steps around
// a redraw, and the exclusive-or selection bar.
#include "screen/input.h"
#include "screen/input_events.h"

namespace sm {

Image selectionBar;
Whole barY = 0;
Whole previousBarY = 0;

void waitForKeyOrClick() {
    Whole function = 0, buttons = 0, x = 0, y = 0;
    for (;;) {
        if (mousePresent == kFalse) {
            if (!readKeyNow().empty()) return;
            continue;
        }
        function = 3;
        MouseCall(function, buttons, x, y);
        const bool leftAlone = buttons == 1;
        if (!readKeyNow().empty() || leftAlone) return;
    }
}

void hidePointer() {
    Whole function = 2, buttons = 0, x = 0, y = 0;
    MouseCall(function, buttons, x, y);
}

void showPointerAtBar() {
    // The x last read keeps the pointer where the hand is, so a screen that reads x next
    // (the month picker) starts under it rather than at the left edge.
    Whole function = 4, buttons = 0, x = lastPointerReadX(), y = barY;
    MouseCall(function, buttons, x, y);
    function = 1;
    MouseCall(function, buttons, x, y);
}

void captureSelectionBar() {
    fillBox(60, 71, 560, 78, colorMode != kFalse ? 14 : kForeground);
    selectionBar = captureImage(60, 71, 560, 78);
    putImageXor(60, 71, selectionBar);
}

void putSelectionBar(Whole y) {
    putImageXor(60, y, selectionBar);
}

}  // namespace sm
