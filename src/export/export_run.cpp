// The exporter's work: each year file loaded as the year access loads it, then its rows.
#include "export/export_run.h"

#include <filesystem>

#include "export/export_csv.h"
#include "log/full_year.h"
#include "log/year_load.h"
#include "platform/companion_programs.h"
#include "platform/cp437.h"
#include "platform/failure.h"

namespace sm {

namespace {

constexpr std::string_view kExtension = ".DAT";

bool endsWithExtension(std::string_view name) {
    if (name.size() < kExtension.size()) return false;
    const std::string_view tail = name.substr(name.size() - kExtension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char ch =
            tail[i] >= 'a' && tail[i] <= 'z' ? static_cast<char>(tail[i] - 32) : tail[i];
        if (ch != kExtension[i]) return false;
    }
    return true;
}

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
        // "26" names 26.DAT as the year question does; a name with the extension stands.
        const bool isName = endsWithExtension(year);
        const std::string name = isName ? year : year + std::string(kExtension);
        const std::string yearText =
            isName ? year.substr(0, year.size() - kExtension.size()) : year;
        RowSink sink{fullYear(yearText), {}, {}};
        try {
            loadYearFileNamed(name, sink);
        } catch (const Failure& failure) {
            // The program's own line after its error screen, so one reading serves both.
            std::string line = "stridemonitor-export: error " + std::to_string(failure.condition) +
                               " at " + std::to_string(failure.location);
            if (!failure.where.empty()) line += ", " + cp437TextToUtf8(failure.where);
            std::fprintf(err, "%s\n", line.c_str());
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
