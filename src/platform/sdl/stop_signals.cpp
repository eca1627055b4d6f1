// Waiting for the stop signals on a thread of their own and posting SDL_QUIT for each.
#include "platform/sdl/stop_signals.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>

namespace sm {

namespace {

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaddset(&set, signal);
    return set;
}

}  // namespace

sigset_t StopSignals::block() {
    const sigset_t set = stopSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &set, &previous);
    return previous;
}

void StopSignals::restore(const sigset_t& mask) {
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
}

StopSignals::StopSignals(int wakeFd) : wakeFd_(wakeFd), thread_([this] { watch(); }) {}

StopSignals::~StopSignals() {
    stopping_ = true;
    // Sent to the thread alone: it is waiting for exactly this and then sees it should end.
    // NOLINTNEXTLINE(bugprone-bad-signal-to-kill-thread): the signal is blocked and awaited.
    pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
}

void StopSignals::watch() {
    const sigset_t set = stopSignals();
    for (;;) {
        int received = 0;
        if (sigwait(&set, &received) != 0) continue;
        if (stopping_) return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        if (wakeFd_ >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
        }
    }
}

}  // namespace sm
