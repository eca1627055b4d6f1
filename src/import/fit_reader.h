// Reads the runs (session messages) out of a FIT activity file, bytes in, activities out.
#pragma once

#include <cstdint>
#include <span>

#include "import/activity.h"

namespace sm {

// Seconds from the Unix epoch to the FIT epoch, 1989-12-31 00:00:00 UTC.
inline constexpr int64_t kFitEpochUnix = 631065600;

// Whether the bytes start as a FIT file does: a header of 12 or 14 bytes with ".FIT" at 8..11.
bool looksLikeFit(std::span<const std::uint8_t> bytes);

// The CRC-16 a FIT file carries, continued from `crc` over `bytes`.
std::uint16_t fitCrc(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0);

// Each session message becomes one activity: its start time, total timer time (else, when
// that is 0 or missing, its total elapsed time) and total distance (else the distance of the
// last record inside the session's time), its sport (a session of another sport than
// running, or a generic one beside others, names it in `otherSport`; running sets `namesRun`),
// and the offset of local time that the activity message gives. Files chained
// one after the other are read part by part. A file whose file id names another type than an
// activity (settings, monitoring, a workout) is passed over whole, named by its type. A CRC
// that fails, a file that ends early, no session at all or more than 1000 sessions (no real
// activity has near so many) is a fault for the whole file. The time is linear in the file's
// size; what is kept beside the bytes is 8 bytes for each record with a time and a distance.
ActivityFile readFit(std::span<const std::uint8_t> bytes);

}  // namespace sm
