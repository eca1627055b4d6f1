// Tests of the GPX and TCX readers over fixture files and small documents.
#include "import/xml_activities.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "support/fixture_files.h"
#include "support/replay_run.h"

namespace sm {
namespace {

using testing::fixtureBytes;

// Most documents below start at this instant, and the other expected starts are written as offsets
// from it, so a changed value has to be matched in the inline times and both fixtures.
constexpr int64_t kMarch5At7Utc = 1772694000;  // 2026-03-05T07:00:00Z
constexpr int64_t kHour = 3600;

TEST(GpxReader, measuresEachTrackAlongItsSegments) {
    const ActivityFile file = readGpx(fixtureBytes("two_segments.gpx"));
    // ASSERT ends the test here if the file was refused or the count is off, so the indexing below
    // never reaches for an activity that is not there.
    ASSERT_EQ(file.fault, "");
    ASSERT_EQ(file.activities.size(), 2u);

    const Activity& first = file.activities[0];
    EXPECT_EQ(first.where, "track 1");
    EXPECT_EQ(first.fault, "");
    EXPECT_EQ(first.startUtc, kMarch5At7Utc);
    // 100 s in the first segment (the untimed point in it counts only for the distance),
    // 45.5 s in the second; the ten minutes between them are a pause.
    ASSERT_TRUE(first.seconds);
    // 100 + 45.5. Counting the ten-minute pause as well would give 745.5.
    EXPECT_DOUBLE_EQ(*first.seconds, 145.5);
    // By hand: two steps of 0.001 degrees north, R * 0.001 * pi / 180 = 111.19508 m each; at
    // 51.501 N, 0.002 degrees east, R * cos(51.501) * 0.002 * pi / 180 = 138.43809 m; at
    // 51.51 N, 0.001 degrees east, 69.20538 m. Nothing for the 1.5 km gap between segments.
    ASSERT_TRUE(first.meters);
    // The four steps add up to 430.03363 m. The tolerance of 1 mm covers the hand figures being
    // rounded to five decimals, while bridging the gap between the segments would be out by 1.5
    // km.
    EXPECT_NEAR(*first.meters, 111.19508 + 138.43809 + 111.19508 + 69.20538, 1e-3);

    const Activity& second = file.activities[1];
    EXPECT_EQ(second.where, "track 2");
    // 17.5 hours after 07:00Z is 00:30Z on 6 March, so the local evening falls on the next UTC
    // day. Ignoring the offset, or applying it with the wrong sign, would miss by hours.
    EXPECT_EQ(second.startUtc, kMarch5At7Utc + 17 * kHour + 1800);  // 19:30 at -05:00
    // value_or(0) turns a missing value into a failed comparison, where dereferencing an empty
    // optional would be undefined.
    EXPECT_DOUBLE_EQ(second.seconds.value_or(0), 360);
    EXPECT_NEAR(second.meters.value_or(0), 1111.9508, 1e-3);  // 0.01 degrees north
}

// The body is pasted in unescaped between the root's tags, so it must already be markup. This also
// lets a case pass broken XML through to the parser.
std::string gpxOf(std::string_view body) {
    return "<?xml version=\"1.0\"?><gpx version=\"1.1\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">" +
           std::string(body) + "</gpx>";
}

// Shared by the GPX and TCX fault tests. A case expects either a fault of the whole file or one of
// its single activity; when fileFault is set, activityFault is not looked at.
struct XmlFaultCase {
    std::string document;
    // Only the start is compared, because the message for malformed XML goes on with a byte
    // position that the cases do not pin down.
    std::string fileFault;      // the start of the whole file's fault
    std::string activityFault;  // the first activity's fault
};

TEST(GpxReader, namesWhatItCannotRead) {
    // Points and segments are counted from 1, and an empty segment still takes a number: the bad
    // time sits in the second segment, after an empty one, and is reported as segment 2. A
    // latitude of 91 is past the pole, and "1,5" has a decimal comma. An empty lat attribute is a
    // fault, unlike a point that has neither attribute, which the tests further down accept.
    const XmlFaultCase cases[] = {
        {gpxOf("<trk><trkseg><trkpt lat=\"\" lon=\"1\"/></trkseg></trk>"), "",
         "point 1 of segment 1: bad lat or lon"},
        {gpxOf("<trk><trkseg><trkpt lat=\"91\" lon=\"1\"/></trkseg></trk>"), "",
         "point 1 of segment 1: bad lat or lon"},
        {gpxOf("<trk><trkseg><trkpt lat=\"1\" lon=\"1,5\"/></trkseg></trk>"), "",
         "point 1 of segment 1: bad lat or lon"},
        {gpxOf("<trk><trkseg/><trkseg><trkpt lat=\"1\" lon=\"1\"/>"
               "<trkpt lat=\"1\" lon=\"1\"><time>yesterday</time></trkpt></trkseg></trk>"),
         "", "point 2 of segment 2: bad time"},
        {gpxOf("<trk><trkseg><trkpt lat=\"1\" lon=\"1\"><time>2026-03-05T07:10:00Z</time>"
               "</trkpt><trkpt lat=\"1\" lon=\"1\"><time>2026-03-05T07:00:00Z</time></trkpt>"
               "</trkseg></trk>"),
         "", "segment 1 ends before it starts"},
        {gpxOf("<trk><trkseg><trkpt lat=\"1\" lon=\"1\"></trkseg></trk>"),
         "not well-formed XML at byte", ""},
        {"<TrainingCenterDatabase/>", "not a GPX file", ""},
        {"", "not a GPX file", ""},
        {"text<gpx><trk/></gpx>", "not a GPX file", ""},
    };
    for (const XmlFaultCase& c : cases) {
        const ActivityFile file = readGpx(c.document);
        // With an empty fileFault this compares two empty strings and passes whatever the reader
        // said. The next check closes that hole by requiring that a fault is present exactly when
        // one is expected.
        EXPECT_EQ(file.fault.substr(0, c.fileFault.size()), c.fileFault) << c.document;
        EXPECT_EQ(file.fault.empty(), c.fileFault.empty()) << c.document;
        if (!c.fileFault.empty()) continue;
        // A failure here leaves the whole test, not just this case, so the cases after it do not
        // run.
        ASSERT_EQ(file.activities.size(), 1u) << c.document;
        EXPECT_EQ(file.activities[0].fault, c.activityFault) << c.document;
    }
}

// What a track or a file says of its sport, and what is no recording at all.
TEST(GpxReader, readsTheSportAndPassesOverWhatIsNoRecording) {
    // Ten minutes of recording whose middle point has a time but no position. Rows built on it
    // expect no passOver, so one such point does not stop a track from counting as a recording.
    const std::string timed =
        "<trkseg><trkpt lat=\"0\" lon=\"0\"><time>2026-03-05T07:00:00Z</time></trkpt>"
        "<trkpt><time>2026-03-05T07:05:00Z</time></trkpt>"
        "<trkpt lat=\"0\" lon=\"0.001\"><time>2026-03-05T07:10:00Z</time></trkpt></trkseg>";
    // The root has no namespace here, unlike in gpxOf, so these rows also show that the reader
    // does without one. The lambda holds timed by reference and must not outlive it.
    const auto strava = [&](const char* creator, const char* type) {
        return "<gpx creator=\"" + std::string(creator) + "\"><trk><type>" + type + "</type>" +
               timed + "</trk></gpx>";
    };
    // The creator decides how a numeric type is read. From "StravaGPX", with or without a device
    // name after it, 9 is a run and 1 is another sport; from any other creator the same 9 and 1
    // end up in typeNote. Types in words need no such context.
    const struct {
        std::string document;
        // Speaks for the whole file; when it is set, the loop skips the remaining fields, which
        // belong to the first activity.
        std::string notActivities;
        // Speaks for one track that is there but records nothing usable: points without any time,
        // or no points at all.
        std::string passOver;
        std::string otherSport;
        std::string typeNote;
        // True only if the type itself says running. A track with no type, or with a number that
        // is merely noted, leaves it false although otherSport is empty too.
        bool namesRun;
    } cases[] = {
        {strava("StravaGPX", "9"), "", "", "", "", true},
        {strava("StravaGPX iPhone", "1"), "", "", "Strava type 1", "", false},
        {strava("StravaGPX Android", "16"), "", "", "Strava type 16", "", false},
        {strava("StravaGPX", "running"), "", "", "", "", true},
        {strava("StravaGPX", "Ride"), "", "", "Ride", "", false},
        // Another app's numbers mean what that app means: taken as a run, and said.
        {strava("Other app", "9"), "", "", "", "type 9", false},
        {strava("Other app", "1"), "", "", "", "type 1", false},
        {gpxOf("<trk>" + timed + "</trk>"), "", "", "", "", false},
        {gpxOf("<trk><trkseg><trkpt lat=\"0\" lon=\"0\"/><trkpt lat=\"0\" lon=\"1\"/>"
               "</trkseg></trk>"),
         "", "a route with no times", "", "", false},
        {gpxOf("<trk><trkseg/></trk>"), "", "a track with no points", "", "", false},
        {gpxOf("<rte><rtept lat=\"1\" lon=\"1\"/></rte>"), "a route with no times", "", "", "",
         false},
        {gpxOf("<wpt lat=\"1\" lon=\"1\"/>"), "a route with no times", "", "", "", false},
        {gpxOf(""), "a GPX file with no track", "", "", "", false},
    };
    for (const auto& c : cases) {
        const ActivityFile file = readGpx(c.document);
        // Being passed over is not a fault: even a file with only a route or waypoints, or with
        // nothing in it, must come back without one.
        EXPECT_EQ(file.fault, "") << c.document;
        EXPECT_EQ(file.notActivities, c.notActivities) << c.document;
        if (!c.notActivities.empty()) continue;
        ASSERT_EQ(file.activities.size(), 1u) << c.document;
        const Activity& activity = file.activities[0];
        EXPECT_EQ(activity.passOver, c.passOver) << c.document;
        EXPECT_EQ(activity.otherSport, c.otherSport) << c.document;
        EXPECT_EQ(activity.typeNote, c.typeNote) << c.document;
        EXPECT_EQ(activity.namesRun, c.namesRun) << c.document;
    }
}

// A point that lost its fix keeps its time and adds nothing to the distance, which goes on
// from the point before it.
TEST(GpxReader, countsPointsWithoutAPositionAndMeasuresAroundThem) {
    // The second point has a time but no position, the third a position but no time. Each counts
    // for what it has, so the distance runs over points 1, 3 and 4 and the time from point 1 to
    // point 4.
    const ActivityFile file = readGpx(
        gpxOf("<trk><trkseg><trkpt lat=\"0\" lon=\"0\"><time>2026-03-05T07:00:00Z</time></trkpt>"
              "<trkpt><time>2026-03-05T07:05:00Z</time></trkpt>"
              "<trkpt lat=\"0\" lon=\"0.001\"/>"
              "<trkpt lat=\"0\" lon=\"0.002\"><time>2026-03-05T07:20:00Z</time></trkpt>"
              "</trkseg></trk>"));
    ASSERT_EQ(file.activities.size(), 1u);
    const Activity& activity = file.activities[0];
    EXPECT_EQ(activity.fault, "");
    // The point without a time does not count here, since it does have a position.
    EXPECT_EQ(activity.pointsWithoutPosition, 1);
    // On the equator 0.001 degrees of longitude is as long as 0.001 degrees of latitude, 111.19508
    // m, and the track covers two such steps.
    EXPECT_NEAR(activity.meters.value_or(0), 2 * 111.19508, 1e-3);
    EXPECT_DOUBLE_EQ(activity.seconds.value_or(0), 1200);
}

TEST(GpxReader, leavesEmptyWhatATrackDoesNotSay) {
    // One track, under a prefix: no "where"; no points, so neither time nor distance.
    const ActivityFile empty = readGpx(
        "<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:trk><g:trkseg/></g:trk>"
        "</g:gpx>");
    ASSERT_EQ(empty.activities.size(), 1u);
    EXPECT_EQ(empty.activities[0].where, "");
    // Unknown values are empty optionals, not zeros. A reader that returned 0 here would fail,
    // since an optional holding 0 still tests true.
    EXPECT_FALSE(empty.activities[0].meters);
    EXPECT_FALSE(empty.activities[0].seconds);
    EXPECT_FALSE(empty.activities[0].startUtc);

    // Points without any time: a distance, but no time and no start.
    const ActivityFile untimed =
        readGpx(gpxOf("<trk><trkseg><trkpt lat=\"0\" lon=\"0\"/><trkpt lat=\"0\" lon=\"0.001\"/>"
                      "</trkseg></trk>"));
    ASSERT_EQ(untimed.activities.size(), 1u);
    EXPECT_NEAR(untimed.activities[0].meters.value_or(0), 111.19508, 1e-3);
    EXPECT_FALSE(untimed.activities[0].seconds);
    EXPECT_FALSE(untimed.activities[0].startUtc);
}

TEST(TcxReader, sumsTheLapsOfEachActivity) {
    const ActivityFile file = readTcx(fixtureBytes("two_laps.tcx"));
    ASSERT_EQ(file.fault, "");
    ASSERT_EQ(file.activities.size(), 2u);

    const Activity& first = file.activities[0];
    EXPECT_EQ(first.where, "activity 1");
    EXPECT_EQ(first.fault, "");
    EXPECT_EQ(first.startUtc, kMarch5At7Utc - 1800);
    // The laps state their own totals, so these are plain sums that can be compared as doubles,
    // without the tolerance the GPX distances need.
    EXPECT_DOUBLE_EQ(first.seconds.value_or(0), 2730);
    EXPECT_DOUBLE_EQ(first.meters.value_or(0), 10000.25);

    // No Id: the first lap's start, 18:00 at +01:00.
    const Activity& second = file.activities[1];
    EXPECT_EQ(second.where, "activity 2");
    // 34 hours after 07:00Z on 5 March is 17:00Z on 6 March, which is 18:00 at +01:00.
    EXPECT_EQ(second.startUtc, kMarch5At7Utc + 34 * kHour);
    EXPECT_DOUBLE_EQ(second.seconds.value_or(0), 600);
    EXPECT_DOUBLE_EQ(second.meters.value_or(0), 2000);
}

// Like gpxOf, pastes its argument in unescaped. It goes inside the Activities element, so a
// MultiSportSession can be passed as well as an Activity.
std::string tcxOf(std::string_view activities) {
    return "<TrainingCenterDatabase "
           "xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\"><Activities>" +
           std::string(activities) + "</Activities></TrainingCenterDatabase>";
}

// A lap's distance is the watch's own; a point that lost its fix is named, one of a
// treadmill, which never had a position, is not.
TEST(TcxReader, countsPointsWithoutAPositionWhereOthersHaveOne) {
    const std::string fix =
        "<Position><LatitudeDegrees>51</LatitudeDegrees>"
        "<LongitudeDegrees>0</LongitudeDegrees></Position>";
    const auto lapOf = [](const std::string& points) {
        return "<Activity Sport=\"Running\"><Id>2026-03-05T07:00:00Z</Id><Lap "
               "StartTime=\"2026-03-05T07:00:00Z\"><TotalTimeSeconds>600</TotalTimeSeconds>"
               "<DistanceMeters>2000</DistanceMeters><Track>" +
               points + "</Track></Lap></Activity>";
    };
    // Left open on purpose of the rows below: each one adds the fix or leaves it out, then closes
    // the Trackpoint itself.
    const std::string point = "<Trackpoint><Time>2026-03-05T07:00:00Z</Time>";
    const struct {
        std::string points;
        // Points without a position count only if another point of the activity has one: fix,
        // none, fix gives 1, while none, none gives 0.
        int counted;
    } cases[] = {
        {point + fix + "</Trackpoint>" + point + "</Trackpoint>" + point + fix + "</Trackpoint>",
         1},
        {point + "</Trackpoint>" + point + "</Trackpoint>", 0},
        {point + fix + "</Trackpoint>", 0},
    };
    for (const auto& c : cases) {
        const ActivityFile file = readTcx(tcxOf(lapOf(c.points)));
        ASSERT_EQ(file.activities.size(), 1u) << c.points;
        EXPECT_EQ(file.activities[0].pointsWithoutPosition, c.counted) << c.points;
        // Every fix is the same place, so a reader that measured between points would get 0
        // instead of the lap's 2000.
        EXPECT_DOUBLE_EQ(file.activities[0].meters.value_or(0), 2000) << c.points;
    }
}

TEST(TcxReader, namesWhatItCannotRead) {
    // Laps are numbered from 1, and a good first lap does not hide a bad second one. A total must
    // be a plain number, so "1:00" is refused, and a distance may not be negative.
    const XmlFaultCase cases[] = {
        {tcxOf("<Activity><Lap><TotalTimeSeconds>60</TotalTimeSeconds></Lap>"
               "<Lap><TotalTimeSeconds>1:00</TotalTimeSeconds></Lap></Activity>"),
         "", "lap 2: bad TotalTimeSeconds"},
        {tcxOf("<Activity><Lap><DistanceMeters>-5</DistanceMeters></Lap></Activity>"), "",
         "lap 1: bad DistanceMeters"},
        {"<gpx/>", "not a TCX file", ""},
        {tcxOf("<Activity>"), "not well-formed XML at byte", ""},
    };
    for (const XmlFaultCase& c : cases) {
        const ActivityFile file = readTcx(c.document);
        // As in the GPX test, the prefix check proves nothing for an empty fileFault, so the check
        // after it is needed too.
        EXPECT_EQ(file.fault.substr(0, c.fileFault.size()), c.fileFault) << c.document;
        EXPECT_EQ(file.fault.empty(), c.fileFault.empty()) << c.document;
        if (!c.fileFault.empty()) continue;
        ASSERT_EQ(file.activities.size(), 1u) << c.document;
        EXPECT_EQ(file.activities[0].fault, c.activityFault) << c.document;
    }
}

// Courses are routes to follow: passed over, not refused. Only Running names a run.
TEST(TcxReader, passesOverCoursesAndSaysWhichActivitiesNameARun) {
    EXPECT_EQ(readTcx("<TrainingCenterDatabase><Courses><Course/></Courses>"
                      "</TrainingCenterDatabase>")
                  .notActivities,
              "a course file");
    // Here the Activities element exists but is empty, which gets its own wording, apart from a
    // file that holds courses.
    EXPECT_EQ(readTcx(tcxOf("")).notActivities, "a TCX file with no activity");
    const ActivityFile file =
        readTcx(tcxOf("<Activity Sport=\"Running\"/><Activity/><Activity Sport=\"Biking\"/>"));
    // Activities without any lap are still listed, one entry for each element.
    ASSERT_EQ(file.activities.size(), 3u);
    EXPECT_TRUE(file.activities[0].namesRun);
    // An activity that does not state its sport is not said to be a run, yet it is not given
    // another sport either; onlyRunningActivitiesAreRuns checks that side.
    EXPECT_FALSE(file.activities[1].namesRun);
    EXPECT_FALSE(file.activities[2].namesRun);
    EXPECT_EQ(file.activities[2].otherSport, "Biking");
}

TEST(TcxReader, findsMultisportActivitiesAndFallsBackFromABadId) {
    // The activities lie one level deeper, under FirstSport and NextSport, and come back in
    // document order; the Transition between them adds no entry. "soon" is no time, so the first
    // activity takes its start from its lap.
    const ActivityFile file = readTcx(
        tcxOf("<MultiSportSession><Id>2026-03-05T07:00:00Z</Id>"
              "<FirstSport><Activity><Id>soon</Id><Lap StartTime=\"2026-03-05T07:00:00Z\">"
              "<TotalTimeSeconds>100</TotalTimeSeconds></Lap></Activity></FirstSport>"
              "<NextSport><Transition/><Activity><Lap><DistanceMeters>50</DistanceMeters></Lap>"
              "</Activity></NextSport></MultiSportSession>"));
    ASSERT_EQ(file.activities.size(), 2u);
    EXPECT_EQ(file.activities[0].startUtc, kMarch5At7Utc);
    EXPECT_DOUBLE_EQ(file.activities[0].seconds.value_or(0), 100);
    EXPECT_FALSE(file.activities[0].meters);  // no lap says a distance
    // Neither an Id nor a lap start is given for this one. The session's own Id is a valid time,
    // but it must not be passed down as the activity's start.
    EXPECT_FALSE(file.activities[1].startUtc);
    EXPECT_FALSE(file.activities[1].seconds);
    EXPECT_DOUBLE_EQ(file.activities[1].meters.value_or(0), 50);
}

// The bytes need only be the beginning of a file: several cases never close their root element and
// are recognised all the same.
struct LooksCase {
    std::string bytes;
    bool gpx;
    bool tcx;
};

TEST(XmlActivityFiles, areRecognisedByTheirRootElement) {
    // Whatever may stand before the root has to be skipped properly: a byte order mark, blanks,
    // comments, processing instructions and a DOCTYPE. A ">" inside a comment or instruction does
    // not end it, and neither the "<tcx>" in the entity's value nor the "]" in the inner comment
    // ends the DOCTYPE. A prefix on the root is ignored, but the rest of the name must match in
    // full, so "gpxx" fails, as does a gpx element inside another root. The .FIT case passes its
    // length, 8, because a string built from the literal alone would stop at the first zero byte.
    const LooksCase cases[] = {
        {fixtureBytes("two_segments.gpx"), true, false},
        {fixtureBytes("two_laps.tcx"), false, true},
        {"\xEF\xBB\xBF<gpx version=\"1.1\">", true, false},
        {"  <!-- a > in a comment --><?pi a > b?>\n<gpx/>", true, false},
        {"<!DOCTYPE gpx [<!ENTITY e \"<tcx>\"> <!-- ] > -->]><gpx>", true, false},
        {"<?xml version=\"1.0\"?><tcd:TrainingCenterDatabase xmlns:tcd=\"x\">", false, true},
        {"<gpxx/>", false, false},
        {"<kml><gpx/></kml>", false, false},
        {"date,miles,minutes,seconds\n", false, false},
        {std::string("\x0e\x10\x00\x00.FIT", 8), false, false},
        {"<?xml version=\"1.0\"", false, false},
        {"", false, false},
    };
    for (const LooksCase& c : cases) {
        // Both functions are asked about every case, so one that answered true too readily would
        // be caught on the other format's files.
        EXPECT_EQ(looksLikeGpx(c.bytes), c.gpx) << c.bytes;
        EXPECT_EQ(looksLikeTcx(c.bytes), c.tcx) << c.bytes;
    }
}

TEST(XmlActivityFiles, readNoExternalEntity) {
    // Two files of our own that an entity-expanding parser would read: a whole track, and a
    // time. Neither may change what is read.
    const auto folder = testing::scratchFolder("xml_entity");
    const auto trackFile = folder / "track.xml";
    const auto timeFile = folder / "time.txt";
    // The stream is a temporary, destroyed at the end of the statement. That flushes and closes
    // the file, so its content is on disk before any reader runs.
    std::ofstream(trackFile) << "<trk><trkseg><trkpt lat=\"1\" lon=\"1\"><time>"
                                "2030-01-01T00:00:00Z</time></trkpt></trkseg></trk>";
    std::ofstream(timeFile) << "2030-01-01T00:00:00Z";
    const std::string doctype = "<!DOCTYPE gpx [<!ENTITY track SYSTEM \"file://" +
                                trackFile.string() + "\"><!ENTITY when SYSTEM \"" +
                                timeFile.string() + "\"><!ENTITY % remote SYSTEM \"file://" +
                                trackFile.string() + "\"> %remote;]>";

    const ActivityFile gpx = readGpx(
        "<?xml version=\"1.0\"?>" + doctype +
        "<gpx>&track;<trk><trkseg><trkpt lat=\"0\" lon=\"0\"><time>2026-03-05T07:00:00Z</time>"
        "</trkpt></trkseg></trk></gpx>");
    ASSERT_EQ(gpx.fault, "");
    // Expanding &track; would put a second track in front of the real one, giving two activities
    // with the 2030 start first.
    ASSERT_EQ(gpx.activities.size(), 1u);
    EXPECT_EQ(gpx.activities[0].startUtc, kMarch5At7Utc);

    const ActivityFile tcx =
        readTcx(doctype + tcxOf("<Activity><Id>&when;</Id><Lap StartTime=\"2026-03-05T07:00:00Z\">"
                                "<TotalTimeSeconds>60</TotalTimeSeconds></Lap></Activity>"));
    ASSERT_EQ(tcx.activities.size(), 1u);
    EXPECT_EQ(tcx.activities[0].startUtc, kMarch5At7Utc);  // the Id's entity stayed a name
}

}  // namespace
}  // namespace sm

namespace sm {
namespace {

// nullptr leaves the type element out altogether, which is a different document from one whose
// type is blank. Both points have a position and a time, so the track is never passed over and
// only its type varies. gpxOf sets no creator, so numbers stay without a known meaning.
std::string trackOfType(const char* type) {
    const std::string typed = type == nullptr ? "" : std::string("<type>") + type + "</type>";
    return gpxOf("<trk>" + typed +
                 "<trkseg><trkpt lat=\"51.5\" lon=\"0\"><time>2026-03-05T07:00:00Z</time></trkpt>"
                 "<trkpt lat=\"51.51\" lon=\"0\"><time>2026-03-05T07:06:00Z</time></trkpt>"
                 "</trkseg></trk>");
}

// A track's type: running in any spelling or none is a run, a sport in words is not, and a
// number or a word not known is taken as a run that says what it was.
TEST(GpxReader, aTrackOfAnotherSportNamesItAndAnUnknownTypeIsNoted) {
    // At most one of the two results is set in a row. Letter case does not matter for recognising
    // a sport, but the name is reported as the file spells it, and a type of blanks counts as
    // none.
    const struct {
        const char* type;
        const char* otherSport;
        const char* typeNote;
    } cases[] = {
        {nullptr, "", ""},
        {"running", "", ""},
        {"Run", "", ""},
        {"trail_running", "", ""},
        {"TREADMILL_RUNNING", "", ""},
        {"  ", "", ""},
        {"Ride", "Ride", ""},
        {"cycling", "cycling", ""},
        {"mountain_biking", "mountain_biking", ""},
        {"Hike", "Hike", ""},
        {"walking", "walking", ""},
        {"Swim", "Swim", ""},
        {"NordicSki", "NordicSki", ""},
        {"rowing", "rowing", ""},
        {"StandUpPaddling", "StandUpPaddling", ""},
        {"InlineSkate", "InlineSkate", ""},
        {"driving", "driving", ""},
        {"9", "", "type 9"},
        {"1", "", "type 1"},
        {"parkour", "", "type parkour"},
    };
    for (const auto& c : cases) {
        const ActivityFile file = readGpx(trackOfType(c.type));
        ASSERT_EQ(file.activities.size(), 1u) << (c.type ? c.type : "none");
        EXPECT_EQ(file.activities[0].otherSport, c.otherSport) << (c.type ? c.type : "none");
        EXPECT_EQ(file.activities[0].typeNote, c.typeNote) << (c.type ? c.type : "none");
    }
}

TEST(TcxReader, onlyRunningActivitiesAreRuns) {
    const ActivityFile file =
        readTcx(tcxOf("<Activity Sport=\"Running\"><Id>2026-03-05T07:00:00Z</Id></Activity>"
                      "<Activity Sport=\"Biking\"><Id>2026-03-05T08:00:00Z</Id></Activity>"
                      "<Activity Sport=\"Other\"><Id>2026-03-05T09:00:00Z</Id></Activity>"
                      "<Activity><Id>2026-03-05T10:00:00Z</Id></Activity>"
                      "<MultiSportSession><FirstSport><Activity Sport=\"Biking\"/></FirstSport>"
                      "<NextSport><Activity Sport=\"Running\"/></NextSport></MultiSportSession>"));
    ASSERT_EQ(file.activities.size(), 6u);
    // One entry for each activity in document order, those of the multisport session last. "Other"
    // is reported as another sport, while a missing Sport attribute gives an empty string, just as
    // Running does.
    const char* expected[] = {"", "Biking", "Other", "", "Biking", ""};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(file.activities[i].otherSport, expected[i]) << i;
    }
}

// Text in another encoding than UTF-8 is refused by name; the importer gives the readers a
// UTF-16 file as UTF-8.
TEST(XmlActivityFiles, refuseTextThatIsNotUtf8) {
    // The byte E8 is a whole letter in Latin-1, but in UTF-8 it opens a three-byte sequence, which
    // the "s" after it cannot continue.
    const std::string latin1Name = "<name>Tr\xE8s vite</name>";
    EXPECT_EQ(readGpx(gpxOf("<trk>" + latin1Name + "</trk>")).fault, "not UTF-8 or UTF-16");
    EXPECT_EQ(readTcx(tcxOf("<Activity><Notes>\xE8</Notes></Activity>")).fault,
              "not UTF-8 or UTF-16");
    // The same word in UTF-8, where the letter is the two bytes C3 A8, is accepted, so it is the
    // encoding that is refused and not the accent.
    EXPECT_EQ(readGpx(trackOfType("Tr\xC3\xA8s")).fault, "");
}

// The parser's want of memory is no fault of the file: it reaches the importer as bad_alloc,
// which refuses the file alone for it, not as XML that is not well-formed.
TEST(GpxReader, noMemoryForTheParserIsBadAlloc) {
    // Captures nothing, so it converts to the plain function pointer that pugixml takes.
    const auto refuse = [](std::size_t) -> void* { return nullptr; };
    // This setting holds for the whole process, so until it is put back every pugixml document in
    // the test program would fail to allocate.
    pugi::set_memory_management_functions(refuse, std::free);
    const std::string_view gpx = "<?xml version=\"1.0\"?><gpx version=\"1.1\"><trk></trk></gpx>";
    // EXPECT rather than ASSERT matters here: the test goes on after a failure, so the allocator
    // is restored below in either case.
    EXPECT_THROW(readGpx(gpx), std::bad_alloc);
    pugi::set_memory_management_functions(std::malloc, std::free);
    // The same bytes read well once memory is available, which shows that the exception came from
    // the allocator and not from the document.
    EXPECT_EQ(readGpx(gpx).fault, "");
}

}  // namespace
}  // namespace sm
