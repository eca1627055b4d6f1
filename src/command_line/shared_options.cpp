// Reading the shared options. A choice is made once: the same folder given twice (--data
// --data, --dir runs --dir=runs) is taken once, since a script that repeats an option means it
// once; two folders, or a folder and --data, are refused rather than one silently winning,
// since either could be the one meant. A program's options with a value (the report's --goal)
// follow the same rule.
#include "command_line/shared_options.h"

#include <algorithm>
#include <optional>

namespace sm {

namespace {

// Walks the arguments once, with `index_` as the shared position: option() moves it forward when
// it takes the next argument as a value. Choices and faults gather in `read_`. The arguments and
// `program` are only referred to, so both must outlive the reader.
class Reader {
  public:
    Reader(std::span<const std::string_view> arguments, const OptionsOfProgram& program)
        : arguments_(arguments), program_(program) {}

    SharedOptions read() {
        bool optionsEnded = false;
        for (index_ = 0; index_ < arguments_.size(); ++index_) {
            const std::string_view argument = arguments_[index_];
            // The test for an empty argument must come before argument[0], which would otherwise
            // read past the end of an empty view. After "--" even "--help" is an operand.
            if (optionsEnded || argument.empty() || argument == "-" || argument[0] != '-') {
                operand(argument);
            } else if (argument == "--") {
                optionsEnded = true;
            } else {
                option(argument);
            }
            // Stopping at once keeps the first fault from being overwritten, and lets --help win
            // over a mistake that follows it.
            if (read_.fault != OptionFault::None || read_.action != ProgramAction::Run) break;
        }
        return read_;
    }

  private:
    void operand(std::string_view argument) {
        if (program_.takesOperands) {
            read_.operands.emplace_back(argument);
        } else {
            fail(OptionFault::Operand, argument);
        }
    }

    void option(std::string_view argument) {
        std::string_view name = argument;
        std::optional<std::string_view> value;
        // Only the first '=' splits, so "--dir=a=b" names the folder "a=b". `value` stays unset
        // without a '=', which keeps "--dir" apart from "--dir=", whose value is empty.
        if (const auto equals = argument.find('='); equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const auto valued =
            std::find_if(program_.valued.begin(), program_.valued.end(),
                         [&](const ValuedOption& option) { return option.name == name; });
        if (name == "--dir" || valued != program_.valued.end()) {
            if (!value) {
                if (index_ + 1 == arguments_.size()) {
                    fail(OptionFault::NeedsValue, argument, name);
                    return;
                }
                // Moving `index_` here keeps the loop in read() from seeing the value again as an
                // argument. The value is not examined for a dash: "--dir --help" chooses a folder
                // named "--help".
                value = arguments_[++index_];
            }
            if (valued != program_.valued.end()) {
                chooseValue(*valued, *value, argument);
            } else {
                chooseFolder(FolderChoice::Named, *value, argument);
            }
            return;
        }
        const bool flag =
            std::find(program_.flags.begin(), program_.flags.end(), name) != program_.flags.end();
        const bool shared =
            name == "--help" || name == "-h" || name == "--version" || name == "--data";
        // The unknown name is tested before the value, so an unknown option written with '=' is
        // reported as unknown and not as taking no value.
        if (!flag && !shared) {
            fail(OptionFault::UnknownOption, argument);
        } else if (value) {
            fail(OptionFault::TakesNoValue, argument, name, *value);
        } else if (name == "--help" || name == "-h") {
            read_.action = ProgramAction::Help;
        } else if (name == "--version") {
            read_.action = ProgramAction::Version;
        } else if (name == "--data") {
            // --data passes an empty name, so a second --data matches the stored choice and is
            // accepted.
            chooseFolder(FolderChoice::Data, {}, argument);
        } else if (std::find(read_.flags.begin(), read_.flags.end(), name) == read_.flags.end()) {
            read_.flags.emplace_back(name);
        }
    }

    void chooseFolder(FolderChoice folder, std::string_view name, std::string_view argument) {
        if (folder == FolderChoice::Named && name.empty()) {
            fail(OptionFault::EmptyFolder, argument);
            return;
        }
        // Names are compared as text, not as paths: "runs" and "runs/" count as two folders and
        // are refused. Current means that nothing has been chosen yet, so "--dir ." followed by
        // --data is also a conflict.
        if (read_.folder != FolderChoice::Current &&
            (read_.folder != folder || read_.folderName != name)) {
            // fail() does not touch the folder fields, so the choice that stood can still be
            // copied from `read_` afterwards.
            fail(OptionFault::FolderTwice, argument);
            read_.earlierFolder = read_.folder;
            read_.earlierFolderName = read_.folderName;
            read_.laterFolder = folder;
            read_.laterFolderName = std::string(name);
            return;
        }
        read_.folder = folder;
        read_.folderName = std::string(name);
    }

    void chooseValue(const ValuedOption& option, std::string_view value,
                     std::string_view argument) {
        // Acceptance is checked before repetition, so a bad second value is reported as refused,
        // not as a conflict. A null `accepts` lets any text through, even an empty one.
        if (option.accepts != nullptr && !option.accepts(value)) {
            fail(OptionFault::ValueRefused, argument, option.name, value);
            return;
        }
        const auto given =
            std::find_if(read_.values.begin(), read_.values.end(),
                         [&](const auto& pair) { return pair.first == option.name; });
        // The first value is stored and an identical repeat changes nothing. The comparison is
        // textual, so "10" and "10.0" differ even if they mean the same number.
        if (given == read_.values.end()) {
            read_.values.emplace_back(option.name, value);
        } else if (given->second != value) {
            fail(OptionFault::ValueTwice, argument, option.name, value);
            read_.earlierValue = given->second;
        }
    }

    // Sets all four fields together. `argument` is the option as typed, so for "--goal x" it holds
    // "--goal" and the refused "x" is in `value`.
    void fail(OptionFault fault, std::string_view argument, std::string_view option = {},
              std::string_view value = {}) {
        read_.fault = fault;
        read_.argument = std::string(argument);
        read_.option = std::string(option);
        read_.value = std::string(value);
    }

    std::span<const std::string_view> arguments_;
    const OptionsOfProgram& program_;
    std::size_t index_ = 0;
    SharedOptions read_;
};

}  // namespace

SharedOptions readSharedOptions(std::span<const std::string_view> arguments,
                                const OptionsOfProgram& program) {
    // The result owns its strings, so it stays valid after the reader and the argument views are
    // gone.
    return Reader(arguments, program).read();
}

}  // namespace sm
