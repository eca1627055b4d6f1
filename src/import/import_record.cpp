// Reading and appending the record of imports.
#include "import/import_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/file_io.h"
#include "data/year_file_access.h"
#include "import/field_text.h"
#include "import/iso_time.h"

namespace sm {

namespace {

constexpr std::chrono::milliseconds kLongestLockPause{20};

std::string numberText(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char ch : text) {
        if (ch == '"') quoted += '"';
        quoted += ch;
    }
    return quoted + "\"";
}

// The fields of one line, RFC 4180 quotes allowed; nothing when a quote is not closed.
std::optional<std::vector<std::string>> csvFields(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted) {
            if (ch != '"') {
                fields.back() += ch;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            fields.emplace_back();
        } else {
            fields.back() += ch;
        }
    }
    if (quoted) return std::nullopt;
    return fields;
}

[[noreturn]] void failWithErrno(int error) {
    fail(conditionOfErrno(error));
}

// The record is read a block at a time.
constexpr std::size_t kRecordBlock = std::size_t{64} * 1024;

// A link at the record's name is never followed: the record is the importer's own file.
constexpr int kRecordOpenFlags = O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;

// Refuses the record with what went wrong, naming it: "read" or "written".
[[noreturn]] void refuseRecord(int error, std::string_view doing) {
    if (error == ELOOP || (error != ENOENT && nameIsLink(kRecordFileName))) {
        throw RecordFailure{
            std::string("record ") + kRecordFileName + " is a symbolic link, which is not followed",
            "a symbolic link, which is not followed"};
    }
    std::string why = error == ENOSPC ? "disk full" : std::strerror(error);
    std::string text = std::string("record ") + kRecordFileName + " cannot be ";
    text += doing;
    text += ": ";
    text += why;
    throw RecordFailure{std::move(text), std::move(why)};
}

void requireRegularRecord(int fd) {
    bool regular = false;
    if (fileIsRegular(fd, regular) < 0) refuseRecord(errno, "read");
    if (!regular) {
        throw RecordFailure{
            std::string("record ") + kRecordFileName + " cannot be read: not a regular file",
            "not a regular file"};
    }
}

// Whether an unended line can be the start of a line the importer writes, cut by a crash:
// its start's digits first, and only the characters of a line's text.
bool tornRecordLine(std::string_view line) {
    if (line.empty() || line.front() < '0' || line.front() > '9') return false;
    return std::none_of(line.begin(), line.end(),
                        [](char ch) { return static_cast<unsigned char>(ch) < 32; });
}

// The words the year_file field carries after the name for an entry changed by hand.
constexpr std::string_view kChangedByHand = " changed by hand";
constexpr std::string_view kRemovedByHand = " removed by hand";

}  // namespace

std::string recordLineText(const RecordLine& line) {
    const auto time = static_cast<std::time_t>(line.start);
    std::tm utc{};
    char start[40] = "";
    if (gmtime_r(&time, &utc) != nullptr)
        std::strftime(start, sizeof start, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string yearFile = line.yearFile;
    if (line.byHand == ByHand::Changed) yearFile += kChangedByHand;
    if (line.byHand == ByHand::Removed) yearFile += kRemovedByHand;
    return std::string(start) + "," + numberText(line.seconds) + "," + numberText(line.metres) +
           "," + csvField(yearFile) + "," + csvField(line.source) + "," + csvField(line.sport) +
           "\n";
}

std::string unreadableRecordText(int lines) {
    return std::string(kRecordFileName) + ": " + std::to_string(lines) +
           (lines == 1 ? " line cannot" : " lines cannot") +
           " be read; the old rule decides for them";
}

std::optional<RecordLine> parseRecordLine(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    const auto fields = csvFields(line);
    if (!fields || fields->size() < 5 || fields->size() > 6) return std::nullopt;
    const auto start = parseIsoInstant((*fields)[0]);
    const auto seconds = fieldNumber((*fields)[1]);
    const auto metres = fieldNumber((*fields)[2]);
    std::string sport = fields->size() == 6 ? (*fields)[5] : "";
    if (sport.empty()) sport = kRunSport;
    std::string yearFile = (*fields)[3];
    ByHand byHand = ByHand::No;
    for (const auto& [words, mark] :
         {std::pair{kChangedByHand, ByHand::Changed}, std::pair{kRemovedByHand, ByHand::Removed}}) {
        if (yearFile.ends_with(words)) {
            yearFile.resize(yearFile.size() - words.size());
            byHand = mark;
        }
    }
    // A run stands for an entry of a year file; only a line passed over names none.
    const bool run = sport == kRunSport;
    if (!start || !seconds || !metres || yearFile.empty() != !run) return std::nullopt;
    return RecordLine{static_cast<int64_t>(std::floor(*start)),
                      *seconds,
                      *metres,
                      std::move(yearFile),
                      (*fields)[4],
                      std::move(sport),
                      byHand};
}

bool sameRun(const RecordLine& recorded, int64_t start, double metres) {
    const int64_t apart = recorded.start > start ? recorded.start - start : start - recorded.start;
    if (apart > kSameRunStartSeconds) return false;
    return std::fabs(recorded.metres - metres) <=
           kSameRunDistancePart * std::max(recorded.metres, metres);
}

ImportRecord::~ImportRecord() {
    if (fd_ >= 0) (void)fileClose(fd_);
}

void ImportRecord::takeLine(std::string_view line) {
    if (auto parsed = parseRecordLine(line)) {
        lines_.push_back(std::move(*parsed));
        return;
    }
    // The header (with whatever columns it has), and blank lines, hold no run.
    if (line.empty() || line.starts_with("start,")) return;
    ++unreadable_;
}

// Line by line, a block at a time: LF, CR LF and CR alone each end a line (a record saved by an
// editor of another system still reads), and a line longer than any the importer writes is
// counted as unreadable without being kept.
void ImportRecord::readFrom(int fd, bool underLock) {
    off_t size = 0;
    if (fileSize(fd, size) < 0) failWithErrno(errno);
    if (size < seen_) {
        // Made again by someone: read it whole.
        seen_ = 0;
        lines_.clear();
        unreadable_ = 0;
    }
    if (size == seen_) return;
    std::vector<char> block(kRecordBlock);
    std::string line;
    bool overlong = false;
    bool afterCr = false;
    off_t at = seen_;
    off_t lineStart = seen_;
    while (at < size) {
        const auto want =
            static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(block.size()), size - at));
        const ssize_t got = fileReadAt(fd, block.data(), want, at);
        if (got < 0) failWithErrno(errno);
        if (got == 0) break;
        for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i) {
            const char ch = block[i];
            const off_t next = at + static_cast<off_t>(i) + 1;
            if (afterCr) {
                afterCr = false;
                if (ch == '\n') {
                    lineStart = next;
                    continue;
                }
            }
            if (ch == '\n' || ch == '\r') {
                if (overlong) {
                    ++unreadable_;
                } else {
                    takeLine(line);
                }
                line.clear();
                overlong = false;
                afterCr = ch == '\r';
                lineStart = next;
            } else if (line.size() < kLongestRecordLine) {
                line += ch;
            } else {
                overlong = true;
            }
        }
        at += got;
    }
    if (underLock) {
        // Nobody writes while we hold the lock: a line without its end that reads whole was
        // saved so by an editor, and is ended before the next line; the start of a line of
        // ours was torn by a crash before its run's entry was written (the record's lines go
        // first), and goes; anything else is counted as unreadable and ended.
        tornAt_ = -1;
        unended_ = false;
        if (lineStart < at) {
            if (!overlong && parseRecordLine(line)) {
                takeLine(line);
                unended_ = true;
            } else if (!overlong && tornRecordLine(line)) {
                tornAt_ = lineStart;
            } else {
                ++unreadable_;
                unended_ = true;
            }
        }
        seen_ = at;
    } else {
        seen_ = lineStart;
    }
}

void ImportRecord::read() {
    if (fd_ >= 0) return;
    const int fd = fileOpen(kRecordFileName, O_RDONLY | kRecordOpenFlags);
    if (fd < 0) {
        if (errno == ENOENT) return;
        refuseRecord(errno, "read");
    }
    try {
        requireRegularRecord(fd);
        readFrom(fd, false);
    } catch (const Failure&) {
        const int error = errno;
        (void)fileClose(fd);
        refuseRecord(error, "read");
    } catch (...) {
        (void)fileClose(fd);
        throw;
    }
    (void)fileClose(fd);
}

// Opens the record for reading and appending (for reading alone where it may not be written,
// so that runs it knows are still skipped); false when there is none yet.
bool ImportRecord::open() {
    if (fd_ >= 0) return true;
    readOnly_ = false;
    fd_ = fileOpen(kRecordFileName, O_RDWR | kRecordOpenFlags);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd_ = fileOpen(kRecordFileName, O_RDONLY | kRecordOpenFlags);
        readOnly_ = fd_ >= 0;
    }
    if (fd_ < 0) {
        if (errno == ENOENT) return false;
        refuseRecord(errno, "read");
    }
    try {
        requireRegularRecord(fd_);
    } catch (...) {
        (void)fileClose(fd_);
        fd_ = -1;
        throw;
    }
    return true;
}

void ImportRecord::lock() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kYearFileLockWait;
    std::chrono::milliseconds pause{1};
    while (fileTryLock(fd_) != 0) {
        if (errno != EWOULDBLOCK) refuseRecord(errno, "read");
        if (Clock::now() >= deadline) throw RecordLocked{};
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestLockPause);
    }
    locked_ = true;
    try {
        readFrom(fd_, true);
    } catch (const Failure&) {
        refuseRecord(errno, "read");
    }
}

void ImportRecord::locked(const std::function<void()>& step) {
    // A record not made yet has nothing to read; it is made with its first line.
    struct Release {
        ImportRecord& record;
        ~Release() {
            record.held_ = false;
            if (record.locked_) fileUnlock(record.fd_);
            record.locked_ = false;
        }
    } release{*this};
    if (open()) lock();
    held_ = true;
    step();
}

void ImportRecord::append(std::span<const RecordLine> lines) {
    if (!held_ || lines.empty()) return;
    std::string text;
    for (const RecordLine& line : lines)
        text += recordLineText(line);
    if (fd_ < 0) {
        // Made whole with its header and first lines, under its name only once written, so
        // that a full disk leaves no empty record and two imports at once make it once.
        const std::string bytes = std::string(kRecordHeader) + "\n" + text;
        // Appended piece by piece: GCC 12 warns falsely at -O3 about a short text put in front.
        std::string unnamed(".");
        unnamed += kRecordFileName;
        unnamed += ".new-";
        unnamed += std::to_string(::getpid());
        (void)fileUnlink(unnamed);
        const int fd = fileOpen(unnamed, O_RDWR | O_CREAT | O_EXCL | O_NOCTTY);
        if (fd < 0) refuseRecord(errno, "written");
        // Locked before it has its name and kept open, so that another import that opens it
        // once it has waits until this step (the year file's entries after the record's
        // lines) is done, as it would wait for any other step.
        int error = 0;
        if (fileTryLock(fd) < 0 || fileWriteAt(fd, bytes.data(), bytes.size(), 0) < 0 ||
            fileSync(fd) < 0)
            error = errno;
        bool made = false;
        if (error == 0) {
            if (fileLink(unnamed, kRecordFileName) == 0) {
                made = true;
            } else if (errno != EEXIST) {
                error = errno;
            }
        }
        (void)fileUnlink(unnamed);
        if (made && syncCurrentFolder() < 0) error = errno;
        if (error != 0 || !made) {
            if (fileClose(fd) < 0 && error == 0) error = errno;
            if (error != 0) refuseRecord(error, "written");
        }
        if (made) {
            fd_ = fd;
            locked_ = true;
            seen_ = static_cast<off_t>(bytes.size());
            tornAt_ = -1;
            unended_ = false;
            lines_.insert(lines_.end(), lines.begin(), lines.end());
            return;
        }
        // Made by another import meanwhile (or a link stands at the name, which the open
        // refuses), whose lines this one has not seen.
        if (!open()) refuseRecord(ENOENT, "written");
        lock();
        throw RecordMadeMeanwhile{};
    }
    if (readOnly_) refuseRecord(EACCES, "written");
    // A torn last line goes: it is the line of a run whose entry was never written.
    off_t at = seen_;
    if (tornAt_ >= 0) {
        if (fileTruncate(fd_, tornAt_) < 0) refuseRecord(errno, "written");
        at = tornAt_;
        seen_ = tornAt_;
        tornAt_ = -1;
    }
    std::string bytes;
    if (unended_) bytes += "\n";
    bytes += text;
    if (fileWriteAt(fd_, bytes.data(), bytes.size(), at) < 0 || fileSync(fd_) < 0) {
        const int error = errno;
        (void)fileTruncate(fd_, at);
        refuseRecord(error, "written");
    }
    seen_ = at + static_cast<off_t>(bytes.size());
    unended_ = false;
    lines_.insert(lines_.end(), lines.begin(), lines.end());
}

}  // namespace sm
