// Raising failures at the location the running routine last entered.
#include "platform/failure.h"

namespace sm {

int16_t failureLocation = kAtStartUp;

void fail(int16_t condition) {
    throw Failure{condition, failureLocation};
}

}  // namespace sm
