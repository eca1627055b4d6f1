// The terminal backend; until it is written, no terminal can be used.
#include "platform/terminal/terminal_backend.h"

#include <unistd.h>

namespace sm {

bool terminalAvailable() {
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

std::unique_ptr<Backend> openTerminalBackend(std::string& error) {
    error = "stridemonitor: this build cannot run in a terminal";
    return nullptr;
}

}  // namespace sm
