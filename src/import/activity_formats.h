// The activity formats the importer knows, in the order they are tried.
#pragma once

#include <span>

#include "import/import_run.h"

namespace sm {

// FIT first (the binary form), then GPX, TCX, and the loosest, a CSV table, last.
std::span<const ActivityFormat> activityFormats();

}  // namespace sm
