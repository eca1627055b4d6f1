// The window on X: one plain Xlib connection, no toolkit.
#pragma once

#include <memory>
#include <string>

#include "screen/backend.h"

namespace sm {

// Whether the window goes to X: DISPLAY is set, and SDL_VIDEODRIVER names no other driver.
bool x11WindowChosen(const char* display, const char* videoDriver);

// Opens the window on DISPLAY; null, with the message for the user in `error`, when no X
// server answers.
std::unique_ptr<Backend> openX11Backend(std::string& error);

}  // namespace sm
