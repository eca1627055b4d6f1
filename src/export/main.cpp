// stridemonitor-export: year files out as one CSV table for spreadsheets.
#include <cstdio>

#include "command_line/companion_main.h"
#include "export/export_run.h"

// Supplies the parser and the export step to companionMain, with ExportCommand as the type that
// links them.
int main(int argc, char** argv) {
    return sm::companionMain<sm::ExportCommand>(
        argc, argv,
        {.name = "stridemonitor-export",
         .usage = "usage: stridemonitor-export [--dir FOLDER | --data] [YEAR...]",
         .help = sm::exportHelpText(),
         .read = sm::parseExportCommand,
         .run = [](const sm::ExportCommand& command) {
             // Table and fault messages go to separate streams, so redirecting stdout captures no
             // messages.
             return sm::runExport(command, stdout, stderr);
         }});
}
