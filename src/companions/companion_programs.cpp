// Reading the companion programs' command lines.
#include "companions/companion_programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/cp437.h"
#include "base/data_folder.h"
#include "base/failure.h"
#include "data/year_file_name.h"

namespace sm {

// Turns a companion program's arguments into a request, settles which folder and year file it
// concerns, and words the outcome for the terminal. Functions that can refuse report through their
// result and put a message in the caller's `error`, which they leave alone on success. Parsing
// only records the folder choice: the data folder's path is looked up, and the folder made, in a
// later step, and another checks access. The search for year files reads the working directory, so
// a chosen folder counts there only once the process has moved into it.
std::optional<CompanionArguments> readCompanionArguments(std::span<const std::string> args,
                                                         std::span<const std::string_view> flags,
                                                         std::string_view noOperands,
                                                         std::string& error) {
    CompanionArguments read;
    bool optionsDone = false;
    bool dirGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--" even "--help" is an operand; an empty argument and a lone "-" are operands
        // anywhere.
        if (optionsDone || arg.empty() || arg[0] != '-' || arg == "-") {
            read.operands.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help" || arg == "-h") {
            read.action = CompanionAction::Help;
            // Returning at once leaves later arguments unread and skips the checks below the loop,
            // so help needs no operands and a bad option after it goes unnoticed.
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
            // called "--data". A repeated --dir replaces the one before.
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
    // Checked after the loop, so the two conflict in either order.
    if (dirGiven && read.dataFolder) {
        error = "--dir and --data both choose the folder; give one";
        return std::nullopt;
    }
    // `noOperands` is both switch and message: empty text lets the command line go without
    // operands.
    if (read.operands.empty() && !noOperands.empty()) {
        error = noOperands;
        return std::nullopt;
    }
    return read;
}

// Without --data, `folder` keeps what the caller put in it. With it, the folder is replaced by the
// user's data folder, which is created if need be.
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

// Gives the file name first and the year text second, deriving whichever one the argument is not.
YearArgument yearArgument(std::string_view argument) {
    if (hasYearFileExtension(argument))
        return {std::string(argument), std::string(yearTextOf(argument))};
    return {yearFileNameOf(argument), std::string(argument)};
}

namespace {

// The conditions the program meets with a question instead of its error screen: it shows no
// codes for them, so neither does a companion.
bool askedAgainInTheProgram(int16_t condition) {
    return condition == kFileNotFound || condition == kBadFileName || condition == kDriveNotReady;
}

}  // namespace

std::string companionFailureLine(std::string_view program, const Failure& failure,
                                 std::string_view asked) {
    // Works on a copy so the caller's failure stays as it was. The name asked for is converted to
    // CP437 because the whole sentence is converted back to UTF-8 at the end.
    Failure named = failure;
    if (named.file.empty()) named.file = utf8TextToCp437(std::string(asked));
    std::string line = std::string(program) + ": ";
    if (!askedAgainInTheProgram(failure.condition)) {
        // Condition 6 at location 120 gives "error 6 at 120", then any `where` after a comma.
        line += "error " + std::to_string(failure.condition) + " at " +
                std::to_string(failure.location);
        if (!failure.where.empty()) line += ", " + cp437TextToUtf8(failure.where);
        line += ": ";
    }
    return line + cp437TextToUtf8(failureSentence(named));
}

bool usableFolder(const std::string& folder, std::string& error, bool writing) {
    struct stat status {};
    int problem = 0;
    // stat follows symbolic links, so a link to a folder passes. Write permission is tested only
    // when `writing` is set.
    if (::stat(folder.c_str(), &status) == 0) {
        // A name that is there but no folder gets the words the system has for one.
        problem = !S_ISDIR(status.st_mode)                                            ? ENOTDIR
                  : ::access(folder.c_str(), R_OK | X_OK | (writing ? W_OK : 0)) != 0 ? errno
                                                                                      : 0;
    } else {
        problem = errno;
    }
    if (problem == 0) return true;
    error = "cannot use the folder " + folder + ": " + std::strerror(problem);
    return false;
}

std::map<int, std::vector<std::string>> yearFilesHere() {
    std::map<int, std::vector<std::string>> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields no items, hence an empty map
    // rather than an exception.
    for (const auto& item : std::filesystem::directory_iterator(".", error)) {
        const std::string name = item.path().filename().string();
        if (const auto year = yearOfFileName(name)) files[*year].push_back(name);
    }
    // Directory order is unspecified; sorting makes the names under one year come out the same
    // each time.
    for (auto& [year, names] : files)
        std::sort(names.begin(), names.end());
    return files;
}

int printRequested(std::string_view program, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Output may sit in the buffer until flushed, so a full disk can first show here; ferror also
    // catches a failure during fwrite.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    std::fprintf(stderr, "%.*s: cannot write to standard output\n",
                 static_cast<int>(program.size()), program.data());
    return 1;
}

}  // namespace sm
