// Key reads: the non-waiting read that never spins, the timed one, and the waiting one.
#include <limits>

#include "screen/input.h"
#include "screen/input_events.h"

namespace sm {

namespace {

// What the input and the screen looked like at the last read that found no key: a pass
// that sees the very same state again has nothing to do until the next event.
uint64_t idleInput = std::numeric_limits<uint64_t>::max();
uint64_t idleScreen = std::numeric_limits<uint64_t>::max();

std::string takeKey() {
    auto& keys = events::keyQueue();
    std::string key = std::move(keys.front());
    keys.pop_front();
    return key;
}

std::string readKey(std::optional<uint64_t> deadlineMs) {
    events::pump();
    auto& keys = events::keyQueue();
    if (!keys.empty()) return takeKey();
    if (events::inputSerial() == idleInput && screenChangeCount() == idleScreen) {
        // The next pass must see what woke us, whatever it reads first, so it never blocks.
        events::waitForInput(deadlineMs);
        if (!keys.empty()) return takeKey();
        return {};
    }
    idleInput = events::inputSerial();
    idleScreen = screenChangeCount();
    return {};
}

}  // namespace

std::string readKeyNow() {
    return readKey(std::nullopt);
}

std::string readKeyNowBefore(uint64_t deadlineMs) {
    return readKey(deadlineMs);
}

uint64_t keyClockMs() {
    return backend().nowMs();
}

std::string readKeyWait() {
    events::pump();
    auto& keys = events::keyQueue();
    while (keys.empty())
        events::waitForInput(std::nullopt);
    return takeKey();
}

void resetKeyboardIdle() {
    idleInput = std::numeric_limits<uint64_t>::max();
    idleScreen = std::numeric_limits<uint64_t>::max();
}

}  // namespace sm
