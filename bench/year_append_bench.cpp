// What appending to a year file costs: the open with its one pass over the file, the first
// "C" after it and the later ones, each beside a plain read or write of the same bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/log_entry.h"
#include "data/year_file.h"
#include "data/year_file_access.h"

namespace {

constexpr off_t kSparseSize = off_t{4} << 30;
const std::string kLine = "T, 3  5 88 6.2  45  30 \r\n";

// Both the open and its floor start with none of the file in the page cache; for the sparse
// file that still means no disk reads, only the kernel filling pages with zeros.
void dropCache(const char* name) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// A folder of its own as the current folder, as year files are opened by name, holding the
// two year files: 40.DAT, 4 GiB of holes, and 41.DAT, the most entries a year file may hold.
class Folder {
  public:
    Folder()
        : path_(std::filesystem::temp_directory_path() /
                ("sm-append-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
        std::FILE* full = std::fopen("41.DAT", "wb");
        for (int i = 0; i < sm::kMostEntries; ++i) {
            sm::LogEntry entry;
            entry.kind.assign(1, i % 7 == 0 ? 'R' : 'T');
            entry.month = static_cast<sm::Real>(i % 12 + 1);
            entry.day = static_cast<sm::Real>(i % 28 + 1);
            entry.miles = static_cast<sm::Real>(i % 130 + 1) / 10;
            entry.minutes = static_cast<sm::Real>(i % 90 + 10);
            entry.seconds = static_cast<sm::Real>(i % 120) / 2;
            const std::string line = sm::entryLine(entry, "41");
            std::fwrite(line.data(), 1, line.size(), full);
        }
        std::fclose(full);
        fullSize_ = static_cast<off_t>(std::filesystem::file_size("41.DAT"));
        std::fclose(std::fopen("40.DAT", "wb"));
        reset("40.DAT");
    }
    ~Folder() {
        dropCache("40.DAT");
        std::filesystem::current_path(path_.parent_path());
        std::filesystem::remove_all(path_);
    }

    // Puts a year file back as it was before any line was added.
    void reset(const std::string& name) const {
        std::filesystem::resize_file(
            name, static_cast<std::uintmax_t>(name == "40.DAT" ? kSparseSize : fullSize_));
    }

  private:
    std::filesystem::path path_;
    off_t fullSize_ = 0;
};

Folder& folder() {
    static Folder instance;
    return instance;
}

const char* yearFile(const benchmark::State& state) {
    return state.range(0) == 0 ? "40.DAT" : "41.DAT";
}

void prepare(const benchmark::State& state) {
    folder().reset(yearFile(state));
}

// The open for appending: the lock and the one pass over the whole file.
void openForAppending(benchmark::State& state) {
    prepare(state);
    for (auto _ : state) {
        state.PauseTiming();
        dropCache(yearFile(state));
        state.ResumeTiming();
        sm::AppendFile file = sm::openYearFileForAppending(yearFile(state));
        benchmark::DoNotOptimize(file.entries);
        sm::closeAppendFile(file);
    }
}

// The floor of the open: the same file read once in blocks of the same size.
void plainRead(benchmark::State& state) {
    prepare(state);
    std::vector<char> block(std::size_t{1} << 20);
    for (auto _ : state) {
        state.PauseTiming();
        dropCache(yearFile(state));
        state.ResumeTiming();
        const int fd = ::open(yearFile(state), O_RDONLY | O_CLOEXEC);
        off_t offset = 0;
        for (ssize_t got; (got = ::pread(fd, block.data(), block.size(), offset)) > 0;)
            offset += got;
        benchmark::DoNotOptimize(offset);
        ::close(fd);
    }
}

// The first "C" after the open, measured alone: the file is put back before each one.
void firstC(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        prepare(state);
        sm::AppendFile file = sm::openYearFileForAppending(yearFile(state));
        state.ResumeTiming();
        sm::appendLine(file, kLine);
        state.PauseTiming();
        sm::closeAppendFile(file);
        state.ResumeTiming();
    }
}

// Every "C" after that: one line after another on one open file.
void laterC(benchmark::State& state) {
    prepare(state);
    sm::AppendFile file = sm::openYearFileForAppending(yearFile(state));
    sm::appendLine(file, kLine);
    for (auto _ : state) {
        sm::appendLine(file, kLine);
    }
    sm::closeAppendFile(file);
    folder().reset(yearFile(state));
}

// The floor of a "C": the same line written at the end and flushed, without lock or look.
void plainLineWrite(benchmark::State& state) {
    prepare(state);
    const int fd = ::open(yearFile(state), O_RDWR | O_CLOEXEC);
    off_t end = ::lseek(fd, 0, SEEK_END);
    for (auto _ : state) {
        if (::pwrite(fd, kLine.data(), kLine.size(), end) != static_cast<ssize_t>(kLine.size()))
            std::abort();
        ::fsync(fd);
        end += static_cast<off_t>(kLine.size());
    }
    ::close(fd);
    folder().reset(yearFile(state));
}

// Argument 0: the 4 GiB sparse file; 1: the file of 32766 entries.
BENCHMARK(openForAppending)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(plainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(firstC)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK(laterC)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(plainLineWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
