// Runs the scripted runner on a script in a scratch folder and reads back what it wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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
};

// A fresh folder under the build's scratch space, removed before use.
std::filesystem::path scratchFolder(const std::string& name);

// Runs `script` with the runner's flags in `folder` (a fresh scratch folder when empty).
ReplayRun runReplay(const std::string& script, const std::string& flags = "",
                    std::filesystem::path folder = {});

}  // namespace sm::testing
