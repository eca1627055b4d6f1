// stridemonitor-edit: a year file mended in the runner's editor, checked before it is written.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/version.h"
#include "edit/edit_run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto command = sm::parseEditCommand(args, error);
    if (!command) {
        std::fprintf(stderr,
                     "stridemonitor-edit: %s\nusage: stridemonitor-edit [--dir FOLDER | --data] "
                     "[--check | --sort] YEAR...\n",
                     error.c_str());
        return 2;
    }
    if (command->action == sm::CompanionAction::Help) {
        return sm::printRequested("stridemonitor-edit", sm::editHelpText());
    }
    if (command->action == sm::CompanionAction::Version) {
        return sm::printRequested("stridemonitor-edit", std::string(sm::kVersionText) + "\n");
    }
    std::string folder = command->folder;
    if (std::string why; !sm::companionFolder(command->dataFolder, folder, why)) {
        std::fprintf(stderr, "stridemonitor-edit: %s\n", why.c_str());
        return 2;
    }
    command->folder = folder;
    const bool writing = command->mode != sm::EditMode::Check;
    if (std::string why; !sm::usableFolder(command->folder, why, writing)) {
        std::fprintf(stderr, "stridemonitor-edit: %s\n", why.c_str());
        return 2;
    }
    try {
        return sm::runEditCommand(*command, {stdin, stdout, stderr});
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "stridemonitor-edit: %s\n", failure.what());
        return 1;
    }
}
