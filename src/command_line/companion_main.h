// The one `main` of the companion programs: each fills in its parts (its name, its usage, its
// help, how it reads its command line and what it runs), and the skeleton reads the command
// line, answers --help and --version, makes and checks the folder, and runs, in that order for
// every companion, with the same lines and statuses.
#pragma once

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/shared_options.h"

namespace sm {

// The exit status for a command line a companion cannot follow, or a folder it cannot use.
inline constexpr int kCompanionUsageStatus = 2;

// What a companion's `main` is made of. `Command` holds what its command line asks for, with
// `action`, `folder` and `dataFolder` read as readCompanionArguments reads them.
template <class Command>
struct CompanionParts {
    std::string_view name;   // "stridemonitor-export": the first word of its lines on stderr
    std::string_view usage;  // the lines after a refused command line, with no last newline
    std::string_view help;   // what --help prints, lines ending in a newline
    std::optional<Command> (*read)(std::span<const std::string> args, std::string& error);
    int (*run)(const Command& command);  // called with the folder made and checked
    bool writesYearFiles = false;        // the folder must take new files, not only be read
};

// The steps of the skeleton, each writing its own line on standard error.
int refuseCommandLine(std::string_view program, const std::string& error, std::string_view usage);
int answerRequest(std::string_view program, ProgramAction action, std::string_view help);
bool readyFolder(std::string_view program, bool dataFolder, std::string& folder, bool writing);
int failedRun(std::string_view program, const std::exception& failure);

template <class Command>
int companionMain(int argc, char** argv, const CompanionParts<Command>& parts) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string error;
    std::optional<Command> command = parts.read(args, error);
    if (!command) return refuseCommandLine(parts.name, error, parts.usage);
    if (command->action != ProgramAction::Run)
        return answerRequest(parts.name, command->action, parts.help);
    if (!readyFolder(parts.name, command->dataFolder, command->folder, parts.writesYearFiles))
        return kCompanionUsageStatus;
    try {
        return parts.run(*command);
    } catch (const std::exception& failure) {
        return failedRun(parts.name, failure);
    }
}

}  // namespace sm
