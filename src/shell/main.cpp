// The program's entry point: reads the command line, enters the folder of the year files,
// opens the window or the terminal and runs the program on it.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl/sdl_module.h"
#include "backends/terminal/terminal_backend.h"
#include "backends/x11/x11_backend.h"
#include "command_line/companion_programs.h"
#include "screen/backend.h"
#include "shell/backend_choice.h"
#include "shell/command_line.h"
#include "shell/startup.h"
#include "shell/year_folder.h"

int main(int argc, char** argv) {
    // Only the character type follows the user's locale; numbers never do.
    std::setlocale(LC_CTYPE, "");
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const sm::CommandLine commandLine = sm::parseCommandLine(arguments);
    switch (commandLine.action) {
        case sm::CommandAction::Help:
            return sm::printRequested("stridemonitor", sm::helpText());
        case sm::CommandAction::Version:
            return sm::printRequested("stridemonitor", std::string(sm::kVersionText) + "\n");
        case sm::CommandAction::Error:
            std::fprintf(stderr, "%s\n", commandLine.error.c_str());
            return sm::kUsageStatus;
        case sm::CommandAction::Run:
            break;
    }
    std::string error;
    // Before any window opens, so that a mistyped folder shows at once.
    if (!sm::enterYearFolder(commandLine, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return sm::kUsageStatus;
    }
    // On X the window is the program's own; the SDL module serves where X is not.
    const auto openWindow = [](std::string& windowError) -> std::unique_ptr<sm::Backend> {
        if (sm::x11WindowChosen(std::getenv("DISPLAY"), std::getenv("SDL_VIDEODRIVER")))
            return sm::openX11Backend(windowError);
        return sm::openSdlModuleBackend(windowError);
    };
    sm::OpenedBackend opened = sm::openBackend(
        commandLine.backend, {openWindow, sm::terminalAvailable, sm::openTerminalBackend});
    if (!opened.backend) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return opened.exitStatus;
    }
    sm::installBackend(opened.backend.get());
    const int status = sm::runProgram();
    sm::installBackend(nullptr);
    return status;
}
