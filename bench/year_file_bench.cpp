// What loading a year file costs, beside its floor on the same file in the same run: the load's
// own steps from the disk against plain_load.c, a plain loop with no checks. The ratio is the
// figure to watch; the machine is shared, so the two times alone move from run to run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/file_io.h"
#include "data/log_entry.h"
#include "data/pace.h"
#include "data/training_log.h"
#include "data/year_file.h"
#include "data/year_file_access.h"
#include "data/year_load.h"
#include "plain_load_floor.h"

namespace {

// A year of lines with varied kinds and numbers, as the entry form writes them.
std::string generatedYearFile(int lines) {
    std::string bytes;
    for (int i = 0; i < lines; ++i) {
        sm::LogEntry entry;
        entry.kind.assign(1, i % 7 == 0 ? 'R' : 'T');
        entry.month = static_cast<sm::Real>(i % 12 + 1);
        entry.day = static_cast<sm::Real>(i % 28 + 1);
        entry.miles = static_cast<sm::Real>(i % 130 + 1) / 10;
        entry.minutes = static_cast<sm::Real>(i % 90 + 10);
        entry.seconds = static_cast<sm::Real>(i % 120) / 2;
        bytes += sm::entryLine(entry, "88");
    }
    return bytes;
}

// A folder of its own holding 365.DAT and 32766.DAT; year files are opened by name, so the
// folder is the current one while a load is measured.
class Folder {
  public:
    Folder()
        : path_(std::filesystem::temp_directory_path() /
                ("sm-load-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
        for (const int lines : {365, sm::kMostEntries}) {
            const std::string bytes = generatedYearFile(lines);
            std::FILE* file = std::fopen((path_ / fileName(lines)).c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }
    ~Folder() { std::filesystem::remove_all(path_); }

    static std::string fileName(int lines) { return std::to_string(lines) + ".DAT"; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

Folder& folder() {
    static Folder instance;
    return instance;
}

// The training log's slots as the year access gives them to the load.
struct BenchSlots {
    sm::LogEntry& entry(int n) { return sm::trainingLog.slots[static_cast<std::size_t>(n)]; }
    sm::LogEntry& slot(int n) {
        std::vector<sm::LogEntry>& slots = sm::trainingLog.slots;
        const auto at = static_cast<std::size_t>(n);
        constexpr std::size_t kSlotsAtATime = 64;
        if (at + 1 >= slots.size())
            slots.resize(std::max(at + 2, std::min(slots.capacity(), at + kSlotsAtATime)));
        return slots[at];
    }
    void loaded(const sm::LogEntry& /*entry*/) { ++sm::entryCount; }
};

// The load as the year access runs it, all but its screen line: the open by name, the slots
// cleared and given room from the file's size, every entry read and its pace worked out by
// loadYearEntries, and the close.
void loadYear(const std::string& name) {
    sm::ReadFile file = sm::openYearFileForReading(name);
    for (sm::LogEntry& slot : sm::trainingLog.slots) {
        // Field by field: a copy of the slot set aside and a fresh slot put in its place took
        // a twentieth of the load of a short file.
        slot.kind.clear();
        slot.month = 0;
        slot.day = 0;
        slot.year = 0;
        slot.miles = 0;
        slot.minutes = 0;
        slot.seconds = 0;
    }
    if (off_t bytes = 0; sm::fileSize(file.fd, bytes) == 0)
        sm::trainingLog.slots.reserve(sm::entriesThatFit(static_cast<std::uintmax_t>(bytes)) + 2);
    sm::entryCount = 1;
    BenchSlots slots;
    sm::loadYearEntries(file, slots);
    sm::closeReadFile(file);
}

template <class Step>
double secondsOf(Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration loads the file once and runs the floor once over it, taking turns at going
// first. The time shown is the load's; floor_us is the floor's, ratio the one over the other.
void loadBesideFloor(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder().path());
    const std::string name = Folder::fileName(lines);
    double loadSeconds = 0;
    double floorSeconds = 0;
    long floorLines = 0;
    bool floorFirst = false;
    for (auto _ : state) {
        // Every load is a first one, into the slots the program starts with.
        std::vector<sm::LogEntry>(366).swap(sm::trainingLog.slots);
        floorFirst = !floorFirst;
        if (floorFirst) floorSeconds += secondsOf([&] { floorLines = plainLoad(name.c_str()); });
        const double load = secondsOf([&] { loadYear(name); });
        if (!floorFirst) floorSeconds += secondsOf([&] { floorLines = plainLoad(name.c_str()); });
        loadSeconds += load;
        state.SetIterationTime(load);
    }
    std::filesystem::current_path(before);
    if (floorLines != lines || sm::entryCount != lines + 1) {
        state.SkipWithError("the load and the floor did not both read every line");
        return;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["floor_us"] = floorSeconds / iterations * 1e6;
    state.counters["ratio"] = loadSeconds / floorSeconds;
}
BENCHMARK(loadBesideFloor)
    ->Arg(365)
    ->Arg(sm::kMostEntries)
    ->ArgName("lines")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
