// The summaries of the service's export, as JSON.
#include "import/garmin_summaries.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

TEST(GarminSummaries, readsEachSummaryInTheExportsUnits) {
    const ActivityFile file = readGarminSummaries(
        R"([{"summarizedActivitiesExport": [
          {"activityId": 17, "activityType": "treadmill_running", "startTimeGmt": 1772695800000.0,
           "startTimeLocal": 1772677800000, "distance": 999400.0, "duration": 2730500.0},
          {"activityId": 18, "activityType": {"typeKey": "lap_swimming"},
           "startTimeGmt": 1772695800000, "distance": 150000, "duration": 1800000},
          {"activityType": "virtual_run"},
          {"activityType": "running", "beginTimestamp": 1772695800000,
           "startTimeLocal": "2026-03-05 08:30:00"}
        ]}])");
    // Both checks stop the test on failure, because the lines below index the list up to 3.
    ASSERT_EQ(file.fault, "");
    ASSERT_EQ(file.activities.size(), 4u);
    const Activity& run = file.activities[0];
    EXPECT_EQ(run.where, "activity 17");
    EXPECT_EQ(run.otherSport, "");
    EXPECT_EQ(run.startUtc, 1772695800);
    // The offset is local less UTC: 1772677800 - 1772695800 = -18000 s, five hours behind.
    EXPECT_EQ(run.utcOffsetSeconds, -5 * 3600);
    EXPECT_DOUBLE_EQ(run.meters.value_or(0), 9994);
    EXPECT_DOUBLE_EQ(run.seconds.value_or(0), 2730.5);
    EXPECT_EQ(file.activities[1].otherSport, "lap_swimming");
    EXPECT_FALSE(file.activities[1].utcOffsetSeconds);
    // What a summary lacks is left empty, for the import to refuse it by name.
    EXPECT_EQ(file.activities[2].where, "activity 3");
    // With no activityId the place in the list, counted from 1, names the summary.
    EXPECT_FALSE(file.activities[2].startUtc);
    EXPECT_EQ(file.activities[3].startUtc, 1772695800);
    // A local time may also be text: 08:30 against 07:30 UTC gives 3600.
    EXPECT_EQ(file.activities[3].utcOffsetSeconds, 3600);
}

TEST(GarminSummaries, knowsItsFileByNameAndRefusesBytesThatAreNoJson) {
    EXPECT_TRUE(isGarminSummariesName("a@b.c_0_summarizedActivities.json"));
    EXPECT_FALSE(isGarminSummariesName("_summarizedActivities.json.txt"));
    EXPECT_EQ(readGarminSummaries("[{\"summarizedActivitiesExport\": [").fault, "not JSON");
    // Valid JSON without summaries yields an empty list.
    EXPECT_EQ(readGarminSummaries("{}").activities.size(), 0u);
}

}  // namespace
}  // namespace sm
