// The options all four programs read alike: one choice taken once however often it is given,
// two different choices refused, and the reading ended at the first fault or request.
#include "command_line/shared_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line/companion_programs.h"

namespace sm {
namespace {

constexpr std::string_view kFlags[] = {"--km", "--csv"};

bool aNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}
constexpr ValuedOption kValued[] = {{"--goal", aNumber, "a number", "a number", "the goal"}};

std::string joined(const std::vector<std::string_view>& arguments) {
    std::string line;
    for (std::string_view argument : arguments)
        line += "[" + std::string(argument) + "]";
    return line;
}

TEST(SharedOptions, readsWhatEachLineAsks) {
    using A = ProgramAction;
    using F = FolderChoice;
    const struct {
        std::vector<std::string_view> arguments;
        A action;
        F folder;
        std::string folderName;
        std::vector<std::string> flags;
        std::vector<std::string> operands;
        std::vector<std::pair<std::string, std::string>> values = {};
    } cases[] = {
        {{}, A::Run, F::Current, "", {}, {}},
        {{"--dir", "runs", "26"}, A::Run, F::Named, "runs", {}, {"26"}},
        {{"--dir=runs", "26"}, A::Run, F::Named, "runs", {}, {"26"}},
        {{"--dir=a=b"}, A::Run, F::Named, "a=b", {}, {}},
        // The folder is the next argument whatever it looks like, as with getopt.
        {{"--dir", "--data"}, A::Run, F::Named, "--data", {}, {}},
        {{"--dir", "-"}, A::Run, F::Named, "-", {}, {}},
        // The same choice twice, in either spelling, is taken once.
        {{"--data", "--data"}, A::Run, F::Data, "", {}, {}},
        {{"--dir", "runs", "--dir=runs"}, A::Run, F::Named, "runs", {}, {}},
        {{"--km", "26", "--km", "--csv"}, A::Run, F::Current, "", {"--km", "--csv"}, {"26"}},
        {{"--goal", "5", "--goal=5"}, A::Run, F::Current, "", {}, {}, {{"--goal", "5"}}},
        // Even the name of an option with a value is a folder there.
        {{"--dir", "--goal", "--goal", "7"}, A::Run, F::Named, "--goal", {}, {}, {{"--goal", "7"}}},
        // "-" and an empty argument are names; after "--" everything is.
        {{"-", ""}, A::Run, F::Current, "", {}, {"-", ""}},
        {{"26", "--", "--help", "--dir", "-x"},
         A::Run,
         F::Current,
         "",
         {},
         {"26", "--help", "--dir", "-x"}},
        // --help and --version end the reading: what came before stands, what follows is
        // not looked at.
        {{"--data", "--km", "--help", "--bogus", "--dir"}, A::Help, F::Data, "", {"--km"}, {}},
        {{"-h"}, A::Help, F::Current, "", {}, {}},
        {{"26", "--version", "--dir", "a"}, A::Version, F::Current, "", {}, {"26"}},
    };
    for (const auto& c : cases) {
        const SharedOptions read =
            readSharedOptions(c.arguments, {.flags = kFlags, .valued = kValued});
        const std::string line = joined(c.arguments);
        EXPECT_EQ(read.fault, OptionFault::None) << line << " at " << read.argument;
        EXPECT_EQ(read.action, c.action) << line;
        EXPECT_EQ(read.folder, c.folder) << line;
        EXPECT_EQ(read.folderName, c.folderName) << line;
        EXPECT_EQ(read.flags, c.flags) << line;
        EXPECT_EQ(read.operands, c.operands) << line;
        EXPECT_EQ(read.values, c.values) << line;
    }
}

TEST(SharedOptions, refusesAtTheFirstFault) {
    using O = OptionFault;
    const struct {
        std::vector<std::string_view> arguments;
        bool takesOperands;
        O fault;
        std::string argument;  // the argument named at fault
    } cases[] = {
        {{"--bogus"}, true, O::UnknownOption, "--bogus"},
        {{"--bogus=1"}, true, O::UnknownOption, "--bogus=1"},
        {{"-x"}, true, O::UnknownOption, "-x"},
        {{"--ver"}, true, O::UnknownOption, "--ver"},
        // Another program's flag is no option of this one.
        {{"--window"}, true, O::UnknownOption, "--window"},
        {{"--data=x"}, true, O::TakesNoValue, "--data=x"},
        {{"--km=3"}, true, O::TakesNoValue, "--km=3"},
        {{"--help=me"}, true, O::TakesNoValue, "--help=me"},
        {{"--dir"}, true, O::NeedsValue, "--dir"},
        {{"--dir="}, true, O::EmptyFolder, "--dir="},
        {{"--dir", ""}, true, O::EmptyFolder, "--dir"},
        {{"--dir", "a", "--dir", "b"}, true, O::FolderTwice, "--dir"},
        {{"--dir=a", "--dir=b"}, true, O::FolderTwice, "--dir=b"},
        {{"--dir", "a", "--data"}, true, O::FolderTwice, "--data"},
        {{"--data", "--dir", "a"}, true, O::FolderTwice, "--dir"},
        {{"--goal"}, true, O::NeedsValue, "--goal"},
        {{"--goal=x"}, true, O::ValueRefused, "--goal=x"},
        {{"--goal", "5", "--goal", "6"}, true, O::ValueTwice, "--goal"},
        {{"26"}, false, O::Operand, "26"},
        {{"--", "--data"}, false, O::Operand, "--data"},
        // A fault before --help is the answer; the help is for a line that reads.
        {{"--bogus", "--help"}, true, O::UnknownOption, "--bogus"},
        {{"--dir", "a", "--data", "--version"}, true, O::FolderTwice, "--data"},
        // The first fault is the one named.
        {{"--dir=", "--bogus"}, true, O::EmptyFolder, "--dir="},
        {{"-x", "--dir"}, true, O::UnknownOption, "-x"},
        {{"--goal", "x", "--bogus"}, true, O::ValueRefused, "--goal"},
    };
    for (const auto& c : cases) {
        const SharedOptions read = readSharedOptions(
            c.arguments, {.flags = kFlags, .valued = kValued, .takesOperands = c.takesOperands});
        const std::string line = joined(c.arguments);
        EXPECT_EQ(read.fault, c.fault) << line;
        EXPECT_EQ(read.argument, c.argument) << line;
        EXPECT_EQ(read.action, ProgramAction::Run) << line;
    }
}

// A program words a clash of folders from both choices, in the order given.
TEST(SharedOptions, aClashNamesBothFolders) {
    const struct {
        std::vector<std::string_view> arguments;
        FolderChoice earlier;
        std::string earlierName;
        FolderChoice later;
        std::string laterName;
    } cases[] = {
        {{"--dir", "a", "--dir=b"}, FolderChoice::Named, "a", FolderChoice::Named, "b"},
        {{"--data", "--dir", "a"}, FolderChoice::Data, "", FolderChoice::Named, "a"},
        {{"--dir=a", "--data"}, FolderChoice::Named, "a", FolderChoice::Data, ""},
    };
    for (const auto& c : cases) {
        const SharedOptions read = readSharedOptions(c.arguments, {});
        EXPECT_EQ(read.fault, OptionFault::FolderTwice) << joined(c.arguments);
        EXPECT_EQ(read.earlierFolder, c.earlier) << joined(c.arguments);
        EXPECT_EQ(read.earlierFolderName, c.earlierName) << joined(c.arguments);
        EXPECT_EQ(read.laterFolder, c.later) << joined(c.arguments);
        EXPECT_EQ(read.laterFolderName, c.laterName) << joined(c.arguments);
    }
}

// The companions' words for the same faults: arguments as given, one line each.
TEST(CompanionArguments, wordTheFaultsOfTheSharedReading) {
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--km=3", "26"}, "unknown option --km=3"},
        {{"--data=x"}, "unknown option --data=x"},
        {{"--dir"}, "--dir needs a folder"},
        {{"--dir=", "26"}, "--dir needs a folder, but was given an empty name"},
        {{"--dir", ".", "--data", "26"}, "--dir and --data both choose the folder; give one"},
        {{"--data", "--dir", ".", "26"}, "--dir and --data both choose the folder; give one"},
        {{"--dir", "a", "--dir=b", "26"}, "--dir a and --dir b both choose the folder; give one"},
        {{"--goal"}, "--goal needs a number"},
        {{"--goal", "x", "--help"}, "--goal needs a number, not x"},
        {{"--goal=5", "--goal", "6", "26"}, "--goal 5 and --goal 6 both choose the goal; give one"},
        {{"--km"}, "no year"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto read = readCompanionArguments(c.arguments, kFlags, "no year", error, kValued);
        EXPECT_FALSE(read.has_value()) << c.error;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    const std::vector<std::string> twice{"--dir", "runs", "--km", "--dir=runs", "--km", "26"};
    const auto read = readCompanionArguments(twice, kFlags, "no year", error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(read->folder, "runs");
    EXPECT_FALSE(read->dataFolder);
    EXPECT_EQ(read->flags, std::vector<std::string>{"--km"});
    EXPECT_EQ(read->operands, std::vector<std::string>{"26"});
}

}  // namespace
}  // namespace sm
