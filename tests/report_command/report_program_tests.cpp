// The report program run as installed, over small year files whose figures were worked out by
// hand: 2024 a leap year, a week that spans New Year into 2026, races just inside and just
// outside the band of the 5K, a streak from January into February, and an impossible date.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "report_command/report_run.h"
#include "support/json_reader.h"
#include "support/program_run.h"
#include "support/replay_run.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::readJson;
using testing::runProgram;
using testing::writeFile;

// 24.DAT, 25.DAT and 26.DAT from tests/files/report_*.DAT, and optionally other files.
std::filesystem::path threeYears() {
    auto folder = testing::scratchFolder("report");
    for (const char* year : {"24", "25", "26"})
        testing::copyFixture(std::string("report_") + year + ".DAT", folder,
                             std::string(year) + ".DAT");
    return folder;
}

// April 31st and February 29th of 2025 are no dates: left out, each named.
constexpr const char* kUndated26 =
    "stridemonitor-report: line 11 of 26.DAT is left out: its month and day make no date.\n";
constexpr const char* kUndated25 =
    "stridemonitor-report: line 2 of 25.DAT is left out: its month and day make no date.\n";

// One year in two files (26.DAT and 2026.DAT, made before a year had one) is never added up:
// over every year it is said and left out, the other years reported; named, it is refused.
// Joined into 26.DAT, the year reads as before.
TEST(ReportProgram, aYearInTwoFilesIsLeftOutOrRefusedUntilJoined) {
    const auto folder = threeYears();
    writeFile(folder / "2026.DAT", "T, 3  27 26 1  8  0 \r\n");
    const std::string line =
        "stridemonitor-report: 26.DAT and 2026.DAT hold one year: join them (cat 2026.DAT >> "
        "26.DAT), then remove 2026.DAT\n";
    const auto all = runProgram(SM_REPORT_PATH, "months", folder);
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_NE(all.errors.find(line), std::string::npos) << all.errors;
    EXPECT_NE(all.out.find("2025 total"), std::string::npos) << all.out;
    EXPECT_EQ(all.out.find("2026 total"), std::string::npos) << all.out;
    for (const char* named : {"months 26", "months 2026.DAT"}) {
        const auto refused = runProgram(SM_REPORT_PATH, named, folder);
        EXPECT_EQ(refused.exitCode, 1) << named;
        EXPECT_EQ(refused.errors, line) << named;
        EXPECT_EQ(refused.out, "") << named;
    }
    const auto exported = runProgram(SM_EXPORT_PATH, "26", folder);
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_EQ(exported.errors,
              "stridemonitor-export: 26.DAT and 2026.DAT hold one year: join them (cat 2026.DAT "
              ">> 26.DAT), then remove 2026.DAT\n");
    std::filesystem::remove(folder / "2026.DAT");
    EXPECT_EQ(runProgram(SM_REPORT_PATH, "months 2026", folder).exitCode, 0);
}

TEST(ReportProgram, weeksTakeRunsFromBothSidesOfNewYearAndTheWeekAYearBefore) {
    // 2026-W01 begins on 2025-12-29: its 5 miles of 2025-12-30 come from 25.DAT, its 3 of
    // 2026-01-02 from 26.DAT. The week a year before, 2025-W01, holds 2024-12-31 (2 miles,
    // 24.DAT) and 2025-01-01 (4). April 31 is left out.
    const auto run = runProgram(SM_REPORT_PATH, "weeks 26", threeYears());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, kUndated26);
    EXPECT_EQ(run.out,
              "week      from        runs  races  miles     time  pace  longest  year before\n"
              "2026-W01  2025-12-29     2      0   8.00  1:04:00  8:00     5.00         6.00\n"
              "2026-W05  2026-01-26     3      0  12.00  1:36:00  8:00     4.00         0.00\n"
              "2026-W06  2026-02-02     1      0   4.00    32:00  8:00     4.00         0.00\n"
              "2026-W09  2026-02-23     1      1   3.06    18:00  5:53     3.06         0.00\n"
              "2026-W10  2026-03-02     1      1   3.16    19:00  6:01     3.16         0.00\n"
              "2026-W11  2026-03-09     1      1   3.15    20:00  6:21     3.15         0.00\n"
              "2026-W12  2026-03-16     1      1   3.11    20:30  6:36     3.11         0.00\n"
              "2026-W13  2026-03-23     1      0   2.00    16:00  8:00     2.00         0.00\n");

    // Without 24.DAT the week a year before lacks its 2024 day; without 25.DAT there is no
    // year before, and the week of New Year has only its 2026 run.
    auto folder = threeYears();
    std::filesystem::remove(folder / "24.DAT");
    EXPECT_NE(runProgram(SM_REPORT_PATH, "weeks 26", folder).out.find("5.00         4.00\n"),
              std::string::npos);
    std::filesystem::remove(folder / "25.DAT");
    const auto alone = runProgram(SM_REPORT_PATH, "weeks 26", folder);
    EXPECT_NE(alone.out.find("2026-W01  2025-12-29     1      0   3.00    24:00  8:00     3.00\n"),
              std::string::npos)
        << alone.out;

    // The same table as CSV, with empty cells where the text has none.
    const auto csv = runProgram(SM_REPORT_PATH, "--csv weeks 26", threeYears());
    EXPECT_EQ(csv.exitCode, 0);
    EXPECT_TRUE(csv.out.starts_with(
        "week,from,runs,races,distance,time,pace,longest,distance_year_before\r\n"
        "2026-W01,2025-12-29,2,0,8.00,1:04:00,8:00,5.00,6.00\r\n"
        "2026-W05,2026-01-26,3,0,12.00,1:36:00,8:00,4.00,0.00\r\n"))
        << csv.out;
    EXPECT_TRUE(csv.out.ends_with("2026-W13,2026-03-23,1,0,2.00,16:00,8:00,2.00,0.00\r\n"));
}

TEST(ReportProgram, monthsOfAYearBesideTheLeapYearBefore) {
    // 2024's February holds its 29th; 2025's February 29th is no date and is left out.
    const auto run = runProgram(SM_REPORT_PATH, "months 25", threeYears());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, kUndated25);
    EXPECT_EQ(run.out,
              "month       runs  miles     time  pace  longest  year before\n"
              "2025-01        1   4.00    32:00  8:00     4.00         0.00\n"
              "2025-02        0   0.00     0:00           0.00         3.00\n"
              "2025-03        0   0.00     0:00           0.00         1.00\n"
              "2025-04        0   0.00     0:00           0.00         0.00\n"
              "2025-05        0   0.00     0:00           0.00         0.00\n"
              "2025-06        0   0.00     0:00           0.00         0.00\n"
              "2025-07        0   0.00     0:00           0.00         0.00\n"
              "2025-08        0   0.00     0:00           0.00         0.00\n"
              "2025-09        0   0.00     0:00           0.00         0.00\n"
              "2025-10        0   0.00     0:00           0.00         0.00\n"
              "2025-11        0   0.00     0:00           0.00         0.00\n"
              "2025-12        1   5.00    40:00  8:00     5.00         2.00\n"
              "2025 total     2   9.00  1:12:00  8:00     5.00         6.00\n");

    // Every year of the folder, a blank line between them; the impossible dates of both
    // years named, in the order of the files.
    const auto all = runProgram(SM_REPORT_PATH, "months", threeYears());
    EXPECT_EQ(all.errors, std::string(kUndated25) + kUndated26);
    EXPECT_NE(all.out.find("2024 total     3   6.00    44:00  7:20     3.00\n\n2025-01"),
              std::string::npos)
        << all.out;
    // The total row sums the months above it: 2026 runs to March, beside 2025's January
    // to March.
    EXPECT_NE(all.out.find("2026 total    10  33.48  4:05:30  7:20     4.00         4.00\n"),
              std::string::npos);

    // A year named twice, by its year and by its file's name, counts once.
    const auto once = runProgram(SM_REPORT_PATH, "months 26", threeYears());
    const auto twice = runProgram(SM_REPORT_PATH, "months 26 26.dat", threeYears());
    EXPECT_EQ(twice.out, once.out);
    EXPECT_EQ(twice.errors, kUndated26);
}

TEST(ReportProgram, recordsTakeRacesInsideTheBandAndPredictFromTheLastYear) {
    // 5K races of 3.06 and 3.16 miles lie just outside 3.107 +- 1.5% (3.0604 to 3.1536),
    // and are faster than the 3.15 and 3.107 inside it. The 1-mile race of 2024 is the mile's
    // record but more than 365 days before the last entry, so the predictions come from the
    // best race of the year: 3.06 miles in 18:00, t = 1080 s * (d / 3.06) ^ 1.06.
    const auto run = runProgram(SM_REPORT_PATH, "records", threeYears());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "distance       date        miles   time  pace  predicted  its pace\n"
              "1 mile         2024-03-10   1.00   4:00  4:00       5:30      5:30\n"
              "5K             2026-03-15   3.15  20:00  6:21      18:18      5:53\n"
              "10K                                                38:08      6:08\n"
              "15K                                                58:37      6:17\n"
              "10 miles                                         1:03:09      6:19\n"
              "half marathon                                    1:24:09      6:25\n"
              "marathon                                         2:55:27      6:41\n"
              "predicted from the race of  2026-03-01\n"
              "its distance (miles)        3.06\n"
              "its time                    18:00\n");

    // As JSON: times in seconds, paces in seconds a km with --km, nulls where nothing is.
    const auto json = runProgram(SM_REPORT_PATH, "--json --km records 26", threeYears());
    ASSERT_EQ(json.exitCode, 0);
    const auto document = readJson(json.out);
    EXPECT_EQ(document["report"].text, "records");
    EXPECT_EQ(document["unit"].text, "km");
    const auto& section = document["sections"][0];
    const auto& fiveK = section["rows"][1];
    EXPECT_EQ(fiveK["distance"].text, "5K");
    EXPECT_EQ(fiveK["date"].text, "2026-03-15");
    EXPECT_DOUBLE_EQ(fiveK["time"].number, 1200);
    EXPECT_DOUBLE_EQ(fiveK["race_distance"].number, 5.07);  // 3.15 * 1.609344
    EXPECT_DOUBLE_EQ(fiveK["pace"].number, 236.71);         // 1200 / 5.0694
    EXPECT_DOUBLE_EQ(fiveK["predicted_time"].number, 1097.59);
    EXPECT_TRUE(section["rows"][0]["date"].isNull());  // no mile race in 2026
    EXPECT_DOUBLE_EQ(section["rows"][6]["predicted_time"].number, 10526.7);
    EXPECT_EQ(section["predicted_from_date"].text, "2026-03-01");
    EXPECT_DOUBLE_EQ(section["predicted_from_distance"].number, 4.92);
    EXPECT_DOUBLE_EQ(section["predicted_from_time"].number, 1080);
}

TEST(ReportProgram, loadComparesEachWeekWithTheFourBefore) {
    // The history starts in 2024-W09: four weeks later the first average. 2026's weeks reach
    // back into 2025 for theirs; the weeks without runs between count as 0.
    const auto early = runProgram(SM_REPORT_PATH, "load 24", threeYears());
    EXPECT_TRUE(
        early.out.starts_with("week      from        miles  4-week average  ratio\n"
                              "2024-W09  2024-02-26   3.00\n"
                              "2024-W10  2024-03-04   1.00\n"
                              "2024-W11  2024-03-11   0.00\n"
                              "2024-W12  2024-03-18   0.00\n"
                              "2024-W13  2024-03-25   0.00            1.00   0.00  easier\n"))
        << early.out;
    const auto run = runProgram(SM_REPORT_PATH, "load 26", threeYears());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "week      from        miles  4-week average  ratio\n"
              "2026-W01  2025-12-29   8.00            0.00\n"
              "2026-W02  2026-01-05   0.00            2.00   0.00  easier\n"
              "2026-W03  2026-01-12   0.00            2.00   0.00  easier\n"
              "2026-W04  2026-01-19   0.00            2.00   0.00  easier\n"
              "2026-W05  2026-01-26  12.00            2.00   6.00  ramp\n"
              "2026-W06  2026-02-02   4.00            3.00   1.33  ramp\n"
              "2026-W07  2026-02-09   0.00            4.00   0.00  easier\n"
              "2026-W08  2026-02-16   0.00            4.00   0.00  easier\n"
              "2026-W09  2026-02-23   3.06            4.00   0.77  easier\n"
              "2026-W10  2026-03-02   3.16            1.77   1.79  ramp\n"
              "2026-W11  2026-03-09   3.15            1.56   2.03  ramp\n"
              "2026-W12  2026-03-16   3.11            2.34   1.33  ramp\n"
              "2026-W13  2026-03-23   2.00            3.12   0.64  easier\n");
}

TEST(ReportProgram, daysCountStreaksAcrossMonths) {
    const auto run = runProgram(SM_REPORT_PATH, "days", threeYears());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "year  run days  longest  from        to          latest  from        to\n"
              "2024         3        1  2024-02-29  2024-02-29       1  2024-12-31  2024-12-31\n"
              "2025         2        1  2025-01-01  2025-01-01       1  2025-12-30  2025-12-30\n"
              "2026        10        4  2026-01-30  2026-02-02       2  2026-03-22  2026-03-23\n");
    const auto csv = runProgram(SM_REPORT_PATH, "--csv days 26", threeYears());
    EXPECT_EQ(csv.out,
              "year,run_days,longest_streak,longest_from,longest_to,current_streak,current_from,"
              "current_to\r\n2026,10,4,2026-01-30,2026-02-02,2,2026-03-22,2026-03-23\r\n");
}

// A terminal of 80 columns shows every text report without a wrapped line.
TEST(ReportProgram, everyTextReportFitsEightyColumns) {
    const auto folder = threeYears();
    for (const char* report :
         {"weeks", "months", "months --goal 1500", "records", "load", "days", "eddington"}) {
        for (const char* unit : {"", "--km "}) {
            const std::string arguments = std::string(unit) + report;
            const auto run = runProgram(SM_REPORT_PATH, arguments, folder);
            ASSERT_FALSE(run.out.empty()) << arguments;
            std::size_t start = 0;
            for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos;
                 start = end + 1)
                EXPECT_LE(end - start, 80u)
                    << arguments << ": " << run.out.substr(start, end - start);
        }
    }
}

TEST(ReportProgram, eddingtonAddsUpTheRunsOfADay) {
    // Days of 1.5 + 1.5, 4, 5, 2.9 and 1 miles: three days of 3 or more, two of 4 or more.
    // In km (4.83, 6.44, 8.05, 4.67, 1.61): four days of 4 km, two of 5.
    const auto folder = testing::scratchFolder("report");
    testing::copyFixture("report_eddington.DAT", folder, "23.DAT");
    const struct {
        const char* arguments;
        const char* out;
    } cases[] = {
        {"eddington",
         "Eddington (miles)  days of the next  days still needed\n"
         "                3                 2                  2\n"},
        {"--km eddington 23",
         "Eddington (km)  days of the next  days still needed\n"
         "             4                 2                  3\n"},
        {"--csv eddington", "eddington,days_at_next,days_needed\r\n3,2,2\r\n"},
    };
    for (const auto& c : cases) {
        const auto run = runProgram(SM_REPORT_PATH, c.arguments, folder);
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        EXPECT_EQ(run.errors, "") << c.arguments;
        EXPECT_EQ(run.out, c.out) << c.arguments;
    }
    const auto json = readJson(runProgram(SM_REPORT_PATH, "--json eddington", folder).out);
    EXPECT_EQ(json["unit"].text, "mi");
    const auto& row = json["sections"][0]["rows"][0];
    EXPECT_DOUBLE_EQ(row["eddington"].number, 3);
    EXPECT_DOUBLE_EQ(row["days_needed"].number, 2);
}

// The goal by the library, with the day it is today given.
struct GoalRun {
    int status = -1;
    std::string out;
    std::string errors;
};

GoalRun goalRun(const std::filesystem::path& folder, std::vector<std::string> args,
                CalendarDate today) {
    std::string error;
    const auto command = parseReportCommand(args, error);
    EXPECT_TRUE(command) << error;
    if (!command) return {};
    ReportCommand inFolder = *command;
    inFolder.folder = folder.string();
    char* outBytes = nullptr;
    std::size_t outSize = 0;
    char* errBytes = nullptr;
    std::size_t errSize = 0;
    std::FILE* out = open_memstream(&outBytes, &outSize);
    std::FILE* err = open_memstream(&errBytes, &errSize);
    GoalRun run;
    run.status = runReport(inFolder, today, out, err);
    std::fclose(out);
    std::fclose(err);
    run.out.assign(outBytes, outSize);
    run.errors.assign(errBytes, errSize);
    std::free(outBytes);
    std::free(errBytes);
    return run;
}

TEST(ReportProgram, aGoalIsSeenFromTodayInTheYearAfterTheYearItselfOrTheYearBefore) {
    const auto folder = threeYears();
    const std::string total = "2026 total    10  33.48  4:05:30  7:20     4.00         4.00\n";
    const struct {
        CalendarDate today;
        const char* goal;
        const char* summary;
    } cases[] = {
        // The year is over: all of it gone, the goal missed or passed, nothing more a week.
        {{2027, 1, 5},
         "100",
         "goal (miles)           100.00\n"
         "so far (miles)         33.48\n"
         "year gone              100.0%\n"
         "missed (miles)         66.52\n"},
        {{2027, 6, 1},
         "30",
         "goal (miles)           30.00\n"
         "so far (miles)         33.48\n"
         "year gone              100.0%\n"
         "passed (miles)         3.48\n"},
        // Under way on March 31st: 90 of 365 days gone, 66.52 miles in 275 days, 39 2/7 weeks.
        {{2026, 3, 31},
         "100",
         "goal (miles)           100.00\n"
         "so far (miles)         33.48\n"
         "year gone              24.7%\n"
         "still to run (miles)   66.52\n"
         "needed a week (miles)  1.69\n"},
        // To come: none of it gone, the goal less what is already there, over 52 1/7 weeks.
        {{2025, 6, 1},
         "100",
         "goal (miles)           100.00\n"
         "so far (miles)         33.48\n"
         "year gone              0.0%\n"
         "still to run (miles)   66.52\n"
         "needed a week (miles)  1.28\n"},
    };
    for (const auto& c : cases) {
        const auto run = goalRun(folder, {"months", "--goal", c.goal, "26"}, c.today);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.ends_with(total + c.summary))
            << c.today.year << "-" << c.today.month << ":\n"
            << run.out;
    }

    // CSV: a field each for the miles missed and passed, empty where the year has none.
    const auto past = goalRun(folder, {"--goal=10", "--csv", "months", "25"}, {2026, 3, 31});
    EXPECT_TRUE(past.out.starts_with(
        "month,runs,distance,time,pace,longest,distance_year_before,goal,so_far,"
        "year_gone_percent,still_to_run,weekly_needed,missed,passed\r\n"
        "2025-01,1,4.00,32:00,8:00,4.00,0.00,10.00,9.00,100.0%,,,1.00,\r\n"))
        << past.out;
    const auto current = goalRun(folder, {"--goal=10", "--csv", "months", "26"}, {2026, 3, 31});
    EXPECT_TRUE(current.out.ends_with("10.00,33.48,24.7%,0.00,0.00,,\r\n")) << current.out;

    // JSON, in km: 33.48 miles are 53.88 km. A year to come already past a goal of 50 has
    // nothing more to run each week; the same year seen when it is over passed it.
    const auto km = readJson(
        goalRun(folder, {"--json", "--km", "--goal", "50", "months", "26"}, {2025, 6, 1}).out);
    const auto& section = km["sections"][0];
    EXPECT_DOUBLE_EQ(section["year"].number, 2026);
    EXPECT_DOUBLE_EQ(section["so_far"].number, 53.88);
    EXPECT_DOUBLE_EQ(section["still_to_run"].number, 0);
    EXPECT_DOUBLE_EQ(section["weekly_needed"].number, 0);
    EXPECT_DOUBLE_EQ(section["year_gone_percent"].number, 0);
    EXPECT_TRUE(section["passed"].isNull());
    EXPECT_EQ(section["rows"][3]["month"].text, "2026 total");
    EXPECT_DOUBLE_EQ(section["rows"][0]["pace"].number, 298.26);  // 480 s / 1.609344
    const auto over = readJson(
        goalRun(folder, {"--json", "--km", "--goal", "50", "months", "26"}, {2027, 1, 1}).out);
    const auto& done = over["sections"][0];
    EXPECT_DOUBLE_EQ(done["year_gone_percent"].number, 100);
    EXPECT_DOUBLE_EQ(done["passed"].number, 3.88);
    EXPECT_TRUE(done["missed"].isNull());
    EXPECT_TRUE(done["still_to_run"].isNull());
    EXPECT_TRUE(done["weekly_needed"].isNull());
}

TEST(ReportProgram, withNoYearNamedEachYearThatLoadsIsReportedAndEachOtherNamed) {
    auto folder = threeYears();
    const auto whole = runProgram(SM_REPORT_PATH, "eddington", folder);
    writeFile(folder / "27.DAT", "T, 1  1 27 0  30  0 \r\n");
    writeFile(folder / "28.dat", "T, 1  1 28 3  30  0 \r\nT, 3\r\n");
    const std::string year27 =
        "stridemonitor-report: error 11 at 103, IN 27.DAT, LINE 1: Line 1 of 27.DAT is a run "
        "of 0 miles, whose pace cannot be worked out.\n";
    const auto run = runProgram(SM_REPORT_PATH, "eddington", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, whole.out);
    EXPECT_EQ(run.errors, year27 +
                              "stridemonitor-report: error 62 at 102, IN 28.dat, LINE 2: Line 2 "
                              "of 28.dat ends before its entry does: each entry is a kind, a "
                              "comma and six numbers.\n" +
                              kUndated25 + kUndated26);

    // With a year named, one read only beside it that does not load is named and left out,
    // as a file not there: 26's year after, for its last week.
    const auto named = runProgram(SM_REPORT_PATH, "load 26", folder);
    std::filesystem::rename(folder / "27.DAT", folder / "27.bad");
    const auto without = runProgram(SM_REPORT_PATH, "load 26", folder);
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_EQ(named.out, without.out);
    EXPECT_NE(named.out, "");
    EXPECT_EQ(named.errors, year27 + kUndated26);

    // A year named that does not load still ends the report.
    const auto asked = runProgram(SM_REPORT_PATH, "load 28", folder);
    EXPECT_EQ(asked.exitCode, 1);
    EXPECT_EQ(asked.out, "");
}

TEST(ReportProgram, anEmptyYearFileIsPassedOverUnlessNamed) {
    // The entry form leaves an empty file for a year typed by mistake.
    auto folder = threeYears();
    writeFile(folder / "23.DAT", "");
    writeFile(folder / "22.DAT", "\r\n  \r\n");
    const auto all = runProgram(SM_REPORT_PATH, "months", folder);
    EXPECT_EQ(all.exitCode, 0);
    EXPECT_TRUE(
        all.out.starts_with("month       runs  miles     time  pace  longest  year "
                            "before\n2024-01 "))
        << all.out;
    // Nor is it a year before: 2024 stands beside nothing.
    EXPECT_NE(all.out.find("2024 total     3   6.00    44:00  7:20     3.00\n"), std::string::npos);
    const auto named = runProgram(SM_REPORT_PATH, "months 23", folder);
    EXPECT_EQ(named.exitCode, 0);
    EXPECT_EQ(named.out,
              "month       runs  miles  time  pace  longest  year before\n"
              "2023 total     0   0.00  0:00           0.00\n");

    // A file named whose name gives no year has no dates at all: named once, not entry by
    // entry.
    testing::copyFixture("report_26.DAT", folder, "26B.DAT");
    const auto yearless = runProgram(SM_REPORT_PATH, "months 26B", folder);
    EXPECT_EQ(yearless.exitCode, 0);
    EXPECT_EQ(yearless.errors,
              "stridemonitor-report: 26B.DAT is left out: its name gives no year, as 26.DAT or "
              "2026.DAT does.\n");
}

TEST(ReportProgram, aBadCommandLineIsStatusTwo) {
    const auto folder = threeYears();
    const struct {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"", "no report named"},
        {"fortnights 26",
         "unknown report fortnights (weeks, months, records, load, days or "
         "eddington)"},
        {"--csv --json weeks", "--csv and --json both choose the form; give one"},
        {"months --goal", "--goal needs a distance"},
        {"months --goal 0", "--goal needs a distance above 0, not 0"},
        {"months --goal x12", "--goal needs a distance above 0, not x12"},
        {"weeks --goal 100", "--goal goes with the months report"},
        {"months --goal 100 --goal=200 26",
         "--goal 100 and --goal 200 both choose the goal; give one"},
        {"--sort weeks", "unknown option --sort"},
        {"--dir", "--dir needs a folder"},
        {"--dir . --data weeks", "--dir and --data both choose the folder; give one"},
        {"--dir a --dir b weeks 26", "--dir a and --dir b both choose the folder; give one"},
        {"--data --dir=a weeks", "--dir and --data both choose the folder; give one"},
        {"--chart --csv weeks",
         "--chart draws the report, --csv and --json write its table; "
         "give one"},
        {"weeks --svg", "--svg needs a file"},
        {"--svg= weeks", "--svg needs a file"},
        {"--svg x.svg records",
         "records is a table; --svg draws weeks, months, load, days or "
         "eddington"},
        {"--svg - --chart weeks",
         "--svg - writes to standard output, where the report goes; "
         "give a file"},
        {"--svg - --json weeks",
         "--svg - writes to standard output, where the report goes; "
         "give a file"},
        {"--svg a.svg --svg b.svg weeks",
         "--svg a.svg and --svg b.svg both choose the picture's file; give one"},
    };
    for (const auto& c : cases) {
        const auto run = runProgram(SM_REPORT_PATH, c.arguments, folder);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_TRUE(run.errors.starts_with(std::string("stridemonitor-report: ") + c.error + "\n"))
            << c.arguments << ": " << run.errors;
        // The usage that follows names every option, --goal and the charts' too, as the help does.
        EXPECT_TRUE(
            run.errors.ends_with("\nusage: stridemonitor-report [--dir FOLDER | --data] "
                                 "[--km] [--csv | --json]\n"
                                 "       [--chart] [--svg FILE] [--goal DISTANCE] REPORT "
                                 "[YEAR...]\n"))
            << c.arguments << ": " << run.errors;
    }
}

TEST(ReportProgram, helpAndVersionEndAtOnceWithStatusZero) {
    const auto folder = testing::scratchFolder("report");
    const struct {
        const char* arguments;
        const char* firstLine;
    } cases[] = {
        {"--help",
         "Usage: stridemonitor-report [--dir FOLDER | --data] [--km] [--csv | --json]\n"
         "       [--chart] [--svg FILE] [--goal DISTANCE] REPORT [YEAR...]\n"},
        {"-h", "Usage: stridemonitor-report"},
        {"weeks --dir missing --help --goal", "Usage: stridemonitor-report"},
        {"--version", "STRIDEMONITOR Version 4.1\n"},
        {"fortnights --version", "STRIDEMONITOR Version 4.1\n"},
    };
    for (const auto& c : cases) {
        const auto run = runProgram(SM_REPORT_PATH, c.arguments, folder);
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        EXPECT_EQ(run.errors, "") << c.arguments;
        EXPECT_TRUE(run.out.starts_with(c.firstLine)) << c.arguments << ": " << run.out;
    }
    // An empty folder has nothing to report, which is no fault.
    const auto empty = runProgram(SM_REPORT_PATH, "weeks", folder);
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "week  from  runs  races  miles  time  pace  longest  year before\n");
}

}  // namespace
}  // namespace sm
