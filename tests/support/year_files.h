// Year-file fixtures for tests: copies from tests/files and small generated files.
#pragma once

#include <filesystem>
#include <string>

namespace sm::testing {

// Copies tests/files/NAME into the folder, under `as` when given.
void copyFixture(const std::string& name, const std::filesystem::path& folder,
                 const std::string& as = {});

// A year file of `entries` lines like 'T, 3  5 88 6.2  45  30 ' with days counting up.
std::string generatedYear(int entries);

}  // namespace sm::testing
