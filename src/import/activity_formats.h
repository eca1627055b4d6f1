// The activity formats the importer knows, in the order they are tried.
#pragma once

#include <cstdint>
#include <span>

#include "import/activity.h"

namespace sm {

// One kind of activity file, recognised by its content.
struct ActivityFormat {
    bool (*looksLike)(std::span<const std::uint8_t> bytes);
    ActivityFile (*read)(std::span<const std::uint8_t> bytes);
    // The same with what the command line adds, for a format that needs it (a table's unit).
    ActivityFile (*readWith)(std::span<const std::uint8_t> bytes,
                             const ReadOptions& options) = nullptr;
};

// FIT first (the binary form), then GPX, TCX, and the loosest, a CSV table, last.
std::span<const ActivityFormat> activityFormats();

}  // namespace sm
