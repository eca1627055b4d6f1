// Runs the scripted runner on a script in a scratch folder and reads back what it wrote.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless_backend.h"

namespace sm::testing {

struct ReplayRun {
    int exitCode = -1;
    std::string errors;  // what the runner wrote to standard error
    std::filesystem::path folder;

    // The text dump of a shot, and single lines of it: row 1 to 25 of the characters, of
    // the colours.
    std::string shot(const std::string& name) const;
    std::string row(const std::string& name, int row) const;
    std::string colourRow(const std::string& name, int row) const;
    std::string headerLine(const std::string& name, int line) const;
    // The RGB of one pixel of the shot's picture.
    std::vector<int> pixel(const std::string& name, int x, int y) const;
    // The whole picture, read once, for tests that look at many pixels of one shot.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgb;
        std::vector<int> at(int x, int y) const;
    };
    Picture picture(const std::string& name) const;
};

// The general error screen's row 5: the condition code, then the location from column 15.
std::string errorCodesRow(int condition, int location);

// A fresh folder in the temporary folder, named after the test, emptied before use.
std::filesystem::path scratchFolder(const std::string& name);

// Runs `script` with the runner's flags in `folder` (a fresh scratch folder when empty).
ReplayRun runReplay(const std::string& script, const std::string& flags = "",
                    const std::filesystem::path& folder = {});

// The same, inside this process, so that a test can inject file faults first and look at the
// training log afterwards. exitCode is the program's own exit status.
ReplayRun runProgramHere(const std::string& script, const std::filesystem::path& folder,
                         HeadlessBackend::Options display = {});

// The same in a folder that is removed once the program stands in it; the shots go to
// `shotsFolder`.
ReplayRun runProgramInRemovedFolder(const std::string& script,
                                    const std::filesystem::path& shotsFolder);

// The bytes of a file, and writing one.
std::string fileBytes(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace sm::testing
