// Reading the command line. Each choice is made once: the same option given twice is taken
// once, two options that choose differently (--dir and --data, --window and --terminal, two
// folders) are refused rather than one silently winning. "--" ends the options; the program
// takes no file names, so any other argument is refused, after "--" as well.
#include "shell/command_line.h"

#include <optional>

namespace sm {

namespace {

std::string refusal(std::string_view what) {
    return "stridemonitor: " + std::string(what) + " (see stridemonitor --help)";
}

std::string quoted(std::string_view text) {
    std::string shown(1, '\'');
    shown += printable(text);
    shown += '\'';
    return shown;
}

class Reader {
  public:
    explicit Reader(std::span<const std::string_view> arguments) : arguments_(arguments) {}

    CommandLine read() {
        bool optionsEnded = false;
        for (index_ = 0; index_ < arguments_.size() && result_.error.empty(); ++index_) {
            const std::string_view argument = arguments_[index_];
            if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
                fail("unexpected argument " + quoted(argument) +
                     ": the program takes no file names");
            } else if (argument == "--") {
                optionsEnded = true;
            } else if (option(argument)) {
                return result_;  // --help or --version
            }
        }
        if (!result_.error.empty()) result_.action = CommandAction::Error;
        return result_;
    }

  private:
    // One option; true when it settles what the program does (--help, --version).
    bool option(std::string_view argument) {
        std::string_view name = argument;
        std::optional<std::string_view> value;
        if (const auto equals = argument.find('='); equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        if (name == "--dir") {
            if (!value) value = nextValue(name);
            if (value) chooseFolder(FolderChoice::Named, *value);
            return false;
        }
        if (name == "--help" || name == "-h" || name == "--version" || name == "--data" ||
            name == "--window" || name == "--terminal") {
            if (value) {
                fail(std::string(name) + " takes no value, but was given " + quoted(*value));
                return false;
            }
        } else {
            fail("unknown option " + quoted(argument));
            return false;
        }
        if (name == "--help" || name == "-h") {
            result_.action = CommandAction::Help;
            return true;
        }
        if (name == "--version") {
            result_.action = CommandAction::Version;
            return true;
        }
        if (name == "--data") {
            chooseFolder(FolderChoice::Data, {});
        } else {
            chooseBackend(name == "--window" ? BackendChoice::Window : BackendChoice::Terminal);
        }
        return false;
    }

    std::optional<std::string_view> nextValue(std::string_view name) {
        if (index_ + 1 >= arguments_.size()) {
            fail(std::string(name) + " needs a folder");
            return std::nullopt;
        }
        return arguments_[++index_];
    }

    void chooseFolder(FolderChoice folder, std::string_view name) {
        if (folder == FolderChoice::Named && name.empty()) {
            fail("--dir needs a folder, but was given an empty name");
            return;
        }
        if (result_.folder != FolderChoice::Current &&
            (result_.folder != folder || result_.folderName != name)) {
            fail("the folder for year files is chosen twice (" +
                 described(result_.folder, result_.folderName) + ", then " +
                 described(folder, name) + "); give one");
            return;
        }
        result_.folder = folder;
        result_.folderName = std::string(name);
    }

    static std::string described(FolderChoice folder, std::string_view name) {
        return folder == FolderChoice::Data ? "--data" : "--dir " + quoted(name);
    }

    void chooseBackend(BackendChoice backend) {
        if (result_.backend != BackendChoice::Automatic && result_.backend != backend) {
            fail("--window and --terminal cannot be given together");
            return;
        }
        result_.backend = backend;
    }

    void fail(const std::string& what) { result_.error = refusal(what); }

    std::span<const std::string_view> arguments_;
    std::size_t index_ = 0;
    CommandLine result_;
};

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    return Reader(arguments).read();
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
        const auto code = static_cast<unsigned char>(ch);
        if (code < 0x20 || code == 0x7F) ch = '?';
    }
    return shown;
}

}  // namespace sm
