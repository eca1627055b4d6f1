// Reading and appending the record of imports.
#include "import/import_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "base/failure.h"
#include "base/file_io.h"
#include "import/field_text.h"
#include "import/iso_time.h"
#include "log/year_file_access.h"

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

}  // namespace

std::string recordLineText(const RecordLine& line) {
    const auto time = static_cast<std::time_t>(line.start);
    std::tm utc{};
    char start[40] = "";
    if (gmtime_r(&time, &utc) != nullptr)
        std::strftime(start, sizeof start, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(start) + "," + numberText(line.seconds) + "," + numberText(line.metres) +
           "," + csvField(line.yearFile) + "," + csvField(line.source) + "," +
           csvField(line.sport) + "\n";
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
    // A run stands for an entry of a year file; only a line passed over names none.
    const bool run = sport == kRunSport;
    if (!start || !seconds || !metres || (*fields)[3].empty() != !run) return std::nullopt;
    return RecordLine{static_cast<int64_t>(std::floor(*start)),
                      *seconds,
                      *metres,
                      (*fields)[3],
                      (*fields)[4],
                      std::move(sport)};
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

void ImportRecord::readFrom(int fd, bool underLock) {
    off_t size = 0;
    if (fileSize(fd, size) < 0) failWithErrno(errno);
    if (size < seen_) seen_ = 0, lines_.clear();  // made again by someone: read it whole
    if (size == seen_) return;
    std::string bytes(static_cast<std::size_t>(size - seen_), '\0');
    const ssize_t got = fileReadAt(fd, bytes.data(), bytes.size(), seen_);
    if (got < 0) failWithErrno(errno);
    bytes.resize(static_cast<std::size_t>(got));
    std::size_t from = 0;
    for (std::size_t end; (end = bytes.find('\n', from)) != std::string::npos; from = end + 1) {
        if (auto line = parseRecordLine(std::string_view(bytes).substr(from, end - from))) {
            lines_.push_back(std::move(*line));
        }
    }
    if (underLock) {
        // Nobody writes while we hold the lock: a line without its end was torn by a crash.
        tornEnd_ = from < bytes.size();
        seen_ += static_cast<off_t>(bytes.size());
    } else {
        seen_ += static_cast<off_t>(from);
    }
}

void ImportRecord::read() {
    if (fd_ >= 0) return;
    const int fd = fileOpen(kRecordFileName, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return;
        failWithErrno(errno);
    }
    try {
        bool regular = false;
        if (fileIsRegular(fd, regular) < 0) failWithErrno(errno);
        if (!regular) fail(kPathFileAccessError);
        readFrom(fd, false);
    } catch (...) {
        (void)fileClose(fd);
        throw;
    }
    (void)fileClose(fd);
}

// Opens the record for reading and appending; false when there is none yet.
bool ImportRecord::open() {
    if (fd_ >= 0) return true;
    fd_ = fileOpen(kRecordFileName, O_RDWR | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) {
        if (errno == ENOENT) return false;
        failWithErrno(errno);
    }
    bool regular = false;
    if (fileIsRegular(fd_, regular) < 0 || !regular) {
        (void)fileClose(fd_);
        fd_ = -1;
        fail(kPathFileAccessError);
    }
    return true;
}

void ImportRecord::lock() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kYearFileLockWait;
    std::chrono::milliseconds pause{1};
    while (fileTryLock(fd_) != 0) {
        if (errno != EWOULDBLOCK) failWithErrno(errno);
        if (Clock::now() >= deadline) throw RecordLocked{};
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestLockPause);
    }
    locked_ = true;
    readFrom(fd_, true);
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
        if (fd < 0) failWithErrno(errno);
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
            if (error != 0) failWithErrno(error);
        }
        if (made) {
            fd_ = fd;
            locked_ = true;
            seen_ = static_cast<off_t>(bytes.size());
            tornEnd_ = false;
            lines_.insert(lines_.end(), lines.begin(), lines.end());
            return;
        }
        // Made by another import meanwhile, whose lines this one has not seen.
        if (!open()) fail(kPathNotFound);
        lock();
        throw RecordMadeMeanwhile{};
    }
    std::string bytes;
    if (tornEnd_) bytes += "\n";
    bytes += text;
    if (fileWriteAt(fd_, bytes.data(), bytes.size(), seen_) < 0 || fileSync(fd_) < 0) {
        const int error = errno;
        (void)fileTruncate(fd_, seen_);
        failWithErrno(error);
    }
    seen_ += static_cast<off_t>(bytes.size());
    tornEnd_ = false;
    lines_.insert(lines_.end(), lines.begin(), lines.end());
}

}  // namespace sm
