// What the companion programs share: their command line in their words, their folder, the
// year files of a folder and the line for one that does not load.
#include "command_line/companion_programs.h"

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

namespace {

// A fault of the shared options in the companions' words, which name arguments as given.
std::string faultText(const SharedOptions& read, std::span<const ValuedOption> valued) {
    // Finds the table entry whose words describe the fault. ValueRefused and ValueTwice are set
    // only for an option found in `valued`, so `named` can be dereferenced in those two cases
    // without a check.
    const auto named = std::find_if(valued.begin(), valued.end(), [&](const ValuedOption& one) {
        return one.name == read.option;
    });
    switch (read.fault) {
        case OptionFault::UnknownOption:
        case OptionFault::TakesNoValue:
            return "unknown option " + read.argument;
        case OptionFault::NeedsValue:
            // --dir takes a value without standing in the program's own table, so a failed lookup
            // here means --dir.
            if (named == valued.end()) return "--dir needs a folder";
            return read.option + " needs " + std::string(named->needs);
        case OptionFault::EmptyFolder:
            return "--dir needs a folder, but was given an empty name";
        case OptionFault::FolderTwice:
            // Either order counts: --data then --dir, or --dir then --data. The folder names are
            // printed only when both choices were named, since --data carries no name.
            if (read.earlierFolder == FolderChoice::Data || read.laterFolder == FolderChoice::Data)
                return "--dir and --data both choose the folder; give one";
            return "--dir " + read.earlierFolderName + " and --dir " + read.laterFolderName +
                   " both choose the folder; give one";
        case OptionFault::ValueRefused:
            return read.option + " needs " + std::string(named->needsAccepted) + ", not " +
                   read.value;
        case OptionFault::ValueTwice:
            return read.option + " " + read.earlierValue + " and " + read.option + " " +
                   read.value + " both choose " + std::string(named->chooses) + "; give one";
        // Operands are left allowed by readCompanionArguments, so the reader raises no Operand
        // fault for it, and None is turned away before this function is called.
        case OptionFault::Operand:
        case OptionFault::None:
            break;
    }
    return {};
}

}  // namespace

// Runs the shared reader, words its fault if there is one, then moves the choices into the
// companions' own structure. The folder is only recorded here; companionFolder and usableFolder
// act on it later.
std::optional<CompanionArguments> readCompanionArguments(std::span<const std::string> args,
                                                         std::span<const std::string_view> flags,
                                                         std::string_view noOperands,
                                                         std::string& error,
                                                         std::span<const ValuedOption> valued) {
    const std::vector<std::string_view> arguments(args.begin(), args.end());
    SharedOptions read = readSharedOptions(arguments, {.flags = flags, .valued = valued});
    if (read.fault != OptionFault::None) {
        error = faultText(read, valued);
        return std::nullopt;
    }
    // Only a run needs operands. With --help or --version the reading stopped early, so an empty
    // list says nothing about what the user left out.
    if (read.action == ProgramAction::Run && read.operands.empty() && !noOperands.empty()) {
        error = noOperands;
        return std::nullopt;
    }
    CompanionArguments given;
    given.action = read.action;
    // Without --dir the default "." stays. That holds for --data too, until companionFolder puts
    // the real path in its place.
    if (read.folder == FolderChoice::Named) given.folder = read.folderName;
    given.dataFolder = read.folder == FolderChoice::Data;
    given.flags = std::move(read.flags);
    given.values = std::move(read.values);
    given.operands = std::move(read.operands);
    return given;
}

// `folder` is both input and output: it is left alone without --data and overwritten with it.
bool companionFolder(bool dataFolder, std::string& folder, std::string& error) {
    if (!dataFolder) return true;
    folder = userDataFolder();
    if (folder.empty()) {
        error = "--data finds no home folder (HOME is not set)";
        return false;
    }
    std::string failed;
    int failure = 0;
    // On failure `failed` names the folder the message reports, and `failure` holds the error
    // number that strerror puts into words.
    if (!makeFolders(folder, failed, failure)) {
        error = "cannot make the folder " + failed + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

// For example, "26.dat" keeps its spelling as the file name and gives the year text "26", while
// "26" gives "26.DAT" and "26". Nothing here checks that the text is a year.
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
    // The copy lets a missing file name be filled in while the caller's failure stays unchanged.
    // `asked` goes into code page 437 first, because the finished sentence is converted back to
    // UTF-8 as a whole.
    Failure named = failure;
    if (named.file.empty()) named.file = utf8TextToCp437(std::string(asked));
    std::string line = std::string(program) + ": ";
    if (!askedAgainInTheProgram(failure.condition)) line += failureCodesText(failure) + ": ";
    return line + cp437TextToUtf8(failureSentence(named));
}

bool usableFolder(const std::string& folder, std::string& error, bool writing) {
    // `problem` stays 0 while the folder passes, and otherwise holds the errno value for the
    // message. Search permission is asked for along with reading, since opening a file inside a
    // folder needs it; write permission is added only when `writing`.
    struct stat status {};
    int problem = 0;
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
    // With `error` passed, a folder that cannot be opened gives an iterator already at its end, so
    // the map comes back empty instead of an exception being thrown.
    for (const auto& item : std::filesystem::directory_iterator(".", error)) {
        const std::string name = item.path().filename().string();
        // Two spellings can share a year: "26.DAT" and "2026.dat" may both be present, so each
        // year keeps a list.
        if (const auto year = yearOfFileName(name)) files[*year].push_back(name);
    }
    // Directory order is unspecified, so sorting gives each year's names the same order on every
    // run.
    for (auto& [year, names] : files)
        std::sort(names.begin(), names.end());
    return files;
}

int printRequested(std::string_view program, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Output is buffered, so a full disk may show only at the flush. ferror also catches a write
    // that failed earlier, before the flush.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    std::fprintf(stderr, "%.*s: cannot write to standard output\n",
                 static_cast<int>(program.size()), program.data());
    return 1;
}

}  // namespace sm
