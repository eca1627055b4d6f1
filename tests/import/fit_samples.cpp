// The sample FIT files.
#include "import/fit_samples.h"

#include <algorithm>

#include "import/fit_encoder.h"

namespace sm::testing {

namespace {

// Global message numbers of the FIT profile. They say what a message is; the local types 0 to 4
// used below only link data to a definition within one file.
constexpr uint16_t kFileId = 0;
constexpr uint16_t kSession = 18;
constexpr uint16_t kRecord = 20;
constexpr uint16_t kActivity = 34;

// Takes local type 0, so the callers number their own messages from 1. It is little-endian even in
// the big-endian watch file, which works because each definition states its own byte order.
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
    // In the order of the definition: end, start, timer in ms, distance in cm, sport. There are no
    // records, so the distance can only come from here.
    fit.data(1, {start + 2730, start, 2730000, 999400, 1});
    return fit.finish();
}

std::vector<uint8_t> watchFit(bool bigEndian) {
    const uint32_t start = fitTime(kSampleStartUnix);
    FitEncoder fit;
    fileId(fit, start);
    fit.define(1, kRecord, {{253}, {5}, {3, 1, kFitUint8}}, bigEndian, {2, 4});
    // No timestamp field (253): the five bits in the compressed header take its place. The
    // developer sizes add 6 bytes to each message that a reader must step over.
    fit.define(2, kRecord, {{5}, {3, 1, kFitUint8}}, bigEndian, {2, 4});
    // A compressed time only says how far to move on from an earlier one, so a record with a full
    // timestamp has to come first.
    fit.data(1, {start, 0, 120});
    for (uint64_t step = 1; step <= 12; ++step) {
        const uint64_t time = start + 10 * step;
        // Five bits count 32 seconds, so with steps of 10 they roll over several times in the 120
        // seconds. Steps of 32 or more would lose whole turns.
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
    // A definition fixes the fields of its messages, so sessions with and without a sport need one
    // each, and both can be mixed in one file.
    fit.define(1, kSession, {{253}, {2}, {8}, {9}, {5, 1, 0x00}});
    fit.define(2, kSession, {{253}, {2}, {8}, {9}});
    uint32_t end = created;
    for (const FitSession& session : sessions) {
        const uint32_t start = fitTime(session.startUnix);
        end = start + session.seconds;
        if (session.sport) {
            // The ULL factors make the products 64 bits wide before the encoder takes them.
            fit.data(1, {end, start, session.seconds * 1000ULL, session.metres * 100ULL,
                         *session.sport});
        } else {
            fit.data(2, {end, start, session.seconds * 1000ULL, session.metres * 100ULL});
        }
    }
    if (utcOffsetSeconds) {
        // timestamp, local_timestamp
        fit.define(3, kActivity, {{253}, {5}});
        // Uses the end of the last session in the list, or the creation time when there is none.
        // The signed 64-bit sum lets a negative offset move the local time back.
        fit.data(3, {end, static_cast<uint64_t>(end + *utcOffsetSeconds)});
    }
    return fit.finish();
}

std::vector<uint8_t> recordedRunFit(int64_t startUnix, uint32_t seconds) {
    const uint32_t start = fitTime(startUnix);
    FitEncoder fit;
    fileId(fit, start);
    fit.define(1, kRecord, {{253}, {5}, {3, 1, kFitUint8}, {4, 1, kFitUint8}}, false, {2});
    fit.define(2, kRecord, {{5}, {3, 1, kFitUint8}, {4, 1, kFitUint8}}, false, {2});
    for (uint64_t second = 0; second < seconds; ++second) {
        const uint64_t time = start + second;
        const uint64_t centimetres = 280 * second;
        // Second 0 gets a full timestamp, which the compressed records after it build on; it is
        // repeated every 30 seconds.
        if (second % 30 == 0) {
            fit.data(1, {time, centimetres, 150, 88});
        } else {
            fit.compressed(2, static_cast<uint8_t>(time & 0x1FU), {centimetres, 150, 88});
        }
    }
    fit.define(3, kSession, {{253}, {2}, {8}, {9}, {5, 1, 0x00}});
    // The distance is left invalid, so it comes from the last record, one second before the end:
    // 100 seconds give 99 times 280 cm, or 277.2 m.
    fit.data(3, {start + seconds, start, uint64_t{seconds} * 1000, kFitInvalid32, 1});
    return fit.finish();
}

std::vector<uint8_t> recordsThenSessionsFit(uint32_t records, uint32_t sessions) {
    const uint32_t start = fitTime(kSampleStartUnix);
    FitEncoder fit;
    fit.define(0, kRecord, {{253}, {5}});
    for (uint64_t second = 0; second < records; ++second) {
        fit.data(0, {start + second, 300 * second});
    }
    fit.define(1, kSession, {{2}, {8}, {5, 1, 0x00}});
    // Whole seconds for each session, at least 1 even when there are more sessions than records;
    // the test for 0 avoids a division by zero.
    const uint64_t each = sessions == 0 ? 0 : std::max<uint64_t>(1, records / sessions);
    for (uint64_t session = 0; session < sessions; ++session) {
        fit.data(1, {start + session * each, each * 1000, 1});
    }
    return fit.finish();
}

std::vector<uint8_t> emptySessionsFit(uint32_t count) {
    FitEncoder fit;
    // With no fields, each message is its header byte alone.
    fit.define(0, kSession, {});
    for (uint32_t i = 0; i < count; ++i) {
        fit.data(0, {});
    }
    return fit.finish();
}

}  // namespace sm::testing
