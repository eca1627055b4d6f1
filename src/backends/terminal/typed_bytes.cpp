// Typed bytes into characters.
#include "backends/terminal/typed_bytes.h"

#include "base/cp437.h"

namespace sm {

namespace {

// The length of the UTF-8 sequence that `lead` starts, or 0 when it starts none (a
// continuation byte, the overlong leads 0xC0 and 0xC1, and 0xF5 to 0xFF, past U+10FFFF).
std::size_t sequenceLength(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether `byte` goes on with a sequence begun by `lead` at its second place, or a later one:
// the second byte's range shuts out overlong forms, surrogates and values past U+10FFFF.
bool continues(std::uint8_t lead, std::size_t place, std::uint8_t byte) {
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (place == 1) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    return byte >= low && byte <= high;
}

}  // namespace

TypedBytes::TypedBytes(bool utf8, const HighBytes& high) : utf8_(utf8), high_(high) {}

void TypedBytes::takeAlone(std::uint8_t byte, std::deque<char32_t>& out) const {
    if (byte < 0x80) {
        out.push_back(byte);
    } else if (!utf8_ && high_[byte - 0x80U] != 0) {
        out.push_back(high_[byte - 0x80U]);
    } else {
        out.push_back(cp437ToUnicode(byte));
    }
}

void TypedBytes::take(std::uint8_t byte, std::deque<char32_t>& out) {
    if (!utf8_) {
        takeAlone(byte, out);
        return;
    }
    if (held_ > 0) {
        if (continues(part_[0], held_, byte)) {
            part_[held_++] = byte;
            if (held_ < needed_) return;
            char32_t ch = part_[0] & (0x7FU >> needed_);
            for (std::size_t i = 1; i < needed_; ++i)
                ch = (ch << 6U) | (part_[i] & 0x3FU);
            out.push_back(ch);
            held_ = 0;
            return;
        }
        // The bytes held can start nothing of their own; the one that broke them off may.
        flush(out);
    }
    needed_ = sequenceLength(byte);
    if (needed_ == 0) {
        takeAlone(byte, out);
        return;
    }
    part_[0] = byte;
    held_ = 1;
}

void TypedBytes::flush(std::deque<char32_t>& out) {
    for (std::size_t i = 0; i < held_; ++i)
        takeAlone(part_[i], out);
    held_ = 0;
}

}  // namespace sm
