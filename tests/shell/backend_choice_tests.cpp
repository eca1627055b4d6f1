// Which backend shows the program, and how the program ends when none can.
#include "shell/backend_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"

namespace sm {
namespace {

// One row of the table: the user's choice, what the machine allows, and the expected outcome.
struct ChoiceCase {
    BackendChoice choice;
    bool windowOpens;
    bool inTerminal;
    bool terminalOpens;
    const char* opened;  // "window", "terminal", or what standard error gets
    int exitStatus;
    const char* tried;  // the openers called, in order: w window, t terminal
};

// Automatic choice tries the window first and the terminal only if that fails and the program runs
// in one. When nothing opens, the status is 1 for the automatic choice and 2 for a forced one,
// which has no fallback.
TEST(BackendChoice, opensTheForcedOneOrTheWindowThenTheTerminal) {
    using B = BackendChoice;
    // If both openers fail, their messages are joined by a line break. Outside a terminal the
    // second opener is not called, so only the window's message remains.
    const std::vector<ChoiceCase> cases{
        {B::Automatic, true, true, true, "window", 0, "w"},
        {B::Automatic, false, true, true, "terminal", 0, "wt"},
        {B::Automatic, false, false, true, "no window", 1, "w"},
        {B::Automatic, false, true, false, "no window\nno terminal", 1, "wt"},
        {B::Window, true, true, true, "window", 0, "w"},
        {B::Window, false, true, true, "no window", 2, "w"},
        {B::Terminal, true, true, true, "terminal", 0, "t"},
        {B::Terminal, true, false, true,
         "stridemonitor: --terminal needs standard input and output to be a terminal", 2, ""},
        {B::Terminal, true, true, false, "no terminal", 2, "t"},
    };
    for (const ChoiceCase& c : cases) {
        std::string tried;
        // Both fakes are of the same class, so only their addresses tell which one came back.
        // These pointers own nothing; the unique_ptr returned by the opener does.
        Backend* window = nullptr;
        Backend* terminal = nullptr;
        const BackendOpeners openers{
            [&](std::string& error) -> std::unique_ptr<Backend> {
                tried += "w";
                if (!c.windowOpens) {
                    error = "no window";
                    return nullptr;
                }
                auto backend = std::make_unique<HeadlessBackend>(HeadlessBackend::Options{});
                window = backend.get();
                return backend;
            },
            [&] { return c.inTerminal; },
            [&](std::string& error) -> std::unique_ptr<Backend> {
                tried += "t";
                if (!c.terminalOpens) {
                    error = "no terminal";
                    return nullptr;
                }
                auto backend = std::make_unique<HeadlessBackend>(HeadlessBackend::Options{});
                terminal = backend.get();
                return backend;
            },
        };
        const OpenedBackend opened = openBackend(c.choice, openers);
        // The cases lie side by side in the vector and c refers into it, so the pointer difference
        // is the row's index, used as a label.
        const std::string row = std::to_string(&c - cases.data());
        EXPECT_EQ(tried, c.tried) << row;
        EXPECT_EQ(opened.exitStatus, c.exitStatus) << row;
        // Without a backend the error text itself is compared, which lets one column of the table
        // serve success and failure.
        const std::string got = opened.backend == nullptr          ? opened.error
                                : opened.backend.get() == window   ? "window"
                                : opened.backend.get() == terminal ? "terminal"
                                                                   : "?";
        EXPECT_EQ(got, c.opened) << row;
    }
}

}  // namespace
}  // namespace sm
