// Opening the backend the command line asks for.
#include "shell/backend_choice.h"

namespace sm {

namespace {

OpenedBackend failed(std::string error, int exitStatus) {
    return {nullptr, std::move(error), exitStatus};
}

}  // namespace

OpenedBackend openBackend(BackendChoice choice, const BackendOpeners& openers) {
    std::string windowError;
    if (choice != BackendChoice::Terminal) {
        if (auto window = openers.openWindow(windowError)) return {std::move(window), {}, 0};
        // A forced backend that cannot be had is a command the program cannot follow; without
        // one, no display and no terminal ends with 1, as it always has.
        if (choice == BackendChoice::Window) return failed(windowError, kUsageStatus);
    }
    if (!openers.terminalAvailable()) {
        if (choice == BackendChoice::Terminal) {
            return failed(
                "stridemonitor: --terminal needs standard input and output to be a terminal",
                kUsageStatus);
        }
        return failed(windowError, 1);
    }
    std::string terminalError;
    if (auto terminal = openers.openTerminal(terminalError)) return {std::move(terminal), {}, 0};
    // Both ways were tried: both say why they failed.
    if (choice == BackendChoice::Terminal) return failed(terminalError, kUsageStatus);
    return failed(windowError + "\n" + terminalError, 1);
}

}  // namespace sm
