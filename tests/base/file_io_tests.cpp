// The file calls: the fault seam, writes at an offset, the open set, folder names, errno codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/file_io.h"

namespace sm {
namespace {

TEST(ConditionOfErrno, mapsEachErrnoToItsCondition) {
    const std::pair<int, int16_t> rows[] = {
        {ENOENT, 53}, {ENAMETOOLONG, 75}, {EINVAL, 75},
        {EILSEQ, 75}, {ENOMEDIUM, 71},    {ENXIO, 71},
        {ENODEV, 71}, {EACCES, 70},       {EPERM, 70},
        {EROFS, 70},  {ENOSPC, 61},       {EDQUOT, 61},
        {EFBIG, 61},  {EIO, 57},          {EMFILE, 67},
        {ENFILE, 67}, {ENOTDIR, 76},      {EISDIR, 75},
        {EEXIST, 75}, {EBADF, 75},        {EOVERFLOW, 75},
        {0, 75},
    };
    for (const auto& [error, condition] : rows) {
        EXPECT_EQ(conditionOfErrno(error), condition) << std::strerror(error);
        // Only an open hands over a name that can be refused.
        const int16_t atOpen =
            error == ENAMETOOLONG || error == EINVAL || error == EILSEQ ? int16_t{64} : condition;
        EXPECT_EQ(conditionOfOpenErrno(error), atOpen) << std::strerror(error);
    }
}

// A scratch folder of its own as the current folder, holding run.dat with "abcdef".
class FileIoTest : public testing::Test {
  protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        folder =
            std::filesystem::temp_directory_path() / ("sm-file-io-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        put("run.dat", "abcdef");
    }
    void TearDown() override {
        clearFileFaults();
        closeAllFiles();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    static void put(const char* name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string onDisk(const char* name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }
    static bool isClosed(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

    std::filesystem::path previous;
    std::filesystem::path folder;
};

TEST_F(FileIoTest, openedFilesAreClosedOnExec) {
    const int fd = fileOpen("run.dat", O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
}

// Each fault is armed for good, then one call of every kind is made: only the calls of the
// fault's kind may fail, with its errno, and the file keeps its bytes.
TEST_F(FileIoTest, faultFailsOnlyCallsOfItsOperation) {
    struct Case {
        FileOp op;
        int error;
    };
    const Case cases[] = {
        {FileOp::Open, ENOENT}, {FileOp::Read, EIO},          {FileOp::Write, ENOSPC},
        {FileOp::Sync, EROFS},  {FileOp::Truncate, EFBIG},    {FileOp::Size, EOVERFLOW},
        {FileOp::Close, EINTR}, {FileOp::SyncFolder, EACCES}, {FileOp::Lock, EWOULDBLOCK},
        {FileOp::Stat, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        const int fd = fileOpen("run.dat", O_RDWR);
        const int spare = ::open("run.dat", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_GE(spare, 0);
        injectFileFault({c.op, c.error, 0, -1, ""});

        char buffer[4];
        off_t size = 0;
        bool regular = false;
        // Every successful call here leaves run.dat as "abcdef".
        const std::pair<FileOp, std::function<long()>> calls[] = {
            {FileOp::Open, [] { return fileOpen("run.dat", O_RDONLY); }},
            {FileOp::Read, [&] { return fileRead(fd, buffer, 1); }},
            {FileOp::Read, [&] { return fileReadAt(fd, buffer, 2, 3); }},
            {FileOp::Write, [&] { return fileWriteAt(fd, "cd", 2, 2); }},
            {FileOp::Sync, [&] { return fileSync(fd); }},
            {FileOp::Truncate, [&] { return fileTruncate(fd, 6); }},
            {FileOp::Size, [&] { return fileSize(fd, size); }},
            {FileOp::Stat, [&] { return fileIsRegular(fd, regular); }},
            {FileOp::Lock,
             [&] {
                 const int result = fileTryLock(fd);
                 fileUnlock(fd);
                 return result;
             }},
            {FileOp::SyncFolder, [] { return syncCurrentFolder(); }},
            {FileOp::Close, [&] { return fileClose(spare); }},
        };
        for (const auto& [op, call] : calls) {
            errno = 0;
            const long result = call();
            if (op == c.op) {
                EXPECT_EQ(result, -1) << static_cast<int>(op);
                EXPECT_EQ(errno, c.error) << static_cast<int>(op);
            } else {
                EXPECT_GE(result, 0) << static_cast<int>(op) << " " << std::strerror(errno);
            }
        }
        clearFileFaults();
        closeAllFiles();
        EXPECT_EQ(onDisk("run.dat"), "abcdef");
    }
}

// A faulted call does nothing: the bytes on disk stay, no file appears, and the position of
// the descriptor has not moved.
TEST_F(FileIoTest, faultedCallLeavesTheFileAsItWas) {
    struct Case {
        FileOp op;
        std::function<long(int fd)> call;
    };
    const Case cases[] = {
        {FileOp::Open, [](int) { return fileOpen("run.dat", O_WRONLY | O_TRUNC); }},
        {FileOp::Open, [](int) { return fileOpen("new.dat", O_WRONLY | O_CREAT); }},
        {FileOp::Write, [](int fd) { return fileWriteAt(fd, "XYZXYZXYZ", 9, 0); }},
        {FileOp::Truncate, [](int fd) { return fileTruncate(fd, 0); }},
        {FileOp::Read,
         [](int fd) {
             char buffer[3];
             return fileRead(fd, buffer, sizeof buffer);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        const int fd = fileOpen("run.dat", O_RDWR);
        ASSERT_GE(fd, 0);
        injectFileFault({c.op, EIO, 0, 1, ""});
        errno = 0;
        EXPECT_EQ(c.call(fd), -1);
        EXPECT_EQ(errno, EIO);
        clearFileFaults();

        EXPECT_EQ(onDisk("run.dat"), "abcdef");
        EXPECT_FALSE(nameExists("new.dat"));
        char buffer[16] = {};
        EXPECT_EQ(fileRead(fd, buffer, sizeof buffer), 6);
        EXPECT_STREQ(buffer, "abcdef");
        EXPECT_EQ(fileClose(fd), 0);
    }
}

TEST_F(FileIoTest, skipAndTimesChooseWhichCallsFail) {
    struct Case {
        int skip;
        int times;
        const char* outcomes;  // one letter a call: x fails, o succeeds
    };
    const Case cases[] = {
        {0, 1, "xooooo"},  {2, 1, "ooxooo"},  {1, 3, "oxxxoo"},
        {3, -1, "oooxxx"}, {0, -1, "xxxxxx"}, {0, 0, "oooooo"},
    };
    const int fd = fileOpen("run.dat", O_RDONLY);
    ASSERT_GE(fd, 0);
    for (const Case& c : cases) {
        injectFileFault({FileOp::Size, ENOSPC, c.skip, c.times, ""});
        std::string outcomes;
        for (int i = 0; i < 6; ++i) {
            // Calls of another kind in between must not count towards skip or times.
            char byte;
            EXPECT_NE(fileRead(fd, &byte, 1), -1);
            off_t size = 0;
            outcomes += fileSize(fd, size) == 0 ? 'o' : 'x';
        }
        EXPECT_EQ(outcomes, c.outcomes) << c.skip << " " << c.times;
        clearFileFaults();
        ::lseek(fd, 0, SEEK_SET);
    }
}

// Every armed fault counts every call of its kind, also the ones another fault failed; when
// two are due together, the one armed first gives the errno.
TEST_F(FileIoTest, faultsCountCallsEachOnTheirOwn) {
    const int fd = fileOpen("run.dat", O_RDONLY);
    ASSERT_GE(fd, 0);
    injectFileFault({FileOp::Size, EIO, 0, 1, ""});
    injectFileFault({FileOp::Size, ENOSPC, 1, 1, ""});
    injectFileFault({FileOp::Size, EROFS, 1, 2, ""});
    const int errors[] = {EIO, ENOSPC, EROFS, 0};
    for (const int expected : errors) {
        off_t size = 0;
        errno = 0;
        EXPECT_EQ(fileSize(fd, size), expected == 0 ? 0 : -1);
        if (expected != 0) {
            EXPECT_EQ(errno, expected);
        }
    }
}

TEST_F(FileIoTest, openFaultCountsOnlyPathsHoldingItsText) {
    put("88.DAT", "");
    put("89.DAT", "");
    injectFileFault({FileOp::Open, EACCES, 1, -1, "89.DAT"});
    const char* paths[] = {"88.DAT", "89.DAT", "88.DAT", "./89.DAT", "88.DAT"};
    const bool fails[] = {false, false, false, true, false};
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        errno = 0;
        const int fd = fileOpen(paths[i], O_RDONLY);
        EXPECT_EQ(fd == -1, fails[i]) << i << " " << paths[i];
        if (fails[i]) {
            EXPECT_EQ(errno, EACCES);
        }
    }
}

TEST_F(FileIoTest, writeAtPutsTheBytesAtTheOffset) {
    const int fd = fileOpen("run.dat", O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fileWriteAt(fd, "XY", 2, 2), 2);
    EXPECT_EQ(onDisk("run.dat"), "abXYef");
    // Past the end: the gap reads as zero bytes.
    EXPECT_EQ(fileWriteAt(fd, "Z", 1, 8), 1);
    EXPECT_EQ(onDisk("run.dat"), std::string("abXYef\0\0Z", 9));
    off_t size = 0;
    EXPECT_EQ(fileSize(fd, size), 0);
    EXPECT_EQ(size, 9);

    const int readOnly = fileOpen("run.dat", O_RDONLY);
    errno = 0;
    EXPECT_EQ(fileWriteAt(readOnly, "Q", 1, 0), -1);
    EXPECT_EQ(errno, EBADF);
}

// A file size limit makes the first pwrite short and the next one fail: the loop must go
// on after the short write and then report the failure, not the bytes it managed.
TEST_F(FileIoTest, writeAtGoesOnAfterAShortWriteAndReportsTheFailure) {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    const int fd = fileOpen("big.dat", O_RDWR | O_CREAT | O_TRUNC);
    errno = 0;
    const ssize_t result = fd >= 0 ? fileWriteAt(fd, "12345678", 8, 0) : 0;
    const int error = errno;

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(onDisk("big.dat"), "1234");
}

TEST_F(FileIoTest, readAtLeavesThePositionAlone) {
    const int fd = fileOpen("run.dat", O_RDONLY);
    ASSERT_GE(fd, 0);
    char buffer[8] = {};
    EXPECT_EQ(fileReadAt(fd, buffer, 3, 2), 3);
    EXPECT_STREQ(buffer, "cde");
    EXPECT_EQ(fileReadAt(fd, buffer, 8, 6), 0);
    EXPECT_EQ(fileRead(fd, buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "ab");
}

// The lock belongs to one open of the file: a second open, here or in another program, is
// refused it until the first gives it back or closes.
TEST_F(FileIoTest, theLockKeepsOutEveryOtherOpen) {
    const int first = fileOpen("run.dat", O_RDWR);
    const int second = fileOpen("run.dat", O_RDWR);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(fileTryLock(first), 0);
    errno = 0;
    EXPECT_EQ(fileTryLock(second), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    fileUnlock(first);
    EXPECT_EQ(fileTryLock(second), 0);
    EXPECT_EQ(fileClose(second), 0);
    EXPECT_EQ(fileTryLock(first), 0);
}

TEST_F(FileIoTest, onlyPlainFilesAreRegular) {
    std::filesystem::create_directory("OLD");
    ASSERT_EQ(::mkfifo("pipe.dat", 0600), 0);
    const std::pair<const char*, bool> rows[] = {
        {"run.dat", true}, {"OLD", false}, {"pipe.dat", false}, {"/dev/zero", false}};
    for (const auto& [path, expected] : rows) {
        const int fd = fileOpen(path, O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0) << path;
        bool regular = !expected;
        EXPECT_EQ(fileIsRegular(fd, regular), 0) << path;
        EXPECT_EQ(regular, expected) << path;
    }
}

TEST_F(FileIoTest, closeAllClosesOnlyWhatIsStillOpen) {
    const int first = fileOpen("run.dat", O_RDONLY);
    const int second = fileOpen("run.dat", O_RDONLY);
    const int third = fileOpen("run.dat", O_RDONLY);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ASSERT_GE(third, 0);
    EXPECT_EQ(fileClose(second), 0);
    // Most likely gets second's number: the closed descriptor must have left the open set,
    // or closeAllFiles would close this one, which it never opened.
    const int foreign = ::open("run.dat", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(foreign, 0);

    closeAllFiles();
    EXPECT_TRUE(isClosed(first));
    EXPECT_TRUE(isClosed(third));
    EXPECT_TRUE(isOpen(foreign));
    ::close(foreign);
}

TEST_F(FileIoTest, faultedCloseStillReleasesTheDescriptor) {
    const int fd = fileOpen("run.dat", O_RDONLY);
    ASSERT_GE(fd, 0);
    injectFileFault({FileOp::Close, EIO, 0, 1, ""});
    errno = 0;
    EXPECT_EQ(fileClose(fd), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(isClosed(fd));

    const int foreign = ::open("run.dat", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(foreign, 0);
    closeAllFiles();
    EXPECT_TRUE(isOpen(foreign));
    ::close(foreign);
}

TEST_F(FileIoTest, folderNamesAndExistingNames) {
    put("88.DAT", "x");
    put("notes", "x");
    std::filesystem::create_directory("OLD");
    std::filesystem::create_symlink("gone.dat", "link.dat");

    EXPECT_EQ(currentFolderNames(),
              (std::vector<std::string>{"88.DAT", "OLD", "link.dat", "notes", "run.dat"}));
    for (const char* name : {"88.DAT", "notes", "OLD", "link.dat"})
        EXPECT_TRUE(nameExists(name)) << name;
    for (const char* name : {"89.DAT", "gone.dat", "88.dat", ""})
        EXPECT_FALSE(nameExists(name)) << name;
    EXPECT_EQ(syncCurrentFolder(), 0);
}

}  // namespace
}  // namespace sm
