// The bytes a terminal sends for typed text, as characters: UTF-8 where the locale says so,
// else one byte a character; a byte that means no character is the code page 437 one.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

namespace sm {

class TypedBytes {
  public:
    // What the bytes 0x80 to 0xFF are in a locale of one byte a character, 0 for none (all of
    // them in the C locale).
    using HighBytes = std::array<char32_t, 128>;

    // UTF-8 when `utf8`; else each byte past 0x7F is what `high` makes it.
    explicit TypedBytes(bool utf8, const HighBytes& high = {});

    // Takes one byte. The characters it ends go to `out`: a whole UTF-8 sequence's, or, for a
    // byte that cannot start or go on with one, the code page 437 character of that byte (and
    // of each byte of a sequence it breaks off).
    void take(std::uint8_t byte, std::deque<char32_t>& out);
    // No more bytes come for now: a sequence begun is taken as its bytes, each alone.
    void flush(std::deque<char32_t>& out);
    // A UTF-8 sequence is begun and not yet ended.
    bool holdsPart() const { return held_ > 0; }

  private:
    void takeAlone(std::uint8_t byte, std::deque<char32_t>& out) const;

    bool utf8_;
    HighBytes high_;
    std::array<std::uint8_t, 4> part_{};
    std::size_t held_ = 0;
    std::size_t needed_ = 0;  // bytes of the whole sequence begun
};

}  // namespace sm
