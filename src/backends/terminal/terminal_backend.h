// The terminal: the program's screen, keyboard and mouse where no window can be opened.
#pragma once

#include <memory>
#include <string>

#include "screen/backend.h"

namespace sm {

// Whether standard input and standard output are both a terminal the program can run in.
bool terminalAvailable();

// Takes over the terminal; on failure returns null and sets `error` to one line for the user.
// The terminal is restored when the backend is destroyed, and on every other way out.
std::unique_ptr<Backend> openTerminalBackend(std::string& error);

}  // namespace sm
