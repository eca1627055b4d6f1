// The input that backends deliver, as the key and pointer layers keep it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace sm::events {

struct PointerState {
    int realX = 0;  // where the real pointer is, in canvas pixels
    int realY = 0;
    int buttons = 0;
    // Buttons pressed since function 3 last read them: a press and its release that arrive
    // in one batch (a quick tap) still read as down once.
    int pressedUnread = 0;
    int driverX = 0;  // where the driver says it is: placed by function 4 until it moves
    int driverY = 0;
    bool leftLatched = false;  // left button held since a clear: reads as released
};

std::deque<std::string>& keyQueue();
PointerState& pointer();

// Takes every event that is waiting, without blocking. The backend is asked once per wake-up
// (and again only when it holds events it got otherwise): the key read, function 3 and the
// menu's follow of one pass all read what that drained, and a pass that finds nothing new
// waits (readKeyNow), which is the next wake-up.
void pump();
// Asks the backend again even when this wake-up was drained already: a clear must see a press
// that arrived while the screen was drawn, so that it is forgotten with the old screen.
void pumpAgain();
// Shows the frame, then blocks for the next event and takes all that came with it; false when
// the deadline passed first.
bool waitForInput(std::optional<uint64_t> deadlineMs);

// Counts input events and driver changes, so that a polling pass can tell it saw nothing new.
uint64_t inputSerial();
void noteDriverChange();

void reset();

}  // namespace sm::events

namespace sm {
// The x that function 3 last returned.
int16_t lastPointerReadX();
// Forgets the last idle pass, so the next non-waiting read never blocks.
void resetKeyboardIdle();
}  // namespace sm
