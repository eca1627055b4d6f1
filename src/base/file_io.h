// The file calls the year files go through, with the seam where tests make one fail, and the
// table from the operating system's errors to condition codes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sm {

enum class FileOp {
    Open,
    Read,
    Write,
    Sync,
    Truncate,
    Size,
    Close,
    SyncFolder,
    Lock,
    Stat,
    Rename
};

// Test seam: after `skip` matching calls, the next `times` calls (every one when -1) fail
// with `error`, doing nothing. A call matches by operation, and for Open also by the path
// holding `pathContains` when that is not empty.
struct FileFault {
    FileOp op;
    int error;
    int skip = 0;
    int times = 1;
    std::string pathContains = {};
};
void injectFileFault(const FileFault& fault);
void clearFileFaults();

// Test seam: what a call changed on the disk, or made last there, told once the call has
// done it, so that a test can build every state a crash could leave.
struct FileChange {
    enum class Kind {
        Create,      // an open made the file: its name is in the folder, not yet on the disk
        Write,       // `bytes` at `offset` (the part written, when a write stops part way)
        Truncate,    // cut or grown to `offset` bytes
        Sync,        // what the file holds is on the disk
        SyncFolder,  // the names made in the current folder are on the disk
        Link,        // `path` made a second name of the file named `bytes`, not yet on the disk
        Unlink,      // `path` taken out of the folder, not yet on the disk
        Rename,      // the file named `bytes` now named `path`, replacing it, not yet on the disk
    };
    Kind kind;
    std::string path;  // the name the file was opened by; empty for SyncFolder
    off_t offset = 0;
    std::string bytes = {};
};
// Every change goes to `recorder` until it is set to an empty one.
void recordFileChanges(std::function<void(const FileChange&)> recorder);

// Thin wrappers over the POSIX calls: -1 with errno set on failure.
int fileOpen(const std::string& path, int flags, mode_t mode = 0666);
ssize_t fileRead(int fd, void* buffer, std::size_t size);
// Reads up to `size` bytes at `offset`, leaving the file position alone; a Read fault fails it.
ssize_t fileReadAt(int fd, void* buffer, std::size_t size, off_t offset);
// Writes all of `size` bytes at `offset`, retrying short writes.
ssize_t fileWriteAt(int fd, const void* data, std::size_t size, off_t offset);
int fileSync(int fd);
int fileTruncate(int fd, off_t length);
int fileSize(int fd, off_t& size);
// Whether the descriptor names a regular file (not a FIFO, a device or a folder).
int fileIsRegular(int fd, bool& regular);
// Whether the file open as `fd` is the file that `path` names now (device and inode, the
// name's link followed): false when the name is gone or names another file, as after an
// editor saved by renaming a new file over the old one.
int fileIsAtName(int fd, const std::string& path, bool& same);
// Whether `path` is a symbolic link (a dangling one too).
bool nameIsLink(const std::string& path);
// Takes the exclusive lock on the file (flock) without waiting: -1 with EWOULDBLOCK while
// another open of the file holds it. A Lock fault fails it.
int fileTryLock(int fd);
// Gives the lock back. Closing the file gives it back too, so a failure here is harmless.
void fileUnlock(int fd);
int fileClose(int fd);
// Flushes the current folder, so that a newly created file's name is on the disk too.
int syncCurrentFolder();
// A second name for a file (link(2)), and a name taken away (unlink(2)).
int fileLink(const std::string& from, const std::string& to);
int fileUnlink(const std::string& path);
// A file given another name in its folder, taking the place of a file of that name in one
// step (rename(2)). A Rename fault fails it.
int fileRename(const std::string& from, const std::string& to);
// Flushes the folder that holds `path`, so that a name made or renamed there is on the disk.
// A SyncFolder fault fails it, as it fails syncCurrentFolder.
int syncFolderOf(const std::string& path);

// The names in the current folder; empty when it cannot be listed.
std::vector<std::string> currentFolderNames();
bool nameExists(const std::string& name);
// The current folder has been removed while the program stands in it: no name can be found
// or made there any more.
bool currentFolderGone();

// Closes every file opened through fileOpen and not closed yet.
void closeAllFiles();

// The condition code for an errno value from a call on a file that is open (or on the current
// folder): EINVAL there says the file cannot do what was asked, as a year file linked to
// /dev/null cannot be flushed, and is an access error like any other.
int16_t conditionOfErrno(int error);
// The same for an open, which hands the file system a name: the errors that refuse a name
// (too long, not valid for this file system, not valid characters) are a bad file name.
int16_t conditionOfOpenErrno(int error);

}  // namespace sm
