// FIT files the tests and the fuzzer's seeds share, built by the tests' encoder.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace sm::testing {

// 2026-03-05 07:30:00 UTC, whose FIT seconds end in 24, so a compressed time rolls over soon.
inline constexpr int64_t kSampleStartUnix = 1772695800;

// One run as a plain file: a file id and a session of 45:30 over 9,994 m.
std::vector<uint8_t> plainRunFit(int64_t startUnix = kSampleStartUnix);

// A watch's file: records every 10 s under compressed timestamps with two developer fields,
// then two sessions that give no distance, so it comes from the records inside each:
// session 1 from the start to +60 s (150 m), session 2 from +70 s to +120 s (300 m).
std::vector<uint8_t> watchFit(bool bigEndian);

// One session of a watch's activity file; no sport field when `sport` is empty.
struct FitSession {
    int64_t startUnix = kSampleStartUnix;
    uint32_t seconds = 2730;
    uint32_t metres = 9994;
    std::optional<uint8_t> sport = 1;
};

// A file of the given type (4, an activity; none when empty) with its sessions in turn, and an
// activity message whose local time is `utcOffsetSeconds` ahead of UTC when one is given.
std::vector<uint8_t> sessionsFit(const std::vector<FitSession>& sessions,
                                 std::optional<uint8_t> fileType = 4,
                                 std::optional<int64_t> utcOffsetSeconds = std::nullopt);

// A watch's file of one run with a record each second: a full timestamp every 30 s and
// compressed ones between, distance, heart rate, cadence and a developer field of 2 bytes;
// then its session, which gives no distance of its own. An hour is 3600 records, 32 KiB.
std::vector<uint8_t> recordedRunFit(int64_t startUnix, uint32_t seconds);

// A file built to make a reader work: `records` records a second apart (a timestamp and a
// distance, 9 bytes each), then `sessions` sessions that give no distance (a start, a timer
// time and a sport, 10 bytes each), which share the records' time between them. 200,000 of
// each make 3.8 MB.
std::vector<uint8_t> recordsThenSessionsFit(uint32_t records, uint32_t sessions);

// A file of `count` session messages with no field at all, one byte each.
std::vector<uint8_t> emptySessionsFit(uint32_t count);

}  // namespace sm::testing
