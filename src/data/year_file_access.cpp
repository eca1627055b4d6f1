// Year files on disk: the name rule, opening, the lock, and durable appending.
#include "data/year_file_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "base/cp437.h"
#include "base/failure.h"
#include "base/file_io.h"
#include "data/year_file_name.h"

namespace sm {

namespace {

constexpr char kCtrlZ = 26;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A call on a file already open.
[[noreturn]] void failWithErrno(int error) {
    fail(conditionOfErrno(error));
}

// An open, where a refused name is a bad file name.
[[noreturn]] void failOpening(int error) {
    fail(conditionOfOpenErrno(error));
}

// Runs a step on the file at `path`, naming the file in its failure.
template <typename Step>
auto namingFile(const std::string& path, Step step) -> decltype(step()) {
    try {
        return step();
    } catch (Failure& failure) {
        nameFileInFailure(failure, path);
        throw;
    }
}

constexpr bool isLineEndByte(char c) {
    return c == '\r' || c == '\n';
}

// Lines as the reader counts them: CR LF is one line end, CR alone and LF alone one each.
int lineEndsIn(std::string_view bytes) {
    int count = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))) ++count;
    }
    return count;
}

// The most of a file's end that is looked at for a line cut short: far more than any line the
// program writes, and a stray huge file without line ends is not offered to be cut.
constexpr std::size_t kLongestCutShortTail = std::size_t{64} * 1024;
constexpr std::size_t kLongestZeroRun = std::size_t{64} << 20;

// Year files are opened without blocking (a FIFO would wait for a writer for ever) and never
// become the program's terminal.
constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY;
// The pass at the open reads in blocks this large, so that a stray huge file costs one read
// of it and no more; the look at a file's end before each line needs far less.
constexpr std::size_t kOpenBlockSize = std::size_t{1} << 20;
constexpr std::size_t kTailBlockSize = std::size_t{64} * 1024;
// A held lock is tried again after 1 ms, then after twice as long each time up to this, so a
// line that another program is writing delays ours by little more than its own flush.
constexpr std::chrono::milliseconds kLongestLockPause{20};

std::chrono::milliseconds lockWait = kYearFileLockWait;
LockHeldHook lockHeldHook = nullptr;

// Cuts a file back to a length, as far as the device lets us; the caller reports the failure
// that made this necessary, not this one.
void cutBack(int fd, off_t length) {
    off_t size = 0;
    if (fileSize(fd, size) == 0 && size > length) (void)fileTruncate(fd, length);
}

// A FIFO, a device or a folder under a year file's name would never end or never answer:
// refused as a file access error.
void requireRegularFile(int fd) {
    bool regular = false;
    if (fileIsRegular(fd, regular) < 0) failWithErrno(errno);
    if (!regular) fail(kPathFileAccessError);
}

// Waits for the year file's lock by tries that sleep in between, never spinning. When another
// program keeps it past the wait, the installed hook lets the user try again or quit.
void waitForLock(int fd) {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const Clock::time_point deadline = Clock::now() + lockWait;
        std::chrono::milliseconds pause{1};
        for (;;) {
            if (fileTryLock(fd) == 0) return;
            if (errno != EWOULDBLOCK) failWithErrno(errno);
            const Clock::time_point now = Clock::now();
            if (now >= deadline) break;
            std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
            pause = std::min(pause * 2, kLongestLockPause);
        }
        if (lockHeldHook == nullptr) throw YearFileLocked{};
        // A failure after the retry belongs to the step that waited, not to the screen.
        const int16_t location = failureLocation;
        lockHeldHook();
        failureLocation = location;
    }
}

// The year file's lock for the time of one step, released however the step ends, so that
// another program never waits longer than one step of ours.
class StepLock {
  public:
    explicit StepLock(int fd) : fd_(fd) { waitForLock(fd); }
    ~StepLock() { fileUnlock(fd_); }
    StepLock(const StepLock&) = delete;
    StepLock& operator=(const StepLock&) = delete;

  private:
    int fd_;
};

void lookOverWholeFile(AppendFile& file);

// Under the lock of the file held: whether its name still shows that file. An editor or a
// sync tool saves by renaming a new file over the old one, and a runner may delete the file
// or put an older copy back, while the program holds it open: a line appended to the file
// held would then be in no file the name shows.
bool heldFileIsAtName(const AppendFile& file) {
    bool same = false;
    if (fileIsAtName(file.fd, file.path, same) < 0) failWithErrno(errno);
    return same;
}

// Takes the lock of the file at the name: the file held while the name still shows it, else
// the file the name shows now (made anew when the name is gone), looked over as the open looks
// over a file, so that what is appended next goes after what that file holds.
void lockFileAtName(AppendFile& file) {
    waitForLock(file.fd);
    try {
        while (!heldFileIsAtName(file)) {
            const bool existed = nameExists(file.path);
            const int fd = fileOpen(file.path, O_RDWR | O_CREAT | kOpenFlags);
            if (fd < 0) {
                const int error = errno;
                if (error == ENOENT) fail(kPathNotFound);
                failOpening(error);
            }
            fileUnlock(file.fd);
            (void)fileClose(file.fd);
            file.fd = fd;
            file.dataEnd = 0;
            file.lookedAt = 0;
            file.entries = 0;
            file.created = file.created || !existed;
            ++file.opens;
            requireRegularFile(file.fd);
            waitForLock(file.fd);
            lookOverWholeFile(file);
        }
    } catch (...) {
        // Whichever file is held now is left unlocked (unlocking one not locked is harmless).
        fileUnlock(file.fd);
        throw;
    }
}

// The lock of the file at the name for the time of one step, as StepLock holds a file's.
class NameLock {
  public:
    explicit NameLock(AppendFile& file) : file_(file) { lockFileAtName(file); }
    ~NameLock() { fileUnlock(file_.fd); }
    NameLock(const NameLock&) = delete;
    NameLock& operator=(const NameLock&) = delete;

  private:
    AppendFile& file_;
};

// Reads an append file from where it was last looked at to its end, block by block, and
// follows the data's end through every block: a byte 26 (Ctrl-Z) ends the data for the
// reader, so only more of them may come after it; anything else would stay hidden.
class TailReader {
  public:
    TailReader(AppendFile& file, std::size_t blockSize) : file_(file), block_(blockSize) {}

    // The next block; empty at the end of the file.
    std::string_view next() {
        const ssize_t got = fileReadAt(file_.fd, block_.data(), block_.size(), file_.lookedAt);
        if (got < 0) {
            readFailed_ = true;
            failWithErrno(errno);
        }
        const std::string_view bytes(block_.data(), static_cast<std::size_t>(got));
        follow(bytes);
        file_.lookedAt += got;
        return bytes;
    }

    void drain() {
        while (!next().empty()) {
        }
    }

    bool readFailed() const { return readFailed_; }
    bool dataHidden() const { return dataHidden_; }

  private:
    void follow(std::string_view bytes) {
        std::size_t from = 0;
        if (file_.dataEnd == file_.lookedAt) {
            from = bytes.find(kCtrlZ);
            if (from == std::string_view::npos) {
                file_.dataEnd += static_cast<off_t>(bytes.size());
                return;
            }
            file_.dataEnd += static_cast<off_t>(from);
        }
        if (bytes.find_first_not_of(kCtrlZ, from) != std::string_view::npos) dataHidden_ = true;
    }

    AppendFile& file_;
    std::vector<char> block_;
    bool readFailed_ = false;
    bool dataHidden_ = false;
};

// The one pass over a file opened for appending, under its lock: the data's end, hidden data,
// the entries counted by the year file's own reader up to one past the most a file may hold,
// and an entry cut short at the end of the data, which no line may be appended behind.
void lookOverWholeFile(AppendFile& file) {
    TailReader tail(file, kOpenBlockSize);
    std::string_view unread;
    YearFileReader reader([&tail, &unread](char* buffer, std::size_t capacity) {
        if (unread.empty()) unread = tail.next();
        const std::size_t count = std::min(capacity, unread.size());
        std::memcpy(buffer, unread.data(), count);
        unread.remove_prefix(count);
        return count;
    });
    int entries = 0;
    std::optional<Failure> fault;
    try {
        LogEntry entry;
        while (entries <= kMostEntries && reader.dataLeft()) {
            reader.readEntry(entry);
            ++entries;
        }
    } catch (const Failure& failure) {
        if (tail.readFailed()) throw;
        fault = failure;
        fault->where = placeInYearFile(file.path, reader.lineNumber());
        fault->file = utf8TextToCp437(file.path);
        fault->line = reader.lineNumber();
        // Any other fault of the entries is the load's to report; the file is appended to as
        // it is and counts as not full.
        entries = 0;
    }
    tail.drain();
    if (tail.dataHidden()) fail(kPathFileAccessError);
    if (fault) {
        throwIfCutShort(file.fd, file.path, reader.entryOffset(), reader.entryStartLine(), *fault);
        if (fault->condition == kInputPastEnd) throw *fault;
    } else if (entries > 0 && file.dataEnd == file.lookedAt) {
        // (A file whose data ends in a Ctrl-Z was saved by an editor, not cut by a crash.)
        throwIfTornLastLine(file.fd, file.path, reader.lineNumber(), file.dataEnd);
    }
    file.entries = entries;
}

// Brings what is known of the file's end up to date, under the lock: only what was added since
// the last look is read, normally another program's lines.
void catchUpWithEnd(AppendFile& file) {
    off_t size = 0;
    if (fileSize(file.fd, size) < 0) failWithErrno(errno);
    if (size < file.lookedAt) {
        // Cut short since the last look, by something other than this program.
        file.lookedAt = size;
        file.dataEnd = std::min(file.dataEnd, size);
    }
    if (size > file.lookedAt) {
        TailReader tail(file, kTailBlockSize);
        tail.drain();
        if (tail.dataHidden()) fail(kPathFileAccessError);
    }
}

// What must come before a new line so that it starts a line of its own: nothing at the start
// of the data or after a line end or a lone byte-order mark, LF after a lone CR, else CR LF.
// Read from the file every time, as another program may have added to it since.
std::string lineStart(const AppendFile& file) {
    if (file.dataEnd == 0) return {};
    std::array<char, 3> last{};
    const off_t count = std::min<off_t>(file.dataEnd, static_cast<off_t>(last.size()));
    const ssize_t got =
        fileReadAt(file.fd, last.data(), static_cast<std::size_t>(count), file.dataEnd - count);
    if (got < 0) failWithErrno(errno);
    if (got != count) fail(kPathFileAccessError);
    const std::string_view bytes(last.data(), static_cast<std::size_t>(count));
    if (file.dataEnd == 3 && bytes == kByteOrderMark) return {};
    if (bytes.back() == '\n') return {};
    if (bytes.back() == '\r') return "\n";
    return "\r\n";
}

void appendLineHeld(AppendFile& file, std::string_view line);

}  // namespace

namespace {
AppendFile openForAppending(const std::string& path);
void appendLineNow(AppendFile& file, std::string_view line);
void reopenNow(AppendFile& file);
void closeNow(AppendFile& file);
}  // namespace

void nameFileInFailure(Failure& failure, const std::string& path) {
    if (failure.file.empty()) failure.file = utf8TextToCp437(path);
}

std::optional<CutShortTail> cutShortTail(std::string_view tail, std::uintmax_t tailStart,
                                         std::uintmax_t entryOffset) {
    const std::size_t zeros = tail.size() - (tail.find_last_not_of('\0') + 1);
    const std::uintmax_t end = tailStart + tail.size();
    const auto cutFrom = [&](std::uintmax_t from) {
        return CutShortTail{static_cast<off_t>(from),
                            std::string(tail.substr(static_cast<std::size_t>(from - tailStart)))};
    };
    if (entryOffset >= tailStart && entryOffset < end) {
        const std::string_view entry =
            tail.substr(static_cast<std::size_t>(entryOffset - tailStart));
        if (std::none_of(entry.begin(), entry.end(), isLineEndByte)) {
            // An editor's last line without its line end, with zeros a crash left behind it:
            // only the zeros go.
            if (zeros > 0 && zeros < entry.size()) {
                try {
                    if (readAllEntries(entry.substr(0, entry.size() - zeros)).size() == 1)
                        return cutFrom(end - zeros);
                } catch (const Failure&) {
                }
            }
            return cutFrom(entryOffset);
        }
    }
    // Zeros after the last line end hold nothing, whatever failed before them.
    if (zeros > 0 && (zeros == tail.size() || isLineEndByte(tail[tail.size() - zeros - 1])))
        return cutFrom(end - zeros);
    return std::nullopt;
}

namespace {

// Whether a line is laid out as the program writes one: after the kind and its comma, every
// number with its sign or blank before it and a blank after it, so that two fields are parted
// by two characters ("T, 3  5 26 6.2  45  30 "); an editor's line has one or none
// ("T,3,5,26,6.2,45,30").
bool laidOutAsWritten(std::string_view line) {
    std::size_t comma = 0;
    if (line.starts_with('"')) {
        const std::size_t closing = line.find('"', 1);
        if (closing == std::string_view::npos) return false;
        comma = line.find(',', closing);
    } else {
        comma = line.find(',');
    }
    if (comma == std::string_view::npos) return false;
    const std::string_view numbers = line.substr(comma + 1);
    if (numbers.empty() || (numbers.front() != ' ' && numbers.front() != '-')) return false;
    return numbers.find("  ") != std::string_view::npos ||
           numbers.find(" -") != std::string_view::npos;
}

}  // namespace

std::optional<CutShortTail> tornLastLine(std::string_view tail, std::uintmax_t tailStart) {
    if (tail.empty()) return std::nullopt;
    const char last = tail.back();
    if (isLineEndByte(last) || last == ' ' || last == kCtrlZ || last == '\0') return std::nullopt;
    const std::size_t lineEnd = tail.find_last_of("\r\n");
    if (lineEnd == std::string_view::npos && tailStart > 0) return std::nullopt;
    const std::size_t lineStart = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
    const std::string_view line = tail.substr(lineStart);
    bool asked = laidOutAsWritten(line);
    if (!asked) {
        // The lines before it, each as the program ends one; the first one in the tail may
        // have begun before it, and is not looked at then.
        std::string_view before = tail.substr(0, lineStart);
        if (tailStart > 0) {
            const std::size_t first = before.find('\n');
            before.remove_prefix(first == std::string_view::npos ? before.size() : first + 1);
        }
        int written = 0;
        bool other = false;
        while (!before.empty()) {
            const std::size_t end = before.find('\n');
            const std::string_view text =
                before.substr(0, end == std::string_view::npos ? before.size() : end + 1);
            before.remove_prefix(text.size());
            if (text.find_first_not_of(" \r\n") == std::string_view::npos) continue;
            if (text.ends_with(" \r\n")) {
                ++written;
            } else {
                other = true;
            }
        }
        asked = written > 0 && !other;
    }
    if (!asked) return std::nullopt;
    return CutShortTail{static_cast<off_t>(tailStart + lineStart), std::string(line)};
}

void throwIfTornLastLine(int fd, const std::string& path, int lastLine, off_t size) {
    if (size < 0 && fileSize(fd, size) < 0) failWithErrno(errno);
    if (size <= 0) return;
    // Nearly every file ends in a line end: one byte tells.
    char last = 0;
    if (fileReadAt(fd, &last, 1, size - 1) < 0) failWithErrno(errno);
    if (isLineEndByte(last) || last == ' ' || last == kCtrlZ || last == '\0') return;
    const off_t start = std::max<off_t>(0, size - static_cast<off_t>(kLongestCutShortTail));
    std::string tail(static_cast<std::size_t>(size - start), '\0');
    const ssize_t got = fileReadAt(fd, tail.data(), tail.size(), start);
    if (got < 0) failWithErrno(errno);
    tail.resize(static_cast<std::size_t>(got));
    std::optional<CutShortTail> torn = tornLastLine(tail, static_cast<std::uintmax_t>(start));
    if (!torn) return;
    CutShortLine line;
    static_cast<Failure&>(line) = Failure{kInputPastEnd, failureLocation};
    line.where = placeInYearFile(path, lastLine);
    line.file = utf8TextToCp437(path);
    line.line = lastLine;
    line.path = path;
    line.from = torn->from;
    line.bytes = std::move(torn->bytes);
    line.firstLine = lastLine;
    line.mayKeep = true;
    throw line;
}

namespace {

// Opens the year file of a cut-short line and, under the step's lock, hands `change` the file
// and its size while its end is still the bytes the runner was shown: a file another program
// changed meanwhile is left as it is.
template <typename Change>
void changeCutShortEnd(const CutShortLine& cut, Change change) {
    const int fd = namingFile(cut.path, [&] {
        const int opened = fileOpen(cut.path, O_RDWR | kOpenFlags);
        if (opened < 0) failOpening(errno);
        return opened;
    });
    try {
        namingFile(cut.path, [&] {
            requireRegularFile(fd);
            const StepLock lock(fd);
            off_t size = 0;
            if (fileSize(fd, size) < 0) failWithErrno(errno);
            if (size != cut.from + static_cast<off_t>(cut.bytes.size())) return;
            std::string now(cut.bytes.size(), '\0');
            const ssize_t got = fileReadAt(fd, now.data(), now.size(), cut.from);
            if (got < 0) failWithErrno(errno);
            if (static_cast<std::size_t>(got) != now.size() || now != cut.bytes) return;
            change(fd, size);
        });
    } catch (...) {
        (void)fileClose(fd);
        throw;
    }
    if (fileClose(fd) < 0) {
        Failure failure{conditionOfErrno(errno), failureLocation};
        nameFileInFailure(failure, cut.path);
        throw failure;
    }
}

}  // namespace

void keepCutShortLine(const CutShortLine& cut) {
    changeCutShortEnd(cut, [&](int fd, off_t size) {
        constexpr std::string_view kEnding = " \r\n";
        if (fileWriteAt(fd, kEnding.data(), kEnding.size(), size) < 0 || fileSync(fd) < 0) {
            const int error = errno;
            cutBack(fd, size);
            failWithErrno(error);
        }
    });
}

namespace {

// The end of a file from `start` on: the last 64 KiB, and while that is all zeros more before
// it, a block at a time, so that one cut takes a whole run of zeros a crash left (up to 64 MiB:
// past that the file is no year file a crash made).
std::string readFileEnd(int fd, off_t& start) {
    off_t size = 0;
    if (fileSize(fd, size) < 0) failWithErrno(errno);
    start = size;
    std::string tail;
    do {
        const off_t from = std::max<off_t>(0, start - static_cast<off_t>(kLongestCutShortTail));
        std::string block(static_cast<std::size_t>(start - from), '\0');
        const ssize_t got = fileReadAt(fd, block.data(), block.size(), from);
        if (got < 0) failWithErrno(errno);
        const bool whole = static_cast<std::size_t>(got) == block.size();
        block.resize(static_cast<std::size_t>(got));
        // A block shorter than the size said (the file was cut meanwhile) is the end.
        if (!whole && !tail.empty()) break;
        tail.insert(0, block);
        start = from;
        if (!whole) break;
    } while (start > 0 && tail.size() < kLongestZeroRun &&
             tail.find_first_not_of('\0') == std::string::npos);
    return tail;
}

}  // namespace

void throwIfCutShort(int fd, const std::string& path, std::uintmax_t entryOffset, int entryLine,
                     const Failure& failure) {
    off_t start = 0;
    const std::string tail = readFileEnd(fd, start);
    std::optional<CutShortTail> cut =
        cutShortTail(tail, static_cast<std::uintmax_t>(start), entryOffset);
    if (!cut) return;
    CutShortLine line;
    static_cast<Failure&>(line) = failure;
    line.path = path;
    line.from = cut->from;
    line.bytes = std::move(cut->bytes);
    // The line of the entry, and one more for each line end between it and the cut.
    const auto entryAt = static_cast<off_t>(entryOffset);
    line.firstLine = failure.line;
    if (entryAt >= start && entryAt <= line.from) {
        line.firstLine = entryLine + lineEndsIn(std::string_view(tail).substr(
                                         static_cast<std::size_t>(entryAt - start),
                                         static_cast<std::size_t>(line.from - entryAt)));
    }
    throw line;
}

namespace {

// Adds the bytes cut off a year file to its .cut file as a line of their own, a line end
// supplied where they lack one (and before them where the file lacks one at its end). The .cut
// file is the program's own: a link at its name is never followed (refused as a file that
// cannot be used, naming the link), and a new one is made exclusively and taken away again
// when its first cut cannot be written, so that a failed cut leaves no empty file.
void keepCutBytes(const std::string& keptIn, const std::string& bytes) {
    namingFile(keptIn, [&] {
        bool made = false;
        int kept = fileOpen(keptIn, O_RDWR | O_NOFOLLOW | kOpenFlags);
        if (kept < 0 && errno == ENOENT) {
            kept = fileOpen(keptIn, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags);
            made = kept >= 0;
        }
        if (kept < 0) failOpening(errno);
        off_t keptSize = 0;
        bool written = fileSize(kept, keptSize) == 0;
        std::string line;
        if (written && keptSize > 0) {
            char last = 0;
            written = fileReadAt(kept, &last, 1, keptSize - 1) == 1;
            if (!isLineEndByte(last)) line = "\r\n";
        }
        line += bytes;
        if (line.empty() || !isLineEndByte(line.back())) line += "\r\n";
        written = written && fileWriteAt(kept, line.data(), line.size(), keptSize) >= 0 &&
                  fileSync(kept) == 0;
        const int error = errno;
        const bool closed = fileClose(kept) == 0;
        if (!written || !closed) {
            if (made) (void)fileUnlink(keptIn);
            failWithErrno(written ? errno : error);
        }
        if (made && syncCurrentFolder() < 0) failWithErrno(errno);
    });
}

}  // namespace

void cutOffCutShortLine(const CutShortLine& cut) {
    changeCutShortEnd(cut, [&](int fd, off_t /*size*/) {
        // The bytes are kept before they leave the year file, so a crash between the two steps
        // leaves them twice rather than nowhere.
        keepCutBytes(cut.path + ".cut", cut.bytes);
        if (fileTruncate(fd, cut.from) < 0 || fileSync(fd) < 0) failWithErrno(errno);
    });
}

std::string cutShortAdvice(const CutShortLine& cut) {
    if (cut.mayKeep) {
        return "the last line of " + cut.path + " (line " + std::to_string(cut.firstLine) +
               ") may be cut short: open the year in stridemonitor, which asks whether to keep it";
    }
    return "the last line of " + cut.path + " (line " + std::to_string(cut.firstLine) +
           ") is cut short: open the year in stridemonitor, which offers to cut it off";
}

namespace {

// The name on disk of one name, by its case.
std::string resolveOneName(const std::string& yearFileName) {
    std::string onDisk = cp437TextToUtf8(yearFileName);
    if (nameExists(onDisk)) return onDisk;
    std::string match;
    int matches = 0;
    for (const std::string& name : currentFolderNames()) {
        if (sameNameIgnoringCase(name, onDisk)) {
            match = name;
            ++matches;
        }
    }
    return matches == 1 ? match : onDisk;
}

}  // namespace

std::string yearInTwoFilesText(const YearInTwoFiles& two) {
    return two.shortName + " and " + two.fullName + " hold one year: join them (cat " +
           two.fullName + " >> " + two.shortName + "), then remove " + two.fullName;
}

std::string yearInTwoFilesTextFor(const std::string& yearFileName) {
    try {
        (void)resolveYearFileName(yearFileName);
    } catch (const YearInTwoFiles& two) {
        return yearInTwoFilesText(two);
    }
    return {};
}

std::string resolveYearFileName(const std::string& yearFileName) {
    std::string here = resolveOneName(yearFileName);
    const std::string other = otherYearFileName(yearFileName);
    if (other.empty()) return here;
    std::string there = resolveOneName(other);
    const bool hereExists = nameExists(here);
    const bool thereExists = nameExists(there);
    if (hereExists && thereExists) {
        YearInTwoFiles two;
        static_cast<Failure&>(two) = Failure{kBadFileName, failureLocation};
        const bool shortFirst = yearFileName.size() < other.size();
        two.shortName = shortFirst ? here : there;
        two.fullName = shortFirst ? there : here;
        two.file = utf8TextToCp437(here);
        throw two;
    }
    return !hereExists && thereExists ? there : here;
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
    return namingFile(path, [&] {
        const int fd = fileOpen(path, O_RDONLY | kOpenFlags);
        if (fd < 0) {
            const int error = errno;
            // Not found in a folder that is gone is no missing year: there is nothing to list
            // and nowhere to start a new one.
            if (error == ENOENT && currentFolderGone()) fail(kPathNotFound);
            failOpening(error);
        }
        ReadFile file(fd, path);
        requireRegularFile(file.fd);
        return file;
    });
}

void closeReadFile(ReadFile& file) {
    const int fd = file.fd;
    file.fd = -1;
    if (fd >= 0 && fileClose(fd) < 0) {
        Failure failure{conditionOfErrno(errno), failureLocation};
        nameFileInFailure(failure, file.path);
        throw failure;
    }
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

void setYearFileLockWait(std::chrono::milliseconds wait) {
    lockWait = wait;
}

void setYearFileLockHeldHook(LockHeldHook hook) {
    lockHeldHook = hook;
}

void waitForYearFileLock(int fd) {
    waitForLock(fd);
}

AppendFile openYearFileForAppending(const std::string& yearFileName) {
    checkYearFileName(yearFileName);
    const std::string path = resolveYearFileName(yearFileName);
    return namingFile(path, [&] { return openForAppending(path); });
}

// A new file's name must reach the disk too, or a power cut could lose the whole year.
void flushNewYearFile(AppendFile& file) {
    if (!file.created) return;
    namingFile(file.path, [] {
        if (syncCurrentFolder() < 0) failWithErrno(errno);
    });
    file.created = false;
}

bool yearFileFull(const AppendFile& file) {
    return file.entries >= kMostEntries;
}

void appendLine(AppendFile& file, std::string_view line) {
    namingFile(file.path, [&] { appendLineNow(file, line); });
}

void appendEntry(AppendFile& file, const LogEntry& entry, std::string_view yearField) {
    // Counted under the lock: the file at the name may not be the one counted at the open.
    namingFile(file.path, [&] {
        const NameLock lock(file);
        if (yearFileFull(file)) fail(kOutOfMemory);
        appendLineHeld(file, entryLine(entry, yearField));
    });
}

void underYearFileLock(AppendFile& file, off_t& seenUpTo, const std::function<void()>& startOver,
                       const std::function<void(const LogEntry&)>& seen,
                       const std::function<void()>& step) {
    const int opens = file.opens;
    const NameLock lock(file);
    catchUpWithEnd(file);
    // Another file at the name, or this one cut short by another program: read it again.
    if (file.opens != opens || seenUpTo > file.dataEnd) {
        seenUpTo = 0;
        startOver();
    }
    if (seenUpTo < file.dataEnd) {
        std::string added(static_cast<std::size_t>(file.dataEnd - seenUpTo), '\0');
        const ssize_t got = fileReadAt(file.fd, added.data(), added.size(), seenUpTo);
        if (got < 0) failWithErrno(errno);
        added.resize(static_cast<std::size_t>(got));
        int entries = 0;
        try {
            for (const LogEntry& entry : readAllEntries(added)) {
                seen(entry);
                ++entries;
            }
        } catch (const Failure&) {
            // A line that does not read as an entry is no run to compare with; the load of
            // the year names it.
        }
        file.entries = seenUpTo > 0 ? file.entries + entries : std::max(file.entries, entries);
        seenUpTo = file.dataEnd;
    }
    step();
}

void appendEntriesHeld(AppendFile& file, std::span<const LogEntry> entries,
                       std::string_view yearField) {
    if (entries.empty()) return;
    const auto count = static_cast<int>(entries.size());
    if (file.entries > kMostEntries - count) {
        Failure failure{kOutOfMemory, failureLocation};
        nameFileInFailure(failure, file.path);
        throw failure;
    }
    std::string lines;
    for (const LogEntry& entry : entries)
        lines += entryLine(entry, yearField);
    namingFile(file.path, [&] { appendLineHeld(file, lines); });
    file.entries += count - 1;  // appendLineHeld counted the write as one line
}

bool createYearFileWithEntries(const std::string& yearFileName, std::span<const LogEntry> entries,
                               std::string_view yearField, std::string& path,
                               const std::function<void()>& whileLocked) {
    checkYearFileName(yearFileName);
    path = resolveYearFileName(yearFileName);
    if (nameExists(path)) return false;
    std::string line;
    for (const LogEntry& entry : entries)
        line += entryLine(entry, yearField);
    const std::string unnamed = "." + path + ".new-" + std::to_string(::getpid());
    (void)fileUnlink(unnamed);  // left by a program of the same number that was killed
    const int fd = fileOpen(unnamed, O_RDWR | O_CREAT | O_EXCL | kOpenFlags);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) fail(kPathNotFound);
        failOpening(error);
    }
    // Locked before it has its name, so that a program that opens it once it has waits until
    // `whileLocked` is done, as it would wait for any other step.
    int error = 0;
    if (fileTryLock(fd) < 0 || fileWriteAt(fd, line.data(), line.size(), 0) < 0 ||
        fileSync(fd) < 0) {
        error = errno;
    }
    bool made = false;
    if (error == 0) {
        if (fileLink(unnamed, path) == 0) {
            made = true;
        } else if (errno != EEXIST) {
            error = errno;
        }
    }
    (void)fileUnlink(unnamed);
    if (made && syncCurrentFolder() < 0) error = errno;
    if (error == 0 && made) {
        try {
            whileLocked();
        } catch (...) {
            (void)fileClose(fd);
            throw;
        }
    }
    if (fileClose(fd) < 0 && error == 0) error = errno;
    if (error != 0) failWithErrno(error);
    return made;
}

void reopenAfterFailedWrite(AppendFile& file) {
    namingFile(file.path, [&] { reopenNow(file); });
}

void closeAppendFile(AppendFile& file) {
    namingFile(file.path, [&] { closeNow(file); });
}

namespace {

AppendFile openForAppending(const std::string& path) {
    AppendFile file;
    file.path = path;
    const bool existed = nameExists(file.path);
    file.fd = fileOpen(file.path, O_RDWR | O_CREAT | kOpenFlags);
    if (file.fd < 0) {
        const int error = errno;
        if (error == ENOENT) fail(kPathNotFound);
        failOpening(error);
    }
    file.created = !existed;
    try {
        requireRegularFile(file.fd);
        const StepLock lock(file.fd);
        lookOverWholeFile(file);
    } catch (...) {
        // Refused or given up on: the file is not left open (nor locked) behind the failure.
        (void)fileClose(file.fd);
        throw;
    }
    return file;
}

// appendLine's work, once the lock is held.
void appendLineHeld(AppendFile& file, std::string_view line) {
    catchUpWithEnd(file);

    const off_t at = file.dataEnd;
    std::string bytes = lineStart(file);
    bytes += line;
    file.lengthBeforeWrite = at;
    file.lastWrite = bytes;
    if (file.lookedAt > at) {
        if (fileTruncate(file.fd, at) < 0) failWithErrno(errno);
        file.lookedAt = at;
    }
    if (fileWriteAt(file.fd, bytes.data(), bytes.size(), at) < 0 || fileSync(file.fd) < 0) {
        const int error = errno;
        cutBack(file.fd, at);
        failWithErrno(error);
    }
    file.dataEnd = at + static_cast<off_t>(bytes.size());
    file.lookedAt = file.dataEnd;
    ++file.entries;
    // A file made anew at a name that was gone: its name must reach the disk with the line.
    if (file.created) {
        if (syncCurrentFolder() < 0) failWithErrno(errno);
        file.created = false;
    }
}

void appendLineNow(AppendFile& file, std::string_view line) {
    const NameLock lock(file);
    appendLineHeld(file, line);
}

// The lock was given back when the write failed, so another program may have added lines
// behind the failed part since: the cut-back takes only what is still the failed write's own.
void reopenNow(AppendFile& file) {
    if (file.fd >= 0) {
        (void)fileClose(file.fd);
        file.fd = -1;
    }
    file.fd = fileOpen(file.path, O_RDWR | O_CREAT | kOpenFlags);
    if (file.fd < 0) failOpening(errno);
    requireRegularFile(file.fd);
    const StepLock lock(file.fd);
    off_t size = 0;
    if (fileSize(file.fd, size) < 0) failWithErrno(errno);
    const off_t from = file.lengthBeforeWrite;
    if (size <= from || size - from > static_cast<off_t>(file.lastWrite.size())) return;
    std::string after(static_cast<std::size_t>(size - from), '\0');
    const ssize_t got = fileReadAt(file.fd, after.data(), after.size(), from);
    if (got < 0) failWithErrno(errno);
    if (static_cast<std::size_t>(got) != after.size() || !file.lastWrite.starts_with(after)) return;
    if (fileTruncate(file.fd, from) < 0 || fileSync(file.fd) < 0) failWithErrno(errno);
}

void closeNow(AppendFile& file) {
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

}  // namespace

}  // namespace sm
