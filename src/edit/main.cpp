// stridemonitor-edit: a year file mended in the runner's editor, checked before it is written.
#include <cstdio>

#include "command_line/companion_main.h"
#include "edit/edit_run.h"

int main(int argc, char** argv) {
    // The folder is checked for reading by the skeleton, since a check writes nothing; an
    // edit and a sort check that they may write there before they start.
    return sm::companionMain<sm::EditCommand>(
        argc, argv,
        {.name = "stridemonitor-edit",
         .usage = "usage: stridemonitor-edit [--dir FOLDER | --data] [--check | --sort] YEAR...",
         .help = sm::editHelpText(),
         .read = sm::parseEditCommand,
         .run = [](const sm::EditCommand& command) {
             std::string folder = command.folder;
             if (command.mode != sm::EditMode::Check &&
                 !sm::readyFolder("stridemonitor-edit", false, folder, true))
                 return sm::kCompanionUsageStatus;
             return sm::runEditCommand(command, {stdin, stdout, stderr});
         }});
}
