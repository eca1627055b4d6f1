// The window through SDL: the program's screen, keyboard and mouse on a desktop that has no X
// display for the program's own window.
#pragma once

#include <memory>
#include <string>

#include "screen/backend.h"

namespace sm {

// Opens the window with SDL's video driver `videoDriver` alone ("wayland", or the one the
// user named); on failure returns null and sets `error` to a message for the user.
std::unique_ptr<Backend> openSdlBackend(const char* videoDriver, std::string& error);

}  // namespace sm
