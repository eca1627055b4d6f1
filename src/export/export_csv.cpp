// A year's entries as CSV rows.
#include "export/export_csv.h"

#include <cmath>

#include "base/number_format.h"
#include "log/pace.h"

namespace sm {

namespace {

constexpr double kKmPerMile = 1.609344;

// A whole number from 0 to 9 999 999 as the real form prints it, without the form's exact
// decimal expansion: months, days, minutes and the parts of a pace almost always are one.
bool smallWhole(Real value, std::string& text) {
    if (!(value >= 0 && value < 1e7f) || value != std::floor(value) || std::signbit(value))
        return false;
    text = std::to_string(static_cast<long>(value));
    return true;
}

// A number as read, in the real form without its blanks, and with a 0 before a point that
// starts it: " .5 " is 0.5, "-.5 " is -0.5.
std::string plainNumber(Real value) {
    if (std::string whole; smallWhole(value, whole)) return whole;
    std::string text = realForm(value);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    // Built anew rather than inserted into: GCC 12 warns falsely on a short insert at -O3.
    std::string shown;
    std::string_view rest = text;
    if (rest.starts_with('-')) {
        shown += '-';
        rest.remove_prefix(1);
    }
    if (rest.starts_with('.')) shown += '0';
    shown += rest;
    return shown;
}

// "7:05": the pace split the program's way.
std::string paceText(Real pace) {
    const PaceSplit split = splitPace(pace);
    std::string minutes;
    if (!smallWhole(split.minutes, minutes)) minutes = fixedForm(split.minutes, 0);
    std::string seconds;
    if (!smallWhole(split.seconds, seconds)) seconds = fixedForm(split.seconds, 0);
    return minutes + ":" + (seconds.size() < 2 ? "0" : "") + seconds;
}

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// "2026-03-05" when the month and day make a real date of that year, else empty.
std::string isoDateOf(Real month, Real day, std::string_view fullYearText) {
    if (fullYearText.size() != 4) return {};
    int year = 0;
    for (const char ch : fullYearText) {
        if (ch < '0' || ch > '9') return {};
        year = year * 10 + (ch - '0');
    }
    if (month != std::floor(month) || day != std::floor(day) || month < 1 || month > 12) return {};
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int m = static_cast<int>(month);
    const int days = kDays[m - 1] + (m == 2 && isLeap(year) ? 1 : 0);
    if (day < 1 || day > static_cast<Real>(days)) return {};
    const int d = static_cast<int>(day);
    std::string text(fullYearText);
    text += m < 10 ? "-0" : "-";
    text += std::to_string(m);
    text += d < 10 ? "-0" : "-";
    text += std::to_string(d);
    return text;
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

std::string csvRow(const LogEntry& entry, std::string_view fullYearText) {
    const auto km = static_cast<Real>(static_cast<double>(entry.miles) * kKmPerMile);
    const auto pacePerKm = static_cast<Real>(static_cast<double>(entry.pace) / kKmPerMile);
    std::string row = isoDateOf(entry.month, entry.day, fullYearText);
    for (const std::string& field : {
             plainNumber(entry.month),
             plainNumber(entry.day),
             csvField(textCell(fullYearText)),
             csvField(textCell(entry.kind)),
             fixedForm(entry.miles, 2),
             fixedForm(km, 2),
             plainNumber(entry.minutes),
             plainNumber(entry.seconds),
             paceText(entry.pace),
             paceText(pacePerKm),
         }) {
        row += ',';
        row += field;
    }
    row += "\r\n";
    return row;
}

}  // namespace sm
