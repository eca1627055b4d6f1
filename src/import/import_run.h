// The importer's work: activity files in, entries appended to the year files of a folder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/companion_programs.h"
#include "import/activity.h"
#include "import/activity_formats.h"
#include "import/import_lines.h"

namespace sm {

// What the command line asks for: an import, or a text that ends the program at once.
struct ImportCommand {
    ProgramAction action = ProgramAction::Run;
    bool race = false;
    bool dryRun = false;
    std::string folder = ".";
    bool dataFolder = false;                   // --data: the user's data folder, made when missing
    std::optional<DistanceUnit> distanceUnit;  // --km, --miles: a table's bare "Distance"
    std::vector<std::string> files;
};

// The command line after the program's name; nothing, with `error` set, for a bad one. Read
// left to right, as the main program's is: --help or --version settles it whatever follows,
// and a fault met before it is the answer instead.
std::optional<ImportCommand> parseImportCommand(std::span<const std::string> args,
                                                std::string& error);

// What --help prints, lines ending in a newline.
std::string_view importHelpText();

// The largest file read: larger ones are no activity of a run.
inline constexpr std::uintmax_t kLargestActivityFile = std::uintmax_t{64} << 20;

// Imports what the command names (files, folders with their subfolders, zips and gzip files,
// the services' archives: see activity_sources.h), each file through the first format that
// recognises it, into the year files of the command's folder. Every file is read
// before anything is written; then the runs go in by the order of their starts, a year at a
// time, each year's record lines and entries flushed to the disk once. One line per activity
// and a summary on `out` (what is no run, such as a settings file, as it is read; the rest in
// the order of the starts), one line per refused file or activity on `err`. The exit status:
// 0 when nothing was refused, else 1. The current folder is the same again on return.
int runImport(const ImportCommand& command, std::span<const ActivityFormat> formats,
              const ImportStreams& streams);

}  // namespace sm
