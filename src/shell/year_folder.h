// Where the year files are kept: the folder the command line chose, made when it is the data
// folder, and entered, since the year files are opened by their plain names.
#pragma once

#include <string>

#include "base/data_folder.h"
#include "shell/command_line.h"

namespace sm {

// Makes `path` and the folders above it that are missing; new ones are the user's alone
// (0700). False, with one line naming the folder in `error`, when it does not stand as a folder.
bool makeFolders(const std::string& path, std::string& error);

// Makes the chosen folder the current one (the data folder made first): false, with one line
// naming the folder in `error`, when it is missing, not a folder or cannot be read.
bool enterYearFolder(const CommandLine& commandLine, std::string& error);

}  // namespace sm
