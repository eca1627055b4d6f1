// The SDL2 window: the program's screen, keyboard and mouse on a desktop.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace sm {

// Opens the window; on failure returns null and sets `error` to a message for the user.
std::unique_ptr<Backend> openSdlBackend(std::string& error);

}  // namespace sm
