// stridemonitor-export: year files out as one CSV table for spreadsheets.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/version.h"
#include "export/export_run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto command = sm::parseExportCommand(args, error);
    if (!command) {
        std::fprintf(stderr,
                     "stridemonitor-export: %s\nusage: stridemonitor-export [--dir FOLDER | "
                     "--data] [YEAR...]\n",
                     error.c_str());
        return 2;
    }
    if (command->action == sm::CompanionAction::Help) {
        return sm::printRequested("stridemonitor-export", sm::exportHelpText());
    }
    if (command->action == sm::CompanionAction::Version) {
        return sm::printRequested("stridemonitor-export", std::string(sm::kVersionText) + "\n");
    }
    std::string folder = command->folder;
    if (std::string why; !sm::companionFolder(command->dataFolder, folder, why)) {
        std::fprintf(stderr, "stridemonitor-export: %s\n", why.c_str());
        return 2;
    }
    command->folder = folder;
    if (std::string why; !sm::usableFolder(command->folder, why)) {
        std::fprintf(stderr, "stridemonitor-export: %s\n", why.c_str());
        return 2;
    }
    try {
        return sm::runExport(*command, stdout, stderr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "stridemonitor-export: %s\n", failure.what());
        return 1;
    }
}
