// Two programs at one year file: the lock around every step at the file's end, the wait for
// it, the in-use screen, and every line of both kept whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "base/file_io.h"
#include "data/training_log.h"
#include "data/year_file.h"
#include "data/year_file_access.h"
#include "screen/screen.h"
#include "shell/startup.h"
#include "support/replay_run.h"
#include "support/scratch_test.h"

namespace sm {
namespace {

using testing::fileBytes;
using testing::writeFile;

// Another program's hold on a year file: a child process with the file open that takes and
// gives back its lock on the test's word, and can write a line the way a slow writer would.
class LockHolder {
  public:
    explicit LockHolder(const std::filesystem::path& path) {
        int toChild[2];
        int toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) std::abort();
        child_ = ::fork();
        if (child_ < 0) std::abort();
        if (child_ == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            serve(path.c_str(), toChild[0], toParent[1]);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        commands_ = toChild[1];
        answers_ = toParent[0];
    }
    ~LockHolder() {
        ::close(commands_);
        ::close(answers_);
        int status = 0;
        ::waitpid(child_, &status, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Each returns once the child holds the lock (or, for unlock, has given it back).
    void lock() { command('L'); }
    void unlock() { command('U'); }
    // Takes the lock, notes the file's length, then waits `pauseMs`, writes `line` at that
    // length, flushes and gives the lock back: a writer that did not take the lock would
    // have its line overwritten, or overwrite the other's.
    void slowAppend(const std::string& line, int pauseMs) { command('W', line, pauseMs); }
    // Adds `bytes` at the end under the lock; returns when done.
    void append(const std::string& bytes) { command('A', bytes); }

  private:
    struct Header {
        char command;
        uint32_t length;
        int32_t pauseMs;
    };

    void command(char what, const std::string& bytes = {}, int pauseMs = 0) {
        const Header header{what, static_cast<uint32_t>(bytes.size()), pauseMs};
        if (::write(commands_, &header, sizeof header) != sizeof header) std::abort();
        if (::write(commands_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        char answer = 0;
        if (::read(answers_, &answer, 1) != 1) std::abort();
    }

    [[noreturn]] static void serve(const char* path, int commands, int answers) {
        const int fd = ::open(path, O_RDWR | O_CREAT, 0666);
        if (fd < 0) ::_exit(1);
        Header header{};
        while (::read(commands, &header, sizeof header) == sizeof header) {
            std::string bytes(header.length, '\0');
            if (header.length > 0 &&
                ::read(commands, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                ::_exit(1);
            if (header.command == 'U') {
                ::flock(fd, LOCK_UN);
                (void)::write(answers, "k", 1);
                continue;
            }
            ::flock(fd, LOCK_EX);
            if (header.command == 'L') {
                (void)::write(answers, "k", 1);
                continue;
            }
            struct stat info {};
            ::fstat(fd, &info);
            if (header.command == 'W') (void)::write(answers, "k", 1);
            ::usleep(static_cast<useconds_t>(header.pauseMs) * 1000);
            (void)::pwrite(fd, bytes.data(), bytes.size(), info.st_size);
            ::fsync(fd);
            ::flock(fd, LOCK_UN);
            if (header.command == 'A') (void)::write(answers, "k", 1);
        }
        ::_exit(0);
    }

    pid_t child_ = -1;
    int commands_ = -1;
    int answers_ = -1;
};

// The keys of a text, one a turn; "\r" is Enter.
std::vector<std::string> keysOf(const std::string& text) {
    std::vector<std::string> keys;
    for (const char ch : text)
        keys.emplace_back(1, ch);
    return keys;
}

// From the title to the form's kind prompt for year 88, then one entry typed to its
// confirmation screen.
const std::string kToForm = "xa88\r";
// The n-th entry (from 1) is on the n-th day of the year, counting 28 days to a month, so
// that each is a real date and all differ.
std::string monthOf(int n) {
    return std::to_string(1 + (n - 1) / 28);
}
std::string dayOf(int n) {
    return std::to_string(1 + (n - 1) % 28);
}
std::string entryKeys(const std::string& kind, int n) {
    return kind + "\r" + monthOf(n) + "\r" + dayOf(n) + "\r3\r20\r0\r";
}
std::string entryLineOf(const std::string& kind, int n) {
    return kind + ", " + monthOf(n) + "  " + dayOf(n) + " 88 3  20  0 \r\n";
}

class YearFileLock : public testing::ScratchFolderTest {
  protected:
    void TearDown() override {
        setYearFileLockWait(kYearFileLockWait);
        ScratchFolderTest::TearDown();
    }

    // Runs the whole program in the folder on a headless screen, one key a turn, with
    // `beforeKey(i)` run while the program waits for key i. Returns the exit status.
    int runTyping(const std::string& text, const std::function<void(std::size_t)>& beforeKey = {}) {
        const std::vector<std::string> keys = keysOf(text);
        HeadlessBackend headless({});
        installBackend(&headless);
        std::size_t next = 0;
        headless.onIdle = [&] {
            if (next == keys.size()) return;
            if (beforeKey) beforeKey(next);
            headless.queueKey(keys[next++]);
        };
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        const int status = runProgram();
        std::filesystem::current_path(previous);
        installBackend(nullptr);
        return status;
    }

    std::filesystem::path yearFile() const { return folder / "88.DAT"; }
};

TEST_F(YearFileLock, aLineWaitsForAnotherProgramsWriteAndFollowsIt) {
    const std::string ours = entryLineOf("T", 2);
    const std::string theirs = entryLineOf("R", 9);
    writeFile(yearFile(), entryLineOf("T", 1));
    LockHolder holder(yearFile());
    const std::string keys = kToForm + entryKeys("t", 2) + "CRE";
    const std::size_t confirmKey = keys.find('C');
    const int status = runTyping(keys, [&](std::size_t key) {
        if (key == confirmKey) holder.slowAppend(theirs, 300);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fileBytes(yearFile()), entryLineOf("T", 1) + theirs + ours);
}

TEST_F(YearFileLock, theOpenWaitsForTheLockToo) {
    writeFile(yearFile(), "");
    LockHolder holder(yearFile());
    // The other program adds a line without its line end while it holds the file at our
    // open: the pass at the open reads it only after the lock is ours, and our line goes on
    // a line of its own.
    const int status = runTyping(kToForm + entryKeys("t", 2) + "CRE", [&](std::size_t key) {
        if (key == kToForm.size() - 1) holder.slowAppend("R, 1  1 88 3  20  0 ", 300);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fileBytes(yearFile()), "R, 1  1 88 3  20  0 \r\n" + entryLineOf("T", 2));
}

// Each line's end is looked at under the lock just before the line: what another program
// added between two of ours is seen, never a length or last byte kept from before.
TEST_F(YearFileLock, theEndIsReadAgainBeforeEveryLine) {
    writeFile(yearFile(), "");
    LockHolder holder(yearFile());
    const std::string keys = kToForm + entryKeys("t", 1) + "CA" + entryKeys("t", 2) + "CRE";
    const std::size_t secondConfirm = keys.rfind('C');
    const int status = runTyping(keys, [&](std::size_t key) {
        if (key == secondConfirm) holder.append("R, 1  5 88 3  20  0 \r\nR,1,6,88,3,20,0");
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fileBytes(yearFile()), entryLineOf("T", 1) + "R, 1  5 88 3  20  0 \r\n" +
                                         "R,1,6,88,3,20,0\r\n" + entryLineOf("T", 2));
}

// An editor or a sync tool saves by renaming a new file over the old one; a runner may delete
// the file or put an older copy back. The form holds the old file open: the entry confirmed
// next goes into the file the name shows, after what that file holds.
TEST_F(YearFileLock, anEntryGoesToTheFileAtTheNameAfterTheFileIsSwapped) {
    const std::string first = entryLineOf("T", 1);
    const std::string second = entryLineOf("T", 2);
    const std::string third = entryLineOf("T", 3);
    struct Swap {
        const char* what;
        std::function<void(const std::filesystem::path&)> swap;
        std::string after;  // the file at the name once the third entry is in
    };
    const auto renameOver = [](const std::filesystem::path& year, const std::string& bytes) {
        writeFile(year.string() + ".new", bytes);
        std::filesystem::rename(year.string() + ".new", year);
    };
    const Swap swaps[] = {
        {"renamed over",
         [&](const std::filesystem::path& year) { renameOver(year, fileBytes(year)); },
         first + second + third},
        {"deleted", [](const std::filesystem::path& year) { std::filesystem::remove(year); },
         third},
        {"an older copy put back",
         [&](const std::filesystem::path& year) { renameOver(year, first); }, first + third},
    };
    for (const Swap& s : swaps) {
        writeFile(yearFile(), first);
        const std::string keys = kToForm + entryKeys("t", 2) + "CA" + entryKeys("t", 3) + "CRE";
        const std::size_t thirdConfirm = keys.rfind('C');
        const int status = runTyping(keys, [&](std::size_t key) {
            if (key == thirdConfirm) s.swap(yearFile());
        });
        EXPECT_EQ(status, 0) << s.what;
        EXPECT_EQ(fileBytes(yearFile()), s.after) << s.what;
    }
}

// The importer's step under the lock does the same: the entries it is shown are those of the
// file at the name now (told to start over first), and its entries go there.
TEST_F(YearFileLock, theImportersStepTakesTheFileAtTheName) {
    const std::string first = entryLineOf("T", 1);
    const std::string second = entryLineOf("R", 2);
    struct Swap {
        const char* what;
        std::string now;  // what the name shows after the swap; empty: the name is gone
    };
    for (const Swap& swap : {Swap{"renamed over", first + second}, Swap{"deleted", ""},
                             Swap{"an older copy put back", ""}}) {
        writeFile(yearFile(), first + second);
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        AppendFile file = openYearFileForAppending("88.DAT");
        off_t seenUpTo = 0;
        underYearFileLock(
            file, seenUpTo, [] {}, [](const LogEntry&) {}, [] {});
        if (std::string(swap.what) == "deleted") {
            std::filesystem::remove(yearFile());
        } else {
            const std::string bytes = std::string(swap.what) == "renamed over" ? swap.now : first;
            writeFile(folder / "new", bytes);
            std::filesystem::rename(folder / "new", yearFile());
        }
        int startedOver = 0;
        int seen = 0;
        LogEntry third;
        third.kind = "T";
        third.month = 1;
        third.day = 3;
        third.miles = 3;
        third.minutes = 20;
        underYearFileLock(
            file, seenUpTo, [&] { ++startedOver; }, [&](const LogEntry&) { ++seen; },
            [&] { appendEntriesHeld(file, std::span(&third, 1), "88"); });
        closeAppendFile(file);
        std::filesystem::current_path(previous);
        const std::string before = std::string(swap.what) == "renamed over" ? first + second
                                   : std::string(swap.what) == "deleted"    ? ""
                                                                            : first;
        EXPECT_EQ(startedOver, 1) << swap.what;
        EXPECT_EQ(seen, static_cast<int>(readAllEntries(before).size())) << swap.what;
        EXPECT_EQ(fileBytes(yearFile()), before + entryLineOf("T", 3)) << swap.what;
    }
}

// A year kept in a synced folder by a link the runner made: the link is followed as ever,
// and the file it leads to is the file at the name, so each entry goes there.
TEST_F(YearFileLock, aYearFileLinkedOnPurposeIsFollowed) {
    std::filesystem::create_directory(folder / "synced");
    writeFile(folder / "synced" / "88.DAT", entryLineOf("T", 1));
    std::filesystem::create_symlink("synced/88.DAT", yearFile());
    const int status = runTyping(kToForm + entryKeys("t", 2) + "CA" + entryKeys("t", 3) + "CRE");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(yearFile()));
    EXPECT_EQ(fileBytes(folder / "synced" / "88.DAT"),
              entryLineOf("T", 1) + entryLineOf("T", 2) + entryLineOf("T", 3));
}

// The file at the name is looked over as at the open: a full one takes no more, and a last
// line cut short there is offered to be cut before the entry goes after it.
TEST_F(YearFileLock, theFileAtTheNameIsCheckedAsAtTheOpen) {
    writeFile(yearFile(), entryLineOf("T", 1));
    const std::string keys = kToForm + entryKeys("t", 2) + "CA" + entryKeys("t", 3) + "CCRE";
    const std::size_t thirdConfirm = keys.rfind("CC");
    const int status = runTyping(keys, [&](std::size_t key) {
        if (key != thirdConfirm) return;
        writeFile(folder / "new", entryLineOf("T", 1) + "T, 1  9 8");
        std::filesystem::rename(folder / "new", yearFile());
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fileBytes(yearFile()), entryLineOf("T", 1) + entryLineOf("T", 3));
    EXPECT_EQ(fileBytes(folder / "88.DAT.cut"), "T, 1  9 8\r\n");
}

TEST_F(YearFileLock, aLockHeldPastTheWaitShowsTheInUseScreen) {
    setYearFileLockWait(std::chrono::milliseconds(100));
    writeFile(yearFile(), entryLineOf("T", 1));
    LockHolder holder(yearFile());
    holder.lock();
    // At the open: the screen, C tries again and meets the screen again, then the other
    // program lets go and C goes on. At the line: the screen, then C once it is free.
    const std::string keys = kToForm + "cc" + entryKeys("t", 2) + "CcRE";
    const std::size_t secondRetry = kToForm.size() + 1;
    const std::size_t lineRetry = keys.rfind('c');
    std::map<std::size_t, std::vector<std::string>> screens;
    const int status = runTyping(keys, [&](std::size_t key) {
        if (key == kToForm.size() || key == secondRetry || key == lineRetry) {
            screens[key] = {textRow(8), textRow(10), textRow(11)};
            EXPECT_EQ(fileBytes(yearFile()), entryLineOf("T", 1)) << "written meanwhile";
        }
        if (key == secondRetry) holder.unlock();
        if (key == lineRetry - 1) holder.lock();
        if (key == lineRetry) holder.unlock();
    });
    EXPECT_EQ(status, 0);
    const std::string message = "** ERROR - Year file in use by another program";
    const std::string question = "Press C to continue, Q to quit: ";
    for (const std::size_t key : {kToForm.size(), secondRetry, lineRetry}) {
        ASSERT_EQ(screens[key].size(), 3U) << key;
        EXPECT_EQ(screens[key][0], std::string(80, ' ')) << key;
        EXPECT_EQ(screens[key][1], message + std::string(80 - message.size(), ' ')) << key;
        EXPECT_EQ(screens[key][2].substr(0, question.size()), question) << key;
    }
    EXPECT_EQ(fileBytes(yearFile()), entryLineOf("T", 1) + entryLineOf("T", 2));
}

TEST_F(YearFileLock, qOnTheInUseScreenEndsTheProgramWithNothingWritten) {
    setYearFileLockWait(std::chrono::milliseconds(50));
    writeFile(yearFile(), entryLineOf("T", 1));
    LockHolder holder(yearFile());
    const std::string keys = kToForm + entryKeys("t", 2) + "Cxq";
    const std::size_t confirmKey = keys.find('C');
    const int status = runTyping(keys, [&](std::size_t key) {
        if (key == confirmKey) holder.lock();
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fileBytes(yearFile()), entryLineOf("T", 1));
}

// After a drive that was not ready at a write, the lock is free while the screen stands: the
// retry cuts back only what is still the failed write's own, never another program's line.
TEST_F(YearFileLock, theRetryAfterAFailedWriteKeepsAnotherProgramsLine) {
    const std::string ours = entryLineOf("T", 2);
    const std::string theirs = entryLineOf("R", 9);
    struct Case {
        const char* name;
        std::string addedMeanwhile;
        std::string after;
    };
    const Case cases[] = {
        {"another program's line", theirs, entryLineOf("T", 1) + theirs + ours},
        {"the start of our own line", ours.substr(0, 10), entryLineOf("T", 1) + ours},
    };
    for (const Case& c : cases) {
        writeFile(yearFile(), entryLineOf("T", 1));
        LockHolder holder(yearFile());
        injectFileFault({FileOp::Write, ENOMEDIUM});
        const std::string keys = kToForm + entryKeys("t", 2) + "CcRE";
        const std::size_t retryKey = keys.find('c');
        const int status = runTyping(keys, [&](std::size_t key) {
            if (key == retryKey) holder.append(c.addedMeanwhile);
        });
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(fileBytes(yearFile()), c.after) << c.name;
    }
}

// Two whole programs, each adding its own entries as fast as the keys come: every line of
// both is there once and whole.
TEST_F(YearFileLock, twoProgramsAppendingAtOnceKeepEveryLine) {
    constexpr int kEntriesEach = 60;
    writeFile(yearFile(), "");
    pid_t children[2];
    const char* kinds[] = {"T", "R"};
    for (int i = 0; i < 2; ++i) {
        std::string keys = kToForm;
        for (int day = 1; day <= kEntriesEach; ++day)
            keys += entryKeys(kinds[i], day) + (day < kEntriesEach ? "CA" : "CRE");
        children[i] = ::fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) ::_exit(runTyping(keys));
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Every line is one the form wrote, whole, and each is there once.
    std::vector<std::string> expected;
    for (const char* kind : kinds) {
        for (int day = 1; day <= kEntriesEach; ++day)
            expected.push_back(entryLineOf(kind, day));
    }
    std::vector<std::string> lines;
    const std::string bytes = fileBytes(yearFile());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find('\n', at);
        lines.push_back(bytes.substr(at, end == std::string::npos ? end : end + 1 - at));
        at = end == std::string::npos ? bytes.size() : end + 1;
    }
    std::sort(expected.begin(), expected.end());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace sm
