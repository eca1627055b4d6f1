// The program's command line: what its arguments ask for, and the texts of --help and --version.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/version.h"
#include "command_line/shared_options.h"

namespace sm {

enum class CommandAction { Run, Help, Version, Error };

// What shows the program: the window when a display opens, else the terminal; or only one.
enum class BackendChoice { Automatic, Window, Terminal };

struct CommandLine {
    CommandAction action = CommandAction::Run;
    FolderChoice folder = FolderChoice::Current;
    std::string folderName;  // with FolderChoice::Named, as given
    BackendChoice backend = BackendChoice::Automatic;
    std::string error;  // with CommandAction::Error: one line for standard error, no newline
};

// The exit status for a command line the program cannot follow, or a folder or backend it
// was told to use and cannot.
inline constexpr int kUsageStatus = 2;

// Reads the arguments after the program's name, left to right: --help or --version ends the
// reading and is done whatever follows; a fault met before it is the answer instead.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// What --help prints, lines ending in a newline.
std::string_view helpText();

// A text from outside (an argument, a folder's name) as it may appear in a one-line message:
// control characters, a newline among them, become '?'.
std::string printable(std::string_view text);

}  // namespace sm
