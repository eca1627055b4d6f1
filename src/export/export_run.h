// The exporter's work: year files of a folder out as one CSV table.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/companion_programs.h"

namespace sm {

// What the command line asks for: an export, or a text that ends the program at once.
struct ExportCommand {
    ProgramAction action = ProgramAction::Run;
    std::string folder = ".";
    bool dataFolder = false;         // --data: the user's data folder, made when missing
    std::vector<std::string> years;  // year texts ("26", "1988") or file names ("26.DAT"); none:
                                     // every year file of the folder
};

// The command line after the program's name; nothing, with `error` set, for a bad one. Read
// left to right, as the main program's is: --help or --version settles it whatever follows,
// and a fault met before it is the answer instead.
std::optional<ExportCommand> parseExportCommand(std::span<const std::string> args,
                                                std::string& error);

// What --help prints, lines ending in a newline.
std::string_view exportHelpText();

// Writes the header and the rows of each year file named, or with none of every year file of
// the folder, to `out`: 0, or 1 when a year file does not load, named on `err` in the
// program's words. A year named that does not load ends the run with nothing on `out`; with
// none named the others are written. The current folder is the same again on return.
int runExport(const ExportCommand& command, std::FILE* out, std::FILE* err);

}  // namespace sm
