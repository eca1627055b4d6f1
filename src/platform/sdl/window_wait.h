// Waiting for the window's input on the window system's connection, beside SDL's own wait.
#pragma once

#include <SDL.h>

#include <optional>

namespace sm {

// SDL's own wait, woken by an event it reads, sends itself a message through the X server as
// it queues that event, and so wakes a second time for each pointer move. This wait blocks
// on the X connection itself, and on a counter that a thread posting an SDL event bumps.
class WindowWait {
  public:
    // Finds the window's X connection; on another window system `available()` is false.
    explicit WindowWait(SDL_Window* window);
    ~WindowWait();

    WindowWait(const WindowWait&) = delete;
    WindowWait& operator=(const WindowWait&) = delete;

    bool available() const { return connection_ >= 0; }

    // Blocks until the X connection has data, `wakeFd()` was written, or `timeoutMs` passed
    // (none: no limit). Call right after SDL_PumpEvents, with nothing read from the connection
    // since: what Xlib read already would not wake it.
    void block(std::optional<int> timeoutMs);

    // Written (eight bytes of an eventfd counter) by another thread after it posted an SDL
    // event; -1 when not available.
    int wakeFd() const { return wake_; }

  private:
    int connection_ = -1;
    int wake_ = -1;
};

}  // namespace sm
