// The POSIX file calls behind the year files, the fault seam in front of them, and errno codes.
#include "base/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "base/failure.h"

namespace sm {

namespace {

// The program is single-threaded, so plain globals do; nothing here takes a lock.
std::vector<FileFault>& faults() {
    static std::vector<FileFault> list;
    return list;
}

// The open files with the names they were opened by.
std::map<int, std::string>& openFiles() {
    static std::map<int, std::string> fds;
    return fds;
}

std::function<void(const FileChange&)>& recorder() {
    static std::function<void(const FileChange&)> told;
    return told;
}

void record(FileChange::Kind kind, int fd, off_t offset = 0, std::string bytes = {}) {
    if (!recorder()) return;
    const auto open = openFiles().find(fd);
    const std::string path = open == openFiles().end() ? std::string() : open->second;
    recorder()(FileChange{kind, path, offset, std::move(bytes)});
}

// Every fault sees every matching call, so `skip` counts calls of its kind whether or not
// another fault failed them; the first fault that is due decides the errno. A due fault
// sets errno and reports true: the caller then returns -1 without touching the system.
bool faultStrikes(FileOp op, const std::string* path = nullptr) {
    auto& list = faults();
    int error = 0;
    for (FileFault& fault : list) {
        if (fault.op != op) continue;
        if (op == FileOp::Open && !fault.pathContains.empty() &&
            (path == nullptr || path->find(fault.pathContains) == std::string::npos))
            continue;
        if (fault.skip > 0) {
            --fault.skip;
            continue;
        }
        if (fault.times == 0) continue;
        if (fault.times > 0) --fault.times;
        if (error == 0) error = fault.error;
    }
    std::erase_if(list, [](const FileFault& fault) { return fault.times == 0; });
    if (error == 0) return false;
    errno = error;
    return true;
}

}  // namespace

void injectFileFault(const FileFault& fault) {
    faults().push_back(fault);
}

void clearFileFaults() {
    faults().clear();
}

void recordFileChanges(std::function<void(const FileChange&)> told) {
    recorder() = std::move(told);
}

int fileOpen(const std::string& path, int flags, mode_t mode) {
    if (faultStrikes(FileOp::Open, &path)) return -1;
    struct stat before {};
    const bool creates =
        recorder() && (flags & O_CREAT) != 0 && ::lstat(path.c_str(), &before) != 0;
    // O_CLOEXEC: no year file should leak into anything the program might start.
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        openFiles()[fd] = path;
        if (creates) record(FileChange::Kind::Create, fd);
    }
    return fd;
}

ssize_t fileRead(int fd, void* buffer, std::size_t size) {
    if (faultStrikes(FileOp::Read)) return -1;
    ssize_t got;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

ssize_t fileReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
    if (faultStrikes(FileOp::Read)) return -1;
    ssize_t got;
    do {
        got = ::pread(fd, buffer, size, offset);
    } while (got < 0 && errno == EINTR);
    return got;
}

// A failure part way leaves the bytes already written in place; the caller only learns
// that the whole did not make it, which is all a year file's writer can act on.
ssize_t fileWriteAt(int fd, const void* data, std::size_t size, off_t offset) {
    if (faultStrikes(FileOp::Write)) return -1;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote =
            ::pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (wrote < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (wrote == 0) {
            // No progress and no error: looping again would spin for ever.
            errno = EIO;
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (done > 0) {
        const int error = errno;
        record(FileChange::Kind::Write, fd, offset,
               std::string(reinterpret_cast<const char*>(bytes), done));
        errno = error;
    }
    return done == size ? static_cast<ssize_t>(size) : -1;
}

int fileSync(int fd) {
    if (faultStrikes(FileOp::Sync)) return -1;
    const int result = ::fsync(fd);
    if (result == 0) record(FileChange::Kind::Sync, fd);
    return result;
}

int fileTruncate(int fd, off_t length) {
    if (faultStrikes(FileOp::Truncate)) return -1;
    int result;
    do {
        result = ::ftruncate(fd, length);
    } while (result < 0 && errno == EINTR);
    if (result == 0) record(FileChange::Kind::Truncate, fd, length);
    return result;
}

int fileSize(int fd, off_t& size) {
    if (faultStrikes(FileOp::Size)) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0) return -1;
    size = info.st_size;
    return 0;
}

int fileIsRegular(int fd, bool& regular) {
    if (faultStrikes(FileOp::Stat)) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0) return -1;
    regular = S_ISREG(info.st_mode);
    return 0;
}

int fileIsAtName(int fd, const std::string& path, bool& same) {
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0) return -1;
    if (::stat(path.c_str(), &named) != 0) {
        if (errno != ENOENT) return -1;
        same = false;
        return 0;
    }
    same = held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    return 0;
}

bool nameIsLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int fileTryLock(int fd) {
    if (faultStrikes(FileOp::Lock)) return -1;
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result < 0 && errno == EINTR);
    return result;
}

void fileUnlock(int fd) {
    const int error = errno;
    (void)::flock(fd, LOCK_UN);
    errno = error;
}

// A Close fault still closes the real descriptor: the caller treats the file as closed
// either way, and keeping it open would leak one descriptor per faulted close. The same
// goes for a real failure (close is never retried, as the descriptor is gone on Linux even
// after EINTR), so the descriptor leaves the open set in every case.
int fileClose(int fd) {
    openFiles().erase(fd);
    if (faultStrikes(FileOp::Close)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return ::close(fd);
}

namespace {

// Flushes a folder, so that the names made in it are on the disk too.
int syncFolder(const std::string& folderPath) {
    if (faultStrikes(FileOp::SyncFolder)) return -1;
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return -1;
    const int result = ::fsync(folder);
    const int error = errno;
    ::close(folder);
    if (result != 0) errno = error;
    if (result == 0 && recorder()) recorder()(FileChange{FileChange::Kind::SyncFolder, {}});
    return result;
}

}  // namespace

int syncCurrentFolder() {
    return syncFolder(".");
}

int fileLink(const std::string& from, const std::string& to) {
    const int result = ::link(from.c_str(), to.c_str());
    if (result == 0 && recorder()) recorder()(FileChange{FileChange::Kind::Link, to, 0, from});
    return result;
}

int fileUnlink(const std::string& path) {
    const int result = ::unlink(path.c_str());
    if (result == 0 && recorder()) recorder()(FileChange{FileChange::Kind::Unlink, path});
    return result;
}

int fileRename(const std::string& from, const std::string& to) {
    if (faultStrikes(FileOp::Rename)) return -1;
    const int result = ::rename(from.c_str(), to.c_str());
    if (result == 0 && recorder()) recorder()(FileChange{FileChange::Kind::Rename, to, 0, from});
    return result;
}

int syncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return syncCurrentFolder();
    return syncFolder(slash == 0 ? "/" : path.substr(0, slash));
}

// Sorted, so that whatever lists them does not depend on the order of the directory.
std::vector<std::string> currentFolderNames() {
    std::vector<std::string> names;
    DIR* folder = ::opendir(".");
    if (folder == nullptr) return names;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// lstat, so that a link pointing nowhere still counts: its name is taken.
bool nameExists(const std::string& name) {
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0;
}

// A removed folder keeps its inode while a process stands in it, with no links left.
bool currentFolderGone() {
    struct stat info {};
    if (::stat(".", &info) != 0) return errno == ENOENT;
    return info.st_nlink == 0;
}

// Called on the way out of a failure, where errno may still be wanted: it is kept.
void closeAllFiles() {
    const int error = errno;
    for (const auto& [fd, path] : openFiles())
        ::close(fd);
    openFiles().clear();
    errno = error;
}

//   errno                          condition
//   -----------------------------  ----------------------------------------
//   ENOENT                         53 file not found
//   ENAMETOOLONG, EINVAL, EILSEQ   64 bad file name, at an open only (the file system
//                                     refuses the name); 75 from any other call
//   ENOMEDIUM, ENXIO, ENODEV       71 drive not ready
//   EACCES, EPERM, EROFS           70 permission denied
//   ENOSPC, EDQUOT, EFBIG          61 disk full
//   EIO                            57 device I/O error
//   EMFILE, ENFILE                 67 too many files
//   ENOTDIR                        76 path not found
//   anything else (EISDIR too)     75 path/file access error
int16_t conditionOfErrno(int error) {
    switch (error) {
        case ENOENT:
            return kFileNotFound;
#ifdef ENOMEDIUM
        case ENOMEDIUM:
#endif
        case ENXIO:
        case ENODEV:
            return kDriveNotReady;
        case EACCES:
        case EPERM:
        case EROFS:
            return kPermissionDenied;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
        case EFBIG:
            return kDiskFull;
        case EIO:
            return kDeviceIoError;
        case EMFILE:
        case ENFILE:
            return kTooManyFiles;
        case ENOTDIR:
            return kPathNotFound;
        default:
            return kPathFileAccessError;
    }
}

int16_t conditionOfOpenErrno(int error) {
    switch (error) {
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return kBadFileName;
        default:
            return conditionOfErrno(error);
    }
}

}  // namespace sm
