// The pages of a new window surface, asked of the kernel on a thread of its own.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace sm {

// A new window surface is fresh shared memory: the kernel hands out each of its pages on the
// first write, about 1200 of them for the default window, and that took longer than
// converting and writing the whole first frame. A thread asks for them from the last row
// upwards while the program makes its first frame and then paints it from the top, so the
// two meet in the middle. The thread only asks the kernel to map the pages (it never reads
// or writes the pixels), so it cannot race with the painting, and a surface that SDL frees
// meanwhile only makes the request fail.
class SurfacePrefault {
  public:
    SurfacePrefault() = default;
    ~SurfacePrefault();
    SurfacePrefault(const SurfacePrefault&) = delete;
    SurfacePrefault& operator=(const SurfacePrefault&) = delete;

    // Starts on the `bytes` at `pixels`; does nothing where a thread runs already or the
    // kernel cannot be asked.
    void start(void* pixels, std::size_t bytes);
    // Stops the thread after the piece it is at and waits for it.
    void finish();

  private:
    void run(std::byte* begin, std::byte* end);

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace sm
