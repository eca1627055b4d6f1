// The backend in use: the one seam every layer above it reaches the display and input through.
#include "screen/backend.h"

namespace sm {

namespace {

Backend* installed = nullptr;

}  // namespace

void installBackend(Backend* backendToUse) {
    installed = backendToUse;
}

Backend& backend() {
    return *installed;
}

}  // namespace sm
