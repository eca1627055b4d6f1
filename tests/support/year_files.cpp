// Year-file fixtures for tests.
#include "support/year_files.h"

namespace sm::testing {

// Copies a stored year file into a test's folder, replacing one already there, or builds the text
// of one in memory. Each generated row follows from its index alone.
void copyFixture(const std::string& name, const std::filesystem::path& folder,
                 const std::string& as) {
    const auto source = std::filesystem::path(SM_SOURCE_DIR) / "tests" / "files" / name;
    std::filesystem::copy_file(source, folder / (as.empty() ? name : as),
                               std::filesystem::copy_options::overwrite_existing);
}

std::string generatedYear(int entries) {
    std::string text;
    for (int i = 0; i < entries; ++i) {
        // Month and day step together, so entry 12 is month 1, day 13; days stop at 28, which
        // every month has.
        text += "T, " + std::to_string(i % 12 + 1) + "  " + std::to_string(i % 28 + 1) +
                " 88 6.2  45  30 \r\n";
    }
    return text;
}

std::string generatedMonth(int month, int runs) {
    std::string text;
    for (int i = 0; i < runs; ++i) {
        text += "T, " + std::to_string(month) + "  " + std::to_string(i % 31 + 1) + " 88 6.2  " +
                std::to_string(30 + i) + "  0 \r\n";
    }
    return text;
}

}  // namespace sm::testing
