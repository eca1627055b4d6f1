// The signals that ask a program to stop, turned into the window's close button.
#pragma once

#include <signal.h>

#include <atomic>
#include <thread>

namespace sm {

// SIGTERM, SIGINT, SIGHUP and SIGQUIT each reach the program as a press of the close button,
// so the program ends through its own end at whatever screen it is on: files closed, and the
// exit status that screen's close gives. SDL's own handlers take only the first two, and a
// handler may not touch SDL's queue; a thread that waits for the signals may.
class StopSignals {
  public:
    // Blocks the four signals in the calling thread and in every thread it starts later, so
    // that only the waiting thread receives them. Call before SDL starts any thread. Returns
    // the mask as it was, for a window that could not be opened to give back (restore).
    static sigset_t block();
    static void restore(const sigset_t& mask);

    // Starts the waiting thread; SDL must be running. After posting an event the thread adds 1
    // to the eventfd counter `wakeFd` (when it is not -1), for a wait that SDL does not wake.
    explicit StopSignals(int wakeFd);
    // Stops it; call before SDL ends.
    ~StopSignals();

    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    void watch();

    int wakeFd_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace sm
