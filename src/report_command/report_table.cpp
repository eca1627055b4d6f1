// The three written forms of a report.
#include "report_command/report_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "export/export_csv.h"

namespace sm {

namespace {

// The limit is tested against the value before scaling. With the two places at most used here, the
// scaled number stays below 1e14, which a long long holds easily.
constexpr double kLargestScaled = 1e12;

// The value times 10^places as a whole number, rounded half away from zero on its decimal
// digits: a sum of typed values such as 2.345 is a hair below its digits in binary, and
// twelve significant digits give the digits back before the rounding.
long long scaledWhole(double value, int places) {
    // Scaling multiplies by 10 step by step, so the product may carry binary noise. The steps
    // below have to allow for that noise before they round.
    double scaled = value;
    for (int i = 0; i < places; ++i)
        scaled *= 10;
    // Twelve significant digits move the value by at most half a unit of the twelfth, below
    // 5e-12 of it, and reading them back by a unit in the last place more: a value farther than
    // that from a half rounds as its digits do, without printing them.
    const double magnitude = std::fabs(scaled);
    // A scaled 234.4 lies 0.1 from the half, far more than 234.4 * 1e-11, so llround gives 234
    // directly. A scaled 234.49999999999997 is too close to the half and goes on to the printed
    // digits. From 2^52 up a double has no fraction to test.
    if (magnitude < 0x1p52 &&
        std::fabs(magnitude - std::floor(magnitude) - 0.5) > magnitude * 1e-11) {
        return std::llround(scaled);
    }
    // Here 234.49999999999997 prints as "234.5", reads back as exactly 234.5 and rounds to 235.
    // snprintf and strtod use the same locale, so the decimal point written is the one read.
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.12g", scaled);
    return std::llround(std::strtod(digits, nullptr));
}

std::string decimals(double value, int places, bool trimZeros) {
    // This has to come first, since llround has no defined result for NaN or infinity. NaN is the
    // one value that differs from itself.
    if (!std::isfinite(value)) return value != value ? "NaN" : (value < 0 ? "-Inf" : "Inf");
    // Beyond what a whole number of hundredths holds (a mistyped entry of 10^30 miles) the
    // digits are the double's own.
    if (std::fabs(value) >= kLargestScaled) {
        // The largest double has 309 digits before the point, so the buffer also has room for the
        // sign, the point and the places.
        char digits[400];
        std::snprintf(digits, sizeof digits, "%.*f", places, value);
        return digits;
    }
    // The sign comes from the rounded number and not from the value, so -0.001 at two places
    // becomes 0 and prints as "0.00", without a minus.
    const long long whole = scaledWhole(value, places);
    long long magnitude = whole < 0 ? -whole : whole;
    long long unit = 1;
    for (int i = 0; i < places; ++i)
        unit *= 10;
    std::string text = whole < 0 ? "-" : "";
    text += std::to_string(magnitude / unit);
    if (places > 0) {
        std::string fraction = std::to_string(magnitude % unit);
        // The remainder loses its leading zeros as a number. 12.05 is 1205 in hundredths, which
        // leaves 5, and without the padding to "05" it would read as 12.5.
        fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
        // Trimming turns 12.50 into "12.5" and 12.00 into "12". The point is added only if a digit
        // of the fraction is left.
        if (trimZeros) {
            while (!fraction.empty() && fraction.back() == '0')
                fraction.pop_back();
        }
        if (!fraction.empty()) text += "." + fraction;
    }
    return text;
}

// Decides alignment in textReport. An Empty cell does not count as a number, so a gap in a column
// leaves its side to the other cells.
bool numeric(CellKind kind) {
    return kind != CellKind::Text && kind != CellKind::Empty;
}

// The cell as the text table and the CSV show it.
std::string shown(const Cell& cell) {
    switch (cell.kind) {
        case CellKind::Empty:
            return {};
        case CellKind::Text:
            return cell.text;
        case CellKind::Count:
            return decimals(cell.number, 0, false);
        case CellKind::Distance:
        case CellKind::Ratio:
            return twoDecimals(cell.number);
        case CellKind::Time:
        case CellKind::Pace:
            return durationText(cell.number);
        case CellKind::Percent:
            return decimals(cell.number, 1, false) + "%";
    }
    return {};
}

// Bytes from 0x80 up pass through unchanged, so UTF-8 text stays as it came. The cast to unsigned
// char is needed where char is signed: such bytes would be negative there and be taken for control
// characters.
std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char ch : text) {
        if (ch == '"' || ch == '\\') {
            quoted += '\\';
            quoted += ch;
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(ch));
            quoted += escape;
        } else {
            quoted += ch;
        }
    }
    return quoted + "\"";
}

std::string jsonValue(const Cell& cell) {
    switch (cell.kind) {
        case CellKind::Empty:
            return "null";
        case CellKind::Text:
            return jsonString(cell.text);
        case CellKind::Count:
            return decimals(cell.number, 0, false);
        case CellKind::Percent:
            return decimals(cell.number, 1, true);
        default:
            return std::isfinite(cell.number) ? decimals(cell.number, 2, true) : "null";
    }
}

void addPadded(std::string& line, const std::string& text, std::size_t width, bool right) {
    // The min keeps the unsigned subtraction from wrapping round when the text is wider than the
    // column; such a text gets no padding.
    const std::string padding(width - std::min(width, text.size()), ' ');
    line += right ? padding + text : text + padding;
}

// Padding of the last column and blank cells at the end of a row would leave spaces there, so they
// are cut before the newline.
void endLine(std::string& out, std::string line) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    out += line;
    out += '\n';
}

}  // namespace

Cell textCell(std::string text) {
    return {CellKind::Text, 0, std::move(text)};
}

Cell countCell(long long count) {
    return {CellKind::Count, static_cast<double>(count), {}};
}

Cell numberCell(CellKind kind, double number) {
    return {kind, number, {}};
}

std::string durationText(double seconds) {
    // Both tests stand before the cast below, because converting a double that is out of range to
    // long long is undefined.
    if (!std::isfinite(seconds)) return seconds != seconds ? "NaN" : "Inf";
    if (std::fabs(seconds) >= kLargestScaled) return decimals(seconds, 0, false) + " s";
    const bool negative = seconds < 0;
    // Rounding comes before the split into parts, so 59.7 seconds become 60 and show as "1:00",
    // not "0:60". In the default rounding mode 424.5 goes to 424, "7:04". A whole of 3909 splits
    // into 1, 5 and 9, "1:05:09".
    const auto whole = static_cast<long long>(std::nearbyint(std::fabs(seconds)));
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    const long long rest = whole % 60;
    // "1:05:09", "-5:09": written by hand, as a report writes hundreds of them.
    const auto twoDigits = [](std::string& out, long long value) {
        out += static_cast<char>('0' + value / 10);
        out += static_cast<char>('0' + value % 10);
    };
    std::string text = negative ? "-" : "";
    if (hours > 0) {
        text += std::to_string(hours);
        text += ':';
        twoDigits(text, minutes);
    } else {
        text += std::to_string(minutes);
    }
    text += ':';
    twoDigits(text, rest);
    return text;
}

std::string twoDecimals(double value) {
    return decimals(value, 2, false);
}

// Works in two passes, as a line can be padded only once the widest cell of each column over all
// sections is known. The sections therefore share one set of columns.
std::string textReport(const ReportTable& table) {
    const std::size_t count = table.columns.size();
    std::vector<std::size_t> widths(count);
    std::vector<bool> right(count, false);
    for (std::size_t c = 0; c < count; ++c)
        widths[c] = table.columns[c].heading.size();
    for (const ReportSection& section : table.sections) {
        for (const auto& row : section.rows) {
            for (std::size_t c = 0; c < count && c < row.size(); ++c) {
                widths[c] = std::max(widths[c], shown(row[c]).size());
                // One number anywhere in a column moves the whole column to the right, its heading
                // and texts included.
                if (numeric(row[c].kind)) right[c] = true;
            }
        }
    }
    std::size_t summaryWidth = 0;
    for (const Column& key : table.summaryKeys)
        summaryWidth = std::max(summaryWidth, key.heading.size());

    std::string out;
    std::string header;
    for (std::size_t c = 0; c < count; ++c) {
        if (c > 0) header += "  ";
        addPadded(header, table.columns[c].heading, widths[c], right[c]);
    }
    endLine(out, header);
    bool first = true;
    for (const ReportSection& section : table.sections) {
        if (!first) out += '\n';
        first = false;
        for (const auto& row : section.rows) {
            std::string line;
            for (std::size_t c = 0; c < count; ++c) {
                if (c > 0) line += "  ";
                // A row may have fewer cells than there are columns; the rest are padded as
                // blanks.
                addPadded(line, c < row.size() ? shown(row[c]) : std::string(), widths[c],
                          right[c]);
            }
            endLine(out, line);
        }
        for (std::size_t s = 0; s < section.summary.size() && s < table.summaryKeys.size(); ++s) {
            // A value a section does not have is no line of the text (a year that is over needs
            // nothing a week); CSV and JSON keep its empty place.
            if (section.summary[s].kind == CellKind::Empty) continue;
            std::string line;
            addPadded(line, table.summaryKeys[s].heading, summaryWidth, false);
            line += "  " + shown(section.summary[s]);
            endLine(out, line);
        }
    }
    return out;
}

std::string csvReport(const ReportTable& table) {
    std::string out;
    bool first = true;
    // One header covers both lists, and the flag `first` runs on across them, so a comma also
    // stands between the last column and the first summary key.
    for (const auto* keys : {&table.columns, &table.summaryKeys}) {
        for (const Column& column : *keys) {
            if (!first) out += ',';
            first = false;
            out += csvField(column.key);
        }
    }
    out += "\r\n";
    for (const ReportSection& section : table.sections) {
        for (const auto& row : section.rows) {
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                if (c > 0) out += ',';
                // The comma is written even where a cell is missing, so every record has as many
                // fields as the header. A section without rows writes nothing, its summary
                // included.
                if (c < row.size()) out += csvField(shown(row[c]));
            }
            for (std::size_t s = 0; s < table.summaryKeys.size(); ++s) {
                out += ',';
                if (s < section.summary.size()) out += csvField(shown(section.summary[s]));
            }
            out += "\r\n";
        }
    }
    return out;
}

std::string jsonReport(const ReportTable& table) {
    std::string out = "{\"report\": " + jsonString(table.name) +
                      ", \"unit\": " + jsonString(table.unit) + ", \"sections\": [";
    bool firstSection = true;
    for (const ReportSection& section : table.sections) {
        out += firstSection ? "\n  {" : ",\n  {";
        firstSection = false;
        // A section with year 0 has no "year" member at all.
        if (section.year != 0) out += "\"year\": " + std::to_string(section.year) + ", ";
        out += "\"rows\": [";
        bool firstRow = true;
        for (const auto& row : section.rows) {
            out += firstRow ? "\n    {" : ",\n    {";
            firstRow = false;
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                if (c > 0) out += ", ";
                out += jsonString(table.columns[c].key) + ": " +
                       (c < row.size() ? jsonValue(row[c]) : std::string("null"));
            }
            out += "}";
        }
        out += "]";
        // Summary values become members of the section object beside "rows". An empty value is
        // written as null, while a section with no summary gets no such members.
        for (std::size_t s = 0; s < section.summary.size() && s < table.summaryKeys.size(); ++s)
            out +=
                ", " + jsonString(table.summaryKeys[s].key) + ": " + jsonValue(section.summary[s]);
        out += "}";
    }
    out += "]}\n";
    return out;
}

}  // namespace sm
