// Writes the archive fuzzer's seeds into the folder given: zips, a zip in a zip, gzip files
// and the two services' archives in small, made by the tests' own writers.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "import/archive_writer.h"
#include "import/fit_samples.h"

// Builds all the seeds in memory, then writes each under its own name into argv[1], which must
// already exist, since nothing here creates it. The status is 2 for a wrong count of arguments, 1
// at the first seed that fails to write and 0 once the loop ends.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_archive_seeds FOLDER\n");
        return 2;
    }
    using sm::testing::gzipOf;
    using sm::testing::zipOf;
    const std::vector<std::uint8_t> run = sm::testing::plainRunFit();
    const std::string fit(run.begin(), run.end());
    // The name Distance stands twice, 9.99 in the first column and 9994.0 in the later one. The
    // second row names no file, so one table holds both a row tied to a member and a row that
    // stands alone.
    const std::string table =
        "Activity ID,Activity Date,Activity Type,Elapsed Time,Distance,Filename,Distance\n"
        "1,\"Mar 5, 2026, 7:30:00 AM\",Run,2730,9.99,activities/1.fit.gz,9994.0\n"
        "2,\"Mar 6, 2026, 7:30:00 AM\",Run,1500,5.00,,5000.0\n";
    // The local start is 18000000 ms, five hours, behind the GMT one.
    const std::string summaries =
        "[{\"summarizedActivitiesExport\": [{\"activityId\": 3, \"activityType\": \"running\", "
        "\"startTimeGmt\": 1772782200000.0, \"startTimeLocal\": 1772764200000, \"distance\": "
        "500000.0, \"duration\": 1500000.0}]}]";
    const struct {
        const char* name;
        std::string bytes;
    } seeds[] = {
        {"plain.zip", zipOf({{"a.fit", fit}, {"notes.txt", "my runs\n"}})},
        {"stored.zip", zipOf({{"a.fit", fit}}, {true})},
        {"nested.zip", zipOf({{"inner.zip", zipOf({{"a.fit", fit}}, {true})}})},
        {"gzip.fit.gz", gzipOf(fit)},
        {"strava.zip", zipOf({{"activities.csv", table}, {"activities/1.fit.gz", gzipOf(fit)}})},
        {"garmin.zip",
         zipOf({{"DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip",
                 zipOf({{"1.fit", fit}})},
                {"DI_CONNECT/DI-Connect-Fitness/x_summarizedActivities.json", summaries}})},
        {"encrypted.zip", zipOf({{"a.fit", fit}}, {false, true})},
    };
    for (const auto& seed : seeds) {
        std::ofstream out(std::string(argv[1]) + "/" + seed.name, std::ios::binary);
        out << seed.bytes;
        // A stream that did not open fails the insertion as well, so one test answers for both.
        if (!out) return 1;
    }
    return 0;
}
