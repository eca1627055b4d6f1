// The headless backend: input comes only from its queue, time only from its own clock.
#include "backends/headless/headless_backend.h"

namespace sm {

// The frame is allocated here so that shownFrame() has one to return even before the first
// present().
HeadlessBackend::HeadlessBackend(Options options)
    : options_(options), shown_(std::make_unique<Frame>()) {}

bool HeadlessBackend::supports(DisplayMode mode) const {
    switch (mode) {
        case DisplayMode::Text:
            return true;
        case DisplayMode::Color:
            return options_.color;
        case DisplayMode::Mono:
            return options_.mono;
    }
    return false;
}

// Copies the whole frame, so later drawing by the caller leaves the shown one as it was.
void HeadlessBackend::present(const Frame& frame) {
    *shown_ = frame;
}

bool HeadlessBackend::poll(InputEvent& event) {
    if (queue_.empty()) return false;
    event = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

// Counts each call, even one that queued input answers at once. With a deadline and an empty queue
// it returns false without running onIdle.
bool HeadlessBackend::wait(InputEvent& event, std::optional<uint64_t> deadlineMs) {
    ++waits_;
    if (queue_.empty()) {
        // A deadline passes before anything new is fed, so timed windows stay deterministic.
        if (deadlineMs) {
            // The clock never runs backwards: at 500, a deadline of 800 moves it to 800, one of
            // 300 leaves it at 500.
            if (*deadlineMs > clockMs_) clockMs_ = *deadlineMs;
            return false;
        }
        if (onIdle) onIdle();
        // Guarantees an event for the poll below, so a wait without a deadline cannot fail or
        // hang.
        if (queue_.empty()) queueClose();
    }
    return poll(event);
}

void HeadlessBackend::queueKey(std::string key) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key = std::move(key);
    queue_.push_back(std::move(event));
}

// Splits by byte, so a two-byte UTF-8 character becomes two keys.
void HeadlessBackend::queueText(std::string_view text) {
    for (const char ch : text)
        queueKey(std::string(1, ch));
}

void HeadlessBackend::queueMove(int x, int y) {
    InputEvent event;
    event.kind = InputEvent::Kind::PointerMove;
    event.x = x;
    event.y = y;
    queue_.push_back(event);
}

void HeadlessBackend::queueButtons(int buttons) {
    InputEvent event;
    event.kind = InputEvent::Kind::Buttons;
    event.buttons = buttons;
    queue_.push_back(event);
}

// Joins the back of the queue, so input queued earlier is still read first.
void HeadlessBackend::queueClose() {
    InputEvent event;
    event.kind = InputEvent::Kind::Close;
    queue_.push_back(event);
}

}  // namespace sm
