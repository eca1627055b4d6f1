// Blocking on the X connection and a wake counter with poll(2).
#include "platform/sdl/window_wait.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace sm {

WindowWait::WindowWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the caller has filled in the SDL version it was compiled
    // with.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) return;
    // Set last, so that available() turns true only once the counter exists too.
    connection_ = ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
}

WindowWait::~WindowWait() {
    if (wake_ >= 0) close(wake_);
}

void WindowWait::block(std::optional<int> timeoutMs) {
    pollfd fds[2] = {{connection_, POLLIN, 0}, {wake_, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs.value_or(-1)) > 0 && (fds[1].revents & POLLIN) != 0) {
        uint64_t count = 0;
        // One read empties the counter, so three posts cost one wake; left unread, it would end
        // the next wait at once.
        [[maybe_unused]] const ssize_t got = read(wake_, &count, sizeof count);
    }
}

}  // namespace sm
