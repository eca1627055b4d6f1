// Catching the signals that stop an edit, and ignoring the one a size limit sends.
#include "edit/stop_signals.h"

#include <csignal>

namespace sm {

namespace {

constexpr std::array<int, 4> kSignals{SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

volatile std::sig_atomic_t caughtSignal = 0;

void remember(int signal) {
    caughtSignal = signal;
}

}  // namespace

StopSignals::StopSignals() {
    caughtSignal = 0;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = kSignals[i] == SIGXFSZ ? SIG_IGN : remember;
        sigemptyset(&action.sa_mask);
        ::sigaction(kSignals[i], &action, &old_[i]);
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &old_[i], nullptr);
}

int StopSignals::caught() {
    return caughtSignal;
}

}  // namespace sm
