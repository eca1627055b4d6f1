// The service's table of activities: its columns by name, its repeated names, its dates.
#include "import/strava_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sm {
namespace {

// Feeds small tables and single dates to the readers of the activity table and checks what each
// row becomes. looksLikeStravaTable tells the table by its header, readStravaTable turns it into
// rows, and parseStravaDate reads a date as UTC, with a 12-hour clock or a 24-hour one. Trouble is
// reported at two levels: a fault of the table when columns are missing, and a fault of the row
// when only its date is bad.
TEST(StravaTable, readsItsDates) {
    const struct {
        const char* text;
        std::optional<std::int64_t> utc;
    } cases[] = {
        {"Sep 12, 2018, 3:02:23 PM", 1536764543},
        {"Sep 12, 2018, 12:02:23 AM", 1536710543},
        {"Sep 12, 2018, 12:02:23 PM", 1536753743},
        {"September 12, 2018 3:02:23 PM", 1536764543},
        {"Sept 12, 2018, 3:02:23 PM", 1536764543},
        {"2018-09-12 15:02:23", 1536764543},
        {"Feb 29, 2024, 1:00:00 AM", 1709168400},
        {"Feb 30, 2024, 1:00:00 AM", std::nullopt},
        {"Sep 12, 2018, 13:02:23 PM", std::nullopt},
        {"12 sept. 2018, 15:02:23", std::nullopt},
        {"Sep 12, 2018, 3:02:23 PM junk", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseStravaDate(c.text), c.utc) << c.text;
}

// Distance stands twice in the header, and the later one wins: the first row gives 9994.0, not
// 6.21.
TEST(StravaTable, findsItsColumnsByNameAndTheMetresInTheLaterDistance) {
    const std::string table =
        "Filename,Activity Type,Distance,Moving Time,Activity Date,Elapsed Time,Activity ID,"
        "Distance\n"
        "activities/1.fit.gz,Run,6.21,,\"Mar 5, 2026, 7:30:00 AM\",2730,1,9994.0\n"
        ",Virtual Run,3.11,1500.0,\"Mar 6, 2026, 7:30:00 AM\",1600,2,5000.5\n"
        ",Ride,3.11,1500.0,\"Mar 7, 2026\",1600,3,5000.5\n";
    ASSERT_TRUE(looksLikeStravaTable(table));
    const StravaTable read = readStravaTable(table, {});
    ASSERT_EQ(read.fault, "");
    // Must hold before the rows are indexed below, since operator[] does not check its range.
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[0].filename, "activities/1.fit.gz");
    EXPECT_EQ(read.rows[0].activity.meters, 9994.0);
    // No moving time: the elapsed time.
    EXPECT_EQ(read.rows[0].activity.seconds, 2730.0);
    EXPECT_EQ(read.rows[1].activity.meters, 5000.5);
    EXPECT_EQ(read.rows[1].activity.seconds, 1500.0);
    EXPECT_EQ(read.rows[1].activity.startUtc, 1772782200);
    // Empty for a run, and Virtual Run counts as one.
    EXPECT_EQ(read.rows[1].activity.otherSport, "");
    EXPECT_EQ(read.rows[2].activity.otherSport, "Ride");
    EXPECT_EQ(read.rows[2].activity.fault, "line 4: bad date");
}

TEST(StravaTable, anOlderTableWithOneDistanceTakesTheUnitGiven) {
    const std::string table =
        "Activity ID,Activity Date,Activity Name,Activity Type,Elapsed Time,Distance,Filename\n"
        "1,\"Mar 5, 2026, 7:30:00 AM\",Run,Run,2730,10.0,\n";
    // With a single Distance column and no unit given, the row is marked instead of a unit being
    // assumed.
    EXPECT_TRUE(readStravaTable(table, {}).rows.at(0).needsUnit);
    const StravaRow km = readStravaTable(table, {DistanceUnit::Km}).rows.at(0);
    EXPECT_FALSE(km.needsUnit);
    EXPECT_EQ(km.activity.meters, 10000.0);
}

// Activity Type is found and so not listed. Moving Time is absent too but goes unnamed, as the
// elapsed time can stand in for it.
TEST(StravaTable, aHeaderInAnotherLanguageNamesTheColumnsNotFound) {
    EXPECT_EQ(readStravaTable("Aktivitäts-ID,Aktivitätsdatum,Activity Type,Distanz,Dateiname\n", {})
                  .fault,
              "columns not found: Activity ID, Activity Date, Elapsed Time, Distance, Filename "
              "(the table is written in the account's language: ask for the archive with the "
              "account set to English)");
    EXPECT_FALSE(looksLikeStravaTable("date,miles,time\n"));
}

}  // namespace
}  // namespace sm
