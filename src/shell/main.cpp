// The program's entry point: opens the window and runs the program on it.
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/terminal/terminal_backend.h"
#include "shell/startup.h"

int main() {
    // Only the character type follows the user's locale; numbers never do.
    std::setlocale(LC_CTYPE, "");
    std::string error;
    std::unique_ptr<sm::Backend> window = sm::openSdlBackend(error);
    // Without a display, the terminal the program was started from.
    if (!window && sm::terminalAvailable()) window = sm::openTerminalBackend(error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    sm::installBackend(window.get());
    const int status = sm::runProgram();
    sm::installBackend(nullptr);
    return status;
}
