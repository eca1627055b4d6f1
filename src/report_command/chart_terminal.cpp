// The chart in a terminal.
#include "report_command/chart_terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <langinfo.h>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "report_command/chart_colours.h"

namespace sm {

namespace {

void addUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A cell's character: the eighths of a bar as the block elements U+2581 to U+2588; a tick as a
// line low, in the middle or high in its cell; the calendar's steps as the shades and the full
// block. In ASCII a bar is '#' (a top under half a cell '.'), a tick '+', a dot '*' and the
// steps '.', ':', '+' and '#'.
char32_t glyphOf(const ChartCell& cell, bool utf8) {
    const int e = cell.eighths;
    switch (cell.mark) {
        case Mark::Blank:
            return ' ';
        case Mark::Letter:
            return static_cast<unsigned char>(cell.letter);
        case Mark::Rule:
            return utf8 ? U'\u2502' : U'|';
        case Mark::Bar:
            if (!utf8) return e >= 4 ? U'#' : U'.';
            return static_cast<char32_t>(0x2580 + std::clamp(e, 1, 8));
        case Mark::Tick:
            if (!utf8) return U'+';
            return e <= 2 ? U'_' : e <= 6 ? U'\u2500' : U'\u2594';
        case Mark::Dot:
            if (!utf8) return U'*';
            return e <= 2 ? U'.' : e <= 6 ? U'\u00B7' : U'\u02D9';
        case Mark::Shade: {
            constexpr char32_t kUtf8[] = {U'\u2591', U'\u2592', U'\u2593', U'\u2588'};
            constexpr char32_t kAscii[] = {U'.', U':', U'+', U'#'};
            const auto step = static_cast<std::size_t>(std::clamp(e, 1, 4) - 1);
            return utf8 ? kUtf8[step] : kAscii[step];
        }
    }
    return ' ';
}

// The ANSI colour numbers of the palette's colours 0 to 7 (the bright ones are 90 up).
constexpr int kAnsiOrder[] = {0, 4, 2, 6, 1, 5, 3, 7};

// The SGR parameters a cell is drawn with; "" for the terminal's own colours. The palette's
// grey and white stay the terminal's own foreground, which may be a dark one on a light ground.
std::string styleOf(const ChartCell& cell) {
    if (cell.mark == Mark::Blank) return "";
    std::string style;
    if (cell.ink == Ink::Title) style = "1";
    const uint8_t colour = colourOf(cell.ink);
    if (cell.ink != Ink::None && cell.ink != Ink::Title && colour != 7 && colour != 15) {
        const int ansi = (colour < 8 ? 30 : 90) + kAnsiOrder[colour & 7];
        style = std::to_string(ansi);
    }
    // A mark over a bar that reaches it stands on the bar's colour.
    if (cell.back != Ink::None && cell.underEighths >= cell.eighths) {
        const uint8_t back = colourOf(cell.back);
        const int ansi = (back < 8 ? 40 : 100) + kAnsiOrder[back & 7];
        if (!style.empty()) style += ';';
        style += std::to_string(ansi);
    }
    return style;
}

bool noColourAsked(const char* noColor) {
    return noColor != nullptr && noColor[0] != '\0';
}

}  // namespace

ChartTerminal chartTerminal(const ChartEnvironment& environment) {
    ChartTerminal terminal;
    int columns = 0;
    const char* given = environment.columns;
    const std::string_view text = given != nullptr ? given : "";
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), columns);
    if (text.empty() || problem != std::errc{} || end != text.data() + text.size() ||
        columns <= 0) {
        columns = environment.terminalColumns.value_or(100);
    }
    terminal.width = std::clamp(columns, kChartMinWidth, kChartMaxWidth);
    const std::string_view term = environment.term != nullptr ? environment.term : "";
    terminal.utf8 = environment.utf8Locale && !term.starts_with("linux");
    terminal.colour = environment.terminalColumns.has_value() && !term.empty() && term != "dumb" &&
                      !noColourAsked(environment.noColor);
    return terminal;
}

ChartEnvironment chartEnvironment(std::FILE* out) {
    ChartEnvironment environment;
    environment.columns = std::getenv("COLUMNS");
    environment.noColor = std::getenv("NO_COLOR");
    environment.term = std::getenv("TERM");
    const char* codeset = nl_langinfo(CODESET);
    environment.utf8Locale = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    const int fd = fileno(out);
    winsize size{};
    if (fd >= 0 && isatty(fd) != 0) {
        environment.terminalColumns = 0;
        if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
            environment.terminalColumns = size.ws_col;
    }
    return environment;
}

std::string terminalChart(const ChartGrid& grid, bool utf8, bool colour) {
    std::string out;
    for (const auto& row : grid.rows) {
        std::size_t used = row.size();
        while (used > 0 && row[used - 1].mark == Mark::Blank)
            --used;
        std::string style;
        for (std::size_t column = 0; column < used; ++column) {
            const ChartCell& cell = row[column];
            if (colour) {
                const std::string mine = styleOf(cell);
                if (mine != style) {
                    out += style.empty() ? "" : "\x1b[0m";
                    if (!mine.empty()) out += "\x1b[" + mine + "m";
                    style = mine;
                }
            }
            addUtf8(out, glyphOf(cell, utf8));
        }
        if (!style.empty()) out += "\x1b[0m";
        out += '\n';
    }
    return out;
}

}  // namespace sm
