// A small FIT writer for the tests: headers, definitions of either byte order, data messages,
// compressed timestamps, developer fields and both CRCs, so files are built in memory.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace sm::testing {

// Base types as a definition names them.
inline constexpr uint8_t kFitUint8 = 0x02;
inline constexpr uint8_t kFitUint16 = 0x84;
inline constexpr uint8_t kFitSint32 = 0x85;
inline constexpr uint8_t kFitUint32 = 0x86;
inline constexpr uint8_t kFitUint32z = 0x8C;
inline constexpr uint8_t kFitFloat32 = 0x88;

inline constexpr uint32_t kFitInvalid32 = 0xFFFFFFFF;

struct FitField {
    uint8_t number = 0;
    uint8_t size = 4;
    uint8_t baseType = kFitUint32;
};

class FitEncoder {
  public:
    // Defines a local message type. Each developer field is given by its size; a data message
    // then carries that many bytes of filler for it.
    void define(uint8_t local, uint16_t global, std::vector<FitField> fields,
                bool bigEndian = false, const std::vector<uint8_t>& developerSizes = {});
    // A data message under a normal header, one value for each field as defined.
    void data(uint8_t local, std::initializer_list<uint64_t> values);
    // A data message under a compressed timestamp header (local types 0-3 only).
    void compressed(uint8_t local, uint8_t timeOffset, std::initializer_list<uint64_t> values);
    // Bytes as they are, for records no well-formed writer makes.
    void raw(std::initializer_list<uint8_t> bytes);

    // The whole file: header (12 or 14 bytes, with or without its CRC), records, file CRC.
    std::vector<uint8_t> finish(uint8_t headerSize = 14, bool headerCrc = true) const;

  private:
    struct Local {
        bool bigEndian = false;
        std::vector<FitField> fields;
        std::size_t developerBytes = 0;
    };
    void values(const Local& local, std::initializer_list<uint64_t> values);

    Local locals_[16];
    std::vector<uint8_t> records_;
};

// CRC-16 worked out bit by bit, apart from the reader's table, so the two check each other.
uint16_t bitwiseCrc(std::span<const uint8_t> bytes, uint16_t crc = 0);

// FIT seconds (since 1989-12-31 00:00:00 UTC) of a Unix time.
constexpr uint32_t fitTime(int64_t unixSeconds) {
    return static_cast<uint32_t>(unixSeconds - 631065600);
}

}  // namespace sm::testing
