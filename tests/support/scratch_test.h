// A test that runs the program in a scratch folder of its own, with no file faults left over.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include <string_view>

#include "backends/headless/headless_backend.h"
#include "base/file_io.h"
#include "data/training_log.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "support/replay_run.h"

namespace sm::testing {

class ScratchFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { folder = scratchFolder("run"); }
    void TearDown() override { clearFileFaults(); }

    // Runs one routine of the program on a fresh colour screen in the folder, with `keys`
    // typed ahead; what it left on the screen and in the log stays for the test to read.
    void runRoutine(std::string_view keys, void (*routine)()) {
        HeadlessBackend headless({});
        installBackend(&headless);
        resetScreen();
        resetInput();
        resetTrainingLog();
        setDisplayMode(DisplayMode::Color);
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        headless.queueText(keys);
        routine();
        std::filesystem::current_path(previous);
        installBackend(nullptr);
    }

    std::filesystem::path folder;
};

}  // namespace sm::testing
