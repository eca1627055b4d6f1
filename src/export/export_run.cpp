// The exporter's work: each year file loaded as the year access loads it, then its rows.
#include "export/export_run.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/failure.h"
#include "command_line/companion_programs.h"
#include "data/calendar.h"
#include "data/full_year.h"
#include "data/year_load.h"
#include "export/export_csv.h"

namespace sm {

namespace {

constexpr std::string_view kProgram = "stridemonitor-export";

// The rows of one year file, added to the table as the load hands out its entries.
struct RowSink {
    std::string fullYearText;
    std::string& rows;
    LogEntry current;
    LogEntry& slot(int /*n*/) {
        current = LogEntry{};
        return current;
    }
    void loaded(const LogEntry& entry) { appendCsvRow(rows, entry, fullYearText); }
};

// Loads the year file `fileName` into the table's rows, and gives the name it has on disk; a
// file that does not load leaves them as they were.
std::string addRows(std::string& table, const std::string& fileName, std::string fullYearText) {
    const std::size_t before = table.size();
    RowSink sink{std::move(fullYearText), table, {}};
    try {
        return loadYearFileNamed(fileName, sink);
    } catch (...) {
        table.resize(before);
        throw;
    }
}

// A row takes about twice the bytes of its line: room for all the files' rows at once, rather
// than the table copied each time it outgrows its room.
void makeRoom(std::string& table, const std::vector<std::string>& fileNames) {
    constexpr std::uintmax_t kRowBytesPerLineByte = 2;
    constexpr std::uintmax_t kMostRoom = std::uintmax_t{256} * 1024 * 1024;
    std::uintmax_t bytes = 0;
    for (const std::string& name : fileNames) {
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(name, sizeError);
        if (!sizeError) bytes += size;
    }
    if (bytes * kRowBytesPerLineByte <= kMostRoom)
        table.reserve(table.size() + static_cast<std::size_t>(bytes * kRowBytesPerLineByte));
}

// The flush makes a full disk or a closed pipe show here, as fwrite alone may only fill the
// buffer. Empty `bytes` count as written, so a year without entries is no error.
bool writeAll(std::FILE* out, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
}

void nameUnloaded(std::FILE* err, const std::string& fileName, const Failure& failure) {
    std::fprintf(err, "%s\n", companionFailureLine(kProgram, failure, fileName).c_str());
}

void nameYearInTwoFiles(std::FILE* err, const YearInTwoFiles& two) {
    std::fprintf(err, "%.*s: %s\n", static_cast<int>(kProgram.size()), kProgram.data(),
                 yearInTwoFilesText(two).c_str());
}

// The whole table is made before any of it is written, so that a year named that does not
// load leaves nothing on standard output, not even the header row.
int exportYears(const ExportCommand& command, std::FILE* out, std::FILE* err) {
    std::string table = csvHeader();
    bool allLoaded = true;
    if (command.years.empty()) {
        // Every year file of the folder, as the report reads them; one that does not load is
        // named and the others go out. An empty one adds no row.
        std::set<std::string> inTwoFiles;
        const auto here = yearFilesHere();
        std::vector<std::string> fileNames;
        for (const auto& [year, names] : here)
            fileNames.insert(fileNames.end(), names.begin(), names.end());
        makeRoom(table, fileNames);
        for (const auto& [year, names] : here) {
            for (const std::string& name : names) {
                try {
                    addRows(table, name, std::to_string(year));
                } catch (const YearInTwoFiles& two) {
                    // Said once for the two names of the year, which is left out.
                    if (inTwoFiles.insert(yearInTwoFilesText(two)).second)
                        nameYearInTwoFiles(err, two);
                    allLoaded = false;
                    continue;
                } catch (const Failure& failure) {
                    nameUnloaded(err, name, failure);
                    allLoaded = false;
                }
            }
        }
    } else {
        std::vector<YearArgument> named;
        std::vector<std::string> fileNames;
        for (const std::string& year : command.years) {
            named.push_back(yearArgument(year));
            fileNames.push_back(named.back().fileName);
        }
        makeRoom(table, fileNames);
        // A file named twice ("88 88.DAT") goes out once: which file a name opens is known
        // once it is open.
        std::set<std::string> exported;
        for (const YearArgument& file : named) {
            const std::size_t before = table.size();
            try {
                const std::string fullYearText = fullYear(file.yearText);
                const std::string onDisk = addRows(table, file.fileName, fullYearText);
                if (!fourDigitYear(fullYearText)) {
                    // No date could be written for its runs: named once and left out, as the
                    // report leaves it out.
                    table.resize(before);
                    std::fprintf(
                        err,
                        "%.*s: %s is left out: its name gives no year, as 26.DAT or 2026.DAT "
                        "does.\n",
                        static_cast<int>(kProgram.size()), kProgram.data(), onDisk.c_str());
                    continue;
                }
                if (!exported.insert(onDisk).second) table.resize(before);
            } catch (const YearInTwoFiles& two) {
                nameYearInTwoFiles(err, two);
                return 1;
            } catch (const Failure& failure) {
                nameUnloaded(err, file.fileName, failure);
                return 1;
            }
        }
    }
    if (!writeAll(out, table)) {
        // The system's reason says what to mend: a full disk, a device gone away.
        std::fprintf(err, "%.*s: cannot write the table: %s\n", static_cast<int>(kProgram.size()),
                     kProgram.data(), std::strerror(errno));
        return 1;
    }
    return allLoaded ? 0 : 1;
}

}  // namespace

std::optional<ExportCommand> parseExportCommand(std::span<const std::string> args,
                                                std::string& error) {
    // No year is every year file of the folder.
    const auto read = readCompanionArguments(args, {}, "", error);
    if (!read) return std::nullopt;
    ExportCommand command;
    command.action = read->action;
    command.folder = read->folder;
    command.dataFolder = read->dataFolder;
    command.years = read->operands;
    return command;
}

std::string_view exportHelpText() {
    return "Usage: stridemonitor-export [--dir FOLDER | --data] [YEAR...]\n"
           "Writes the entries of year files to standard output as one CSV table for a\n"
           "spreadsheet (CR LF line ends), with a date, the miles and km, the time and the\n"
           "paces of each run. YEAR is a year as the year question takes it (88, 1988) or\n"
           "a year file's name (88.DAT); with none, every year file of the folder.\n"
           "  --dir FOLDER  the year files are in FOLDER, not in the current folder\n"
           "  --data        the year files are in the data folder the program's --data uses\n"
           "  --help        shows this text; --version shows the version\n"
           "See also: man stridemonitor-export\n";
}

int runExport(const ExportCommand& command, std::FILE* out, std::FILE* err) {
    // The guard needs a name: an unnamed one would restore the old folder before the export began.
    // Its constructor throws when the folder cannot be entered. `dataFolder` is not looked at
    // here, so the caller must have put the final path in `folder`.
    const InFolder inFolder(command.folder);
    return exportYears(command, out, err);
}

}  // namespace sm
