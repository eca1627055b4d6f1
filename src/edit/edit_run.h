// The editor's work: a year file edited on a copy, checked and written back safely; every line
// of year files checked; a year put in date order.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/shared_options.h"

namespace sm {

enum class EditMode { Edit, Check, Sort };

struct EditCommand {
    ProgramAction action = ProgramAction::Run;
    EditMode mode = EditMode::Edit;
    std::string folder = ".";
    bool dataFolder = false;
    // Year texts ("26", "2026") or file names ("26.DAT"): one to edit, one or more to sort,
    // none or more to check (none: every year file of the folder).
    std::vector<std::string> years;
};

// The command line after the program's name; nothing, with `error` set, for a bad one.
std::optional<EditCommand> parseEditCommand(std::span<const std::string> args, std::string& error);

// What --help prints, lines ending in a newline.
std::string_view editHelpText();

// Where the runner is asked and told: answers come from `in`, what the program did goes to
// `out`, failures to `err`.
struct EditStreams {
    std::FILE* in;
    std::FILE* out;
    std::FILE* err;
};

// Runs the command in its folder: 0 when it did what was asked (or found nothing to do), 1
// otherwise (a bad line, a file changed meanwhile, a quit without saving, a failure). The
// current folder is the same again on return.
int runEditCommand(const EditCommand& command, const EditStreams& streams);

}  // namespace sm
