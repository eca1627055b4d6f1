// Runs one of the programs beside the main one, built as it is installed, in a folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace sm::testing {

struct ProgramRun {
    int exitCode = -1;
    std::string out;  // standard output, byte for byte
    std::string errors;
};

// Runs `program` with `arguments` (shell words, quoted by the caller) in `folder`.
ProgramRun runProgram(const std::string& program, const std::string& arguments,
                      const std::filesystem::path& folder);

// All that was written to `stream` (a temporary file standing in for standard output or
// error), which it then closes.
std::string readStream(std::FILE* stream);

}  // namespace sm::testing
