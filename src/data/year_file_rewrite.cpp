// Writing a year file anew: the lock, the check against what was read, the old file's copy,
// the new file renamed over the old one.
#include "data/year_file_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "base/failure.h"
#include "base/file_io.h"
#include "data/year_file_access.h"

namespace sm {

namespace {

constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY;
constexpr std::size_t kBlock = std::size_t{64} * 1024;
// A name that shows yet another file each time it is opened is given up on after this many.
constexpr int kMostOpens = 100;

[[noreturn]] void failWith(int16_t condition, const std::string& path) {
    Failure failure{condition, failureLocation};
    nameFileInFailure(failure, path);
    throw failure;
}

[[noreturn]] void failNaming(int error, const std::string& path) {
    failWith(conditionOfErrno(error), path);
}

std::string readAll(int fd, const std::string& path) {
    std::string bytes;
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + kBlock);
        const ssize_t got = fileReadAt(fd, bytes.data() + at, kBlock, static_cast<off_t>(at));
        if (got < 0) {
            if (errno == EINTR) {
                bytes.resize(at);
                continue;
            }
            failNaming(errno, path);
        }
        bytes.resize(at + static_cast<std::size_t>(got));
        if (got == 0) return bytes;
    }
}

// The file at the name, open and locked; closed (which gives the lock back) however the
// rewrite ends.
class LockedAtName {
  public:
    // False when no file is at the name.
    bool take(const std::string& name) {
        for (int opens = 0; opens < kMostOpens; ++opens) {
            close();
            fd_ = fileOpen(name, O_RDONLY | kOpenFlags);
            if (fd_ < 0) {
                if (errno == ENOENT) return false;
                failNaming(errno, name);
            }
            bool regular = false;
            if (fileIsRegular(fd_, regular) < 0) failNaming(errno, name);
            if (!regular) failWith(kPathFileAccessError, name);
            waitForYearFileLock(fd_);
            bool same = false;
            if (fileIsAtName(fd_, name, same) < 0) failNaming(errno, name);
            // Renamed over while the lock was waited for: the file the name shows now counts.
            if (same) return true;
        }
        failNaming(EAGAIN, name);
    }
    int fd() const { return fd_; }
    ~LockedAtName() { close(); }
    LockedAtName() = default;
    LockedAtName(const LockedAtName&) = delete;
    LockedAtName& operator=(const LockedAtName&) = delete;

  private:
    void close() {
        if (fd_ >= 0) (void)fileClose(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a name stands for: the name itself, or the end of its links.
std::string targetOf(const std::string& name) {
    if (!nameIsLink(name)) return name;
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr),
                                                           &std::free);
    if (!real) failNaming(errno, name);
    return real.get();
}

// A new file at `path`, made exclusively (a name there, link or not, is never opened), with
// the permissions and, where this user may give them, the owner and group of the old file,
// holding `bytes`, flushed; then renamed to `to`. Nothing is left at `path` when a step fails.
void writeAndRename(const std::string& path, std::string_view bytes, const struct stat& old,
                    const std::string& to) {
    (void)fileUnlink(path);  // left by a program of the same number that was killed
    const int fd = fileOpen(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags, 0600);
    if (fd < 0) failNaming(errno, to);
    int error = 0;
    // The owner first: a change of owner may clear the set-id bits that fchmod then sets.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Another user's file edited by one who may write it: the new file is the editor's.
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0 ||
        fileWriteAt(fd, bytes.data(), bytes.size(), 0) < 0 || fileSync(fd) < 0) {
        error = errno;
    }
    if (fileClose(fd) < 0 && error == 0) error = errno;
    if (error == 0 && fileRename(path, to) < 0) error = errno;
    if (error != 0) {
        (void)fileUnlink(path);
        failNaming(error, to);
    }
}

}  // namespace

WholeYearFile readWholeYearFile(const std::string& yearFileName) {
    ReadFile file = openYearFileForReading(yearFileName);
    WholeYearFile whole{file.path, readAll(file.fd, file.path)};
    closeReadFile(file);
    return whole;
}

YearFileRewrite rewriteYearFile(const WholeYearFile& before, std::string_view bytes,
                                const std::function<void()>& beforeWriting) {
    YearFileRewrite rewrite;
    LockedAtName held;
    if (!held.take(before.name)) {
        rewrite.gone = true;
        return rewrite;
    }
    std::string now = readAll(held.fd(), before.name);
    if (now != before.bytes) {
        rewrite.found = std::move(now);
        return rewrite;
    }
    beforeWriting();
    struct stat old {};
    if (::fstat(held.fd(), &old) != 0) failNaming(errno, before.name);
    const std::string pid = std::to_string(::getpid());

    // The copy first, and its name on the disk, so that whatever happens next the old file
    // is there under one name or the other.
    rewrite.keptAs = before.name + "~";
    writeAndRename("." + rewrite.keptAs + ".new-" + pid, now, old, rewrite.keptAs);
    if (syncCurrentFolder() < 0) failNaming(errno, rewrite.keptAs);

    const std::string target = targetOf(before.name);
    writeAndRename(folderOf(target) + "." + baseOf(target) + ".new-" + pid, bytes, old, target);
    if (syncFolderOf(target) < 0) failNaming(errno, before.name);
    rewrite.written = true;
    return rewrite;
}

}  // namespace sm
