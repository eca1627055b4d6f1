// The sample FIT files.
#include "import/fit_samples.h"

#include "import/fit_encoder.h"

namespace sm::testing {

namespace {

constexpr uint16_t kFileId = 0;
constexpr uint16_t kSession = 18;
constexpr uint16_t kRecord = 20;
constexpr uint16_t kActivity = 34;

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

std::vector<uint8_t> sessionsFit(const std::vector<FitSession>& sessions,
                                 std::optional<uint8_t> fileType,
                                 std::optional<int64_t> utcOffsetSeconds) {
    FitEncoder fit;
    const uint32_t created = fitTime(sessions.empty() ? kSampleStartUnix : sessions[0].startUnix);
    if (fileType) {
        fit.define(0, kFileId, {{0, 1, 0x00}, {4, 4, kFitUint32}});
        fit.data(0, {*fileType, created});
    } else {
        fit.define(0, kFileId, {{4, 4, kFitUint32}});
        fit.data(0, {created});
    }
    fit.define(1, kSession, {{253}, {2}, {8}, {9}, {5, 1, 0x00}});
    fit.define(2, kSession, {{253}, {2}, {8}, {9}});
    uint32_t end = created;
    for (const FitSession& session : sessions) {
        const uint32_t start = fitTime(session.startUnix);
        end = start + session.seconds;
        if (session.sport) {
            fit.data(1, {end, start, session.seconds * 1000ULL, session.metres * 100ULL,
                         *session.sport});
        } else {
            fit.data(2, {end, start, session.seconds * 1000ULL, session.metres * 100ULL});
        }
    }
    if (utcOffsetSeconds) {
        // timestamp, local_timestamp
        fit.define(3, kActivity, {{253}, {5}});
        fit.data(3, {end, static_cast<uint64_t>(end + *utcOffsetSeconds)});
    }
    return fit.finish();
}

}  // namespace sm::testing
