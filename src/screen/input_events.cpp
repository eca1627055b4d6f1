// Draining the backend's events into the key queue and the pointer state.
#include "screen/input_events.h"

#include <algorithm>

#include "base/failure.h"
#include "screen/backend.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace sm {

namespace {

[[noreturn]] void defaultCloseHandler() {
    throw ProgramEnd{0};
}
void (*closeHandler)() = defaultCloseHandler;

}  // namespace

void setCloseHandler(void (*handler)()) {
    closeHandler = handler != nullptr ? handler : defaultCloseHandler;
}

namespace events {

namespace {

std::deque<std::string> keys;
PointerState state;
uint64_t serial = 0;
// The backend was emptied since the last wake-up: asking it again before the next wait
// would only find the same nothing, at the price of a round trip to the window system.
bool drained = false;

void apply(const InputEvent& event) {
    ++serial;
    switch (event.kind) {
        case InputEvent::Kind::Key:
            keys.push_back(event.key);
            break;
        case InputEvent::Kind::PointerMove:
            state.realX = std::clamp(event.x, 0, kCanvasWidth - 1);
            state.realY = std::clamp(event.y, 0, kCanvasHeight - 1);
            // Once the real pointer moves, the driver follows it again.
            state.driverX = state.realX;
            state.driverY = state.realY;
            break;
        case InputEvent::Kind::Buttons:
            state.pressedUnread |= event.buttons & 7 & ~state.buttons;
            state.buttons = event.buttons & 7;
            if ((state.buttons & 1) == 0) state.leftLatched = false;
            break;
        case InputEvent::Kind::Close:
            closeHandler();
            // A handler that returns leaves the program running; nothing more to do.
            break;
    }
}

}  // namespace

std::deque<std::string>& keyQueue() {
    return keys;
}
PointerState& pointer() {
    return state;
}

void pumpAgain() {
    InputEvent event;
    while (backend().poll(event))
        apply(event);
    drained = true;
}

void pump() {
    if (!drained || backend().holdsEvents()) pumpAgain();
}

bool waitForInput(std::optional<uint64_t> deadlineMs) {
    presentFrame();
    InputEvent event;
    const bool woken = backend().wait(event, deadlineMs);
    if (woken) apply(event);
    pumpAgain();
    return woken;
}

uint64_t inputSerial() {
    return serial;
}
void noteDriverChange() {
    ++serial;
}

void reset() {
    keys.clear();
    state = PointerState{};
    ++serial;
    drained = false;
}

}  // namespace events

}  // namespace sm
