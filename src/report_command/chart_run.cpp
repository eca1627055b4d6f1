// The report drawn.
#include "report_command/chart_run.h"

#include "report_command/chart_figures.h"
#include "report_command/chart_layout.h"
#include "report_command/chart_svg.h"

namespace sm {

// Works out the chosen year's figures once and lays them out separately for the terminal and for
// the SVG, as the two differ in width. Whatever is meant for standard output is handed back in
// `text` and not printed here, while an SVG for a named file is written straight away.
bool chartOnStandardOutput(const ReportCommand& command) {
    if (command.kind == ReportKind::Records) return false;
    return command.chart || (command.svg && *command.svg == "-");
}

bool drawChart(const ReportCommand& command, const RunLog& log, const ReportOptions& options,
               const ChartTerminal& terminal, std::string& text, std::FILE* err) {
    const auto year = chartYear(command.years, log);
    if (!year) {
        std::fprintf(err, "stridemonitor-report: no year to draw\n");
        // Having no year to draw is reported but still returns true: false is kept for a file that
        // could not be written.
        return true;
    }
    const ChartFigures figures = chartFigures(command.kind, log, options, *year);
    if (command.chart && command.kind != ReportKind::Records)
        text = terminalChart(chartLayout(figures, terminal.width), terminal.utf8, terminal.colour);
    if (!command.svg) return true;
    const std::string svg = svgChart(chartLayout(figures, kSvgColumns));
    if (*command.svg == "-") {
        text = svg;
        return true;
    }
    std::string why;
    if (!writeFreshFile(*command.svg, svg, why)) {
        std::fprintf(err, "stridemonitor-report: cannot write the chart to %s: %s\n",
                     command.svg->c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace sm
