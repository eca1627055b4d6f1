// The importer over what a runner's history comes in: zips (and zips in zips), gzip files,
// folders with subfolders, Strava's archive and Garmin's export, each built here from small
// files of our own; and the faults of archives, each refused by the member's name.
#include "import/activity_sources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "import/activity_formats.h"
#include "import/archive_writer.h"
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
using testing::gzipOf;
using testing::kSampleStartUnix;
using testing::sessionsFit;
using testing::writeFile;
using testing::zipOf;

// Starts are in Unix seconds and a day is a flat 24 hours. Over the change to summer time on March
// 8, 2026 a start so many days on falls an hour later by New York's clock, which the expected
// dates allow for.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// Uses gmtime_r and not the local time, because the fixture sets TZ to New York and the files must
// carry UTC with their Z. The text takes 20 characters and its end, well within the 32.
std::string isoUtc(std::int64_t unix) {
    const auto time = static_cast<std::time_t>(unix);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Copies by range, so zero bytes inside a FIT file are kept; the archive writers take strings.
std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A FIT activity file of one session; cycling is sport 2, swimming 5.
std::string fitRun(std::int64_t start, std::uint32_t seconds, std::uint32_t metres,
                   std::uint8_t sport = 1) {
    return text(sessionsFit({FitSession{start, seconds, metres, sport}}));
}

// A one-track GPX file due north from 50 N over `metres`, with no type.
std::string gpxRun(std::int64_t start, double metres, int seconds) {
    // Takes the earth's radius from the reader's own header, so the distance worked out from the
    // points comes back as `metres`. Along a meridian the way is simply the angle times the
    // radius: 5000 m is about 0.045 degrees.
    constexpr double kMetresPerDegree = kEarthRadiusMeters * 3.14159265358979323846 / 180;
    char north[32];
    // Nine decimals of a degree are about a tenth of a millimetre, too little to show in miles of
    // two decimals.
    std::snprintf(north, sizeof north, "%.9f", 50 + metres / kMetresPerDegree);
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg><trkpt lat=\"50\" "
           "lon=\"0\"><time>" +
           isoUtc(start) + "</time></trkpt><trkpt lat=\"" + north + "\" lon=\"0\"><time>" +
           isoUtc(start + seconds) + "</time></trkpt></trkseg></trk></gpx>\n";
}

// Gives time and distance as the lap's totals and has no track points, so nothing is measured from
// positions. The sport is always Running, which matters where a table's row says otherwise.
std::string tcxRun(std::int64_t start, int metres, int seconds) {
    return "<?xml version=\"1.0\"?>\n<TrainingCenterDatabase "
           "xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\"><Activities>"
           "<Activity Sport=\"Running\"><Id>" +
           isoUtc(start) + "</Id><Lap StartTime=\"" + isoUtc(start) + "\"><TotalTimeSeconds>" +
           std::to_string(seconds) + "</TotalTimeSeconds><DistanceMeters>" +
           std::to_string(metres) +
           "</DistanceMeters></Lap></Activity></Activities></TrainingCenterDatabase>\n";
}

const std::string kPicture = "\xff\xd8\xff\xe0 JFIF, not really a picture";

// What one call of runImport leaves behind. In these tests the status is 1 when something was
// refused, even if other runs were added, and 0 when files were merely skipped or passed over.
struct Result {
    int status;
    std::string out;
    std::string errors;
};

// Gives each test an empty scratch folder with a folder for the year files inside it, and New
// York's time zone, since the dates expected are local ones. `import` runs the whole importer and
// compares its printed text; `items` stops at what the sources yield and touches no year file.
class Sources : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = testing::scratchFolder("sources");
        years = folder / "years";
        fs::create_directory(years);
        // Copied into a string before setenv, which may make the pointer from getenv invalid.
        if (const char* tz = std::getenv("TZ")) oldTz_ = tz;
        ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        ::tzset();
    }
    // Undoes the zone even when a test has failed, and ends with tzset so that the C library drops
    // New York's rules for whatever test comes next in the process.
    void TearDown() override {
        if (oldTz_) {
            ::setenv("TZ", oldTz_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    // Runs one import command as the program would, with its two streams caught in temporary
    // files. With dryRun the lines say "would add" and the year files stay as they were, so one
    // input can be read several times.
    Result import(const std::vector<std::string>& names, bool dryRun = false,
                  std::optional<DistanceUnit> unit = std::nullopt) {
        ImportCommand command;
        command.dryRun = dryRun;
        command.distanceUnit = unit;
        command.folder = years.string();
        command.files = names;
        const fs::path before = fs::current_path();
        // Makes the names given resolve in the scratch folder, so the messages show short names
        // such as watch.zip. The current folder belongs to the whole process and is put back
        // before the result is returned.
        fs::current_path(folder);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status = runImport(command, activityFormats(), {out, err, false});
        fs::current_path(before);
        return {status, testing::readStream(out), testing::readStream(err)};
    }

    // What the sources give for one name, one line an item: its name, then its fault, or what
    // it passes over, or its activities' places and sports.
    std::vector<std::string> items(const std::string& name, const UnpackLimits& limits = {}) {
        std::vector<std::string> got;
        // Each source is a pair, the path to open and the name to show. The full path goes in the
        // first, so this needs no change of the current folder.
        readSources(
            {{(folder / name).string(), name}}, activityFormats(), {}, nullptr,
            [&got](const SourceItem& item) {
                // An activity with no place and no other sport prints as "[]", so "run.gpx []"
                // means one plain run was read. Two pairs of brackets on a line would be two
                // activities of one file.
                std::string line = item.shown;
                if (!item.file.fault.empty()) line += ": " + item.file.fault;
                if (!item.file.notActivities.empty()) line += ": " + item.file.notActivities;
                for (const Activity& activity : item.file.activities) {
                    line += " [" + activity.where + (activity.otherSport.empty() ? "" : " ") +
                            activity.otherSport + "]";
                }
                got.push_back(line);
            },
            limits);
        return got;
    }

    // Makes the folders on the way first, so a name like watch/2026/03/a.fit can be written in one
    // call.
    void write(const std::string& name, const std::string& bytes) {
        fs::create_directories((folder / name).parent_path());
        writeFile(folder / name, bytes);
    }

    // Where the inputs are written and where `import` runs.
    fs::path folder;
    // Where the year files go, apart from the inputs, so a folder that is imported does not hold
    // them.
    fs::path years;

  private:
    // Empty when TZ was not set at all, which TearDown must tell from a TZ set to an empty text.
    std::optional<std::string> oldTz_;
};

// Covers how a member's name is built up through each layer, and the limit on depth: watch.zip,
// inner.zip and deep.zip are three zips, so deeper.zip inside them is one too many.
TEST_F(Sources, zipsGzipFilesAndZipsInZipsAreReadByTheirMembersNames) {
    const std::int64_t start = kSampleStartUnix;
    // Its run would fall on 2026-03-09. That date is absent from the lines expected below, which
    // shows that nothing of the refused zip was read.
    const std::string deeper = zipOf({{"y.fit", fitRun(start + 4 * kDay, 1800, 5000)}});
    const std::string deep =
        zipOf({{"x.fit", fitRun(start + 3 * kDay, 1800, 5000)}, {"deeper.zip", deeper}}, {true});
    // Two FIT files hold no session and have types 2 and 32, and the picture and the notes are no
    // activities. Together they make the four passed over in the last line.
    write("watch.zip",
          zipOf({{"activities/a.fit.gz", gzipOf(fitRun(start, 2730, 9994))},
                 {"b/c.gpx", gpxRun(start + kDay, 5000, 1800)},
                 {"photos/p.jpg", kPicture},
                 {"notes.txt", "my runs\n"},
                 {"Settings.fit", text(sessionsFit({}, 2))},
                 {"Monitor.fit", text(sessionsFit({}, 32))},
                 {"inner.zip",
                  zipOf({{"deep.zip", deep}, {"z.tcx", tcxRun(start + 2 * kDay, 5000, 1800)}})}}));
    write("run.gpx.gz", gzipOf(gpxRun(start + 5 * kDay, 5000, 1800)));
    // Named on the command line, this is refused, while the notes.txt inside the zip is merely
    // counted among the other files.
    write("notes.txt.gz", gzipOf("not a run\n"));
    const Result run = import({"watch.zip", "run.gpx.gz", "notes.txt.gz"});
    // The two refusals make the status 1 although five runs were added.
    EXPECT_EQ(run.status, 1);
    // The lines of files passed over unread as they are read; the runs by their starts.
    EXPECT_EQ(run.out,
              "passed over  2 FIT files that are not activities  (watch.zip)\n"
              "passed over  2 other files  (watch.zip)\n"
              "added 2026-03-05  6.21 mi  45:30  to 26.DAT  (watch.zip:activities/a.fit.gz)\n"
              "added 2026-03-06  3.11 mi  30:00  to 26.DAT  (watch.zip:b/c.gpx)\n"
              "added 2026-03-07  3.11 mi  30:00  to 26.DAT  (watch.zip:inner.zip:z.tcx)\n"
              "added 2026-03-08  3.11 mi  30:00  to 26.DAT  "
              "(watch.zip:inner.zip:deep.zip:x.fit)\n"
              "added 2026-03-10  3.11 mi  30:00  to 26.DAT  (run.gpx.gz)\n"
              "5 added, 0 skipped, 4 passed over, 2 refused\n");
    EXPECT_EQ(run.errors,
              "stridemonitor-import: watch.zip:inner.zip:deep.zip:deeper.zip: a zip inside more "
              "than 3 zips\n"
              "stridemonitor-import: notes.txt.gz: not GPX, TCX or FIT\n");
    // The record names each run by its member, so a second import skips them by it.
    const Result again = import({"watch.zip"}, true);
    // The first name is the source recorded by the import before, the second the one read now;
    // here they are the same member. This is a search in the output, since the other lines are not
    // what is being tested.
    EXPECT_NE(again.out.find("skipped 2026-03-05  6.21 mi  45:30  already in 26.DAT from "
                             "watch.zip:activities/a.fit.gz  (watch.zip:activities/a.fit.gz)\n"),
              std::string::npos)
        << again.out;
}

TEST_F(Sources, aFolderCountsItsPicturesAndOtherFilesInOneLine) {
    const std::int64_t start = kSampleStartUnix;
    write("watch/2026/03/a.fit", fitRun(start, 2730, 9994));
    write("watch/2026/03/a.jpg", kPicture);
    write("watch/2026/b.gpx.gz", gzipOf(gpxRun(start + kDay, 5000, 1800)));
    // Path order: a subfolder's files where its name falls, "2026" before "2026.gpx".
    write("watch/2026.gpx", gpxRun(start + 2 * kDay, 5000, 1800));
    // With the picture above and the table of shoes below this makes the three other files. A CSV
    // table that lists no activities is counted in a folder, not refused.
    write("watch/notes.txt", "my runs\n");
    write("watch/shoes.csv", "date,shoe\n2026-03-01,blue\n");
    write("watch/Settings.fit", text(sessionsFit({}, 2)));
    // Comparing whole paths byte by byte would put 2026.gpx first, as "." comes before "/". The
    // order expected compares name by name, where "2026" is shorter and comes first. The two
    // counts follow all the files.
    EXPECT_EQ(items("watch"), (std::vector<std::string>{
                                  "watch/2026/03/a.fit []",
                                  "watch/2026/b.gpx.gz []",
                                  "watch/2026.gpx []",
                                  "watch: 1 FIT file that is not an activity",
                                  "watch: 3 other files",
                              }));
    // Named by itself, a file is refused or passed over as it always was.
    EXPECT_EQ(items("watch/notes.txt"),
              (std::vector<std::string>{"watch/notes.txt: not GPX, TCX or FIT"}));
    // The same file that was a mere count above now has a line of its own that says what it is.
    EXPECT_EQ(items("watch/Settings.fit"),
              (std::vector<std::string>{"watch/Settings.fit: a settings file"}));
}

// Every fault of an archive refuses the member by its name, and the rest is still read.
TEST_F(Sources, refusesWhatCannotBeUnpackedByTheMembersName) {
    const std::string run = gpxRun(kSampleStartUnix, 5000, 1800);
    const std::string gzipped = gzipOf(fitRun(kSampleStartUnix, 2730, 9994));
    // 64 KiB for both limits, so that 100 KiB of blanks is enough to pass them.
    UnpackLimits small;
    small.member = 64 << 10;
    small.innerZip = 64 << 10;
    // Each case is written to disk under its name and read with its own limits, `{}` being the
    // defaults. The items must match in number and order, so a good member after a bad one shows
    // that reading went on.
    const struct {
        const char* name;
        std::string bytes;
        UnpackLimits limits;
        std::vector<std::string> items;
    } cases[] = {
        // 50 MiB of zeros deflate to about 50 KiB: past 1000 times, and never held whole.
        {"bomb.zip",
         zipOf({{"bomb.fit", std::string(50 << 20, '\0')}, {"run.gpx", run}}),
         {},
         {"bomb.zip:bomb.fit: expands past 1000 times its size", "bomb.zip:run.gpx []"}},
        {"bomb.fit.gz",
         gzipOf(std::string(50 << 20, '\0')),
         {},
         {"bomb.fit.gz: expands past 1000 times its size"}},
        {"big.zip",
         zipOf({{"big.gpx", std::string(100 << 10, ' ')}, {"run.gpx", run}}, {true}),
         small,
         {"big.zip:big.gpx: larger than 64 KiB", "big.zip:run.gpx []"}},
        {"inner.zip",
         zipOf({{"inner.zip", zipOf({{"a.gpx", std::string(100 << 10, ' ')}}, {true})},
                {"run.gpx", run}},
               {true}),
         small,
         {"inner.zip:inner.zip: larger than 64 KiB", "inner.zip:run.gpx []"}},
        {"secret.zip",
         zipOf({{"secret.gpx", run}, {"notes.txt", "my runs"}}, {false, true}),
         {},
         {"secret.zip:secret.gpx: encrypted", "secret.zip:notes.txt: encrypted"}},
        // A member's path is only a name: nothing is ever written from an archive.
        {"paths.zip",
         zipOf({{"../up.gpx", run}, {"/etc/passwd.gpx", run}}),
         {},
         {"paths.zip:../up.gpx []", "paths.zip:/etc/passwd.gpx []"}},
        {"cut.fit.gz",
         gzipped.substr(0, gzipped.size() / 2),
         {},
         {"cut.fit.gz: cannot be unpacked: truncated gzip input"}},
        // A gzip of a gzip is unpacked twice, as gunzip -c twice would.
        {"twice.fit.gz", gzipOf(gzipped), {}, {"twice.fit.gz []"}},
        // A gzip header with nothing whole behind it is no gzip: read as one, it would be
        // taken for one again and again.
        {"bad.fit.gz",
         std::string("\x1f\x8b\x08\xdc\xdc\xdc\xdc", 7) + gzipped,
         {},
         {"bad.fit.gz: cannot be unpacked: not a gzip file"}},
    };
    // The two cases of 100 KiB store the blanks unpacked. Deflated, they would shrink to almost
    // nothing: the inner zip would then fit its limit, and the other member could meet the limit
    // on expansion instead. In secret.zip even notes.txt is refused by name and not counted, since
    // its bytes cannot be looked at.
    for (const auto& c : cases) {
        write(c.name, c.bytes);
        EXPECT_EQ(items(c.name, c.limits), c.items) << c.name;
    }
    // Where ../up.gpx would have landed had it been unpacked beside the zip.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "up.gpx"));
    // Damaged bytes of the outer zip, met while the zip inside it is read ahead of its
    // reader, refuse what was being read of the zip inside, by its name.
    std::string members;
    // 200 files with different days and times leave enough packed data for the damage below to
    // fall inside it.
    for (int i = 0; i < 200; ++i)
        members += gpxRun(kSampleStartUnix + i * kDay, 5000, 1800);
    // The inner zip is stored unpacked within itself and deflated by the outer one, so it is the
    // outer zip's packed stream that the damage hits.
    std::string damaged = zipOf({{"inner.zip", zipOf({{"a.gpx", members}}, {true})}});
    // Spoils 64 bytes in the middle. The xor with a value other than 0 changes each of them, and
    // the zip's directory, which stands at the end, stays whole, so the member is still found.
    for (std::size_t at = damaged.size() / 2; at < damaged.size() / 2 + 64; ++at)
        damaged[at] ^= 0x5a;
    write("damaged.zip", damaged);
    const auto read = items("damaged.zip");
    // Calling front on an empty vector is undefined, so an empty answer has to stop the test here.
    ASSERT_FALSE(read.empty());
    // Checks the name's beginning and the kind of fault, and leaves open which member and what
    // detail, as these depend on where the damage is met.
    EXPECT_TRUE(read.front().starts_with("damaged.zip:inner.zip:") &&
                read.front().find(": cannot be unpacked: ") != std::string::npos)
        << read.front();
    // A zip cut short is refused by its own name, after the members before the cut.
    const std::string whole = zipOf({{"run.gpx", run}, {"b.gpx", std::string(4096, ' ')}}, {true});
    // The 2000 bytes take away the directory and part of the 4096 stored blanks of b.gpx, so
    // run.gpx before them is still whole.
    write("cut.zip", whole.substr(0, whole.size() - 2000));
    const auto cut = items("cut.zip");
    ASSERT_FALSE(cut.empty());
    // How many items come before the refusal is left open; the last must bear the zip's own name.
    EXPECT_TRUE(cut.back().starts_with("cut.zip")) << cut.back();
}

// The header of 2025, its names repeated ("Elapsed Time", "Distance": the later one in
// metres), and a copy of it as an account set to German writes it.
const std::string kStravaHeader =
    "Activity ID,Activity Date,Activity Name,Activity Type,Activity Description,Elapsed Time,"
    "Distance,Max Heart Rate,Relative Effort,Commute,Activity Private Note,Activity Gear,"
    "Filename,Athlete Weight,Bike Weight,Elapsed Time,Moving Time,Distance,Max Speed,"
    "Average Speed,Elevation Gain\n";
// Has the same 21 columns in the same order as the English header, so the rows of stravaRow fit
// under both and the names are the one difference.
const std::string kGermanHeader =
    "Aktivitäts-ID,Datum der Aktivität,Name der Aktivität,Aktivitätsart,"
    "Beschreibung der Aktivität,Verstrichene Zeit,Distanz,Max. Herzfrequenz,Relative Effort,"
    "Pendeln,Private Notiz zur Aktivität,Aktivitätsausrüstung,Dateiname,Sportlergewicht,"
    "Fahrradgewicht,Verstrichene Zeit,Bewegungszeit,Distanz,Max. Geschwindigkeit,"
    "Durchschnittsgeschwindigkeit,Höhenzuwachs\n";

// Writes a row of 21 cells to match the headers above. The date is quoted because it has commas of
// its own, and `file` may be empty for an activity typed on the service.
std::string stravaRow(const std::string& id, const std::string& date, const std::string& type,
                      const std::string& file, const std::string& metres,
                      const std::string& seconds) {
    // The first distance is 9.99 whatever `metres` is, and the later column has the true one. A
    // reader that took the first would show wrong miles: row 105 has 5000.0 m and must give 3.11
    // mi.
    return id + ",\"" + date + "\",Morning," + type + ",,\"" + seconds +
           "\",\"9.99\",,,false,,,\"" + file + "\",,,\"" + seconds + ".0\",\"" + seconds +
           ".0\",\"" + metres + "\",4.1,3.6,12\n";
}

std::vector<testing::ZipMember> stravaArchive(const std::string& header) {
    const std::int64_t start = kSampleStartUnix;
    return {
        {"activities.csv",
         header +
             stravaRow("101", "Mar 5, 2026, 7:30:00 AM", "Run", "activities/101.fit.gz", "9994.0",
                       "2730") +
             stravaRow("102", "Mar 6, 2026, 7:30:00 AM", "Ride", "activities/102.gpx.gz", "20000.0",
                       "3600") +
             stravaRow("103", "Mar 7, 2026, 7:30:00 AM", "Swim", "activities/103.tcx.gz", "1500.0",
                       "1800") +
             stravaRow("104", "Mar 8, 2026, 6:00:00 PM", "Weight Training", "", "0.0", "2400") +
             // Typed on the service, after 11 pm in New York: the 11th there, the 12th in UTC.
             stravaRow("105", "Sep 12, 2025, 3:02:23 AM", "Run", "", "5000.0", "1500") +
             stravaRow("106", "Mar 9, 2026, 7:30:00 AM", "Trail Run", "activities/106.gpx",
                       "8000.0", "3000")},
        {"activities/101.fit.gz", gzipOf(fitRun(start, 2730, 9994))},
        {"activities/102.gpx.gz", gzipOf(gpxRun(start + kDay, 20000, 3600))},
        {"activities/103.tcx.gz", gzipOf(tcxRun(start + 2 * kDay, 1500, 1800))},
        {"activities/106.gpx", gpxRun(start + 4 * kDay, 8000, 3000)},
        {"media/1.jpg", kPicture},
        {"profile.csv", "Athlete ID,Email Address,First Name\n1,a@b.c,A\n"},
    };
}

// The sport comes from the row and overrides the file: 103.tcx.gz calls itself Running, yet it is
// passed over as a Swim, and 102.gpx.gz, which has no type, is known as a Ride by its row alone.
TEST_F(Sources, stravasArchiveGivesEachFileTheSportOfItsRowAndAddsRowsWithNoFile) {
    write("export_1.zip", zipOf(stravaArchive(kStravaHeader)));
    for (const auto& member : stravaArchive(kStravaHeader)) {
        write("export_1/" + member.path, member.bytes);
    }
    // The zip and the folder it unpacks to read alike.
    for (const std::string name : {"export_1.zip", "export_1"}) {
        // A member of a zip is joined to its name by a colon, a file in a folder by a slash; the
        // rest of the text is the same for both.
        const std::string in = name + (name.ends_with(".zip") ? ":" : "/");
        const auto line = [&in](const std::string& what, const std::string& member) {
            std::string text = what;
            text += "  (" + in;
            text += member + ")\n";
            return text;
        };
        // The picture and profile.csv. With the ride, the swim and the weight training they make
        // the five passed over.
        std::string want = "passed over  2 other files  (" + name + ")\n";
        // The table's dates are in UTC: 3:02 on September 12 is 23:02 on the 11th in New York, so
        // the entry goes to that day. It is the earliest start and therefore leads the list.
        want += line("would add 2025-09-11  3.11 mi  25:00  to 25.DAT", "activities.csv, line 6");
        want += line("would add 2026-03-05  6.21 mi  45:30  to 26.DAT", "activities/101.fit.gz");
        want += line("passed over 2026-03-06  12.43 mi  60:00  Ride", "activities/102.gpx.gz");
        want += line("passed over 2026-03-07  0.93 mi  30:00  Swim", "activities/103.tcx.gz");
        // A row with a distance of 0.0 prints no miles.
        want += line("passed over 2026-03-08  40:00  Weight Training", "activities.csv, line 5");
        want += line("would add 2026-03-09  4.97 mi  50:00  to 26.DAT", "activities/106.gpx");
        want += "3 would be added, 0 skipped, 5 passed over, 0 refused\n";
        // A dry run, as otherwise the runs added from the zip would be skipped when the folder is
        // read in the second round.
        const Result run = import({name}, true);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.out, want) << name;
    }
    // Given alone, the table's rows are the activities; those the folder added are skipped.
    ASSERT_EQ(import({"export_1"}).status, 0);
    // Now the files are not opened and each row is an activity by itself. The runs are still known
    // as the same ones, although the year file names activities/101.fit.gz as the source and the
    // row comes from the table. Three are passed over, not five, as the picture and profile.csv
    // are not among what was named.
    const Result alone = import({"export_1/activities.csv"});
    EXPECT_EQ(alone.status, 0) << alone.errors;
    EXPECT_EQ(alone.out,
              "skipped 2025-09-11  3.11 mi  25:00  already in 25.DAT from "
              "export_1/activities.csv  (export_1/activities.csv, line 6)\n"
              "skipped 2026-03-05  6.21 mi  45:30  already in 26.DAT from "
              "export_1/activities/101.fit.gz  (export_1/activities.csv, line 2)\n"
              "passed over 2026-03-06  12.43 mi  60:00  Ride  (export_1/activities.csv, line 3)\n"
              "passed over 2026-03-07  0.93 mi  30:00  Swim  (export_1/activities.csv, line 4)\n"
              "passed over 2026-03-08  40:00  Weight Training  (export_1/activities.csv, line 5)\n"
              "skipped 2026-03-09  4.97 mi  50:00  already in 26.DAT from "
              "export_1/activities/106.gpx  (export_1/activities.csv, line 7)\n"
              "0 added, 3 skipped, 3 passed over, 0 refused\n");
}

// An older table has one "Distance", in the account's unit: the runs with no file need it
// given, and are refused in one line without it; those with a file, and the rides, go on.
TEST_F(Sources, anOlderTablesRunsWithNoFileNeedTheUnitOfItsDistance) {
    // Row 1 has a file, rows 2 and 3 are runs without one, and row 4 is a ride without one, so
    // each way a row can be treated without a unit occurs.
    write("old/activities.csv",
          "Activity ID,Activity Date,Activity Name,Activity Type,Elapsed Time,Distance,Filename\n"
          "1,\"Mar 5, 2026, 7:30:00 AM\",Run,Run,2730,6.21,activities/1.gpx\n"
          "2,\"Mar 6, 2026, 7:30:00 AM\",Run,Run,1800,3.11,\n"
          "3,\"Mar 7, 2026, 7:30:00 AM\",Run,Run,1800,3.11,\n"
          "4,\"Mar 8, 2026, 7:30:00 AM\",Ride,Ride,3600,20.00,\n");
    // 10000 m is 6.21 mi, worked out from the file's points, so this run does not need the table's
    // unit.
    write("old/activities/1.gpx", gpxRun(kSampleStartUnix, 10000, 2730));
    const Result unitless = import({"old"}, true);
    EXPECT_EQ(unitless.errors,
              "stridemonitor-import: old/activities.csv: 2 runs with no file, "
              "and the table's one \"Distance\" column is in the account's "
              "unit: give --km or --miles\n");
    // The ride shows its time but no miles, as its 20.00 has no unit. The two runs share one
    // message and count as one refusal.
    EXPECT_EQ(unitless.out,
              "would add 2026-03-05  6.21 mi  45:30  to 26.DAT  (old/activities/1.gpx)\n"
              "passed over 2026-03-08  60:00  Ride  (old/activities.csv, line 5)\n"
              "1 would be added, 0 skipped, 1 passed over, 1 refused\n");
    // With the unit given 3.11 is taken as miles, and the runs refused above are added.
    const Result miles = import({"old"}, true, DistanceUnit::Miles);
    EXPECT_EQ(miles.errors, "");
    EXPECT_NE(miles.out.find("would add 2026-03-06  3.11 mi  30:00  to 26.DAT  "
                             "(old/activities.csv, line 3)\n"),
              std::string::npos)
        << miles.out;
}

TEST_F(Sources, aTableInAnotherLanguageIsRefusedInOneLineThatSaysWhatToDo) {
    write("export_2.zip", zipOf(stravaArchive(kGermanHeader)));
    const Result run = import({"export_2.zip"}, true);
    EXPECT_EQ(run.status, 1);
    // Lists the columns the reader needs, six of the table's 21, all in one message rather than
    // one for each row.
    EXPECT_EQ(run.errors,
              "stridemonitor-import: export_2.zip:activities.csv: columns not found: Activity ID, "
              "Activity Date, Activity Type, Elapsed Time, Distance, Filename (the table is "
              "written in the account's language: ask for the archive with the account set to "
              "English)\n");
    // The files still go by their own rules.
    EXPECT_NE(run.out.find("would add 2026-03-05  6.21 mi  45:30  to 26.DAT  "
                           "(export_2.zip:activities/101.fit.gz)\n"),
              std::string::npos)
        << run.out;
}

// Writes one activity in the export's units: start and duration in milliseconds, distance in
// centimetres. 8000 m in 2700 s becomes 800000.0 and 2700000.0. The local start is the UTC one
// moved by `offset` seconds, so it reads as the clock on the wall.
std::string summary(long long id, const std::string& type, std::int64_t startUtc,
                    std::int64_t offset, double metres, double seconds) {
    // snprintf cuts a longer text short instead of writing past the end; the types used here are a
    // few letters and fit easily. The casts to long long match %lld on platforms where int64_t is
    // a long.
    char line[512];
    // Milliseconds as the export writes them, some with ".0".
    std::snprintf(line, sizeof line,
                  "{\"activityId\": %lld, \"name\": \"x\", \"activityType\": \"%s\", "
                  "\"startTimeGmt\": %lld.0, \"startTimeLocal\": %lld, \"distance\": %.1f, "
                  "\"duration\": %.1f, \"sportType\": \"GENERIC\"}",
                  id, type.c_str(), static_cast<long long>(startUtc) * 1000,
                  static_cast<long long>(startUtc + offset) * 1000, metres * 100, seconds * 1000);
    return line;
}

// The export tells of the same activity twice, as a FIT file in an inner zip and as an entry of
// the summaries. The file is the one used, and a summary counts only where no file matches it.
TEST_F(Sources, garminsExportGivesItsFitActivitiesAndTheRunsOnlyItsSummariesHold) {
    const std::int64_t start = kSampleStartUnix;
    // A treadmill run typed on the service at 8 pm in Tokyo on March 9 (11:00 UTC).
    const std::int64_t typed = 1773054000;
    // One run, one ride (sport 2) and two files without sessions, which are the two FIT files
    // counted as no activities.
    const std::string uploaded = zipOf({{"runner_1.fit", fitRun(start, 2730, 9994)},
                                        {"runner_2.fit", fitRun(start + kDay, 3600, 30000, 2)},
                                        {"runner_3.fit", text(sessionsFit({}, 32))},
                                        {"runner_4.fit", text(sessionsFit({}, 2))}});
    // Activity 1 starts a second after its FIT file and must still be matched with it. Activities
    // 3 and 4 have no file, so they are the two taken from here.
    const std::string summaries =
        "[{\"summarizedActivitiesExport\": [" +
        summary(1, "running", start + 1, -5 * kHour, 9994, 2730) + ", " +
        summary(2, "cycling", start + kDay, -5 * kHour, 30000, 3600) + ", " +
        summary(3, "treadmill_running", typed, 9 * kHour, 8000, 2700) + ", " +
        summary(4, "strength_training", typed + kDay, 9 * kHour, 0, 1800) + "]}]";
    write("garmin.zip",
          zipOf({{"DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip", uploaded},
                 {"DI_CONNECT/DI-Connect-Fitness/runner@example.com_0_summarizedActivities.json",
                  summaries},
                 {"DI_CONNECT/DI-Connect-User/user_profile.json", "{}"}}));
    const Result run = import({"garmin.zip"});
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string part =
        "garmin.zip:DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip:";
    const std::string json =
        "garmin.zip:DI_CONNECT/DI-Connect-Fitness/runner@example.com_0_summarizedActivities.json";
    // The other file is user_profile.json. The summaries are not counted with it, since they were
    // read.
    std::string want =
        "passed over  2 FIT files that are not activities  (garmin.zip)\n"
        "passed over  1 other file  (garmin.zip)\n";
    want += "added 2026-03-05  6.21 mi  45:30  to 26.DAT  (" + part + "runner_1.fit)\n";
    want += "passed over 2026-03-06  18.64 mi  60:00  cycling  (" + part + "runner_2.fit)\n";
    want += "added 2026-03-09  4.97 mi  45:00  to 26.DAT  (" + json + ", activity 3)\n";
    // The distance of 0 is left out of the line, as in the table of the other service. The five
    // passed over are the two FIT files, the profile, the ride and this.
    want += "passed over 2026-03-10  30:00  strength_training  (" + json + ", activity 4)\n";
    want += "2 added, 0 skipped, 5 passed over, 0 refused\n";
    EXPECT_EQ(run.out, want);
}

TEST_F(Sources, aTablesSportColumnAndTheUnitOfItsDistance) {
    // Garmin Connect's list of activities: its "Distance" in the account's unit.
    write("Activities.csv",
          "Activity Type,Date,Favorite,Title,Distance,Calories,Time\n"
          "Running,2026-03-05 07:30:00,false,Morning Run,6.21,600,00:45:30\n"
          "Cycling,2026-03-06 07:30:00,false,Ride,24.80,900,01:21:12\n"
          "Treadmill Running,2026-03-07 07:30:00,false,Treadmill,3.10,300,00:25:00\n");
    // Here all rows depend on the table, so the missing unit refuses it with one message that
    // names the column and the two options.
    const Result unitless = import({"Activities.csv"}, true);
    EXPECT_EQ(unitless.status, 1);
    EXPECT_EQ(unitless.errors,
              "stridemonitor-import: Activities.csv: column \"Distance\" has no "
              "unit: give --km or --miles\n");
    const Result miles = import({"Activities.csv"}, true, DistanceUnit::Miles);
    EXPECT_EQ(miles.status, 0) << miles.errors;
    // Cycling is passed over and Treadmill Running is taken as a run. The time of 01:21:12 is
    // shown as 81:12, with the hour in the minutes.
    EXPECT_EQ(miles.out,
              "would add 2026-03-05  6.21 mi  45:30  to 26.DAT  (Activities.csv, line 2)\n"
              "passed over 2026-03-06  24.80 mi  81:12  Cycling  (Activities.csv, line 3)\n"
              "would add 2026-03-07  3.10 mi  25:00  to 26.DAT  (Activities.csv, line 4)\n"
              "2 would be added, 0 skipped, 1 passed over, 0 refused\n");
    // The same 6.21 read as kilometres is 6.21 / 1.609344 = 3.86 miles, so the option changes the
    // entry and not just whether the table is accepted.
    const Result km = import({"Activities.csv"}, true, DistanceUnit::Km);
    EXPECT_NE(km.out.find("would add 2026-03-05  3.86 mi  45:30"), std::string::npos) << km.out;
}

}  // namespace
}  // namespace sm
