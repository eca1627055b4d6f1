// A backend with no display: deterministic, for the tests and the scripted runner.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "screen/backend.h"

namespace sm {

class HeadlessBackend : public Backend {
  public:
    struct Options {
        bool color = true;    // false: the 16-colour canvas is refused
        bool mono = true;     // false (with color false): no canvas at all
        bool pointer = true;  // false: no pointer driver answers
    };

    explicit HeadlessBackend(Options options);

    bool supports(DisplayMode mode) const override;
    bool hasPointer() const override { return options_.pointer; }
    void present(const Frame& frame) override;
    bool poll(InputEvent& event) override;
    bool holdsEvents() const override { return !queue_.empty(); }
    bool wait(InputEvent& event, std::optional<uint64_t> deadlineMs) override;
    uint64_t nowMs() override { return clockMs_; }

    // Runs when the program waits with no input queued and no deadline; it may queue input.
    // When it queues nothing, the window is closed.
    std::function<void()> onIdle;

    void queueKey(std::string key);
    void queueText(std::string_view text);  // one key per character
    void queueMove(int x, int y);
    void queueButtons(int buttons);
    void queueClose();

    // The frame as last shown, which is what a user would see while the program waits.
    const Frame& shownFrame() const { return *shown_; }
    int waitCount() const { return waits_; }

  private:
    Options options_;
    std::deque<InputEvent> queue_;
    std::unique_ptr<Frame> shown_;
    uint64_t clockMs_ = 0;
    int waits_ = 0;
};

}  // namespace sm
