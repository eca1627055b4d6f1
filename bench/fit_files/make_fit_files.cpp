// Writes the FIT files of the reader's figures (bench/fit_figures.sh) into the folder given:
// the two files built to hurt a reader, files at the cap of sessions with ten times the
// records between them, and 1,000 runs of an hour each, a day apart.
#include <cstdio>
#include <string>
#include <vector>

#include "import/fit_samples.h"

namespace {

bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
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
        write(folder + "/empty_sessions.fit", emptySessionsFit(6000000));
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
