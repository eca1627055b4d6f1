// The listing of the current folder's matching files, with its path and free space.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/file_pattern.h"
#include "screen/screen.h"

namespace sm {

namespace {

constexpr std::size_t kCellWidth = 18;

struct Listed {
    std::string name;
    bool folder = false;
};

// Name part in 8 columns, point and extension in 4, then six blanks or "<DIR> ". A longer
// name is never cut: its cell grows by whole cells.
std::string cellText(const Listed& entry) {
    const std::string name = utf8TextToCp437(entry.name);
    const auto point = name.rfind('.');
    const bool split = point != std::string::npos && point != 0;
    std::string base = split ? name.substr(0, point) : name;
    std::string extension = split ? name.substr(point) : std::string{};
    base.resize(std::max<std::size_t>(base.size(), 8), ' ');
    extension.resize(std::max<std::size_t>(extension.size(), 4), ' ');
    std::string text = base + extension + (entry.folder ? "<DIR> " : "      ");
    text.resize((text.size() + kCellWidth - 1) / kCellWidth * kCellWidth, ' ');
    return text;
}

}  // namespace

void listFiles(std::string_view pattern) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path here = fs::current_path(error);
    printText(utf8TextToCp437(here.string()), Ending::NewLine);

    std::vector<Listed> entries;
    for (fs::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!matchesPattern(name, pattern)) continue;
        std::error_code kindError;
        entries.push_back({name, it->is_directory(kindError)});
    }
    // The folder's own order is arbitrary; names sort the way a reader looks for them.
    std::sort(entries.begin(), entries.end(),
              [](const Listed& a, const Listed& b) { return a.name < b.name; });

    for (const Listed& entry : entries) {
        const std::string text = cellText(entry);
        if (cursorColumn() > 1 &&
            cursorColumn() - 1 + static_cast<int>(text.size()) > kTextColumns) {
            newLine();
        }
        printText(text);
    }
    if (cursorColumn() > 1) newLine();

    const fs::space_info space = fs::space(here.empty() ? fs::path(".") : here, error);
    const long long freeBytes = error ? 0 : static_cast<long long>(space.available);
    printWhole(freeBytes);
    printText("Bytes free", Ending::NewLine);
}

}  // namespace sm
