// Reading the companion programs' command lines.
#include "platform/companion_programs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/data_folder.h"

namespace sm {

// One pass from left to right sorts each argument into operands, flags or folder choice, and the
// first thing that settles the outcome ends it. So --help after an unknown option still fails,
// while --help before one wins and needs no operands. An empty result comes with `error` set;
// otherwise `error` is left alone.
std::optional<CompanionArguments> readCompanionArguments(std::span<const std::string> args,
                                                         std::span<const std::string_view> flags,
                                                         std::string_view noOperands,
                                                         std::string& error) {
    CompanionArguments read;
    bool optionsDone = false;
    bool dirGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--" everything is an operand, even "-x"; a lone "-" and an empty argument are
        // operands anywhere.
        if (optionsDone || arg.empty() || arg[0] != '-' || arg == "-") {
            read.operands.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help" || arg == "-h") {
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
            // Takes the next argument whatever it looks like, so "--dir --data" names a folder
            // called "--data". A later --dir replaces an earlier one.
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
    // Tested after the loop, so the order of the two options does not matter. `dirGiven` is needed
    // because "--dir=" leaves the folder empty.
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

// Without --data, `folder` stays as the caller set it; with it, `folder` is overwritten even when
// making the folder then fails.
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

int printRequested(std::string_view program, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The text may still sit in stdio's buffer after the write, so a full disk can show only at
    // the flush.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    std::fprintf(stderr, "%.*s: cannot write to standard output\n",
                 static_cast<int>(program.size()), program.data());
    return 1;
}

}  // namespace sm
