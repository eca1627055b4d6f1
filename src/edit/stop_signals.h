// The signals that end an edit from outside (Ctrl-C at the question, the terminal hung up, a
// kill), caught so that the runner's edit is kept and named instead of left behind unnamed.
#pragma once

#include <signal.h>

#include <array>

namespace sm {

// While one lives, SIGINT, SIGTERM and SIGHUP are caught without restarting what they
// interrupt (so a wait for the runner's answer ends), and SIGXFSZ is ignored (a file past
// the size limit then fails to be written, as on a full disk, instead of ending the program
// half way); the actions before are put back when it ends.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The last signal caught, or 0.
    static int caught();

  private:
    std::array<struct sigaction, 4> old_{};
};

}  // namespace sm
