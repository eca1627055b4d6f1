// What reading a GPX track and a CSV table costs, beside floors over the same bytes in the
// same run: pugixml's parse alone (the part of the GPX read we do not write), and a plain
// loop that splits the table at its separators and line ends and reads each field's digits.
// The ratios are the figures to watch; the machine is shared, so the times alone move.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <string>

#include "import/csv_activities.h"
#include "import/xml_activities.h"

namespace {

// One track of two segments, points a second apart, as a watch writes them.
std::string generatedGpx(int points) {
    std::string bytes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>run</name><trkseg>\n";
    char point[200];
    for (int i = 0; i < points; ++i) {
        if (i == points / 2) bytes += "</trkseg><trkseg>\n";
        std::snprintf(point, sizeof point,
                      "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele>"
                      "<time>2026-03-05T%02d:%02d:%02dZ</time></trkpt>\n",
                      51.5 + i * 1e-5, -0.12 + (i % 97) * 1e-5, 12.0 + (i % 13) * 0.1, 7 + i / 3600,
                      i / 60 % 60, i % 60);
        bytes += point;
    }
    bytes += "</trkseg></trk></gpx>\n";
    return bytes;
}

// The export's own table, with varied rows.
std::string generatedCsv(int rows) {
    std::string bytes =
        "date,month,day,year,kind,miles,km,minutes,seconds,pace_per_mile,pace_per_km\r\n";
    char row[200];
    for (int i = 0; i < rows; ++i) {
        const int month = i % 12 + 1;
        const int day = i % 28 + 1;
        const double miles = (i % 130 + 1) / 10.0;
        std::snprintf(row, sizeof row, "2026-%02d-%02d,%d,%d,2026,%c,%.2f,%.2f,%d,%d,7:20,4:33\r\n",
                      month, day, month, day, i % 7 == 0 ? 'R' : 'T', miles, miles * 1.609344,
                      i % 90 + 10, i % 60);
        bytes += row;
    }
    return bytes;
}

// The plain loop: fields split at commas and line ends, the digits of each read into a
// number, no quotes, no checks.
long plainCsvFloor(const std::string& bytes) {
    long fields = 0;
    long value = 0;
    for (const char c : bytes) {
        if (c == ',' || c == '\n') {
            ++fields;
            benchmark::DoNotOptimize(value);
            value = 0;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        }
    }
    return fields;
}

template <class Step>
double secondsOf(Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration reads the track once and parses it once with pugixml alone, taking turns at
// going first. The time is the read's; floor_us the parse's, ratio the one over the other.
void gpxBesideParse(benchmark::State& state) {
    const std::string bytes = generatedGpx(static_cast<int>(state.range(0)));
    double readSeconds = 0;
    double floorSeconds = 0;
    bool floorFirst = false;
    std::size_t activities = 0;
    auto parse = [&] {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size()));
    };
    for (auto _ : state) {
        floorFirst = !floorFirst;
        if (floorFirst) floorSeconds += secondsOf(parse);
        const double read = secondsOf([&] { activities = sm::readGpx(bytes).activities.size(); });
        if (!floorFirst) floorSeconds += secondsOf(parse);
        readSeconds += read;
        state.SetIterationTime(read);
    }
    if (activities != 1) state.SkipWithError("the track was not read");
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["floor_us"] = floorSeconds / iterations * 1e6;
    state.counters["ratio"] = readSeconds / floorSeconds;
    state.counters["MiB"] = static_cast<double>(bytes.size()) / (1 << 20);
}
BENCHMARK(gpxBesideParse)->Arg(3600)->Arg(36000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same for the table against the plain loop.
void csvBesideFloor(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    const std::string bytes = generatedCsv(rows);
    double readSeconds = 0;
    double floorSeconds = 0;
    bool floorFirst = false;
    std::size_t activities = 0;
    long fields = 0;
    auto floor = [&] { fields = plainCsvFloor(bytes); };
    for (auto _ : state) {
        floorFirst = !floorFirst;
        if (floorFirst) floorSeconds += secondsOf(floor);
        const double read = secondsOf([&] { activities = sm::readCsv(bytes).activities.size(); });
        if (!floorFirst) floorSeconds += secondsOf(floor);
        readSeconds += read;
        state.SetIterationTime(read);
    }
    if (activities != static_cast<std::size_t>(rows) || fields != 11L * (rows + 1)) {
        state.SkipWithError("the read and the floor did not both see every row");
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["floor_us"] = floorSeconds / iterations * 1e6;
    state.counters["ratio"] = readSeconds / floorSeconds;
}
BENCHMARK(csvBesideFloor)->Arg(365)->Arg(32766)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
