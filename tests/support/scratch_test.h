// A test that runs the program in a scratch folder of its own, with no file faults left over.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_io.h"
#include "support/replay_run.h"

namespace sm::testing {

class ScratchFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { folder = scratchFolder("run"); }
    void TearDown() override { clearFileFaults(); }
    std::filesystem::path folder;
};

}  // namespace sm::testing
