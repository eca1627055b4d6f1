// stridemonitor-import: activity files from a watch, a phone or a spreadsheet into year files.
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "command_line/companion_main.h"
#include "import/activity_formats.h"
#include "import/import_run.h"

int main(int argc, char** argv) {
    return sm::companionMain<sm::ImportCommand>(
        argc, argv,
        {.name = "stridemonitor-import",
         .usage = "usage: stridemonitor-import [--race] [--dir FOLDER | --data] [--dry-run] "
                  "[--km | --miles] FILE...",
         .help = sm::importHelpText(),
         .read = sm::parseImportCommand,
         .run =
             [](const sm::ImportCommand& command) {
                 // The local time of a file that gives none is TZ's, read once for the run.
                 tzset();
                 return sm::runImport(command, sm::activityFormats(),
                                      {stdout, stderr, ::isatty(STDERR_FILENO) == 1});
             },
         .writesYearFiles = true});
}
