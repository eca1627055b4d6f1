// Reading the command line: the options every program shares (command_line/shared_options.h),
// with the backend's besides, which follow their rule: the same one twice is taken once,
// --window and --terminal together are refused. The program takes no file names, so any other
// argument is refused, after "--" as well.
#include "shell/command_line.h"

namespace sm {

namespace {

// Puts `what` into the line as it stands, so text from an argument has to go through `quoted`
// first, which replaces control characters and keeps the message to one line.
std::string refusal(std::string_view what) {
    return "stridemonitor: " + std::string(what) + " (see stridemonitor --help)";
}

std::string quoted(std::string_view text) {
    std::string shown(1, '\'');
    shown += printable(text);
    shown += '\'';
    return shown;
}

std::string described(FolderChoice folder, std::string_view name) {
    return folder == FolderChoice::Data ? "--data" : "--dir " + quoted(name);
}

// A fault of the shared options in the program's words.
std::string faultText(const SharedOptions& read) {
    switch (read.fault) {
        case OptionFault::UnknownOption:
            return "unknown option " + quoted(read.argument);
        case OptionFault::TakesNoValue:
            return read.option + " takes no value, but was given " + quoted(read.value);
        case OptionFault::NeedsValue:
            return "--dir needs a folder";  // the program's only option with a value
        case OptionFault::EmptyFolder:
            return "--dir needs a folder, but was given an empty name";
        case OptionFault::FolderTwice:
            return "the folder for year files is chosen twice (" +
                   described(read.earlierFolder, read.earlierFolderName) + ", then " +
                   described(read.laterFolder, read.laterFolderName) + "); give one";
        case OptionFault::Operand:
            return "unexpected argument " + quoted(read.argument) +
                   ": the program takes no file names";
        case OptionFault::ValueRefused:  // no option of its own takes a value
        case OptionFault::ValueTwice:
        case OptionFault::None:
            break;
    }
    return {};
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    constexpr std::string_view kBackendFlags[] = {"--window", "--terminal"};
    const SharedOptions read =
        readSharedOptions(arguments, {.flags = kBackendFlags, .takesOperands = false});
    CommandLine line;
    line.folder = read.folder;
    line.folderName = read.folderName;
    // The reading stops at its first fault or at --help, so when both backends are among the
    // flags it read, they came before either and their clash is the answer.
    if (read.flags.size() == 2) {
        line.action = CommandAction::Error;
        line.error = refusal("--window and --terminal cannot be given together");
        return line;
    }
    if (read.flags.size() == 1)
        line.backend =
            read.flags[0] == "--window" ? BackendChoice::Window : BackendChoice::Terminal;
    if (read.fault != OptionFault::None) {
        line.action = CommandAction::Error;
        line.error = refusal(faultText(read));
    } else if (read.action == ProgramAction::Help) {
        line.action = CommandAction::Help;
    } else if (read.action == ProgramAction::Version) {
        line.action = CommandAction::Version;
    }
    return line;
}

std::string_view helpText() {
    return "Usage: stridemonitor [--dir FOLDER | --data] [--window | --terminal]\n"
           "A training log for runners: log training runs and races, one year file per year\n"
           "(88.DAT holds 1988), and see them as month and year graphs, tables, race results\n"
           "and coaching advice. Esc at any of its questions goes back to the menu; a run is\n"
           "written only once it is confirmed.\n"
           "\n"
           "Year files are kept in the current folder, unless:\n"
           "  --dir FOLDER  keeps them in FOLDER\n"
           "  --data        keeps them in $XDG_DATA_HOME/stridemonitor, by default\n"
           "                ~/.local/share/stridemonitor, made when first used\n"
           "It opens a window, or runs in the terminal when no display can be opened:\n"
           "  --window      only in a window\n"
           "  --terminal    only in this terminal\n"
           "  --help        shows this text; --version shows the version\n"
           "See also: man stridemonitor\n";
}

std::string printable(std::string_view text) {
    std::string shown(text);
    for (char& ch : shown) {
        // Where plain char is signed, bytes from 0x80 up would be negative and count as below
        // 0x20; the cast keeps UTF-8 letters whole.
        const auto code = static_cast<unsigned char>(ch);
        if (code < 0x20 || code == 0x7F) ch = '?';
    }
    return shown;
}

}  // namespace sm
