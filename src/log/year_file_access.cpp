// Year files on disk: the name rule, opening, and durable appending.
#include "log/year_file_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/file_io.h"

namespace sm {

namespace {

constexpr std::string_view kExtension = ".DAT";
constexpr char kCtrlZ = 26;

// A call on a file already open.
[[noreturn]] void failWithErrno(int error) {
    fail(conditionOfErrno(error));
}

// An open, where a refused name is a bad file name.
[[noreturn]] void failOpening(int error) {
    fail(conditionOfOpenErrno(error));
}

char folded(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (folded(a[i]) != folded(b[i])) return false;
    }
    return true;
}

// Cuts a file back to a length, as far as the device lets us; the caller reports the failure
// that made this necessary, not this one.
void cutBack(int fd, off_t length) {
    off_t size = 0;
    if (fileSize(fd, size) == 0 && size > length) (void)fileTruncate(fd, length);
}

// Looks at the data's end once per open file: bytes 26 (Ctrl-Z) end the data for the reader,
// so lines appended after one would never be seen. Only 26s after the first: cut them all.
// Other data after it: refuse, since it would stay hidden either way.
void checkEnd(AppendFile& file) {
    if (::lseek(file.fd, 0, SEEK_SET) < 0) failWithErrno(errno);
    std::array<char, 65536> buffer{};
    off_t offset = 0;
    off_t firstCtrlZ = -1;
    bool dataAfterCtrlZ = false;
    char last = '\n';
    for (;;) {
        const ssize_t got = fileRead(file.fd, buffer.data(), buffer.size());
        if (got < 0) failWithErrno(errno);
        if (got == 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            const char byte = buffer[static_cast<std::size_t>(i)];
            if (firstCtrlZ < 0) {
                if (byte == kCtrlZ) {
                    firstCtrlZ = offset + i;
                } else {
                    last = byte;
                }
            } else if (byte != kCtrlZ) {
                dataAfterCtrlZ = true;
            }
        }
        offset += got;
    }
    if (dataAfterCtrlZ) fail(kPathFileAccessError);
    if (firstCtrlZ >= 0 && fileTruncate(file.fd, firstCtrlZ) < 0) failWithErrno(errno);
    file.lastByte = offset == 0 || firstCtrlZ == 0 ? '\n' : last;
    file.endChecked = true;
}

}  // namespace

void checkYearFileName(const std::string& yearFileName) {
    std::string_view stem = yearFileName;
    if (stem.ends_with(kExtension)) stem.remove_suffix(kExtension.size());
    if (stem.empty() || stem == "." || stem == "..") fail(kBadFileName);
    for (const char ch : stem) {
        const auto code = static_cast<unsigned char>(ch);
        if (ch == '/' || ch == '\\' || code < 32 || code == 127) fail(kBadFileName);
    }
}

std::string resolveYearFileName(const std::string& yearFileName) {
    const std::string onDisk = cp437TextToUtf8(yearFileName);
    if (nameExists(onDisk)) return onDisk;
    std::string match;
    int matches = 0;
    for (const std::string& name : currentFolderNames()) {
        if (sameIgnoringCase(name, onDisk)) {
            match = name;
            ++matches;
        }
    }
    return matches == 1 ? match : onDisk;
}

std::string placeInYearFile(const std::string& path, int line) {
    return "IN " + utf8TextToCp437(path) + ", LINE " + std::to_string(line);
}

ReadFile& ReadFile::operator=(ReadFile&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) (void)fileClose(fd);
        fd = other.fd;
        path = std::move(other.path);
        other.fd = -1;
    }
    return *this;
}

ReadFile::~ReadFile() {
    if (fd >= 0) (void)fileClose(fd);
}

ReadFile openYearFileForReading(const std::string& yearFileName) {
    checkYearFileName(yearFileName);
    std::string path = resolveYearFileName(yearFileName);
    const int fd = fileOpen(path, O_RDONLY);
    if (fd < 0) {
        const int error = errno;
        // Not found in a folder that is gone is no missing year: there is nothing to list and
        // nowhere to start a new one.
        if (error == ENOENT && currentFolderGone()) fail(kPathNotFound);
        failOpening(error);
    }
    return ReadFile(fd, std::move(path));
}

YearFileReader::Source readSource(const ReadFile& file) {
    const int fd = file.fd;
    return [fd](char* buffer, std::size_t capacity) -> std::size_t {
        for (;;) {
            const ssize_t got = fileRead(fd, buffer, capacity);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) failWithErrno(errno);
        }
    };
}

AppendFile openYearFileForAppending(const std::string& yearFileName) {
    checkYearFileName(yearFileName);
    AppendFile file;
    file.path = resolveYearFileName(yearFileName);
    const bool existed = nameExists(file.path);
    file.fd = fileOpen(file.path, O_RDWR | O_CREAT);
    if (file.fd < 0) {
        const int error = errno;
        if (error == ENOENT) fail(kPathNotFound);
        failOpening(error);
    }
    file.created = !existed;
    return file;
}

// A new file's name must reach the disk too, or a power cut could lose the whole year.
void flushNewYearFile(AppendFile& file) {
    if (!file.created) return;
    if (syncCurrentFolder() < 0) failWithErrno(errno);
    file.created = false;
}

void appendLine(AppendFile& file, std::string_view line) {
    if (!file.endChecked) checkEnd(file);
    off_t size = 0;
    if (fileSize(file.fd, size) < 0) failWithErrno(errno);
    file.lengthBeforeWrite = size;

    std::string bytes;
    if (file.lastByte == '\r') {
        bytes = "\n";
    } else if (file.lastByte != '\n') {
        bytes = "\r\n";
    }
    bytes += line;
    if (fileWriteAt(file.fd, bytes.data(), bytes.size(), size) < 0 || fileSync(file.fd) < 0) {
        const int error = errno;
        cutBack(file.fd, size);
        failWithErrno(error);
    }
    if (!bytes.empty()) file.lastByte = bytes.back();
}

void reopenAfterFailedWrite(AppendFile& file) {
    if (file.fd >= 0) {
        (void)fileClose(file.fd);
        file.fd = -1;
    }
    file.fd = fileOpen(file.path, O_RDWR | O_CREAT);
    if (file.fd < 0) failOpening(errno);
    off_t size = 0;
    if (fileSize(file.fd, size) < 0) failWithErrno(errno);
    if (size > file.lengthBeforeWrite) {
        if (fileTruncate(file.fd, file.lengthBeforeWrite) < 0 || fileSync(file.fd) < 0)
            failWithErrno(errno);
    }
    file.endChecked = false;
}

void closeAppendFile(AppendFile& file) {
    if (file.closeFailed) {
        if (file.fd < 0) {
            file.fd = fileOpen(file.path, O_RDONLY);
            if (file.fd < 0) failOpening(errno);
        }
        if (fileSync(file.fd) < 0) failWithErrno(errno);
    }
    if (file.fd < 0) return;
    const int fd = file.fd;
    file.fd = -1;
    if (fileClose(fd) < 0) {
        const int error = errno;
        file.closeFailed = true;
        failWithErrno(error);
    }
    file.closeFailed = false;
}

}  // namespace sm
