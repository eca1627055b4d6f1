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

// `runs` training runs of one month of '88.DAT', 6.2 miles each: the n-th (from 0) on day
// n % 31 + 1 in 30 + n minutes, so that every row can be told apart.
std::string generatedMonth(int month, int runs);

}  // namespace sm::testing
