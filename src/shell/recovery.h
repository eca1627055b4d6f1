// The general error screen, where every failure goes once the display is chosen, unless a
// year file's own recovery takes it.
#pragma once

#include "base/failure.h"

namespace sm {

// Shows the condition and location codes, waits for a key or click, and ends the run.
[[noreturn]] void showGeneralErrorScreen(const Failure& failure);

}  // namespace sm
