// The window's size as it opens, and the least it may take.
#pragma once

#include <algorithm>
#include <optional>

namespace sm {

inline constexpr int kDefaultWindowWidth = 1280;
inline constexpr int kDefaultWindowHeight = 960;
// The smallest window that shows every canvas pixel at the canvas's 4:3 shape.
inline constexpr int kMinimumWindowWidth = 640;
inline constexpr int kMinimumWindowHeight = 480;

struct WindowSize {
    int width = kDefaultWindowWidth;
    int height = kDefaultWindowHeight;

    bool operator==(const WindowSize&) const = default;
};

// The default window, shrunk to stay 4:3 where the desktop's usable area is smaller than it
// (with room for a title bar), and never below the least size.
constexpr WindowSize openingWindowSize(int usableWidth, int usableHeight) {
    constexpr int kTitleBar = 40;
    const int roomHeight = usableHeight - kTitleBar;
    if (usableWidth >= kDefaultWindowWidth && roomHeight >= kDefaultWindowHeight) return {};
    const int width = std::min(usableWidth, roomHeight * 4 / 3);
    return {std::max(width, kMinimumWindowWidth), std::max(width * 3 / 4, kMinimumWindowHeight)};
}

// Window managers keep the window at its minimum size; without one, a client can still shrink
// it, so it grows back. A size that something insists on is left alone, as asking again would
// only go round in circles with it.
class MinimumSizeKeeper {
  public:
    // The size to ask for once the window has taken `width` x `height`, or nothing.
    constexpr std::optional<WindowSize> sizeToAsk(int width, int height) {
        if (width >= kMinimumWindowWidth && height >= kMinimumWindowHeight) return std::nullopt;
        if (refusedWidth_ == width && refusedHeight_ == height) return std::nullopt;
        refusedWidth_ = width;
        refusedHeight_ = height;
        return WindowSize{std::max(width, kMinimumWindowWidth),
                          std::max(height, kMinimumWindowHeight)};
    }

  private:
    // The last size under the minimum that was asked away from.
    int refusedWidth_ = -1;
    int refusedHeight_ = -1;
};

}  // namespace sm
