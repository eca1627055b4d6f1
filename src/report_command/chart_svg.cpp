// The chart as SVG.
#include "report_command/chart_svg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "report_command/chart_colours.h"

namespace sm {

namespace {

// Cells no taller than this, so that a short chart (the calendar) keeps its shape and the
// picture's foot stays blue.
constexpr double kTallestCell = 22;
// The ground left blue round the chart.
constexpr double kMargin = SvgCells{}.margin;

std::string colourText(uint8_t colour) {
    const Rgb rgb = kPalette[colour & 15];
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.r, rgb.g, rgb.b);
    return text;
}

std::string inkText(Ink ink) {
    return colourText(colourOf(ink));
}

// Pixel edges rounded once, so that cells side by side and one above the other share theirs
// and show no seam between them.
struct Edges {
    SvgCells cells;
    long x(double column) const { return std::lround(kMargin + column * cells.width); }
    long y(double row) const { return std::lround(kMargin + row * cells.height); }
};

void addRect(std::string& out, long x0, long y0, long x1, long y1, const std::string& fill) {
    if (x1 <= x0 || y1 <= y0) return;
    out += "<rect x=\"" + std::to_string(x0) + "\" y=\"" + std::to_string(y0) + "\" width=\"" +
           std::to_string(x1 - x0) + "\" height=\"" + std::to_string(y1 - y0) + "\" fill=\"" +
           fill + "\"/>\n";
}

// The height of a level `eighths` up from the foot of row `row`.
double levelRow(int row, int eighths) {
    return row + 1 - eighths / 8.0;
}

void addShapes(std::string& out, const ChartGrid& grid, const Edges& edges) {
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        const auto& row = grid.rows[r];
        const int y = static_cast<int>(r);
        for (std::size_t c = 0; c < row.size();) {
            const ChartCell& cell = row[c];
            // Cells alike side by side are one shape: a wide bar, a line of ticks.
            std::size_t end = c + 1;
            if (cell.mark == Mark::Bar || cell.mark == Mark::Tick)
                while (end < row.size() && row[end] == cell)
                    ++end;
            const long x0 = edges.x(static_cast<double>(c));
            const long x1 = edges.x(static_cast<double>(end));
            const long foot = edges.y(y + 1);
            switch (cell.mark) {
                case Mark::Bar:
                    addRect(out, x0, edges.y(levelRow(y, cell.eighths)), x1, foot,
                            inkText(cell.ink));
                    break;
                case Mark::Tick:
                case Mark::Dot: {
                    if (cell.back != Ink::None)
                        addRect(out, x0, edges.y(levelRow(y, cell.underEighths)), x1, foot,
                                inkText(cell.back));
                    const long level = edges.y(levelRow(y, cell.eighths));
                    if (cell.mark == Mark::Tick) {
                        addRect(out, x0, level - 1, x1, level + 1, inkText(cell.ink));
                    } else {
                        const double radius = std::max(2.0, edges.cells.width / 3);
                        char circle[160];
                        std::snprintf(circle, sizeof circle,
                                      "<circle cx=\"%.1f\" cy=\"%ld\" r=\"%.1f\" fill=\"%s\"/>\n",
                                      kMargin + (static_cast<double>(c) + 0.5) * edges.cells.width,
                                      level, radius, inkText(cell.ink).c_str());
                        out += circle;
                    }
                    break;
                }
                case Mark::Rule: {
                    const long middle = edges.x(static_cast<double>(c) + 0.5);
                    addRect(out, middle, edges.y(y), middle + 1, foot, inkText(Ink::Plain));
                    break;
                }
                case Mark::Shade:
                    // A hair of the ground round each day, so that the days stand apart.
                    addRect(out, x0 + 1, edges.y(y) + 1, x1 - 1, foot - 1, inkText(cell.ink));
                    break;
                case Mark::Blank:
                case Mark::Letter:
                    break;
            }
            c = end;
        }
    }
}

// The words of each row, a run of letters of one ink with single blanks inside it as one text,
// stretched to its cells so that it stands where the terminal would show it.
void addTexts(std::string& out, const ChartGrid& grid, const Edges& edges) {
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        const auto& row = grid.rows[r];
        for (std::size_t c = 0; c < row.size();) {
            if (row[c].mark != Mark::Letter) {
                ++c;
                continue;
            }
            const Ink ink = row[c].ink;
            std::string words(1, row[c].letter);
            std::size_t end = c + 1;
            for (;;) {
                if (end < row.size() && row[end].mark == Mark::Letter && row[end].ink == ink) {
                    words += row[end++].letter;
                } else if (end + 1 < row.size() && row[end].mark == Mark::Blank &&
                           row[end + 1].mark == Mark::Letter && row[end + 1].ink == ink) {
                    words += ' ';
                    ++end;
                } else {
                    break;
                }
            }
            char place[160];
            std::snprintf(place, sizeof place,
                          "<text x=\"%ld\" y=\"%.1f\" textLength=\"%ld\" fill=\"%s\">",
                          edges.x(static_cast<double>(c)),
                          kMargin + (static_cast<double>(r) + 0.75) * edges.cells.height,
                          edges.x(static_cast<double>(end)) - edges.x(static_cast<double>(c)),
                          inkText(ink).c_str());
            out += place;
            out += xmlEscaped(words);
            out += "</text>\n";
            c = end;
        }
    }
}

}  // namespace

SvgCells svgCells(const ChartGrid& grid) {
    const double rows = std::max<double>(1, static_cast<double>(grid.rows.size()));
    return {(kSvgWidth - 2 * kMargin) / std::max(1, grid.width),
            std::min(kTallestCell, (kSvgHeight - 2 * kMargin) / rows)};
}

std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

std::string svgChart(const ChartGrid& grid) {
    const Edges edges{svgCells(grid)};
    const std::string width = std::to_string(kSvgWidth);
    const std::string height = std::to_string(kSvgHeight);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + " " + height + "\">\n";
    out += "<title>" + xmlEscaped(grid.title) + "</title>\n";
    out += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
           colourText(kChartGround) + "\"/>\n";
    out += "<g shape-rendering=\"crispEdges\">\n";
    addShapes(out, grid, edges);
    out += "</g>\n";
    char font[96];
    std::snprintf(font, sizeof font, "<g font-family=\"monospace\" font-size=\"%.1f\">\n",
                  std::min(edges.cells.height * 0.7, edges.cells.width / 0.6));
    out += font;
    addTexts(out, grid, edges);
    out += "</g>\n</svg>\n";
    return out;
}

namespace {

// Writes all of `bytes` to `fd`; false with errno set when that fails.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// A pipe, a terminal or /dev/null is written into: made anew, the name would stop being what
// it is for every other program.
bool writeIntoStream(const std::string& path, const std::string& bytes, std::string& error) {
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    bool written = fd >= 0 && writeAll(fd, bytes);
    int failure = written ? 0 : errno;
    if (fd >= 0 && close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (!written) error = std::strerror(failure != 0 ? failure : EIO);
    return written;
}

}  // namespace

bool writeFreshFile(const std::string& path, const std::string& bytes, std::string& error) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        if (S_ISBLK(info.st_mode)) {
            error = "it is a disk, not a file";
            return false;
        }
        return writeIntoStream(path, bytes, error);
    }
    std::string name = path + ".new-XXXXXX";
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    name = pattern.data();
    // mkstemp makes the file for its owner alone; a picture is read as any new file is.
    const mode_t mask = umask(0);
    umask(mask);
    bool written = fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, bytes);
    int failure = written ? 0 : errno;
    if (close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && std::rename(name.c_str(), path.c_str()) != 0) {
        written = false;
        failure = errno;
    }
    if (!written) {
        unlink(name.c_str());
        error = std::strerror(failure != 0 ? failure : EIO);
    }
    return written;
}

}  // namespace sm
