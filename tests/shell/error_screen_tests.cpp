// The general error screen, through the scripted runner: what it leaves for a runner who
// started the program from a terminal.
#include <gtest/gtest.h>

#include "support/replay_run.h"

namespace sm {
namespace {

using testing::runReplay;
using testing::scratchFolder;
using testing::writeFile;

TEST(GeneralErrorScreen, alsoWritesTheFailureToStandardError) {
    struct Case {
        const char* file;
        const char* year;
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        // A year file whose entry ends too soon names its line, and says what is wrong there.
        {"88.DAT", "T, 3  5 88 6.2  45  30 \r\nT, 3\r\n", "key x\nkey y\nline 88\nkey x\n",
         "stridemonitor: error 62 at 102, IN 88.DAT, LINE 2\n"
         "stridemonitor: Line 2 of 88.DAT ends before its entry does: each entry is a kind, a "
         "comma and six numbers.\n"},
        // The window closed while the screen waits: the lines are there all the same.
        {"88.DAT", "T, 3  5 88 abc  45  30 \r\n", "key x\nkey y\nline 88\nclose\n",
         "stridemonitor: error 5 at 102, IN 88.DAT, LINE 1\n"
         "stridemonitor: A number in line 1 of 88.DAT cannot be read.\n"},
        // A name beyond ASCII reaches the terminal as the UTF-8 it has on disk.
        {"88\xC3\xA4.DAT", "T, 3  5 88 abc  45  30 \r\n", "key x\nkey y\nline 88\xC3\xA4\nkey x\n",
         "stridemonitor: error 5 at 102, IN 88\xC3\xA4.DAT, LINE 1\n"
         "stridemonitor: A number in line 1 of 88\xC3\xA4.DAT cannot be read.\n"},
        // A failure that names no place gives its codes alone, with nothing after them.
        {"88.DAT", "T, 9  1 88 3E+09  1  0 \r\n", "key x\nkey y\nline 88\nkey G\nkey 9\nkey x\n",
         "stridemonitor: error 6 at 320\n"
         "stridemonitor: A number is too large to show.\n"},
    };
    for (const Case& c : cases) {
        const auto folder = scratchFolder("stderr");
        writeFile(folder / c.file, c.year);
        const auto run = runReplay(c.script, "", folder);
        EXPECT_EQ(run.errors, std::string(c.line) + "program ended with status 1\n") << c.line;
    }
}

}  // namespace
}  // namespace sm
