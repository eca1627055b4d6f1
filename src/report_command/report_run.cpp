// The report program's work.
#include "report_command/report_run.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/failure.h"
#include "data/year_file_access.h"
#include "report_command/chart_run.h"

namespace sm {

namespace {

// Opens the lines written to standard error. It is a string_view, which carries a length and not a
// promised end, so the printf calls below pass that length with %.*s.
constexpr std::string_view kProgram = "stridemonitor-report";

// True only when the whole text is one finite number above 0: "12.5" passes, while "12km" stops
// short of the end, "inf" is parsed but not finite, and "" is no number. `value` may be changed
// even on false ("12km" leaves 12 in it), so look at the result first.
bool positiveNumber(std::string_view text, double& value) {
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    return problem == std::errc{} && end == text.data() + text.size() && std::isfinite(value) &&
           value > 0;
}

// The check the argument reader is handed for --goal. It goes through positiveNumber, as the later
// conversion does, so both accept the same texts.
bool goalDistance(std::string_view text) {
    double number = 0;
    return positiveNumber(text, number);
}

// The flush belongs to the test: fwrite may only fill the stream's buffer, and a full disk then
// shows first when that is written out. Empty bytes still flush and count as written.
bool writeAll(std::FILE* out, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
}

}  // namespace

// Turns the arguments into a command in two stages: each option is taken on its own, then the
// combinations that contradict each other are refused. Each refusal made here sets `error` and
// gives nullopt.
std::optional<ReportCommand> parseReportCommand(std::span<const std::string> args,
                                                std::string& error) {
    constexpr std::string_view kFlags[] = {"--km", "--csv", "--json", "--chart"};
    // The picture's file is checked below, where an empty name is said as a missing one.
    constexpr ValuedOption kValued[] = {
        {"--goal", goalDistance, "a distance", "a distance above 0", "the goal"},
        {"--svg", nullptr, "a file", "a file", "the picture's file"}};
    const auto read = readCompanionArguments(args, kFlags, "no report named", error, kValued);
    if (!read) return std::nullopt;
    ReportCommand command;
    command.action = read->action;
    // Any action but Run ends here, before the operands are touched, so such a command carries no
    // report kind.
    if (command.action != ProgramAction::Run) return command;
    for (const auto& [option, value] : read->values) {
        double number = 0;
        if (option == "--svg") {
            if (value.empty()) {
                error = "--svg needs a file";
                return std::nullopt;
            }
            command.svg = value;
        } else if (positiveNumber(value, number)) {
            command.goal = number;  // as the reading accepted it
        }
    }
    command.folder = read->folder;
    command.dataFolder = read->dataFolder;
    for (const std::string& flag : read->flags) {
        if (flag == "--km") command.km = true;
        if (flag == "--chart") command.chart = true;
        // Worked out for every flag, so --km gives Json here too; the value counts only inside the
        // test below.
        const ReportForm form = flag == "--csv" ? ReportForm::Csv : ReportForm::Json;
        if (flag == "--csv" || flag == "--json") {
            // Text means no form has been chosen yet. Giving --csv twice is accepted, since the
            // form stays the same; --csv with --json is refused in either order.
            if (command.form != ReportForm::Text && command.form != form) {
                error = "--csv and --json both choose the form; give one";
                return std::nullopt;
            }
            command.form = form;
        }
    }
    // The first operand is the report. front() needs a list that is not empty, so this relies on
    // the reading having refused a command without operands.
    const auto kind = reportNamed(read->operands.front());
    if (!kind) {
        error = "unknown report " + read->operands.front() +
                " (weeks, months, records, load, days or eddington)";
        return std::nullopt;
    }
    command.kind = *kind;
    // The combinations are tested only now, when every option and the report are known, so their
    // order on the command line does not matter.
    if (command.goal && command.kind != ReportKind::Months) {
        error = "--goal goes with the months report";
        return std::nullopt;
    }
    if (command.chart && command.form != ReportForm::Text) {
        error = "--chart draws the report, --csv and --json write its table; give one";
        return std::nullopt;
    }
    if (command.svg && command.kind == ReportKind::Records) {
        error = "records is a table; --svg draws weeks, months, load, days or eddington";
        return std::nullopt;
    }
    // "-" alone is fine, as the picture is then all that goes out. With a chart or a table as
    // well, two documents would run together in one stream.
    if (command.svg && *command.svg == "-" && (command.chart || command.form != ReportForm::Text)) {
        error = "--svg - writes to standard output, where the report goes; give a file";
        return std::nullopt;
    }
    // "weeks 26 27" leaves 26 and 27; "weeks" alone leaves an empty list, which readRunLog takes
    // as every year file.
    command.years.assign(read->operands.begin() + 1, read->operands.end());
    return command;
}

std::string_view reportHelpText() {
    return "Usage: stridemonitor-report [--dir FOLDER | --data] [--km] [--csv | --json]\n"
           "       [--chart] [--svg FILE] [--goal DISTANCE] REPORT [YEAR...]\n"
           "Prints a report over year files: an aligned table, or CSV, or JSON. YEAR is a\n"
           "year as the year question takes it (26, 1988) or a year file's name (26.DAT);\n"
           "with none, every year file of the folder.\n"
           "Reports:\n"
           "  weeks      each ISO week: runs, races, distance, time, pace, longest run, and\n"
           "             the same week a year before\n"
           "  months     each month and the year: the same, beside the month a year before\n"
           "  records    the fastest race at each standard distance, and predicted times\n"
           "  load       each week's distance over the average of the four weeks before\n"
           "  days       days with runs, the longest streak and the one at the last entry\n"
           "  eddington  the Eddington number, and the days the next one still needs\n"
           "Options:\n"
           "  --dir FOLDER   the year files are in FOLDER, not in the current folder\n"
           "  --data         the year files are in the data folder the program's --data uses\n"
           "  --km           distances in km and paces a km\n"
           "  --csv          a CSV table (CR LF line ends) for a spreadsheet\n"
           "  --json         one JSON document: times in seconds, paces in seconds a mile or km\n"
           "  --goal NUMBER  months: the year's goal in miles (km with --km), and the way to it\n"
           "  --chart        draws the report of one year (the last named, else the latest)\n"
           "                 in the terminal's width; records stays a table\n"
           "  --svg FILE     draws that chart into FILE as an SVG picture (- for standard\n"
           "                 output), and prints no table unless --csv or --json asks\n"
           "  --help         shows this text; --version shows the version\n"
           "See also: man stridemonitor-report\n";
}

// The lines for standard error of what the report leaves out: the years that did not load,
// files whose name gives no year, and the entries whose month and day make no date.
std::string leftOutLines(const RunLog& log) {
    const std::string program(kProgram);
    std::string lines;
    for (const UnloadedYear& year : log.unloaded)
        lines += companionFailureLine(kProgram, year.failure, year.file) + "\n";
    for (const std::string& year : log.yearsInTwoFiles) {
        lines += program;
        lines += ": ";
        lines += year;
        lines += "\n";
    }
    for (const std::string& file : log.yearless) {
        lines += program;
        lines += ": ";
        lines += file;
        lines += " is left out: its name gives no year, as 26.DAT or 2026.DAT does.\n";
    }
    for (const UndatedEntry& entry : log.undated) {
        lines += program;
        lines += ": line ";
        lines += std::to_string(entry.line);
        lines += " of ";
        lines += entry.file;
        lines += " is left out: its month and day make no date.\n";
    }
    return lines;
}

// Returns the exit status: 0 when all went well, 1 on a failure or when a year was left out.
int runReport(const ReportCommand& command, CalendarDate today, std::FILE* out, std::FILE* err) {
    RunLog log;
    {
        // The braces end inFolder's life once the years are read, before any picture or report is
        // written.
        const InFolder inFolder(command.folder);
        // Both exceptions come from years named on the command line; with none named, and for
        // neighbouring years, readRunLog notes the trouble in the log instead. Nothing has gone to
        // `out` yet.
        try {
            log = readRunLog(command.years);
        } catch (const YearInTwoFiles& two) {
            std::fprintf(err, "%.*s: %s\n", static_cast<int>(kProgram.size()), kProgram.data(),
                         yearInTwoFilesText(two).c_str());
            return 1;
        } catch (const UnloadedYear& unloaded) {
            std::fprintf(err, "%s\n",
                         companionFailureLine(kProgram, unloaded.failure, unloaded.file).c_str());
            return 1;
        }
    }
    const std::string leftOut = leftOutLines(log);
    // Goes to `err`, so that a CSV or JSON table on `out` stays free of messages.
    std::fwrite(leftOut.data(), 1, leftOut.size(), err);
    const ReportOptions options{command.km, command.goal, today};
    std::string text;
    if (command.svg || chartOnStandardOutput(command)) {
        if (!drawChart(command, log, options, chartTerminal(chartEnvironment(out)), text, err))
            return 1;
    }
    // The table, unless a chart took standard output or only a picture was asked for.
    if (!chartOnStandardOutput(command) && (!command.svg || command.form != ReportForm::Text)) {
        const ReportTable table = buildReport(command.kind, log, options);
        text = command.form == ReportForm::Csv    ? csvReport(table)
               : command.form == ReportForm::Json ? jsonReport(table)
                                                  : textReport(table);
    }
    if (!writeAll(out, text)) {
        // The system's reason says what to mend: a full disk, a device gone away.
        std::fprintf(err, "%.*s: cannot write the report: %s\n", static_cast<int>(kProgram.size()),
                     kProgram.data(), std::strerror(errno));
        return 1;
    }
    // A year that did not load is a fault the runner has to mend, even with the rest shown.
    return log.unloaded.empty() && log.yearsInTwoFiles.empty() ? 0 : 1;
}

}  // namespace sm
