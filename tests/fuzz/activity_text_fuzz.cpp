// libFuzzer target for the text activity readers: any bytes recognised and read as GPX, TCX
// and CSV, and what the readers give checked against what they promise.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "import/csv_activities.h"
#include "import/xml_activities.h"

namespace {

// Feeds the same bytes to the GPX, TCX and CSV readers in turn and checks the rules their results
// must keep. A broken rule aborts the process, which libFuzzer reports as a crash along with the
// input.
void check(bool holds) {
    if (!holds) std::abort();
}

// A missing value passes; NaN, an infinity or a negative number does not.
bool isCount(const std::optional<double>& value) {
    return !value || (std::isfinite(*value) && *value >= 0);
}

void checkXml(const sm::ActivityFile& file) {
    // Exactly one of the two is empty: a fault comes without activities, and no fault means at
    // least one.
    check(file.fault.empty() != file.activities.empty());
    for (const sm::Activity& activity : file.activities) {
        check(isCount(activity.seconds) && isCount(activity.meters));
        check(!activity.miles && !activity.date && !activity.kind);
        // A lone activity needs no label, but several must each say where they are.
        check(file.activities.size() == 1 ? activity.where.empty() : !activity.where.empty());
    }
}

void checkCsv(std::string_view bytes) {
    const sm::ActivityFile file = sm::readCsv(bytes);
    if (sm::looksLikeCsv(bytes)) check(file.fault != "no date column");
    if (!file.fault.empty()) {
        check(file.activities.empty());
        return;
    }
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A "\r\n" pair counts once, at its '\n', and a lone '\r' counts by itself, so "a\r\nb\rc"
        // has two line ends.
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
            ++lineEnds;
        }
    }
    std::size_t lastLine = 1;
    for (const sm::Activity& activity : file.activities) {
        const std::string prefix = "line ";
        check(activity.where.compare(0, prefix.size(), prefix) == 0);
        const std::size_t line = std::stoul(activity.where.substr(prefix.size()));
        // Starting from 1 keeps activities off the first line; the + 1 allows a last line without
        // an ending.
        check(line > lastLine && line <= lineEnds + 1);
        lastLine = line;
        if (!activity.fault.empty()) {
            check(activity.fault.compare(0, activity.where.size() + 2, activity.where + ": ") == 0);
            continue;
        }
        check(activity.date && activity.miles && activity.seconds);
        check(isCount(activity.miles) && isCount(activity.seconds));
        check(!activity.kind || *activity.kind == 'T' || *activity.kind == 'R');
        check(activity.date->month >= 1 && activity.date->month <= 12);
        check(activity.date->day >= 1 && activity.date->day <= 31);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const sm::ActivityFile gpx = sm::readGpx(bytes);
    checkXml(gpx);
    if (!sm::looksLikeGpx(bytes)) check(!gpx.fault.empty());
    const sm::ActivityFile tcx = sm::readTcx(bytes);
    checkXml(tcx);
    if (!sm::looksLikeTcx(bytes)) check(!tcx.fault.empty());
    checkCsv(bytes);
    return 0;
}
