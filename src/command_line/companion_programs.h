// What the companion programs share: their command line, read one way for both, the folder
// they work in, and the texts every program prints when asked.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_line/shared_options.h"

namespace sm {

struct CompanionArguments {
    ProgramAction action = ProgramAction::Run;
    std::string folder = ".";        // --dir FOLDER or --dir=FOLDER
    bool dataFolder = false;         // --data: the user's data folder, as the main program's
    std::vector<std::string> flags;  // those of the program's flags that were given
    std::vector<std::pair<std::string, std::string>> values;  // its options with a value given
    std::vector<std::string> operands;                        // the files or years, in order
};

// Reads the arguments after the program's name as every program reads them (shared_options.h):
// --help (-h) or --version settles it whatever follows, and a fault met before it is the answer
// instead; "--" ends the options, and a lone "-" is an operand. `flags` are the options the
// program takes without a value. Nothing, with `error` set in the companions' words, for an
// unknown option, a --dir without its folder, two folders (--dir and --data, or two --dir), an
// option of `valued` (those the program takes with a value) without a value, with one it does
// not accept or with two, or no operand at all where `noOperands` says why one is
// needed (`error` then is `noOperands`; an empty one lets the operands be none).
std::optional<CompanionArguments> readCompanionArguments(std::span<const std::string> args,
                                                         std::span<const std::string_view> flags,
                                                         std::string_view noOperands,
                                                         std::string& error,
                                                         std::span<const ValuedOption> valued = {});

// The folder a companion keeps year files in: `folder` as given, or with --data the user's data
// folder, made when it is missing, as the main program makes it. False, with one line for
// standard error (no program name, no newline) in `error`, when there is no home folder or
// the folder cannot be made.
bool companionFolder(bool dataFolder, std::string& folder, std::string& error);

// A YEAR argument as the companions take it: "26" names 26.DAT as the year question does, and a
// name that ends in .DAT (in any case) stands as it is, its year the text before the extension.
struct YearArgument {
    std::string fileName;  // "26.DAT"
    std::string yearText;  // "26"
};
YearArgument yearArgument(std::string_view argument);

// The line a companion writes on standard error for a year file that does not load, in the
// program's own words: where the program shows its error screen, that screen in one line, its
// codes and place, then the sentence ("stridemonitor-export: error 62 at 102, IN 25.DAT,
// LINE 2: Line 2 of 25.DAT ends before ..."); where the program asks again instead (a file
// not found, a name that is no file's, a drive not ready), the sentence alone
// ("stridemonitor-report: 25.DAT was not found."). `asked` is the file name the companion
// was given, named when the failure names no file. No newline.
struct Failure;
std::string companionFailureLine(std::string_view program, const Failure& failure,
                                 std::string_view asked);

// Whether a companion can read year files in `folder`, and write them there too when
// `writing`; false with the system's reason in `error` ("cannot use the folder missing: No
// such file or directory").
bool usableFolder(const std::string& folder, std::string& error, bool writing = false);

// The year files of the current folder by their full year, each year's names in order: every
// name of two or four digits and .DAT in any case ("26.DAT", "2026.dat").
std::map<int, std::vector<std::string>> yearFilesHere();

// Writes a text asked for (--help's, --version's) on standard output: 0, or 1 with a line on
// standard error naming `program` when it could not be written (a full disk, a closed pipe),
// as any other failed command ends.
int printRequested(std::string_view program, std::string_view text);

// The year files' folder made the current one for a run, and the folder before it made so
// again however the run ends, so that a run called by a test leaves the test where it was.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& folder)
        : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() {
        std::error_code ignored;
        std::filesystem::current_path(before_, ignored);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path before_;
};

}  // namespace sm
