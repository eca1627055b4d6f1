// libFuzzer target for the FIT reader: any bytes give activities, a fault, or a file of another
// type passed over, never two of them, and a file that reads is no longer one once its last
// byte is gone. The bytes are read as they
// are and once more with the CRCs of each part made to match, so the fuzzer gets past them
// into the records.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "import/fit_reader.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

void checkAmount(const std::optional<double>& amount) {
    check(!amount || (std::isfinite(*amount) && *amount >= 0));
}

void putCrc(std::vector<uint8_t>& bytes, std::size_t from, std::size_t at) {
    const uint16_t crc = sm::fitCrc(std::span(bytes).subspan(from, at - from));
    bytes[at] = static_cast<uint8_t>(crc);
    bytes[at + 1] = static_cast<uint8_t>(crc >> 8U);
}

// The bytes with the header CRC and the file CRC of each part as a writer would give them.
std::vector<uint8_t> resealed(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out(bytes.begin(), bytes.end());
    std::size_t part = 0;
    while (sm::looksLikeFit(std::span(out).subspan(part))) {
        const std::size_t headerSize = out[part];
        if (out.size() - part < headerSize) break;
        if (headerSize == 14) putCrc(out, part, part + 12);
        std::size_t dataSize = 0;
        for (std::size_t i = 0; i < 4; ++i)
            dataSize |= std::size_t{out[part + 4 + i]} << (8 * i);
        if (out.size() - part - headerSize < dataSize + 2) break;
        putCrc(out, part, part + headerSize + dataSize);
        part += headerSize + dataSize + 2;
    }
    return out;
}

void checkRead(std::span<const uint8_t> bytes) {
    const sm::ActivityFile file = sm::readFit(bytes);
    const int answers =
        int{!file.fault.empty()} + int{!file.activities.empty()} + int{!file.notActivities.empty()};
    check(answers == 1);
    if (!sm::looksLikeFit(bytes)) check(!file.fault.empty());
    if (!file.fault.empty()) return;

    for (const sm::Activity& activity : file.activities) {
        check(activity.fault.empty());
        check(!activity.startUtc || *activity.startUtc > sm::kFitEpochUnix);
        checkAmount(activity.seconds);
        checkAmount(activity.meters);
        check(file.activities.size() == 1 || !activity.where.empty());
    }
    check(!sm::readFit(bytes.first(bytes.size() - 1)).fault.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    checkRead(bytes);
    checkRead(resealed(bytes));
    return 0;
}
