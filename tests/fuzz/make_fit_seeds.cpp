// Writes the FIT reader fuzzer's seeds, made by the tests' encoder, into the folder given.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "import/fit_encoder.h"
#include "import/fit_samples.h"

// Writes a handful of encoded FIT files into the folder named by the single argument, as starting
// inputs for fuzzing. A wrong argument count returns 2 and a failed write returns 1, leaving the
// seeds already written in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fit_seeds FOLDER\n");
        return 2;
    }
    std::vector<uint8_t> chain = sm::testing::plainRunFit();
    const std::vector<uint8_t> watch = sm::testing::watchFit(false);
    // Two complete files back to back, so the fuzzer starts with an input of more than one part.
    chain.insert(chain.end(), watch.begin(), watch.end());
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } seeds[] = {
        {"plain.fit", sm::testing::plainRunFit()},
        {"watch_little_endian.fit", watch},
        {"watch_big_endian.fit", sm::testing::watchFit(true)},
        {"chained.fit", chain},
        {"triathlon_local_time.fit",
         sm::testing::sessionsFit({{sm::testing::kSampleStartUnix, 1800, 1642, 5},
                                   {sm::testing::kSampleStartUnix + 1800, 120, 145, 3},
                                   {sm::testing::kSampleStartUnix + 1920, 2700, 9801, 1}},
                                  4, 7200)},
        {"settings.fit", sm::testing::sessionsFit({}, 2)},
    };
    for (const auto& seed : seeds) {
        // The folder must exist already, since opening a stream does not create it. Binary mode
        // keeps newline translation from altering the bytes.
        std::ofstream out(std::string(argv[1]) + "/" + seed.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                  static_cast<std::streamsize>(seed.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "make_fit_seeds: cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
