// The record of imports: its lines written and read back, torn lines, and what the same run is.
#include "import/import_record.h"

#include <gtest/gtest.h>

#include <string>

namespace sm {
namespace {

TEST(RecordLine, readsBackAsWritten) {
    const RecordLine lines[] = {
        {1772719200, 2730, 9994.03, "26.DAT", "watch/a.fit"},
        {1772719200, 2730.5, 0.1, "26.dat", "a, \"quoted\" name.gpx"},
        {-86400, 1e-3, 123456.789, "69.DAT", "\\033[31m.tcx"},
        // Passed over: its sport, and no year file.
        {1772719200, 3600, 30000, "", "ride.fit", "cycling"},
        {1772719200, 3600, 30000, "", "ride.gpx", "Strava type 1"},
    };
    for (const RecordLine& line : lines) {
        const std::string text = recordLineText(line);
        ASSERT_TRUE(text.ends_with("\n")) << text;
        const auto back = parseRecordLine(std::string_view(text).substr(0, text.size() - 1));
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(back->start, line.start) << text;
        EXPECT_EQ(back->seconds, line.seconds) << text;
        EXPECT_EQ(back->metres, line.metres) << text;
        EXPECT_EQ(back->yearFile, line.yearFile) << text;
        EXPECT_EQ(back->source, line.source) << text;
        EXPECT_EQ(back->sport, line.sport) << text;
    }
    EXPECT_EQ(recordLineText(lines[0]),
              "2026-03-05T14:00:00Z,2730,9994.03,26.DAT,watch/a.fit,run\n");
    EXPECT_EQ(recordLineText(lines[3]), "2026-03-05T14:00:00Z,3600,30000,,ride.fit,cycling\n");
    // A line of a record from before the sport column is a run.
    const auto older = parseRecordLine("2026-03-05T14:00:00Z,2730,9994.03,26.DAT,a.fit");
    ASSERT_TRUE(older);
    EXPECT_TRUE(older->isRun());
    EXPECT_FALSE(lines[3].isRun());
}

TEST(RecordLine, theHeaderAndTornOrForeignLinesAreNoLines) {
    for (const char* line :
         {kRecordHeader, "", "2026-03-05T14:00:00Z,2730,9994.03,26.DAT",
          "2026-03-05T14:00:00Z,2730,9994.03,26.DAT,\"a.fit", "2026-03-05T14:00,27",
          "yesterday,2730,9994,26.DAT,a.fit", "2026-03-05T14:00:00Z,x,9994,26.DAT,a.fit",
          "2026-03-05T14:00:00Z,2730,9994,,a.fit", "2026-03-05T14:00:00Z,2730,9994,,a.fit,run",
          // A run names its year file; a line passed over names none.
          "2026-03-05T14:00:00Z,2730,9994,26.DAT,a.fit,cycling",
          "2026-03-05T14:00:00Z,2730,9994,26.DAT,a.fit,run,more"}) {
        EXPECT_FALSE(parseRecordLine(line)) << line;
    }
    EXPECT_TRUE(parseRecordLine("2026-03-05T14:00:00Z,2730,9994.03,26.DAT,a.fit\r"));
}

TEST(SameRun, startsTwoMinutesApartAndDistancesThreePercentApart) {
    const RecordLine recorded{1000000, 2900, 10000, "26.DAT", "a.fit"};
    const struct {
        int64_t start;
        double metres;
        bool same;
    } cases[] = {
        {1000000, 10000, true},
        {1000120, 10000, true},
        {999880, 10000, true},
        {1000121, 10000, false},
        {999879, 10000, false},
        {1000000, 10300, true},
        {1000000, 9700, true},
        {1000000, 10310, false},
        {1000000, 9690, false},
        {1000000 + 8 * 3600, 10000, false},  // the same miles and time in the evening
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameRun(recorded, c.start, c.metres), c.same) << c.start << " " << c.metres;
    }
}

}  // namespace
}  // namespace sm
