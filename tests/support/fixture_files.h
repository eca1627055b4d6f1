// The bytes of a fixture file under tests/files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sm::testing {

// Reads a whole fixture file unchanged, from SM_SOURCE_DIR where that is defined and otherwise
// from the folder beside this header's own; a file that can't be opened gives an empty string.
inline std::string fixtureBytes(const std::string& name) {
#ifdef SM_SOURCE_DIR
    const std::filesystem::path folder = std::filesystem::path(SM_SOURCE_DIR) / "tests" / "files";
#else
    const std::filesystem::path folder =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "files";
#endif
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace sm::testing
