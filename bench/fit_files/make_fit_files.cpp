// Writes the FIT files of the reader's figures (bench/fit_figures.sh) into the folder given:
// the two files built to hurt a reader, files at the cap of sessions with ten times the
// records between them, a file of the smallest records there can be, and 1,000 runs of an
// hour each, a day apart.
#include <cstdio>
#include <string>
#include <vector>

#include "import/fit_encoder.h"
#include "import/fit_samples.h"

namespace {

bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The most records a file of this size can hold: after one full timestamp, each record is a
// compressed header (a second later) and a distance of one byte; then one session.
std::vector<uint8_t> denseRecordsFit(uint32_t records) {
    using namespace sm::testing;
    const uint32_t start = fitTime(kSampleStartUnix);
    FitEncoder fit;
    fit.define(0, 20, {{253}, {5, 1, kFitUint8}});
    fit.data(0, {start, 0});
    fit.define(1, 20, {{5, 1, kFitUint8}});
    for (uint32_t second = 1; second < records; ++second) {
        fit.compressed(1, static_cast<uint8_t>((start + second) & 0x1FU), {second % 250});
    }
    fit.define(2, 18, {{2}, {8}, {5, 1, 0x00}});
    fit.data(2, {start, uint64_t{records} * 1000, 1});
    return fit.finish();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fit_files FOLDER (FOLDER/runs must exist)\n");
        return 2;
    }
    const std::string folder = argv[1];
    using namespace sm::testing;
    bool written =
        write(folder + "/records_and_sessions.fit", recordsThenSessionsFit(200000, 200000)) &&
        write(folder + "/empty_sessions.fit", emptySessionsFit(6000000)) &&
        write(folder + "/dense_records.fit", denseRecordsFit(4500000));
    for (const uint32_t records : {20000U, 200000U, 2000000U}) {
        written = written && write(folder + "/cap_" + std::to_string(records) + ".fit",
                                   recordsThenSessionsFit(records, 1000));
    }
    for (int run = 0; run < 1000 && written; ++run) {
        char name[32];
        std::snprintf(name, sizeof name, "/runs/run%04d.fit", run);
        written =
            write(folder + name, recordedRunFit(kSampleStartUnix + int64_t{run} * 86400, 3600));
    }
    if (!written) {
        std::perror(folder.c_str());
        return 1;
    }
    return 0;
}
