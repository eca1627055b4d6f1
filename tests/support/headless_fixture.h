// A test fixture that puts the screen and input layers on a fresh headless backend.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "backends/headless/headless_backend.h"
#include "screen/backend.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace sm::testing {

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override { useBackend({}); }
    void TearDown() override { installBackend(nullptr); }

    // Starts over on a backend with these options, in the given display mode.
    void useBackend(HeadlessBackend::Options options, DisplayMode mode = DisplayMode::Color) {
        headless = std::make_unique<HeadlessBackend>(options);
        installBackend(headless.get());
        resetScreen();
        resetInput();
        setDisplayMode(mode);
        mousePresent = options.pointer ? kTrue : kFalse;
    }

    std::unique_ptr<HeadlessBackend> headless;
};

}  // namespace sm::testing
