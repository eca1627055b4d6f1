// Files, zip members and gzip contents as streams of blocks, over libarchive.
#include "import/archive_stream.h"

#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "base/file_io.h"

namespace sm {

namespace {

// Layers pull from one another: a FileStream feeds a ZipReader, whose current member can in turn
// feed a GzipStream or an inner ZipReader. libarchive asks for input through static callbacks, and
// since an exception must not pass through that C library, a callback keeps the text of a
// StreamFault in `streamFault_` and returns -1; open() or fail() then throws it again on the C++
// side. PrefetchedStream adds a second thread, which shares its queue and flags with the reader
// under one mutex. Limits are checked as the bytes flow, so a refusal comes before the rest is
// unpacked.
constexpr std::size_t kBlock = std::size_t{256} << 10;

std::string libraryFault(struct archive* archive) {
    // Null when the library has set no text; a std::string must not be built from null, hence the
    // fallback word.
    const char* text = archive_error_string(archive);
    return std::string("cannot be unpacked: ") + (text != nullptr ? text : "damaged");
}

std::string ratioFault(const UnpackLimits& limits) {
    return "expands past " + std::to_string(limits.ratio) + " times its size";
}

}  // namespace

// A unit is used only where it divides the number exactly, so a limit is never rounded: 1572864
// bytes is "1536 KiB", not "1.5 MiB", and 1500 stays "1500 bytes".
std::string sizeText(std::uint64_t bytes) {
    if (bytes >= (std::uint64_t{1} << 30) && bytes % (std::uint64_t{1} << 30) == 0)
        return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= (std::uint64_t{1} << 20) && bytes % (std::uint64_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::span<const std::uint8_t> FileStream::next() {
    // The buffer is made at the first read and then reused, so each call overwrites the block
    // given before.
    if (block_.empty()) block_.resize(kBlock);
    for (;;) {
        // The position is kept in `at` alone, so moving it is all a seek or a skip has to do.
        const ssize_t count = fileReadAt(fd_, block_.data(), block_.size(), static_cast<off_t>(at));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) throw StreamFault{std::strerror(errno)};
        at += static_cast<std::uint64_t>(count);
        return {block_.data(), static_cast<std::size_t>(count)};
    }
}

// `first_` may point into the block of `inner`, so nothing else may read `inner` until next() has
// given that block out.
PeekedStream::PeekedStream(ByteStream& inner) : inner_(inner) {
    first_ = inner_.next();
    // A first block too short to tell a format by is gathered with the next ones.
    if (!first_.empty() && first_.size() < 4) {
        // Copied before reading on, as the next call to `inner` ends the life of its last block.
        head_.assign(first_.begin(), first_.end());
        while (head_.size() < 4) {
            const auto more = inner_.next();
            if (more.empty()) break;
            head_.insert(head_.end(), more.begin(), more.end());
        }
        first_ = head_;
    }
}

std::span<const std::uint8_t> PeekedStream::head(std::size_t count) const {
    // Cut to what is there: asking a span for more than it holds is undefined.
    return first_.first(std::min(count, first_.size()));
}

std::span<const std::uint8_t> PeekedStream::next() {
    if (!given_) {
        given_ = true;
        return first_;
    }
    return inner_.next();
}

namespace {
// Blocks read ahead at most: enough to keep both threads busy, little memory.
constexpr std::size_t kBlocksAhead = 4;
}  // namespace

PrefetchedStream::PrefetchedStream(ByteStream& inner)
    : inner_(inner), thread_([this] { produce(); }) {}

PrefetchedStream::~PrefetchedStream() {
    {
        // Set under the mutex, so the thread cannot miss it between testing its condition and
        // going to sleep. The join then waits for a read of `inner_` under way to finish; only
        // after it may `inner_` be used or destroyed by others.
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// Reads `inner_` without holding the lock, so the reader can take blocks meanwhile. Faults are
// turned into text here because an exception that leaves a thread's function ends the program.
void PrefetchedStream::produce() {
    for (;;) {
        std::vector<std::uint8_t> block;
        std::optional<std::string> fault;
        try {
            const auto read = inner_.next();
            block.assign(read.begin(), read.end());
        } catch (const StreamFault& failure) {
            fault = failure.why;
        } catch (const std::bad_alloc&) {
            fault = "not enough memory to read it";
        }
        std::unique_lock<std::mutex> lock(mutex_);
        // With four blocks waiting, the one just read is held here until the reader takes one. A
        // fault or the end waits its turn in the same way.
        changed_.wait(lock, [this] { return stop_ || ready_.size() < kBlocksAhead; });
        if (stop_) return;
        if (fault || block.empty()) {
            fault_ = fault;
            ended_ = true;
            changed_.notify_all();
            return;
        }
        ready_.push_back(std::move(block));
        changed_.notify_all();
    }
}

std::span<const std::uint8_t> PrefetchedStream::next() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return ended_ || !ready_.empty(); });
    // Blocks come before the fault, so the reader gets all that was read before the failure, and
    // only then the throw.
    if (!ready_.empty()) {
        // Moved out of the queue, so the span given stays good while the thread adds blocks; the
        // next block taken replaces it.
        current_ = std::move(ready_.front());
        ready_.pop_front();
        changed_.notify_all();
        return current_;
    }
    if (fault_) throw StreamFault{*fault_};
    return {};
}

// A zip starts with a local file header (PK 3 4) or, when it has no entries, with its end record
// (PK 5 6). Fewer bytes than a mark needs give None.
Packing packingOf(std::span<const std::uint8_t> head) {
    if (head.size() >= 4 && head[0] == 'P' && head[1] == 'K' &&
        ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6)))
        return Packing::Zip;
    if (head.size() >= 2 && head[0] == 0x1f && head[1] == 0x8b) return Packing::Gzip;
    return Packing::None;
}

std::vector<std::uint8_t> readAll(ByteStream& stream, std::uint64_t limit, const std::string& fault,
                                  std::uint64_t sizeHint) {
    std::vector<std::uint8_t> bytes;
    // The hint may come from an archive's own header, so it is capped: a false size reserves no
    // more than the limit.
    bytes.reserve(static_cast<std::size_t>(std::min(sizeHint, limit)));
    for (;;) {
        const auto block = stream.next();
        if (block.empty()) return bytes;
        // Checked before the copy; a stream of exactly `limit` bytes still passes.
        if (bytes.size() + block.size() > limit) throw StreamFault{fault};
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
}

ZipReader::ZipReader(FileStream& file, const UnpackLimits& limits)
    : archive_(archive_read_new()), file_(&file), limits_(limits) {
    // The callbacks must be set before the open, which already reads. The seek callback is what
    // lets the library go to the central directory at the end of the file.
    archive_read_support_format_zip(archive_);
    archive_read_set_callback_data(archive_, this);
    archive_read_set_read_callback(archive_, readFile);
    archive_read_set_seek_callback(archive_, seekFile);
    archive_read_set_skip_callback(archive_, skipFile);
    open(archive_read_open1(archive_));
}

ZipReader::ZipReader(ByteStream& stream, std::uint64_t largest, const UnpackLimits& limits)
    : archive_(archive_read_new()), stream_(&stream), largest_(largest), limits_(limits) {
    // No seeking here: entries are found by their local headers as the bytes arrive.
    archive_read_support_format_zip_streamable(archive_);
    open(archive_read_open(archive_, this, nullptr, readStream, nullptr));
}

ZipReader::~ZipReader() {
    archive_read_free(archive_);
}

void ZipReader::open(int status) {
    if (status == ARCHIVE_OK) return;
    // The text is taken before the free, as it comes from the archive. The free is needed here
    // because a constructor that throws has no destructor run.
    std::string why = streamFault_.empty() ? libraryFault(archive_) : streamFault_;
    archive_read_free(archive_);
    archive_ = nullptr;
    throw StreamFault{why};
}

void ZipReader::fail() {
    // The fault of the stream below goes first: it names the cause, where the library knows only
    // that a read failed.
    throw StreamFault{streamFault_.empty() ? libraryFault(archive_) : streamFault_};
}

la_ssize_t ZipReader::readFile(struct archive* /*archive*/, void* self, const void** buffer) {
    auto& zip = *static_cast<ZipReader*>(self);
    try {
        const auto block = zip.file_->next();
        *buffer = block.data();
        return static_cast<la_ssize_t>(block.size());
    } catch (const StreamFault& fault) {
        zip.streamFault_ = fault.why;
        return -1;
    }
}

la_int64_t ZipReader::seekFile(struct archive* /*archive*/, void* self, la_int64_t offset,
                               int whence) {
    auto& file = *static_cast<ZipReader*>(self)->file_;
    const auto size = static_cast<la_int64_t>(file.size());
    // SEEK_SET takes the offset as it is. From the end, -22 in a file of 1000 bytes gives 978. A
    // place past the end is accepted, and the next read there finds no bytes.
    la_int64_t to = offset;
    if (whence == SEEK_CUR) to += static_cast<la_int64_t>(file.at);
    if (whence == SEEK_END) to += size;
    if (to < 0) return ARCHIVE_FATAL;
    file.at = static_cast<std::uint64_t>(to);
    return to;
}

la_int64_t ZipReader::skipFile(struct archive* /*archive*/, void* self, la_int64_t request) {
    auto& file = *static_cast<ZipReader*>(self)->file_;
    const auto left = static_cast<la_int64_t>(file.size()) - static_cast<la_int64_t>(file.at);
    // May skip less than asked: 5000 with 1000 left skips 1000, and nothing when `at` is already
    // past the end.
    const la_int64_t skipped = std::max<la_int64_t>(0, std::min(request, left));
    file.at += static_cast<std::uint64_t>(skipped);
    return skipped;
}

la_ssize_t ZipReader::readStream(struct archive* /*archive*/, void* self, const void** buffer) {
    auto& zip = *static_cast<ZipReader*>(self);
    try {
        const auto block = zip.stream_->next();
        zip.pulled_ += block.size();
        // The block that crosses the limit is counted but not handed on.
        if (zip.pulled_ > zip.largest_) {
            zip.streamFault_ = "larger than " + sizeText(zip.largest_);
            return -1;
        }
        *buffer = block.data();
        return static_cast<la_ssize_t>(block.size());
    } catch (const StreamFault& fault) {
        zip.streamFault_ = fault.why;
        return -1;
    }
}

bool ZipReader::nextEntry(ZipEntry& entry) {
    struct archive_entry* header = nullptr;
    // Also passes over what is left unread of the entry before, so a caller may leave a member
    // half read.
    const int status = archive_read_next_header(archive_, &header);
    if (status == ARCHIVE_EOF) return false;
    if (status < ARCHIVE_WARN) fail();
    const char* path = archive_entry_pathname_utf8(header);
    // The UTF-8 form is null where the name cannot be converted; the raw bytes are then used.
    if (path == nullptr) path = archive_entry_pathname(header);
    entry.path = path != nullptr ? path : "";
    switch (archive_entry_filetype(header)) {
        case AE_IFREG:
            entry.kind = ZipEntry::Kind::File;
            break;
        case AE_IFDIR:
            entry.kind = ZipEntry::Kind::Folder;
            break;
        default:
            entry.kind = ZipEntry::Kind::Other;
            break;
    }
    entry.encrypted = archive_entry_is_data_encrypted(header) != 0 ||
                      archive_entry_is_metadata_encrypted(header) != 0;
    entry.size = archive_entry_size_is_set(header) != 0 ? archive_entry_size(header) : -1;
    // After the header is read, so that the member's compressed bytes are counted from here.
    member_.start();
    return true;
}

std::uint64_t ZipReader::consumed() const {
    // A seek can put `at` past the end, so it is capped; seeks also mean the value may go down
    // between calls.
    if (file_ != nullptr) return std::min<std::uint64_t>(file_->at, file_->size());
    return pulled_;
}

void ZipReader::Member::start() {
    from_ = archive_filter_bytes(zip_.archive_, 0);
    out_ = 0;
    ended_ = false;
}

std::span<const std::uint8_t> ZipReader::Member::next() {
    if (ended_) return {};
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    // A block may come empty where the data below ends a block of its own; only the end ends.
    int status = ARCHIVE_OK;
    do {
        status = archive_read_data_block(zip_.archive_, &block, &size, &offset);
    } while (status >= ARCHIVE_WARN && status != ARCHIVE_EOF && size == 0);
    // At least 1, so the product below is not 0 while no compressed byte has been counted yet.
    const auto compressed = static_cast<std::uint64_t>(
        std::max<std::int64_t>(1, archive_filter_bytes(zip_.archive_, 0) - from_));
    if (status == ARCHIVE_EOF) {
        ended_ = true;
        size = 0;
    } else if (status < ARCHIVE_WARN) {
        zip_.fail();
    }
    out_ += size;
    const UnpackLimits& limits = zip_.limits_;
    // With the default limits, 2 MiB out of 1000 compressed bytes is refused (2097152 is over
    // 1000000), but out of 3000 it passes.
    if (out_ > limits.ratioFrom && out_ > limits.ratio * compressed) {
        throw StreamFault{ratioFault(limits)};
    }
    return {static_cast<const std::uint8_t*>(block), size};
}

GzipStream::GzipStream(ByteStream& compressed, const UnpackLimits& limits)
    : archive_(archive_read_new()), compressed_(compressed), limits_(limits) {
    // The raw format shows the unpacked content as a single entry, whose header has to be read
    // before its data.
    archive_read_support_filter_gzip(archive_);
    archive_read_support_format_raw(archive_);
    struct archive_entry* header = nullptr;
    // Where the gzip header does not hold, libarchive hands the bytes out as they are; the
    // file is then no gzip, and is refused rather than read again as one for ever.
    if (archive_read_open(archive_, this, nullptr, readStream, nullptr) != ARCHIVE_OK ||
        archive_read_next_header(archive_, &header) < ARCHIVE_WARN ||
        archive_filter_code(archive_, 0) != ARCHIVE_FILTER_GZIP) {
        std::string why = streamFault_.empty() ? libraryFault(archive_) : streamFault_;
        // No error from either side means the opening worked but the gzip filter was not the one
        // chosen, so the text has to be made here.
        if (streamFault_.empty() && archive_errno(archive_) == 0) {
            why = "cannot be unpacked: not a gzip file";
        }
        archive_read_free(archive_);
        archive_ = nullptr;
        throw StreamFault{why};
    }
}

GzipStream::~GzipStream() {
    archive_read_free(archive_);
}

void GzipStream::fail() {
    throw StreamFault{streamFault_.empty() ? libraryFault(archive_) : streamFault_};
}

la_ssize_t GzipStream::readStream(struct archive* /*archive*/, void* self, const void** buffer) {
    auto& gzip = *static_cast<GzipStream*>(self);
    try {
        const auto block = gzip.compressed_.next();
        *buffer = block.data();
        return static_cast<la_ssize_t>(block.size());
    } catch (const StreamFault& fault) {
        gzip.streamFault_ = fault.why;
        return -1;
    }
}

std::span<const std::uint8_t> GzipStream::next() {
    if (ended_) return {};
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    int status = ARCHIVE_OK;
    do {
        status = archive_read_data_block(archive_, &block, &size, &offset);
    } while (status >= ARCHIVE_WARN && status != ARCHIVE_EOF && size == 0);
    if (status == ARCHIVE_EOF) {
        // Remembered, so later calls give the end again without asking the library.
        ended_ = true;
        size = 0;
    } else if (status < ARCHIVE_WARN) {
        fail();
    }
    out_ += size;
    // Filter -1 is the lowest layer, the compressed bytes taken in; the whole gzip is measured
    // from its start, where a zip member is measured from its own.
    const auto compressed =
        static_cast<std::uint64_t>(std::max<std::int64_t>(1, archive_filter_bytes(archive_, -1)));
    if (out_ > limits_.ratioFrom && out_ > limits_.ratio * compressed) {
        throw StreamFault{ratioFault(limits_)};
    }
    return {static_cast<const std::uint8_t*>(block), size};
}

}  // namespace sm
