// The sample FIT files.
#include "import/fit_samples.h"

#include "import/fit_encoder.h"

namespace sm::testing {

namespace {

constexpr uint16_t kFileId = 0;
constexpr uint16_t kSession = 18;
constexpr uint16_t kRecord = 20;

void fileId(FitEncoder& fit, uint32_t created) {
    fit.define(0, kFileId, {{0, 1, 0x00}, {4, 4, kFitUint32}});
    fit.data(0, {4, created});
}

}  // namespace

std::vector<uint8_t> plainRunFit(int64_t startUnix) {
    const uint32_t start = fitTime(startUnix);
    FitEncoder fit;
    fileId(fit, start);
    fit.define(1, kSession, {{253}, {2}, {8}, {9}, {5, 1, 0x00}});
    fit.data(1, {start + 2730, start, 2730000, 999400, 1});
    return fit.finish();
}

std::vector<uint8_t> watchFit(bool bigEndian) {
    const uint32_t start = fitTime(kSampleStartUnix);
    FitEncoder fit;
    fileId(fit, start);
    fit.define(1, kRecord, {{253}, {5}, {3, 1, kFitUint8}}, bigEndian, {2, 4});
    fit.define(2, kRecord, {{5}, {3, 1, kFitUint8}}, bigEndian, {2, 4});
    fit.data(1, {start, 0, 120});
    for (uint64_t step = 1; step <= 12; ++step) {
        const uint64_t time = start + 10 * step;
        fit.compressed(2, static_cast<uint8_t>(time & 0x1FU), {2500 * step, 130 + step});
    }
    // The first session ends at its own timestamp; the second has none, so it ends after
    // its timer time.
    fit.define(3, kSession, {{253}, {2}, {8}, {9}}, bigEndian);
    fit.data(3, {start + 60, start, 60000, kFitInvalid32});
    fit.define(4, kSession, {{2}, {8}, {9}}, bigEndian);
    fit.data(4, {start + 70, 50000, kFitInvalid32});
    return fit.finish();
}

}  // namespace sm::testing
