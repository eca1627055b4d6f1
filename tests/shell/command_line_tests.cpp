// Reading the command line: what each line asks for, and the lines it refuses.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sm {
namespace {

// Rows fill the members by position, so their order matters: a row that names a backend must first
// spell out the folder and an empty folder name. The defaults are what an empty command line
// gives, so a row states only what differs from that.
struct LineCase {
    std::vector<std::string_view> arguments;
    CommandAction action;
    FolderChoice folder = FolderChoice::Current;
    std::string folderName = {};
    BackendChoice backend = BackendChoice::Automatic;
};

CommandLine parsed(const std::vector<std::string_view>& arguments) {
    return parseCommandLine(arguments);
}

TEST(CommandLine, readsWhatEachLineAsksFor) {
    using A = CommandAction;
    using F = FolderChoice;
    using B = BackendChoice;
    // In each row the inner braces hold the arguments, so {{}, A::Run} is a line with none. In the
    // row with --data, --help and --bogus, the folder is still Data because --data was read before
    // --help, while --bogus is never reached and raises no error.
    const std::vector<LineCase> cases{
        {{}, A::Run},
        {{"--dir", "runs"}, A::Run, F::Named, "runs"},
        {{"--dir=runs"}, A::Run, F::Named, "runs"},
        // The folder is the next argument whatever it looks like, as with getopt.
        {{"--dir", "--data"}, A::Run, F::Named, "--data"},
        {{"--dir=a=b"}, A::Run, F::Named, "a=b"},
        {{"--data"}, A::Run, F::Data},
        {{"--data", "--data"}, A::Run, F::Data},
        {{"--dir", "runs", "--dir=runs"}, A::Run, F::Named, "runs"},
        {{"--window"}, A::Run, F::Current, "", B::Window},
        {{"--terminal", "--data"}, A::Run, F::Data, "", B::Terminal},
        {{"--terminal", "--terminal"}, A::Run, F::Current, "", B::Terminal},
        {{"--"}, A::Run},
        {{"--data", "--"}, A::Run, F::Data},
        {{"--help"}, A::Help},
        {{"-h"}, A::Help},
        {{"--version"}, A::Version},
        // Help and version end the reading: what follows them does not matter.
        {{"--data", "--help", "--bogus"}, A::Help, F::Data},
        {{"--version", "--window", "--terminal"}, A::Version},
    };
    for (const LineCase& c : cases) {
        // The arguments joined with spaces, used only to name the row in a failure message.
        std::string line;
        for (std::string_view argument : c.arguments)
            line += std::string(argument) + " ";
        const CommandLine result = parsed(c.arguments);
        // The parser's own error is added here, so a line refused by mistake also shows the reason
        // it was refused.
        EXPECT_EQ(result.action, c.action) << line << result.error;
        EXPECT_EQ(result.folder, c.folder) << line;
        EXPECT_EQ(result.folderName, c.folderName) << line;
        EXPECT_EQ(result.backend, c.backend) << line;
        EXPECT_EQ(result.error, "") << line;
    }
}

TEST(CommandLine, refusesWithOneLineNamingTheFault) {
    // The second member is a fragment of the message, not all of it. Where a line has several
    // faults, the row expects the first one met: --window, --bogus, --terminal stops at --bogus,
    // before the backends can clash.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases{
        {{"--colour"}, "unknown option '--colour'"},
        {{"--colour=16"}, "unknown option '--colour=16'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--ver"}, "unknown option '--ver'"},
        {{"88.DAT"}, "unexpected argument '88.DAT'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--", "--data"}, "unexpected argument '--data'"},
        {{"--dir"}, "--dir needs a folder"},
        {{"--dir="}, "--dir needs a folder, but was given an empty name"},
        {{"--data=x"}, "--data takes no value, but was given 'x'"},
        {{"--help=me"}, "--help takes no value"},
        {{"--data", "--dir", "a"}, "chosen twice (--data, then --dir 'a')"},
        {{"--dir", "a", "--dir=b"}, "chosen twice (--dir 'a', then --dir 'b')"},
        {{"--window", "--terminal"}, "--window and --terminal cannot be given together"},
        // Each fault is named where it is met, the backends' clash among the others.
        {{"--window", "--terminal", "--help"}, "--window and --terminal cannot be given together"},
        {{"--terminal", "--window", "--bogus"}, "--window and --terminal cannot be given together"},
        {{"--window", "--bogus", "--terminal"}, "unknown option '--bogus'"},
        // A fault before --help is the answer; the help is for a line that reads.
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
        // What comes from outside is shown, but never as control characters.
        {{"--a\nb\x1b[2J"}, "unknown option '--a?b?[2J'"},
    };
    for (const auto& [arguments, says] : cases) {
        const CommandLine result = parsed(arguments);
        EXPECT_EQ(result.action, CommandAction::Error) << says;
        // The message must open with the program's name; the fragment may then stand anywhere
        // after it.
        EXPECT_TRUE(result.error.starts_with("stridemonitor: ")) << result.error;
        EXPECT_NE(result.error.find(says), std::string::npos) << result.error;
        // The row with a newline inside its option depends on this too: the newline and the escape
        // character each become a question mark, while the printable [2J stays.
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    }
}

TEST(CommandLine, helpSaysWhereYearFilesAreAndHowToStartElsewhere) {
    const std::string help(helpText());
    for (const char* says : {"Usage: stridemonitor", "current folder", "--dir FOLDER", "--data",
                             "~/.local/share/stridemonitor", "--window", "--terminal", "Esc"})
        EXPECT_NE(help.find(says), std::string::npos) << says;
    // A few lines that fit a terminal.
    std::size_t start = 0;
    int lines = 0;
    // start is the first character of a line and end its newline, so end - start is the length
    // without the newline, and a line of exactly 80 characters passes. The loop stops when no
    // newline is left.
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
        ++lines;
    }
    // start now stands just past the last newline. For "ab\nc\n" it moves from 0 to 3 to 5, which
    // is the size; without the final newline it would stay at 3 with a size of 4, and the check
    // would fail. Text after the last newline is neither measured nor counted above, so this check
    // also ensures that no line was missed.
    EXPECT_EQ(start, help.size()) << "the help ends with a newline";
    EXPECT_LE(lines, 24);
}

}  // namespace
}  // namespace sm
