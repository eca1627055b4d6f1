// The tests' FIT writer.
#include "import/fit_encoder.h"

#include <stdexcept>
#include <utility>

namespace sm::testing {

namespace {

// Appends the low size bytes of value in the order asked for: 2132 is 0x0854 and goes out as 54
// 08, or 08 54 when big-endian. Higher bits are dropped. Size may be at most 8, or the shift
// passes the width of value.
void put(std::vector<uint8_t>& out, uint64_t value, std::size_t size, bool bigEndian) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t shift = 8 * (bigEndian ? size - 1 - i : i);
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

}  // namespace

// Writes a definition and keeps its layout in locals_, where data and compressed look it up. local
// must be 0 to 15, as it indexes that array and fills the low four bits of the header byte.
void FitEncoder::define(uint8_t local, uint16_t global, std::vector<FitField> fields,
                        bool bigEndian, const std::vector<uint8_t>& developerSizes) {
    const bool developer = !developerSizes.empty();
    records_.push_back(static_cast<uint8_t>(0x40U | (developer ? 0x20U : 0U) | local));
    records_.push_back(0);
    records_.push_back(bigEndian ? 1 : 0);
    put(records_, global, 2, bigEndian);
    records_.push_back(static_cast<uint8_t>(fields.size()));
    for (const FitField& field : fields) {
        records_.insert(records_.end(), {field.number, field.size, field.baseType});
    }
    Local& entry = locals_[local];
    // Replaces an earlier layout of the same number. The fields are moved from here, so they must
    // already have been written above.
    entry = Local{bigEndian, std::move(fields), 0};
    if (developer) {
        records_.push_back(static_cast<uint8_t>(developerSizes.size()));
        uint8_t number = 0;
        for (const uint8_t size : developerSizes) {
            records_.insert(records_.end(), {number++, size, 0});
            entry.developerBytes += size;
        }
    }
}

// Encodes by the stored layout, in definition order. Without the count check the loop could read
// past the end of the list.
void FitEncoder::values(const Local& local, std::initializer_list<uint64_t> values) {
    if (values.size() != local.fields.size()) throw std::logic_error("values do not fit");
    const uint64_t* value = values.begin();
    for (const FitField& field : local.fields)
        put(records_, *value++, field.size, local.bigEndian);
    records_.insert(records_.end(), local.developerBytes, 0xA5);
}

void FitEncoder::data(uint8_t local, std::initializer_list<uint64_t> values) {
    records_.push_back(local);
    // A number never defined has an empty layout, so an empty list passes and leaves a lone header
    // byte.
    this->values(locals_[local], values);
}

void FitEncoder::compressed(uint8_t local, uint8_t timeOffset,
                            std::initializer_list<uint64_t> values) {
    // Bit 7 marks the form, two bits hold the local type and five the time: type 1 at offset 5
    // gives 0xA5. Offsets wrap at 32.
    records_.push_back(
        static_cast<uint8_t>(0x80U | (static_cast<unsigned>(local) << 5U) | (timeOffset & 0x1FU)));
    this->values(locals_[local], values);
}

void FitEncoder::raw(std::initializer_list<uint8_t> bytes) {
    records_.insert(records_.end(), bytes);
}

// Changes nothing in the encoder, so one set of records can be finished under several headers.
std::vector<uint8_t> FitEncoder::finish(uint8_t headerSize, bool headerCrc) const {
    std::vector<uint8_t> out = {headerSize, 0x20};
    put(out, 2132, 2, false);
    put(out, records_.size(), 4, false);
    out.insert(out.end(), {'.', 'F', 'I', 'T'});
    // Covers the 12 bytes written so far. Zero stands for a CRC not given.
    if (headerSize == 14) put(out, headerCrc ? bitwiseCrc(out) : 0, 2, false);
    out.insert(out.end(), records_.begin(), records_.end());
    // Must come last, as it covers the header, its CRC and the records.
    put(out, bitwiseCrc(out), 2, false);
    return out;
}

// Passing an earlier result as crc continues the sum over the next piece of data.
uint16_t bitwiseCrc(std::span<const uint8_t> bytes, uint16_t crc) {
    for (const uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1U) != 0 ? static_cast<uint16_t>((crc >> 1U) ^ 0xA001U)
                                  : static_cast<uint16_t>(crc >> 1U);
        }
    }
    return crc;
}

}  // namespace sm::testing
