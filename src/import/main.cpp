// stridemonitor-import: activity files from a watch, a phone or a spreadsheet into year files.
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "base/version.h"
#include "import/activity_formats.h"
#include "import/import_run.h"

namespace {

constexpr const char* kUsage =
    "usage: stridemonitor-import [--race] [--dir FOLDER | --data] [--dry-run] [--km | --miles] "
    "FILE...";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto command = sm::parseImportCommand(args, error);
    if (!command) {
        std::fprintf(stderr, "stridemonitor-import: %s\n%s\n", error.c_str(), kUsage);
        return 2;
    }
    if (command->action == sm::CompanionAction::Help) {
        return sm::printRequested("stridemonitor-import", sm::importHelpText());
    }
    if (command->action == sm::CompanionAction::Version) {
        return sm::printRequested("stridemonitor-import", std::string(sm::kVersionText) + "\n");
    }
    std::string folder = command->folder;
    if (std::string why; !sm::companionFolder(command->dataFolder, folder, why)) {
        std::fprintf(stderr, "stridemonitor-import: %s\n", why.c_str());
        return 2;
    }
    command->folder = folder;
    if (std::string why; !sm::usableFolder(command->folder, why, true)) {
        std::fprintf(stderr, "stridemonitor-import: %s\n", why.c_str());
        return 2;
    }
    tzset();
    try {
        return sm::runImport(*command, sm::activityFormats(),
                             {stdout, stderr, ::isatty(STDERR_FILENO) == 1});
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "stridemonitor-import: %s\n", failure.what());
        return 1;
    }
}
