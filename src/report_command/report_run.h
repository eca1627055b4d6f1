// The report program's work: the command line, then one report over the year files.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/companion_programs.h"
#include "report_command/reports.h"

namespace sm {

enum class ReportForm { Text, Csv, Json };

struct ReportCommand {
    ProgramAction action = ProgramAction::Run;
    std::string folder = ".";
    bool dataFolder = false;
    ReportKind kind = ReportKind::Weeks;
    std::vector<std::string> years;  // none: every year file of the folder
    bool km = false;
    ReportForm form = ReportForm::Text;
    std::optional<double> goal;      // --goal, months only
    bool chart = false;              // --chart: drawn for the terminal
    std::optional<std::string> svg;  // --svg FILE: drawn into FILE ("-": standard output)
};

// The command line after the program's name, read as the other companions read theirs, with
// --goal NUMBER and --svg FILE (or --goal=NUMBER, --svg=FILE) besides; nothing, with `error`
// set, for a bad one.
std::optional<ReportCommand> parseReportCommand(std::span<const std::string> args,
                                                std::string& error);

// What --help prints, lines ending in a newline.
std::string_view reportHelpText();

// Reads the year files in the command's folder and writes the report to `out`: 0, or 1 when a
// year file does not load, named on `err` in the program's words. With years named that ends
// the report, with nothing on `out`; with none the report covers every year that loads.
// Each entry left out for want of a date is named on `err` by its file and line. `today`
// places the goal's year: gone, under way or to come. The current folder is the same again
// on return. With --chart or --svg the report is drawn instead (chart_run.h), for the terminal
// `out` is.
int runReport(const ReportCommand& command, CalendarDate today, std::FILE* out, std::FILE* err);

}  // namespace sm
