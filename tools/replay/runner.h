// Running the whole program on the headless backend, fed by a script.
#pragma once

#include <optional>
#include <string>

#include "backends/headless/headless_backend.h"
#include "replay/dump.h"
#include "replay/script.h"

namespace sm::replay {

struct RunOptions {
    HeadlessBackend::Options display;
    std::string shotsFolder = ".";
    std::optional<PngSize> pngSize;  // the canvas's own size when not given
    double timeoutSeconds = 20;
};

struct RunResult {
    int programStatus = 0;
    std::size_t unusedActions = 0;
};

// Runs the program from start-up to its end. A program that does not come back to wait for
// input within the timeout ends the process with status 3.
RunResult runScript(const Script& script, const RunOptions& options);

}  // namespace sm::replay
