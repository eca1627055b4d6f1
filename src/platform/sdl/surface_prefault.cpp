// The pages of a new window surface, asked of the kernel on a thread of its own.
#include "platform/sdl/surface_prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace sm {

namespace {

// Small enough that a stop waits little, large enough that the calls cost nothing beside
// the pages.
constexpr std::size_t kPieceBytes = std::size_t{256} * 1024;

}  // namespace

SurfacePrefault::~SurfacePrefault() {
    finish();
}

void SurfacePrefault::start(void* pixels, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    if (thread_.joinable() || pixels == nullptr || bytes == 0) return;
    const auto pageBytes = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    if (pageBytes == 0) return;
    // madvise takes whole pages: those that lie wholly inside the surface.
    const auto from = reinterpret_cast<std::uintptr_t>(pixels);
    const std::size_t lead = (pageBytes - from % pageBytes) % pageBytes;
    const std::size_t tail = (from + bytes) % pageBytes;
    if (bytes < lead + tail + pageBytes) return;
    auto* const begin = static_cast<std::byte*>(pixels) + lead;
    auto* const end = static_cast<std::byte*>(pixels) + (bytes - tail);
    stop_ = false;
    thread_ = std::thread(&SurfacePrefault::run, this, begin, end);
#else
    (void)pixels;
    (void)bytes;
#endif
}

void SurfacePrefault::finish() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
}

void SurfacePrefault::run(std::byte* begin, std::byte* end) {
#if defined(MADV_POPULATE_WRITE)
    std::byte* at = end;
    while (at > begin && !stop_) {
        const auto left = static_cast<std::size_t>(at - begin);
        const std::size_t piece = left < kPieceBytes ? left : kPieceBytes;
        at -= piece;
        // A kernel before 5.14 does not know the request; one that does fails it only for
        // memory that is no longer mapped. Either way the painting faults the pages itself.
        if (::madvise(at, piece, MADV_POPULATE_WRITE) != 0) return;
    }
#else
    (void)begin;
    (void)end;
#endif
}

}  // namespace sm
