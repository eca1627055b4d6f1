// The importer over a watch's folder as the real readers see it: other sports, fragments and
// files of other kinds passed over, each run once across formats and time zones, the day
// where the run was run, UTF-16 files, names that hold control characters, and a full disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "data/year_file_access.h"
#include "import/activity_formats.h"
#include "import/fit_samples.h"
#include "import/import_run.h"
#include "import/xml_activities.h"
#include "support/program_run.h"
#include "support/replay_run.h"

namespace sm {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::FitSession;
using testing::sessionsFit;
using testing::writeFile;

// Drives runImport from end to end on files made up for each test. Helpers build GPX and TCX text
// from a start, a distance and a duration, and sessionsFit does the same for FIT bytes; the
// fixture writes them to a scratch folder, runs the import there and returns its status and both
// streams. Tests then compare the messages, the bytes of the year files and the lines of
// imports.csv, often after a second import over the same years folder. The time zone, the file
// faults and the lock wait are process-wide, so a test sets them before the import they should
// affect and TearDown puts them back.
std::string isoUtc(std::int64_t unix) {
    const auto time = static_cast<std::time_t>(unix);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A track due north from 50 N over `metres` along the sphere the reader measures on.
std::string gpxTrack(std::int64_t start, double metres, int seconds, const std::string& type = "") {
    // One degree of latitude is radius * pi / 180 metres. Using the reader's own radius lets the
    // distance it measures come back as the metres asked for; another radius would shift the miles
    // the tests expect.
    constexpr double kMetresPerDegree = kEarthRadiusMeters * 3.14159265358979323846 / 180;
    char north[32];
    // Nine decimals of a degree are about a tenth of a millimetre, so rounding the coordinate does
    // not change the miles at two decimals.
    std::snprintf(north, sizeof north, "%.9f", 50 + metres / kMetresPerDegree);
    return "<trk>" + (type.empty() ? "" : "<type>" + type + "</type>") +
           "<trkseg><trkpt lat=\"50\" lon=\"0\"><time>" + isoUtc(start) +
           "</time></trkpt><trkpt lat=\"" + north + "\" lon=\"0\"><time>" +
           isoUtc(start + seconds) + "</time></trkpt></trkseg></trk>";
}

// Takes any number of gpxTrack results joined end to end, which is how one file comes to hold
// several tracks.
std::string gpxFile(const std::string& tracks) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"test\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">" +
           tracks + "</gpx>\n";
}

// The distance and time stand as totals in a single lap with no track points, so here the miles
// come from the stated metres and not from coordinates as in gpxTrack.
std::string tcxFile(std::int64_t start, double metres, int seconds,
                    const std::string& sport = "Running") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TrainingCenterDatabase "
           "xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\"><Activities>"
           "<Activity Sport=\"" +
           sport + "\"><Id>" + isoUtc(start) + "</Id><Lap StartTime=\"" + isoUtc(start) +
           "\"><TotalTimeSeconds>" + std::to_string(seconds) +
           "</TotalTimeSeconds><DistanceMeters>" + std::to_string(metres) +
           "</DistanceMeters></Lap></Activity></Activities></TrainingCenterDatabase>\n";
}

// Copies byte for byte, zeros included, because the string is built from a range and not from a C
// string.
std::string asText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

using testing::readStream;

// What one import left behind: its exit status and the full text of its two streams, kept apart so
// that a test can tell results from refusals.
struct Result {
    int status;
    std::string out;
    std::string errors;
};

// Gives each test a scratch folder for the input files with an empty years folder inside it for
// the output. Both last for the whole test, so a second import meets what the first one wrote.
class WatchFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = testing::scratchFolder("watch");
        years = folder / "years";
        fs::create_directory(years);
        // Has to come before useTimeZone, which overwrites TZ. An unset TZ leaves oldTz_ empty,
        // and TearDown then unsets the variable again instead of setting it to an empty string.
        if (const char* tz = std::getenv("TZ")) oldTz_ = tz;
        // New York's rules spelled out: five hours behind UTC, with summer time from the second
        // Sunday of March to the first Sunday of November. The days expected below depend on it
        // wherever a test sets no zone of its own.
        useTimeZone("EST5EDT,M3.2.0,M11.1.0");
    }
    // A fault that was never reached, a shortened lock wait or a foreign zone would otherwise
    // carry over into the next test of the same process.
    void TearDown() override {
        clearFileFaults();
        setYearFileLockWait(kYearFileLockWait);
        if (oldTz_) {
            ::setenv("TZ", oldTz_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    // Changing the variable is not enough by itself: tzset makes the C library take up the new
    // rules.
    static void useTimeZone(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }

    // Imports the named files or folders, as named under the test's folder.
    Result import(const std::vector<std::string>& names, bool dryRun = false) {
        ImportCommand command;
        command.dryRun = dryRun;
        command.folder = years.string();
        // The import runs from inside the test's folder so that short names such as a.fit work as
        // arguments and appear unchanged in the messages and the record. The old directory is
        // restored before the result is returned.
        const fs::path before = fs::current_path();
        fs::current_path(folder);
        command.files = names;
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status = runImport(command, activityFormats(), {out, err, false});
        fs::current_path(before);
        return {status, readStream(out), readStream(err)};
    }

    void write(const std::string& name, const std::string& bytes) {
        writeFile(folder / name, bytes);
    }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        writeFile(folder / name, asText(bytes));
    }

    std::vector<std::string> recordLines() const {
        std::vector<std::string> lines;
        const std::string text = fileBytes(years / "imports.csv");
        // Each pass takes the text up to the next newline and moves on past it. A last line
        // without a newline is not returned, so the counts in the tests are of finished lines, the
        // heading included.
        for (std::size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos;
             from = end + 1) {
            lines.push_back(text.substr(from, end - from));
        }
        return lines;
    }

    fs::path folder;
    fs::path years;

  private:
    std::optional<std::string> oldTz_;
};

// The sport is the FIT code. As the messages below show, 1 is a run, 2 cycling, 3 a transition and
// 5 swimming.
FitSession session(std::int64_t start, std::uint32_t seconds, std::uint32_t metres,
                   std::optional<std::uint8_t> sport = 1) {
    return {start, seconds, metres, sport};
}

TEST_F(WatchFolder, onlyRunsGoInAndWhatIsPassedOverIsNamed) {
    fs::create_directory(folder / "watch");
    write("watch/a-run.fit", sessionsFit({session(1316865600, 2900, 10000)}));
    write("watch/b.fit", sessionsFit({session(1316959200, 10641, 92618, 2)}));
    write("watch/c.gpx",
          gpxFile(gpxTrack(1312538400, 8046.72, 2400) + gpxTrack(1312538400 + 3600, 32, 201)));
    write("watch/d-settings.fit", sessionsFit({}, 2));
    constexpr std::int64_t kTriathlon = 1310284800;
    write("watch/e-tri.fit",
          sessionsFit({session(kTriathlon, 1800, 1642, 5), session(kTriathlon + 1800, 120, 145, 3),
                       session(kTriathlon + 1920, 4500, 40909, 2),
                       session(kTriathlon + 6420, 60, 32, 3),
                       session(kTriathlon + 6480, 2700, 9801, 1)}));
    write("watch/f-jump.fit", sessionsFit({session(1306922400, 3600, 195503, 1)}));
    write("watch/g-walk.gpx", gpxFile(gpxTrack(1304240400, 4000, 3600, "walking")));
    write("watch/h-ride.tcx", tcxFile(1301756400, 30000, 3600, "Biking"));
    write("watch/i-old.gpx", gpxFile(gpxTrack(1299153600, 5000, 1500, "9")));

    const Result first = import({"watch"});
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(first.errors,
              "stridemonitor-import: watch/f-jump.fit: too fast for a run: 121.48 mi in 60:00\n");
    // What is no activity is said as it is read; the rest in the order of the starts, as the
    // runs go into the year file.
    EXPECT_EQ(first.out,
              "passed over  1 FIT file that is not an activity  (watch)\n"
              "added 2011-03-03  3.11 mi  25:00  to 11.DAT  (watch/i-old.gpx)  type 9 taken as "
              "a run\n"
              "passed over 2011-04-02  18.64 mi  60:00  Biking  (watch/h-ride.tcx)\n"
              "passed over 2011-05-01  2.49 mi  60:00  walking  (watch/g-walk.gpx)\n"
              "passed over 2011-07-10  1.02 mi  30:00  swimming  (watch/e-tri.fit, session 1)\n"
              "passed over 2011-07-10  0.09 mi  2:00  transition  (watch/e-tri.fit, session 2)\n"
              "passed over 2011-07-10  25.42 mi  75:00  cycling  (watch/e-tri.fit, session 3)\n"
              "passed over 2011-07-10  0.02 mi  1:00  transition  (watch/e-tri.fit, session 4)\n"
              "added 2011-07-10  6.09 mi  45:00  to 11.DAT  (watch/e-tri.fit, session 5)\n"
              "added 2011-08-05  5.00 mi  40:00  to 11.DAT  (watch/c.gpx, track 1)\n"
              "passed over 2011-08-05  0.02 mi  3:21  too short  (watch/c.gpx, track 2)\n"
              "added 2011-09-24  6.21 mi  48:20  to 11.DAT  (watch/a-run.fit)\n"
              "passed over 2011-09-25  57.55 mi  177:21  cycling  (watch/b.fit)\n"
              "4 added, 0 skipped, 9 passed over, 1 refused\n");
    const std::string year =
        "T, 3  3 11 3.11  25  0 \r\nT, 7  10 11 6.09  45  0 \r\n"
        "T, 8  5 11 5  40  0 \r\nT, 9  24 11 6.21  48  20 \r\n";
    EXPECT_EQ(fileBytes(years / "11.DAT"), year);

    // Passing over is no failure: without the track that jumps, the status is 0.
    fs::remove(folder / "watch/f-jump.fit");
    const Result again = import({"watch"});
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_TRUE(again.out.ends_with("0 added, 4 skipped, 9 passed over, 0 refused\n")) << again.out;
    EXPECT_EQ(fileBytes(years / "11.DAT"), year);
}

// A ride's FIT file names its sport; its GPX twin names none. The twin is passed over with
// it, whichever file comes first, and so it is in a later import, by the record.
TEST_F(WatchFolder, aPassedOverRideTakesItsTwinThatNamesNoSportWithIt) {
    constexpr std::int64_t kStart = 1521547200;  // 2018-03-20 12:00 UTC
    write("wahoo.fit", sessionsFit({session(kStart, 1097, 4745, 2)}));
    write("wahoo.gpx", gpxFile(gpxTrack(kStart + 2, 4738, 1097)));
    const std::string said =
        "passed over 2018-03-20  2.95 mi  18:17  cycling  (wahoo.fit)\n"
        "passed over 2018-03-20  2.94 mi  18:17  cycling, as in wahoo.fit  (wahoo.gpx)\n"
        "0 added, 0 skipped, 2 passed over, 0 refused\n";
    const Result dry = import({"wahoo.gpx", "wahoo.fit"}, true);
    EXPECT_EQ(dry.out.substr(0, dry.out.find("0 would")), said.substr(0, said.find("0 added")));
    EXPECT_FALSE(fs::exists(years / "imports.csv"));
    const Result run = import({"wahoo.gpx", "wahoo.fit"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out, said);
    // The ride is remembered with its sport and no year file, once.
    EXPECT_EQ(recordLines(),
              (std::vector<std::string>{"start,seconds,metres,year_file,source,sport",
                                        "2018-03-20T12:00:00Z,1097,4745,,wahoo.fit,cycling"}));
    EXPECT_EQ(import({"wahoo.fit", "wahoo.gpx"}).out, said);
    EXPECT_EQ(recordLines().size(), 2u);
    const Result later = import({"wahoo.gpx"});
    EXPECT_EQ(later.out,
              "passed over 2018-03-20  2.94 mi  18:17  cycling, as in wahoo.fit  (wahoo.gpx)\n"
              "0 added, 0 skipped, 1 passed over, 0 refused\n");
    EXPECT_FALSE(fs::exists(years / "18.DAT"));
    // Without the record, the twin alone is a run again.
    fs::remove(years / "imports.csv");
    EXPECT_TRUE(import({"wahoo.gpx"}).out.starts_with("added 2018-03-20  2.94 mi  18:17"));
}

// Strava's GPX numbers its sports: 9 is a run, any other number another sport.
TEST_F(WatchFolder, stravasNumbersOfSportsDecide) {
    const auto strava = [](const std::string& tracks) {
        return "<?xml version=\"1.0\"?>\n<gpx creator=\"StravaGPX Android\" version=\"1.1\" "
               "xmlns=\"http://www.topografix.com/GPX/1/1\">" +
               tracks + "</gpx>\n";
    };
    constexpr std::int64_t kStart = 1772884800;  // 2026-03-07 12:00 UTC
    constexpr std::int64_t kDay = 86400;
    write("run.gpx", strava(gpxTrack(kStart, 5000, 1500, "9")));
    write("ride.gpx", strava(gpxTrack(kStart + kDay, 20000, 2400, "1")));
    write("swim.gpx", strava(gpxTrack(kStart + 2 * kDay, 1500, 1800, "16")));
    const Result run = import({"ride.gpx", "run.gpx", "swim.gpx"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out,
              "added 2026-03-07  3.11 mi  25:00  to 26.DAT  (run.gpx)\n"
              "passed over 2026-03-08  12.43 mi  40:00  Strava type 1  (ride.gpx)\n"
              "passed over 2026-03-09  0.93 mi  30:00  Strava type 16  (swim.gpx)\n"
              "1 added, 0 skipped, 2 passed over, 0 refused\n");
}

// No runner runs a mile in 3:43, nor longer distances in that time stretched by Riegel's
// exponent. A track that names no sport and goes faster was no run; a file that says it was
// a run has a broken track, and is refused.
TEST_F(WatchFolder, theBoundOfSpeedGrowsWithTheDistance) {
    constexpr std::int64_t kStart = 1772884800;  // 2026-03-07 12:00 UTC
    constexpr std::int64_t kDay = 86400;
    const struct {
        double metres;
        int seconds;
        const char* said;  // after the date; empty: refused in the TCX that says Running
    } cases[] = {
        {805, 111, "0.50 mi  1:51  too fast for a run"},  // the bound is 1:51.5
        {805, 112, "0.50 mi  1:52  to 26.DAT"},
        {1610, 222, "1.00 mi  3:42  too fast for a run"},
        {1610, 223, "1.00 mi  3:43  to 26.DAT"},
        {40652, 5910, "25.26 mi  98:30  too fast for a run"},  // the bound is 113:57
        {40652, 6840, "25.26 mi  114:00  to 26.DAT"},
        {42195, 7235, "26.22 mi  120:35  to 26.DAT"},
    };
    std::string tracks;
    std::string expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::int64_t start = kStart + static_cast<std::int64_t>(i) * kDay;
        tracks += gpxTrack(start, cases[i].metres, cases[i].seconds);
        const std::string said = cases[i].said;
        const bool added = said.ends_with("26.DAT");
        expected += std::string(added ? "added " : "passed over ") + "2026-03-" +
                    (i < 3 ? "0" : "") + std::to_string(7 + i) + "  " + said + "  (t.gpx, track " +
                    std::to_string(i + 1) + ")\n";
    }
    write("t.gpx", gpxFile(tracks));
    const Result run = import({"t.gpx"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out.substr(0, expected.size()), expected);
    // Said to be a run: its track is broken.
    write("a.tcx", tcxFile(kStart, 40652, 5910));
    const Result named = import({"a.tcx"}, true);
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.errors, "stridemonitor-import: a.tcx: too fast for a run: 25.26 mi in 98:30\n");
}

// Drawn routes, courses and checks of the heart that go nowhere are no activities gone
// wrong: passed over, with the status of success. A swim with no distance keeps its day.
TEST_F(WatchFolder, whatHoldsNoRunIsPassedOverAndNoFailure) {
    constexpr std::int64_t kStart = 1772884800;  // 2026-03-07 12:00 UTC
    constexpr std::int64_t kDay = 86400;
    write("north_core.gpx",
          gpxFile(gpxTrack(kStart, 5000, 1500) + gpxTrack(kStart + kDay, 6000, 1800) +
                  "<trk><trkseg><trkpt lat=\"50\" lon=\"0\"/><trkpt lat=\"50.01\" lon=\"0\"/>"
                  "</trkseg></trk>"));
    write("map.gpx", gpxFile("<rte><rtept lat=\"50\" lon=\"0\"/></rte>"));
    write("course.tcx",
          "<?xml version=\"1.0\"?>\n<TrainingCenterDatabase><Courses><Course><Name>loop</Name>"
          "</Course></Courses></TrainingCenterDatabase>\n");
    write("hrv.fit", sessionsFit({session(kStart + 3 * kDay, 120, 0, std::nullopt)}));
    write("swim.fit", sessionsFit({session(kStart + 4 * kDay, 1800, 0, 5)}));
    // A point of the track lost its fix: left out of the distance, and said.
    write("fix.gpx",
          gpxFile("<trk><trkseg><trkpt lat=\"50\" lon=\"0\"><time>" + isoUtc(kStart + 5 * kDay) +
                  "</time></trkpt><trkpt><time>" + isoUtc(kStart + 5 * kDay + 600) +
                  "</time></trkpt><trkpt lat=\"50.02\" lon=\"0\"><time>" +
                  isoUtc(kStart + 5 * kDay + 1200) + "</time></trkpt></trkseg></trk>"));
    const Result run =
        import({"course.tcx", "fix.gpx", "hrv.fit", "map.gpx", "north_core.gpx", "swim.fit"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out,
              "passed over  a course file  (course.tcx)\n"
              "passed over  a route with no times  (map.gpx)\n"
              "passed over  a route with no times  (north_core.gpx, track 3)\n"
              "added 2026-03-07  3.11 mi  25:00  to 26.DAT  (north_core.gpx, track 1)\n"
              "added 2026-03-08  3.73 mi  30:00  to 26.DAT  (north_core.gpx, track 2)\n"
              "passed over 2026-03-10  2:00  no distance  (hrv.fit)\n"
              "passed over 2026-03-11  30:00  swimming  (swim.fit)\n"
              "added 2026-03-12  1.38 mi  20:00  to 26.DAT  (fix.gpx)  1 point without a "
              "position\n"
              "3 added, 0 skipped, 5 passed over, 0 refused\n");
}

TEST_F(WatchFolder, aRunInThreeFormatsIsOneEntry) {
    constexpr std::int64_t kStart = 1773226800;  // 2026-03-11 11:00 UTC
    fs::create_directory(folder / "runs");
    write("runs/watch-run.fit", sessionsFit({session(kStart, 2900, 10010)}));
    write("runs/phone-run.gpx", gpxFile(gpxTrack(kStart + 2, 10000, 2899)));
    write("runs/site-run.tcx", tcxFile(kStart, 9995, 2900));
    const Result run = import({"runs"});
    EXPECT_EQ(run.status, 0) << run.errors;
    // The first to start goes in: of the two that start together, the first by name.
    EXPECT_EQ(run.out,
              "added 2026-03-11  6.21 mi  48:20  to 26.DAT  (runs/site-run.tcx)\n"
              "skipped 2026-03-11  6.22 mi  48:20  already in 26.DAT from runs/site-run.tcx  "
              "(runs/watch-run.fit)\n"
              "skipped 2026-03-11  6.21 mi  48:19  already in 26.DAT from runs/site-run.tcx  "
              "(runs/phone-run.gpx)\n"
              "1 added, 2 skipped, 0 passed over, 0 refused\n");
    EXPECT_EQ(fileBytes(years / "26.DAT"), "T, 3  11 26 6.21  48  20 \r\n");
    const std::vector<std::string> record = recordLines();
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0], "start,seconds,metres,year_file,source,sport");
    EXPECT_EQ(record[1], "2026-03-11T11:00:00Z,2900,9995,26.DAT,runs/site-run.tcx,run");
    // A dry run decides as the import did.
    fs::remove(years / "26.DAT");
    fs::remove(years / "imports.csv");
    const Result dry = import({"runs"}, true);
    EXPECT_TRUE(dry.out.ends_with("1 would be added, 2 skipped, 0 passed over, 0 refused\n"))
        << dry.out;
}

TEST_F(WatchFolder, theSameFolderUnderAnotherTimeZoneAddsNothing) {
    // Late on March 5 in UTC, which is March 6 in Tokyo; early on March 6 in UTC, which is
    // March 5 in Los Angeles; March 6 in UTC, March 7 in Tokyo.
    write("a.gpx", gpxFile(gpxTrack(1772753400, 8000, 2400)));
    write("b.tcx", tcxFile(1772766000, 5000, 1500));
    write("c.gpx", gpxFile(gpxTrack(1772812800, 12000, 3600)));
    useTimeZone("UTC0");
    const Result utc = import({"a.gpx", "b.tcx", "c.gpx"});
    ASSERT_EQ(utc.status, 0) << utc.errors;
    // Picks out the last line. The search starts at size - 2 to step over the final newline, finds
    // the one before it, and the text after that is the summary.
    EXPECT_EQ(utc.out.substr(utc.out.rfind('\n', utc.out.size() - 2) + 1),
              "3 added, 0 skipped, 0 passed over, 0 refused\n");
    const std::string year = fileBytes(years / "26.DAT");
    // Each zone moves at least one of the three runs to another day than the one in its entry, so
    // matching by day alone would add it a second time.
    for (const char* tz : {"JST-9", "PST8PDT,M3.2.0,M11.1.0"}) {
        useTimeZone(tz);
        const Result moved = import({"a.gpx", "b.tcx", "c.gpx"});
        EXPECT_EQ(moved.status, 0) << moved.errors;
        EXPECT_TRUE(moved.out.ends_with("0 added, 3 skipped, 0 passed over, 0 refused\n"))
            << tz << "\n"
            << moved.out;
        EXPECT_EQ(fileBytes(years / "26.DAT"), year) << tz;
    }
    useTimeZone("JST-9");
    // The day shown is the one in the new zone, March 6, while the entry was written for March 5
    // under UTC. The run is still known, and the line names the file it came from. The cut at 70
    // characters ends inside the second file name.
    EXPECT_EQ(import({"a.gpx"}).out.substr(0, 70),
              "skipped 2026-03-06  4.97 mi  40:00  already in 26.DAT from a.gpx  (a.g");
}

TEST_F(WatchFolder, twoAlikeRunsOnOneDayAreTwoEntries) {
    // The same loop morning and evening on March 7 and 8; March 8's morning was typed already.
    writeFile(years / "26.DAT", "T, 3  8 26 3.11  25  0 \r\n");
    constexpr std::int64_t kMarch7Noon = 1772884800;
    constexpr std::int64_t kDay = 86400;
    constexpr std::int64_t kTenHours = std::int64_t{10} * 3600;
    write("a.fit", sessionsFit({session(kMarch7Noon, 1500, 5000)}));
    write("b.fit", sessionsFit({session(kMarch7Noon + kTenHours, 1500, 5000)}));
    write("c.fit", sessionsFit({session(kMarch7Noon + kDay, 1500, 5000)}));
    write("d.fit", sessionsFit({session(kMarch7Noon + kDay + kTenHours, 1500, 5000)}));
    const Result run = import({"a.fit", "b.fit", "c.fit", "d.fit"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out,
              "added 2026-03-07  3.11 mi  25:00  to 26.DAT  (a.fit)\n"
              "added 2026-03-07  3.11 mi  25:00  to 26.DAT  (b.fit)\n"
              "skipped 2026-03-08  3.11 mi  25:00  already in 26.DAT  (c.fit)\n"
              "added 2026-03-08  3.11 mi  25:00  to 26.DAT  (d.fit)\n"
              "3 added, 1 skipped, 0 passed over, 0 refused\n");
    // The typed entry is c's from now on: every run is known by the record.
    EXPECT_EQ(recordLines().size(), 5u);
    // Said in the order of the starts, whatever the order of the files.
    const Result again = import({"d.fit", "c.fit", "b.fit", "a.fit"});
    EXPECT_EQ(again.out,
              "skipped 2026-03-07  3.11 mi  25:00  already in 26.DAT from a.fit  (a.fit)\n"
              "skipped 2026-03-07  3.11 mi  25:00  already in 26.DAT from b.fit  (b.fit)\n"
              "skipped 2026-03-08  3.11 mi  25:00  already in 26.DAT from c.fit  (c.fit)\n"
              "skipped 2026-03-08  3.11 mi  25:00  already in 26.DAT from d.fit  (d.fit)\n"
              "0 added, 4 skipped, 0 passed over, 0 refused\n");

    // Without the record, the day, miles and time alone decide again, as before it existed.
    fs::remove(years / "imports.csv");
    const Result withoutRecord = import({"a.fit", "d.fit"});
    EXPECT_TRUE(withoutRecord.out.ends_with("0 added, 2 skipped, 0 passed over, 0 refused\n"))
        << withoutRecord.out;
}

// A table's rows have no start: each entry of the year alike in day, miles and time stands for
// one row, so two alike rows (two runs of one loop in a day, as an export of them reads) are
// two entries, and a year that holds one of them takes the other.
TEST_F(WatchFolder, twoAlikeRowsOfATableAreTwoEntries) {
    const std::string row = "2026-03-05,6.21,45,30\n";
    write("runs.csv", "date,miles,minutes,seconds\n" + row + row);
    const struct {
        const char* yearBefore;
        const char* summary;
        int entriesAfter;
    } cases[] = {
        {"", "2 added, 0 skipped, 0 passed over, 0 refused\n", 2},
        {"T, 3  5 26 6.21  45  30 \r\n", "1 added, 1 skipped, 0 passed over, 0 refused\n", 2},
        {"T, 3  5 26 6.21  45  30 \r\nR, 3  5 26 6.21  45  30 \r\n",
         "0 added, 2 skipped, 0 passed over, 0 refused\n", 2},
    };
    for (const auto& c : cases) {
        fs::remove_all(years);
        fs::create_directory(years);
        writeFile(years / "26.DAT", c.yearBefore);
        const Result run = import({"runs.csv"});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(run.out.ends_with(c.summary)) << c.yearBefore << "\n" << run.out;
        const std::string year = fileBytes(years / "26.DAT");
        EXPECT_EQ(std::count(year.begin(), year.end(), '\n'), c.entriesAfter) << year;
        const Result again = import({"runs.csv"});
        EXPECT_TRUE(again.out.ends_with("0 added, 2 skipped, 0 passed over, 0 refused\n"))
            << again.out;
    }
}

// A record line stands for an entry only while its year file holds it: a year file deleted
// to start it again takes its runs again.
TEST_F(WatchFolder, aRecordedRunWhoseEntryIsGoneGoesInAgain) {
    write("a.fit", sessionsFit({session(1772884800, 1500, 5000)}));
    write("b.gpx", gpxFile(gpxTrack(1772884800 + 30, 5010, 1498)));
    ASSERT_EQ(import({"a.fit"}).status, 0);
    fs::remove(years / "26.DAT");
    const Result again = import({"b.gpx", "a.fit"});
    EXPECT_EQ(again.out,
              "added 2026-03-07  3.11 mi  25:00  to 26.DAT  (a.fit)\n"
              "skipped 2026-03-07  3.11 mi  24:58  already in 26.DAT from a.fit  (b.gpx)\n"
              "1 added, 1 skipped, 0 passed over, 0 refused\n");
    EXPECT_EQ(fileBytes(years / "26.DAT"), "T, 3  7 26 3.11  25  0 \r\n");
}

TEST_F(WatchFolder, aFitFileGivesTheDayWhereTheRunWasRun) {
    // 23:30 UTC on March 5: 18:30 in New York, 01:30 on March 6 where the watch was.
    constexpr std::int64_t kLate = 1772753400;
    // An offset in the file decides the day whatever TZ says: 23:30 UTC plus 7200 seconds is 01:30
    // on March 6, and minus five hours is 18:30 on March 5. Without an offset the zone of the
    // machine decides, so the last two rows give different days.
    const struct {
        std::optional<std::int64_t> offset;
        const char* tz;
        const char* day;
    } cases[] = {
        {7200, "EST5EDT,M3.2.0,M11.1.0", "2026-03-06"},
        {7200, "UTC0", "2026-03-06"},
        {-5 * 3600, "JST-9", "2026-03-05"},
        {std::nullopt, "EST5EDT,M3.2.0,M11.1.0", "2026-03-05"},
        {std::nullopt, "JST-9", "2026-03-06"},
    };
    for (const auto& c : cases) {
        // Starts each row from an empty folder, so that nothing left by an earlier row can turn
        // the expected line into a skip.
        fs::remove_all(years);
        fs::create_directory(years);
        write("a.fit", sessionsFit({session(kLate, 1800, 5000)}, 4, c.offset));
        useTimeZone(c.tz);
        const Result run = import({"a.fit"}, true);
        // Twenty characters are "would add " and the ten of the date.
        EXPECT_EQ(run.out.substr(0, 20), std::string("would add ") + c.day) << c.tz;
    }
}

// A phone's GPX or TCX that writes its times with their offset says where it was run as a
// watch's FIT file does; a time in UTC (Z, or -00:00 for an offset not known) leaves it to TZ.
TEST_F(WatchFolder, aGpxOrTcxTimeWithItsOffsetGivesTheDayWhereTheRunWasRun) {
    const auto gpx = [](const std::string& start, const std::string& end) {
        return gpxFile("<trk><trkseg><trkpt lat=\"40\" lon=\"-74\"><time>" + start +
                       "</time></trkpt><trkpt lat=\"40.01\" lon=\"-74\"><time>" + end +
                       "</time></trkpt></trkseg></trk>");
    };
    const auto tcx = [](const std::string& start) {
        return "<TrainingCenterDatabase "
               "xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\"><Activities>"
               "<Activity Sport=\"Running\"><Id>" +
               start + "</Id><Lap StartTime=\"" + start +
               "\"><TotalTimeSeconds>1800</TotalTimeSeconds><DistanceMeters>5000</DistanceMeters>"
               "</Lap></Activity></Activities></TrainingCenterDatabase>";
    };
    // Each is 23:30 UTC on March 5, a day that is March 6 in Tokyo.
    const struct {
        const char* name;
        std::string bytes;
        const char* tz;
        const char* day;
    } cases[] = {
        {"a.gpx", gpx("2026-03-05T18:30:00-05:00", "2026-03-05T18:36:00-05:00"), "JST-9",
         "2026-03-05"},
        {"a.gpx", gpx("2026-03-05T18:30:00-05:00", "2026-03-05T18:36:00-05:00"), "UTC0",
         "2026-03-05"},
        {"a.gpx", gpx("2026-03-06T01:30:00+0200", "2026-03-06T01:36:00+0200"), "UTC0",
         "2026-03-06"},
        {"a.gpx", gpx("2026-03-05T23:30:00Z", "2026-03-05T23:36:00Z"), "JST-9", "2026-03-06"},
        {"a.gpx", gpx("2026-03-05T23:30:00Z", "2026-03-05T23:36:00Z"), "UTC0", "2026-03-05"},
        {"a.gpx", gpx("2026-03-05T23:30:00-00:00", "2026-03-05T23:36:00-00:00"), "JST-9",
         "2026-03-06"},
        {"a.tcx", tcx("2026-03-05T18:30:00-05:00"), "JST-9", "2026-03-05"},
        {"a.tcx", tcx("2026-03-06T08:30:00+09:00"), "EST5EDT,M3.2.0,M11.1.0", "2026-03-06"},
        {"a.tcx", tcx("2026-03-05T23:30:00Z"), "JST-9", "2026-03-06"},
    };
    for (const auto& c : cases) {
        fs::remove_all(years);
        fs::create_directory(years);
        fs::remove(folder / "a.gpx");
        fs::remove(folder / "a.tcx");
        write(c.name, c.bytes);
        useTimeZone(c.tz);
        const Result run = import({c.name}, true);
        EXPECT_EQ(run.out.substr(0, 20), std::string("would add ") + c.day)
            << c.tz << "\n"
            << c.bytes << "\n"
            << run.out << run.errors;
    }
}

// Puts the byte order mark first and then widens each character with a zero byte: '<' becomes 3C
// 00, or 00 3C in big endian. This is right for ASCII input only; a multi-byte UTF-8 letter would
// come out as several wrong characters.
std::vector<std::uint8_t> utf16(const std::string& ascii, bool bigEndian) {
    std::vector<std::uint8_t> bytes =
        bigEndian ? std::vector<std::uint8_t>{0xFE, 0xFF} : std::vector<std::uint8_t>{0xFF, 0xFE};
    for (const char ch : ascii) {
        const auto byte = static_cast<std::uint8_t>(ch);
        bytes.push_back(bigEndian ? 0 : byte);
        bytes.push_back(bigEndian ? byte : 0);
    }
    return bytes;
}

TEST_F(WatchFolder, readsUtf16AndRefusesOtherEncodingsByName) {
    std::string gpx = gpxFile(gpxTrack(1772884800, 5000, 1500));
    gpx.replace(gpx.find("UTF-8"), 5, "UTF-16");
    write("le.gpx", utf16(gpx, false));
    // The TCX text still declares UTF-8 although its bytes are UTF-16. It must be read all the
    // same, so the declaration may not overrule the bytes.
    write("be.tcx", utf16(tcxFile(1772884800 + 86400, 6000, 1800), true));
    std::vector<std::uint8_t> odd = utf16(gpx, false);
    // Leaves half a code unit at the end, which no longer decodes as UTF-16.
    odd.pop_back();
    write("odd.gpx", odd);
    std::string latin1 = gpxFile(gpxTrack(1772884800, 5000, 1500));
    latin1.replace(latin1.find("UTF-8"), 5, "ISO-8859-1");
    // The 5 is the length of the trk tag, so the name lands just inside it. In UTF-8 the byte E9
    // must be followed by continuation bytes, and 65 is none. That letter e is written as \x65
    // because a plain e would be read as part of the hex escape.
    latin1.insert(latin1.find("<trk>") + 5, "<name>Mont\xE9\x65</name>");
    write("latin1.gpx", latin1);
    const Result run = import({"le.gpx", "be.tcx", "odd.gpx", "latin1.gpx"});
    EXPECT_EQ(run.errors,
              "stridemonitor-import: odd.gpx: not UTF-8 or UTF-16\n"
              "stridemonitor-import: latin1.gpx: not UTF-8 or UTF-16\n");
    EXPECT_EQ(run.out,
              "added 2026-03-07  3.11 mi  25:00  to 26.DAT  (le.gpx)\n"
              "added 2026-03-08  3.73 mi  30:00  to 26.DAT  (be.tcx)\n"
              "2 added, 0 skipped, 0 passed over, 2 refused\n");
}

TEST_F(WatchFolder, namesAreEscapedOnBothStreams) {
    const std::string red = "\033[31mred.gpx";
    const std::string split = "two\nlines.fit";
    write(red, gpxFile(gpxTrack(1772884800, 5000, 1500)));
    write(split, "not a watch's file");
    const Result run = import({red, split});
    EXPECT_EQ(run.out,
              "added 2026-03-07  3.11 mi  25:00  to 26.DAT  (\\033[31mred.gpx)\n"
              "1 added, 0 skipped, 0 passed over, 1 refused\n");
    EXPECT_EQ(run.errors, "stridemonitor-import: two\\nlines.fit: not GPX, TCX or FIT\n");
    EXPECT_NE(fileBytes(years / "imports.csv").find(",26.DAT,\\033[31mred.gpx,run\n"),
              std::string::npos);
}

TEST_F(WatchFolder, aFullDiskLeavesNoNewFileBehind) {
    write("a.fit", sessionsFit({session(1772884800, 1500, 5000)}));
    injectFileFault({FileOp::Write, ENOSPC, 0, 2});  // the record's line, then the entry's
    const Result full = import({"a.fit"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.errors, "stridemonitor-import: a.fit: year file 26.DAT: disk full\n");
    EXPECT_TRUE(fs::is_empty(years));
    // The record's first line fails, written before the entry's: the run is in, and says so.
    injectFileFault({FileOp::Write, ENOSPC});
    const Result recordFull = import({"a.fit"});
    EXPECT_EQ(recordFull.status, 1);
    EXPECT_EQ(recordFull.out,
              "added 2026-03-07  3.11 mi  25:00  to 26.DAT  (a.fit)\n"
              "1 added, 0 skipped, 0 passed over, 0 refused\n");
    EXPECT_EQ(recordFull.errors,
              "stridemonitor-import: a.fit: added, but not to the record imports.csv: disk "
              "full\n");
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(years), {}),
              std::vector<fs::path>{years / "26.DAT"});
    // Today's rule still knows it, and the record stands for it from then on.
    const Result again = import({"a.fit"});
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(recordLines().size(), 2u);
    EXPECT_EQ(fileBytes(years / "26.DAT"), "T, 3  7 26 3.11  25  0 \r\n");
}

// The twin of a run that the full disk kept out is not in the year either: it is refused with
// it, never said to be "already in" the file, and the next import adds one of them.
TEST_F(WatchFolder, theTwinOfARunTheFullDiskKeptOutIsRefusedWithIt) {
    const struct {
        const char* name;
        const char* yearBefore;  // nullptr: no year file yet
        FileFault fault;
    } cases[] = {
        {"a new year file", nullptr, {FileOp::Write, ENOSPC, 0, 2}},
        {"a year file there", "T, 1  1 26 3  30  0 \r\n", {FileOp::Write, ENOSPC, 1}},
    };
    write("a.fit", sessionsFit({session(1772884800, 1500, 5000)}));
    write("b.gpx", gpxFile(gpxTrack(1772884800 + 30, 5010, 1498)));
    for (const auto& c : cases) {
        fs::remove_all(years);
        fs::create_directory(years);
        if (c.yearBefore) writeFile(years / "26.DAT", c.yearBefore);
        injectFileFault(c.fault);
        const Result full = import({"a.fit", "b.gpx"});
        clearFileFaults();
        EXPECT_EQ(full.status, 1) << c.name;
        EXPECT_EQ(full.out, "0 added, 0 skipped, 0 passed over, 2 refused\n") << c.name;
        EXPECT_EQ(full.errors,
                  "stridemonitor-import: a.fit: year file 26.DAT: disk full\n"
                  "stridemonitor-import: b.gpx: year file 26.DAT: disk full\n")
            << c.name;
        const Result again = import({"a.fit", "b.gpx"});
        EXPECT_EQ(again.status, 0) << c.name << again.errors;
        EXPECT_TRUE(again.out.ends_with("1 added, 1 skipped, 0 passed over, 0 refused\n"))
            << c.name << "\n"
            << again.out;
        EXPECT_EQ(fileBytes(years / "26.DAT"),
                  std::string(c.yearBefore ? c.yearBefore : "") + "T, 3  7 26 3.11  25  0 \r\n")
            << c.name;
    }
}

TEST_F(WatchFolder, aYearLockedPastTheWaitIsRefusedOnceForTheRestOfTheImport) {
    writeFile(years / "26.DAT", "");
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back("r" + std::to_string(i) + ".fit");
        write(names.back(), sessionsFit({session(1772884800 + i * 86400, 1500, 5000)}));
    }
    names.push_back("other-year.fit");
    write(names.back(), sessionsFit({session(1772884800 + 365 * 86400, 1500, 5000)}));
    // One try of the lock per wait, and only the first one finds it held: the year's runs go
    // in together, so one try refuses them all, and a second wait for the year would take it
    // and add them.
    setYearFileLockWait(std::chrono::milliseconds(0));
    injectFileFault({FileOp::Lock, EWOULDBLOCK});
    const Result run = import(names);
    EXPECT_EQ(run.status, 1);
    std::string refused;
    for (int i = 0; i < 6; ++i) {
        refused +=
            "stridemonitor-import: r" + std::to_string(i) + ".fit: year file 26.DAT locked\n";
    }
    EXPECT_EQ(run.errors, refused);
    EXPECT_EQ(run.out,
              "added 2027-03-07  3.11 mi  25:00  to 27.DAT  (other-year.fit)\n"
              "1 added, 0 skipped, 0 passed over, 6 refused\n");
    EXPECT_EQ(fileBytes(years / "26.DAT"), "");
}

}  // namespace
}  // namespace sm
