// The window's size as it opens, and the least it may take.
#pragma once

#include <algorithm>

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

}  // namespace sm
