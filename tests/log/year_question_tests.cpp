// The year question: the message it keeps above itself when it is asked again.
#include <gtest/gtest.h>

#include <cerrno>

#include "log/year_question.h"
#include "platform/file_io.h"
#include "support/scratch_test.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::runProgramHere;

using YearQuestion = testing::ScratchFolderTest;

// A refused name asks the year again; the reason stays on the screen until it is answered,
// from the menu's year access and from the entry form alike.
TEST_F(YearQuestion, keepsTheInvalidNameMessageAboveItUntilAnswered) {
    testing::copyFixture("88.DAT", folder);
    for (const char* choice : {"Y", "A"}) {
        injectFileFault({FileOp::Open, ENAMETOOLONG});
        const auto run = runProgramHere(
            std::string("key x\nkey ") + choice + "\nline 88\nshot asked\nline 88\nshot answered\n",
            folder);
        EXPECT_EQ(run.row("asked", 6).substr(0, 30), "** ERROR - Invalid file name  ") << choice;
        EXPECT_EQ(run.row("asked", 8).substr(0, 55),
                  "Enter the last two digits of the year of new data (YR) ")
            << choice;
        EXPECT_EQ(run.row("asked", 10), std::string(80, ' ')) << choice;
        EXPECT_EQ(yearQuestionNotice, "") << choice;
        clearFileFaults();
    }
}

}  // namespace
}  // namespace sm
