// Which backend shows the program: the one the command line forces, or the window when a
// display opens, else the terminal when the program runs in one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screen/backend.h"
#include "shell/command_line.h"

namespace sm {

// The ways to a backend, given by main (the window and the terminal live in their own
// libraries) and by the tests.
struct BackendOpeners {
    std::function<std::unique_ptr<Backend>(std::string& error)> openWindow;
    std::function<bool()> terminalAvailable;
    std::function<std::unique_ptr<Backend>(std::string& error)> openTerminal;
};

struct OpenedBackend {
    std::unique_ptr<Backend> backend;
    std::string error;   // when there is none: the lines for standard error, no last newline
    int exitStatus = 0;  // and the status to end with
};

OpenedBackend openBackend(BackendChoice choice, const BackendOpeners& openers);

}  // namespace sm
