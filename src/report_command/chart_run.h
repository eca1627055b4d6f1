// The report drawn: the chart of one year for the terminal, and its SVG for a file.
#pragma once

#include <cstdio>
#include <string>

#include "report_command/chart_terminal.h"
#include "report_command/report_run.h"

namespace sm {

// Whether the command's standard output is a chart or an SVG rather than the table: records
// keeps its table under --chart.
bool chartOnStandardOutput(const ReportCommand& command);

// Draws the command's chart of the year chartYear chooses: with --chart its rows for the
// terminal `terminal` describes in `text`, with --svg FILE the picture written to FILE (to
// `text` for "-"). Nothing drawn, and a line on `err`, where no year loaded. False, with the
// reason on `err`, where the file cannot be written.
bool drawChart(const ReportCommand& command, const RunLog& log, const ReportOptions& options,
               const ChartTerminal& terminal, std::string& text, std::FILE* err);

}  // namespace sm
