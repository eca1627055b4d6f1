// Reading the companion programs' command lines.
#include "companions/companion_programs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/data_folder.h"
#include "base/failure.h"
#include "screen/cp437.h"

namespace sm {

// Turns a companion program's command line into an action, flags, a folder and operands, and
// supplies the pieces such a program needs around that: the data folder, the file name for a year,
// the failure line and checked output. Parsing and folder lookup report trouble by return value
// and put the reason in `error`, printing nothing themselves. Only the last function writes to the
// standard streams.
std::optional<CompanionArguments> readCompanionArguments(std::span<const std::string> args,
                                                         std::span<const std::string_view> flags,
                                                         std::string_view noOperands,
                                                         std::string& error) {
    CompanionArguments read;
    bool optionsDone = false;
    bool dirGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as operands, and so does everything after "--":
        // "-- -x" gives the operand "-x".
        if (optionsDone || arg.empty() || arg[0] != '-' || arg == "-") {
            read.operands.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help" || arg == "-h") {
            // Returning at once skips the checks after the loop, so help needs no operand; an
            // unknown option standing earlier still fails first.
            read.action = CompanionAction::Help;
            return read;
        } else if (arg == "--version") {
            read.action = CompanionAction::Version;
            return read;
        } else if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            read.flags.push_back(arg);
        } else if (arg == "--data") {
            read.dataFolder = true;
        } else if (arg == "--dir") {
            if (i + 1 == args.size()) {
                error = "--dir needs a folder";
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like: "--dir --data" names a folder
            // "--data". A repeated --dir replaces the earlier one.
            read.folder = args[++i];
            dirGiven = true;
        } else if (arg.starts_with("--dir=")) {
            read.folder = arg.substr(6);
            dirGiven = true;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // Tested after the loop, so the order of the two options does not matter. `dirGiven` also
    // catches "--dir=", which leaves the folder empty.
    if (dirGiven && read.dataFolder) {
        error = "--dir and --data both choose the folder; give one";
        return std::nullopt;
    }
    if (read.operands.empty()) {
        error = noOperands;
        return std::nullopt;
    }
    return read;
}

bool companionFolder(bool dataFolder, std::string& folder, std::string& error) {
    if (!dataFolder) return true;
    folder = userDataFolder();
    if (folder.empty()) {
        error = "--data finds no home folder (HOME is not set)";
        return false;
    }
    std::string failed;
    int failure = 0;
    if (!makeFolders(folder, failed, failure)) {
        error = "cannot make the folder " + failed + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

// The extension matches in either case and is kept as typed: "1999.dat" gives "1999.dat" and
// "1999", while "1999" gives "1999.DAT" and "1999".
YearArgument yearArgument(std::string_view argument) {
    constexpr std::string_view kExtension = ".DAT";
    bool named = argument.size() >= kExtension.size();
    for (std::size_t i = 0; named && i < kExtension.size(); ++i) {
        char ch = argument[argument.size() - kExtension.size() + i];
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
        named = ch == kExtension[i];
    }
    if (named) {
        return {std::string(argument),
                std::string(argument.substr(0, argument.size() - kExtension.size()))};
    }
    return {std::string(argument) + std::string(kExtension), std::string(argument)};
}

std::string companionFailureLine(std::string_view program, const Failure& failure) {
    std::string line = std::string(program) + ": error " + std::to_string(failure.condition) +
                       " at " + std::to_string(failure.location);
    if (!failure.where.empty()) line += ", " + cp437TextToUtf8(failure.where);
    return line;
}

int printRequested(std::string_view program, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Output is buffered, so a full disk may show only at the flush; ferror also catches a write
    // that failed earlier.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    std::fprintf(stderr, "%.*s: cannot write to standard output\n",
                 static_cast<int>(program.size()), program.data());
    return 1;
}

}  // namespace sm
