// The pointer-path trace: notes in memory while the program runs, one file when it exits.
#include "backends/x11/present_trace.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace sm::present_trace {

namespace {

struct Note {
    char kind;  // 'm' a move, 'u' an update
    uint64_t startUs;
    uint64_t endUs;
    int rows;
};

struct Trace {
    std::string path;
    std::vector<Note> notes;
    uint64_t updateStartUs = 0;
};

uint64_t nowUs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

void write();

// Notes stay in memory, so that the trace adds no writes to the path it measures. The file is
// written at exit rather than when the window closes: a display that goes away first (the
// X server ended with the program) ends the program through exit().
Trace* trace() {
    static Trace* const kActive = [] {
        const char* path = std::getenv("SM_PRESENT_TRACE");
        if (path == nullptr || *path == '\0') return static_cast<Trace*>(nullptr);
        auto* made = new Trace{path, {}, 0};  // lives to the exit, where it is written
        made->notes.reserve(std::size_t{1} << 16);
        std::atexit(write);
        return made;
    }();
    return kActive;
}

void write() {
    const Trace* t = trace();
    std::FILE* file = std::fopen(t->path.c_str(), "w");
    if (file == nullptr) return;
    for (const Note& note : t->notes) {
        if (note.kind == 'm') {
            std::fprintf(file, "move %llu\n", static_cast<unsigned long long>(note.startUs));
        } else {
            std::fprintf(file, "update %llu %llu %d\n",
                         static_cast<unsigned long long>(note.startUs),
                         static_cast<unsigned long long>(note.endUs), note.rows);
        }
    }
    std::fclose(file);
}

}  // namespace

bool enabled() {
    return trace() != nullptr;
}

void move() {
    const uint64_t now = nowUs();
    trace()->notes.push_back({'m', now, now, 0});
}

void updateStarts() {
    trace()->updateStartUs = nowUs();
}

void updateEnds(int windowRows) {
    Trace* t = trace();
    t->notes.push_back({'u', t->updateStartUs, nowUs(), windowRows});
}

}  // namespace sm::present_trace
