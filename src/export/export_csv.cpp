// A year's entries as CSV rows.
#include "export/export_csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "base/number_format.h"
#include "data/calendar.h"
#include "data/pace.h"

namespace sm {

namespace {

constexpr double kKmPerMile = 1.609344;

// A whole number from 0 to 9 999 999 as the real form prints it, without the form's exact
// decimal expansion: months, days, minutes and the parts of a pace almost always are one.
bool appendSmallWhole(std::string& out, Real value) {
    if (!(value >= 0 && value < 1e7f) || value != std::floor(value) || std::signbit(value))
        return false;
    std::array<char, 8> digits{};
    const auto printed =
        std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<long>(value));
    out.append(digits.data(), printed.ptr);
    return true;
}

// A number as read, in the real form without its blanks, and with a 0 before a point that
// starts it: " .5 " is 0.5, "-.5 " is -0.5.
void appendPlainNumber(std::string& out, Real value) {
    if (appendSmallWhole(out, value)) return;
    const std::string text = realForm(value);
    std::string_view rest = text;
    while (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.starts_with('-')) {
        out += '-';
        rest.remove_prefix(1);
    }
    if (rest.starts_with('.')) out += '0';
    out += rest;
}

// "7:05": the pace split the program's way.
void appendPace(std::string& out, Real pace) {
    const PaceSplit split = splitPace(pace);
    if (!appendSmallWhole(out, split.minutes)) out += fixedForm(split.minutes, 0);
    out += ':';
    std::string seconds;
    if (!appendSmallWhole(seconds, split.seconds)) seconds = fixedForm(split.seconds, 0);
    if (seconds.size() < 2) out += '0';
    out += seconds;
}

// "2026-03-05" when the month and day make a real date of that year, else nothing.
void appendEntryDate(std::string& out, Real month, Real day, std::string_view fullYearText) {
    const auto year = fourDigitYear(fullYearText);
    if (!year) return;
    if (const auto date = typedDate(month, day, *year)) appendIsoDate(out, *date);
}

void octal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + ((byte >> 6U) & 7U));
    out += static_cast<char>('0' + ((byte >> 3U) & 7U));
    out += static_cast<char>('0' + (byte & 7U));
}

}  // namespace

std::string textCell(std::string_view text) {
    std::string cell;
    // Blanks before it do not stop every spreadsheet from taking a text as a formula.
    const std::size_t first = text.find_first_not_of(' ');
    if (first != std::string_view::npos &&
        std::string_view("=+-@").find(text[first]) != std::string_view::npos) {
        cell += '\'';
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n') {
            cell += "\\n";
        } else if (byte == '\r') {
            cell += "\\r";
        } else if (byte == '\t') {
            cell += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            octal(cell, byte);
        } else if (byte == 0xC2 && at + 1 < text.size() &&
                   static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
            // A C1 control in UTF-8 (U+009B is a terminal's CSI), as its two bytes.
            octal(cell, byte);
            octal(cell, static_cast<unsigned char>(text[++at]));
        } else {
            cell += static_cast<char>(byte);
        }
    }
    return cell;
}

std::string csvHeader() {
    return "date,month,day,year,kind,miles,km,minutes,seconds,pace_per_mile,pace_per_km\r\n";
}

std::string csvField(std::string_view text) {
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return std::string(text);
    std::string field = "\"";
    for (const char ch : text) {
        if (ch == '"') field += '"';
        field += ch;
    }
    field += '"';
    return field;
}

namespace {

// csvField(textCell(text)) added to `out`: a plain text (nothing a spreadsheet would take for a
// formula, no control or C1 code, no comma, quote or blank at either end), as nearly every
// kind and year is, as it is, without the two copies.
void appendTextField(std::string& out, std::string_view text) {
    const auto plain = [](unsigned char byte) {
        return byte >= 0x20 && byte != 0x7F && byte != 0xC2 && byte != ',' && byte != '"';
    };
    const bool asItIs = !text.empty() && text.front() != ' ' && text.back() != ' ' &&
                        std::string_view("=+-@").find(text.front()) == std::string_view::npos &&
                        std::all_of(text.begin(), text.end(),
                                    [&](char ch) { return plain(static_cast<unsigned char>(ch)); });
    if (asItIs) {
        out += text;
    } else {
        out += csvField(textCell(text));
    }
}

}  // namespace

void appendCsvRow(std::string& row, const LogEntry& entry, std::string_view fullYearText) {
    const auto km = static_cast<Real>(static_cast<double>(entry.miles) * kKmPerMile);
    const auto pacePerKm = static_cast<Real>(static_cast<double>(entry.pace) / kKmPerMile);
    appendEntryDate(row, entry.month, entry.day, fullYearText);
    row += ',';
    appendPlainNumber(row, entry.month);
    row += ',';
    appendPlainNumber(row, entry.day);
    row += ',';
    appendTextField(row, fullYearText);
    row += ',';
    appendTextField(row, entry.kind);
    row += ',';
    row += fixedForm(entry.miles, 2);
    row += ',';
    row += fixedForm(km, 2);
    row += ',';
    appendPlainNumber(row, entry.minutes);
    row += ',';
    appendPlainNumber(row, entry.seconds);
    row += ',';
    appendPace(row, entry.pace);
    row += ',';
    appendPace(row, pacePerKm);
    row += "\r\n";
}

std::string csvRow(const LogEntry& entry, std::string_view fullYearText) {
    std::string row;
    appendCsvRow(row, entry, fullYearText);
    return row;
}

}  // namespace sm
