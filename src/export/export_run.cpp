// The exporter's work: each year file loaded as the year access loads it, then its rows.
#include "export/export_run.h"

#include <filesystem>

#include "base/failure.h"
#include "companions/companion_programs.h"
#include "export/export_csv.h"
#include "log/full_year.h"
#include "log/year_load.h"

namespace sm {

namespace {

// The rows of one year file, gathered as the load hands out its entries.
struct RowSink {
    std::string fullYearText;
    std::string rows;
    LogEntry current;
    LogEntry& slot(int /*n*/) {
        current = LogEntry{};
        return current;
    }
    void loaded(const LogEntry& entry) { rows += csvRow(entry, fullYearText); }
};

bool writeAll(std::FILE* out, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
}

int exportYears(const ExportCommand& command, std::FILE* out, std::FILE* err) {
    if (!writeAll(out, csvHeader())) {
        std::fprintf(err, "stridemonitor-export: cannot write the table\n");
        return 1;
    }
    for (const std::string& year : command.years) {
        const YearArgument named = yearArgument(year);
        RowSink sink{fullYear(named.yearText), {}, {}};
        try {
            loadYearFileNamed(named.fileName, sink);
        } catch (const YearInTwoFiles& two) {
            std::fprintf(err, "stridemonitor-export: %s\n", yearInTwoFilesText(two).c_str());
            return 1;
        } catch (const Failure& failure) {
            std::fprintf(err, "%s\n",
                         companionFailureLine("stridemonitor-export", failure).c_str());
            return 1;
        }
        if (!writeAll(out, sink.rows)) {
            std::fprintf(err, "stridemonitor-export: cannot write the table\n");
            return 1;
        }
    }
    return 0;
}

}  // namespace

std::optional<ExportCommand> parseExportCommand(std::span<const std::string> args,
                                                std::string& error) {
    const auto read = readCompanionArguments(args, {}, "no year to export", error);
    if (!read) return std::nullopt;
    ExportCommand command;
    command.action = read->action;
    command.folder = read->folder;
    command.dataFolder = read->dataFolder;
    command.years = read->operands;
    return command;
}

std::string_view exportHelpText() {
    return "Usage: stridemonitor-export [--dir FOLDER | --data] YEAR...\n"
           "Writes the entries of year files to standard output as one CSV table for a\n"
           "spreadsheet (CR LF line ends), with a date, the miles and km, the time and the\n"
           "paces of each run. YEAR is a year as the year question takes it (88, 1988) or\n"
           "a year file's name (88.DAT).\n"
           "  --dir FOLDER  the year files are in FOLDER, not in the current folder\n"
           "  --data        the year files are in the data folder the program's --data uses\n"
           "  --help        shows this text; --version shows the version\n"
           "See also: man stridemonitor-export\n";
}

int runExport(const ExportCommand& command, std::FILE* out, std::FILE* err) {
    const InFolder inFolder(command.folder);
    return exportYears(command, out, err);
}

}  // namespace sm
