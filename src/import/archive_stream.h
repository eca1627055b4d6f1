// Bytes read block by block, from a file, from a member of a zip as the zip is read, or from a
// gzip's content, through libarchive: nothing is unpacked to the disk, and no more than a block
// of each layer is held at a time.
#pragma once

#include <archive.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace sm {

// Why a stream cannot be read on; `why` is the text of the refusal.
struct StreamFault {
    std::string why;
};

class ByteStream {
  public:
    ByteStream() = default;
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;
    virtual ~ByteStream() = default;
    // The next block, empty at the end; valid until the next call. Throws StreamFault.
    virtual std::span<const std::uint8_t> next() = 0;
};

// A regular file, read from its start through the file layer (and its fault seam).
class FileStream : public ByteStream {
  public:
    FileStream(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    std::span<const std::uint8_t> next() override;
    int fd() const { return fd_; }
    std::uint64_t size() const { return size_; }
    // The offset of the next block; a zip reader moves it, on the thread that reads ahead of
    // an inner zip, while the progress reads it.
    std::atomic<std::uint64_t> at = 0;

  private:
    int fd_;
    std::uint64_t size_;
    std::vector<std::uint8_t> block_;
};

// A stream whose first bytes have been looked at: they come again first.
class PeekedStream : public ByteStream {
  public:
    explicit PeekedStream(ByteStream& inner);
    // The first bytes, at most `count` of them (fewer only when the stream is shorter).
    std::span<const std::uint8_t> head(std::size_t count) const;
    std::span<const std::uint8_t> next() override;

  private:
    ByteStream& inner_;
    std::vector<std::uint8_t> head_;
    std::span<const std::uint8_t> first_;
    bool given_ = false;
};

// A stream read ahead on a thread of its own: the blocks of `inner` (a member of a zip, which
// is inflated there) are copied into a few buffers while the reader of this stream works on the
// ones before, as the two ends of a pipe between two programs work at once. Nothing else may
// touch `inner`, nor the zip it comes from, while this lives.
class PrefetchedStream : public ByteStream {
  public:
    explicit PrefetchedStream(ByteStream& inner);
    PrefetchedStream(const PrefetchedStream&) = delete;
    PrefetchedStream& operator=(const PrefetchedStream&) = delete;
    ~PrefetchedStream() override;
    std::span<const std::uint8_t> next() override;

  private:
    void produce();

    ByteStream& inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<std::uint8_t>> ready_;
    std::vector<std::uint8_t> current_;
    bool ended_ = false;
    bool stop_ = false;
    std::optional<std::string> fault_;
    std::thread thread_;  // started last, once the rest is there
};

// How far unpacking goes before it refuses.
struct UnpackLimits {
    std::uint64_t member = std::uint64_t{64} << 20;    // an activity file
    std::uint64_t innerZip = std::uint64_t{1} << 30;   // a zip inside a zip
    std::uint64_t ratio = 1000;                        // out of one compressed byte
    std::uint64_t ratioFrom = std::uint64_t{1} << 20;  // the ratio is checked past this size
    int zipDepth = 3;                                  // zips inside zips
};

// One entry of a zip.
struct ZipEntry {
    enum class Kind { File, Folder, Other };
    std::string path;  // as the zip names it: only a name, never a place on the disk
    Kind kind = Kind::File;
    bool encrypted = false;
    std::int64_t size = -1;  // its unpacked size where the zip says it, else -1
};

// A zip read entry by entry. One on the disk is read through its central directory; one inside
// another as it streams by.
class ZipReader {
  public:
    ZipReader(FileStream& file, const UnpackLimits& limits);
    ZipReader(ByteStream& stream, std::uint64_t largest, const UnpackLimits& limits);
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    ~ZipReader();

    // The next entry, false at the end; throws StreamFault when the zip cannot be read on.
    bool nextEntry(ZipEntry& entry);
    // The current entry's bytes, unpacked; refused past the ratio of the limits.
    ByteStream& data() { return member_; }
    // The bytes of the zip read so far, for a measure of progress.
    std::uint64_t consumed() const;

  private:
    class Member : public ByteStream {
      public:
        explicit Member(ZipReader& zip) : zip_(zip) {}
        void start();
        std::span<const std::uint8_t> next() override;

      private:
        ZipReader& zip_;
        std::int64_t from_ = 0;
        std::uint64_t out_ = 0;
        bool ended_ = false;
    };

    static la_ssize_t readFile(struct archive*, void* self, const void** buffer);
    static la_int64_t seekFile(struct archive*, void* self, la_int64_t offset, int whence);
    static la_int64_t skipFile(struct archive*, void* self, la_int64_t request);
    static la_ssize_t readStream(struct archive*, void* self, const void** buffer);
    void open(int status);
    [[noreturn]] void fail();

    struct archive* archive_;
    FileStream* file_ = nullptr;
    ByteStream* stream_ = nullptr;
    std::uint64_t pulled_ = 0;
    std::uint64_t largest_ = 0;
    std::string streamFault_;  // what the stream below said when it failed
    UnpackLimits limits_;
    Member member_{*this};
};

// The content of a gzip over its compressed bytes, refused past the ratio of the limits.
class GzipStream : public ByteStream {
  public:
    GzipStream(ByteStream& compressed, const UnpackLimits& limits);
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;
    ~GzipStream() override;
    std::span<const std::uint8_t> next() override;

  private:
    static la_ssize_t readStream(struct archive*, void* self, const void** buffer);
    [[noreturn]] void fail();

    struct archive* archive_;
    ByteStream& compressed_;
    std::string streamFault_;
    UnpackLimits limits_;
    std::uint64_t out_ = 0;
    bool ended_ = false;
};

// "64 MiB", "1 GiB", "64 KiB": a limit as a refusal names it.
std::string sizeText(std::uint64_t bytes);

// What a stream holds, by its first bytes.
enum class Packing { Zip, Gzip, None };
Packing packingOf(std::span<const std::uint8_t> head);

// The whole stream, refused past `limit` bytes with `fault`; `sizeHint` reserves room.
std::vector<std::uint8_t> readAll(ByteStream& stream, std::uint64_t limit, const std::string& fault,
                                  std::uint64_t sizeHint = 0);

}  // namespace sm
