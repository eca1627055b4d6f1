// FIT files the tests and the fuzzer's seeds share, built by the tests' encoder.
#pragma once

#include <cstdint>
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

}  // namespace sm::testing
