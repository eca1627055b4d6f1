// The folder of the year files: where --data points, making it, and entering the chosen one.
#include "shell/year_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/replay_run.h"

namespace sm {
namespace {

namespace fs = std::filesystem;
using testing::scratchFolder;

// These tests take the year folder in three steps: working out the data folder's path from two
// environment values, making the missing folders, and entering the folder the command line chose.
// The first step is a plain function of its arguments, while the others work on real folders under
// a scratch folder. Entering changes the working folder of the whole test process, so those tests
// share a fixture.
TEST(DataFolderPath, followsTheDataHomeOnlyWhenItIsAbsolute) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // An unset, empty or relative data home falls back to .local/share under the home folder.
    // Without an absolute home either, the result is empty. A trailing slash, or a data home of
    // "/", must not lead to a doubled slash.
    const Case cases[] = {
        {"/x/data", "/home/r", "/x/data/stridemonitor"},
        {"/x/data/", "/home/r", "/x/data/stridemonitor"},
        {nullptr, "/home/r", "/home/r/.local/share/stridemonitor"},
        {"", "/home/r", "/home/r/.local/share/stridemonitor"},
        {"relative/data", "/home/r/", "/home/r/.local/share/stridemonitor"},
        {"/", "/home/r", "/stridemonitor"},
        {nullptr, nullptr, ""},
        {"", "relative", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dataFolderPath(c.dataHome, c.home), c.expected)
            << (c.dataHome ? c.dataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// Gives 0 when the path can't be read, so a folder that was never made fails the comparison with
// 0700.
mode_t modeOf(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(MakeFolders, makesTheMissingOnesForTheUserAloneAndLeavesTheRest) {
    const fs::path folder = scratchFolder("make");
    // Set outright so that the starting mode doesn't depend on the umask, and differs from the
    // 0700 given to new folders. The later check for 0755 then shows that an existing folder is
    // left alone.
    fs::permissions(folder, fs::perms(0755));
    const fs::path deep = folder / "a" / "b";
    std::string error;
    ASSERT_TRUE(makeFolders(deep.string(), error)) << error;
    EXPECT_EQ(modeOf(folder / "a"), 0700u);
    EXPECT_EQ(modeOf(deep), 0700u);
    EXPECT_EQ(modeOf(folder), 0755u);
    // Made already: nothing to do, and no complaint.
    ASSERT_TRUE(makeFolders(deep.string() + "/", error)) << error;
}

TEST(MakeFolders, namesTheFolderThatCannotBeMade) {
    const fs::path folder = scratchFolder("make");
    testing::writeFile(folder / "file", "x");
    std::string error;
    // The error names "deeper", the first folder that fails, and not the full path that was asked
    // for.
    EXPECT_FALSE(makeFolders((folder / "file" / "deeper" / "data").string(), error));
    EXPECT_EQ(error, "stridemonitor: cannot make the folder '" + (folder / "file/deeper").string() +
                         "': Not a directory");
    // Here the last part of the path exists but is a plain file, which must not pass as a folder
    // made already.
    EXPECT_FALSE(makeFolders((folder / "file").string(), error));
    EXPECT_NE(error.find("'" + (folder / "file").string() + "'"), std::string::npos) << error;
}

// Each test enters a folder; the one it ran in and the environment are put back.
class EnterYearFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = scratchFolder("enter");
        // The value is copied because the pointer from getenv may no longer hold it once a test
        // calls setenv.
        if (const char* value = std::getenv("XDG_DATA_HOME")) dataHome = value;
    }
    void TearDown() override {
        fs::current_path(previous);
        if (dataHome) {
            setenv("XDG_DATA_HOME", dataHome->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }

    fs::path folder;
    // Set when the fixture is constructed, before the test body can change folder; googletest
    // constructs a new fixture for each test.
    fs::path previous = fs::current_path();
    // Empty means the variable was unset, which TearDown must restore differently from a variable
    // set to an empty string.
    std::optional<std::string> dataHome;
};

TEST_F(EnterYearFolder, entersTheNamedFolder) {
    fs::create_directories(folder / "runs");
    CommandLine line;
    line.folder = FolderChoice::Named;
    line.folderName = (folder / "runs").string();
    std::string error;
    ASSERT_TRUE(enterYearFolder(line, error)) << error;
    EXPECT_EQ(fs::current_path(), folder / "runs");
}

TEST_F(EnterYearFolder, staysWhereItIsWithoutAChoice) {
    std::string error;
    ASSERT_TRUE(enterYearFolder(CommandLine{}, error)) << error;
    EXPECT_EQ(fs::current_path(), previous);
}

TEST_F(EnterYearFolder, refusesAMissingFolderAndStaysWhereItIs) {
    CommandLine line;
    line.folder = FolderChoice::Named;
    line.folderName = (folder / "absent").string();
    std::string error;
    EXPECT_FALSE(enterYearFolder(line, error));
    // The message gives the folder as it was named, followed by the system's reason.
    EXPECT_EQ(error, "stridemonitor: cannot keep year files in '" + line.folderName +
                         "': No such file or directory");
    EXPECT_EQ(fs::current_path(), previous);
}

TEST_F(EnterYearFolder, makesAndEntersTheDataFolder) {
    // Neither "data" nor the folder inside it exists yet, so entering succeeds only if both are
    // made first.
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    CommandLine line;
    line.folder = FolderChoice::Data;
    std::string error;
    ASSERT_TRUE(enterYearFolder(line, error)) << error;
    EXPECT_EQ(fs::current_path(), folder / "data" / "stridemonitor");
}

}  // namespace
}  // namespace sm
