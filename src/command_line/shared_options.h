// The options all four programs read alike (--dir, --data, --help, --version, "--", the names
// after them) and the one rule they follow: a choice given twice is taken once, two different
// choices for one thing are refused. Each program words a fault in its own voice.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sm {

// What a command line asks a program to do: its work, or a text that ends it at once.
enum class ProgramAction { Run, Help, Version };

// Where the year files are kept: the current folder, one named with --dir, or the user's data
// folder (--data, base/data_folder.h).
enum class FolderChoice { Current, Named, Data };

enum class OptionFault {
    None,
    UnknownOption,  // an argument that starts with '-' and is no option of the program
    TakesNoValue,   // --data=x, --help=x, or one of the program's flags with a value
    NeedsValue,     // --dir, or one of the program's options with a value, as the last argument
    EmptyFolder,    // --dir= or --dir ''
    FolderTwice,    // two different folders, or a folder and --data
    ValueRefused,   // one of the program's options with a value it does not accept
    ValueTwice,     // one of the program's options with a value, given two different ones
    Operand,        // a name, where the program takes none
};

// What was read, up to the end or to the first fault or --help or --version, which end the
// reading: the choices met before them stand, so that a program can find its own faults
// among its flags in the same order.
struct SharedOptions {
    ProgramAction action = ProgramAction::Run;
    FolderChoice folder = FolderChoice::Current;
    std::string folderName;          // with FolderChoice::Named, as given
    std::vector<std::string> flags;  // the program's own flags given, each once, in order
    // The program's options with a value given, each once: its name and value, in order.
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> operands;  // the names (years, files), in order
    OptionFault fault = OptionFault::None;
    std::string argument;  // the argument at fault, as given
    std::string option;    // TakesNoValue, NeedsValue, ValueRefused, ValueTwice: the option
    std::string value;     // TakesNoValue: what followed '='; ValueRefused: the value; ValueTwice:
                           // the later value
    std::string earlierValue;  // ValueTwice: the value that stood
    // FolderTwice: the choice that stood, and the one that came after it.
    FolderChoice earlierFolder = FolderChoice::Current;
    std::string earlierFolderName;
    FolderChoice laterFolder = FolderChoice::Current;
    std::string laterFolderName;
};

// One of a program's options with a value, and the program's words for its faults.
struct ValuedOption {
    std::string_view name;                    // "--goal"
    bool (*accepts)(std::string_view value);  // whether it takes a value; null: any
    std::string_view needs;                   // what a missing value is: "a distance"
    std::string_view needsAccepted;           // what a refused one is not: "a distance above 0"
    std::string_view chooses;                 // what two values choose: "the goal"
};

// What a program reads besides the shared options: its flags (options without a value, such
// as --km), its options with a value (--goal), and whether it takes names after them.
struct OptionsOfProgram {
    std::span<const std::string_view> flags;
    std::span<const ValuedOption> valued = {};
    bool takesOperands = true;
};

// Reads the arguments after the program's name, left to right. --dir and an option with a
// value take the next argument whatever it looks like, or the text after '='; -h is --help;
// "--" ends the options, and "-" or an empty argument is a name.
SharedOptions readSharedOptions(std::span<const std::string_view> arguments,
                                const OptionsOfProgram& program);

}  // namespace sm
