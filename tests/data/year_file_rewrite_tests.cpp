// A year file written anew: a step that fails leaves the year file as it was and nothing
// hidden beside it, another program's change is found and not written over, and the lock of
// another program is waited for.
#include "data/year_file_rewrite.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/failure.h"
#include "base/file_io.h"
#include "data/year_file_access.h"
#include "support/replay_run.h"

namespace sm {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::writeFile;

constexpr const char* kOld = "T, 3  5 26 6.2  45  30 \r\n";
constexpr const char* kNew = "T, 3  5 26 7.5  45  30 \r\n";

class YearFileRewriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = testing::scratchFolder("rewrite");
        before_ = fs::current_path();
        fs::current_path(folder_);
        writeFile("26.DAT", kOld);
    }
    void TearDown() override {
        clearFileFaults();
        setYearFileLockWait(kYearFileLockWait);
        fs::current_path(before_);
    }
    static bool nothingHidden() {
        for (const auto& item : fs::directory_iterator("."))
            if (item.path().filename().string().starts_with(".")) return false;
        return true;
    }

  private:
    fs::path folder_;
    fs::path before_;
};

TEST_F(YearFileRewriteTest, aStepThatFailsLeavesTheYearFileAsItWasAndNothingBesideIt) {
    const struct {
        FileOp op;
        int error;
        int skip;  // 0: the old file's copy fails; 1: the new year file fails
    } cases[] = {
        {FileOp::Write, ENOSPC, 0}, {FileOp::Write, ENOSPC, 1},  {FileOp::Sync, EIO, 0},
        {FileOp::Sync, EIO, 1},     {FileOp::Rename, EACCES, 0}, {FileOp::Rename, EXDEV, 1},
    };
    for (const auto& c : cases) {
        writeFile("26.DAT", kOld);
        fs::remove("26.DAT~");
        const WholeYearFile read = readWholeYearFile("26.DAT");
        injectFileFault({c.op, c.error, c.skip});
        EXPECT_THROW(rewriteYearFile(read, kNew, [] {}), Failure) << static_cast<int>(c.op);
        clearFileFaults();
        EXPECT_EQ(fileBytes("26.DAT"), kOld) << static_cast<int>(c.op) << " " << c.skip;
        EXPECT_TRUE(nothingHidden()) << static_cast<int>(c.op) << " " << c.skip;
        // Once the copy has its name it stays, whatever fails after it.
        EXPECT_EQ(fs::exists("26.DAT~"), c.skip == 1) << static_cast<int>(c.op);
    }
}

TEST_F(YearFileRewriteTest, aFailureBeforeWritingWritesNothing) {
    const WholeYearFile read = readWholeYearFile("26.DAT");
    EXPECT_THROW(rewriteYearFile(read, kNew, [] { fail(kDiskFull); }), Failure);
    EXPECT_EQ(fileBytes("26.DAT"), kOld);
    EXPECT_FALSE(fs::exists("26.DAT~"));
}

TEST_F(YearFileRewriteTest, anotherProgramsChangeIsFoundAndNotWrittenOver) {
    const WholeYearFile read = readWholeYearFile("26.DAT");
    EXPECT_EQ(read.name, "26.DAT");
    writeFile("26.DAT", std::string(kOld) + kNew);
    YearFileRewrite rewrite = rewriteYearFile(read, kNew, [] { ADD_FAILURE(); });
    EXPECT_FALSE(rewrite.written);
    EXPECT_EQ(rewrite.found, std::string(kOld) + kNew);
    fs::remove("26.DAT");
    rewrite = rewriteYearFile(read, kNew, [] { ADD_FAILURE(); });
    EXPECT_TRUE(rewrite.gone);
    EXPECT_FALSE(fs::exists("26.DAT"));
    // The same bytes put back under the name by another file: nothing of them is lost.
    writeFile("26.DAT", kOld);
    rewrite = rewriteYearFile(read, kNew, [] {});
    EXPECT_TRUE(rewrite.written);
    EXPECT_EQ(fileBytes("26.DAT"), kNew);
}

TEST_F(YearFileRewriteTest, anotherProgramsLockIsWaitedForThenGivenUpOn) {
    const WholeYearFile read = readWholeYearFile("26.DAT");
    const int other = ::open("26.DAT", O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    setYearFileLockWait(std::chrono::milliseconds(30));
    EXPECT_THROW(rewriteYearFile(read, kNew, [] { ADD_FAILURE(); }), YearFileLocked);
    EXPECT_EQ(fileBytes("26.DAT"), kOld);
    ::close(other);
    EXPECT_TRUE(rewriteYearFile(read, kNew, [] {}).written);
    EXPECT_EQ(fileBytes("26.DAT"), kNew);
    EXPECT_EQ(fileBytes("26.DAT~"), kOld);
}

}  // namespace
}  // namespace sm
