// For tests of steps that may fail: the condition a step failed with.
#pragma once

#include <cstdint>
#include <optional>

#include "base/failure.h"

namespace sm::testing {

// The condition a step failed with, or nothing when it completed.
template <typename Step>
std::optional<int16_t> failureOf(Step step) {
    try {
        step();
    } catch (const Failure& failure) {
        return failure.condition;
    }
    return std::nullopt;
}

}  // namespace sm::testing
