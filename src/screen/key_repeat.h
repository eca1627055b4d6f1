// The keys a window holds down and their repeats: a held key repeats, but a key held across a
// clear of the screen does not repeat into the new screen, which did not ask for them.
#pragma once

#include <array>
#include <cstddef>

namespace sm {

// What a key's press is to the program.
enum class KeyPressKind {
    First,    // the key went down
    Repeat,   // the key is held and repeats
    Dropped,  // a repeat of a key held since before the screen was cleared: nothing at all
};

// The keys held, each by the window system's number for its place on the keyboard (an X key
// code, an SDL scan code). Places from kPlaces on are not followed: each press there counts
// as the system says.
class KeyRepeat {
  public:
    static constexpr std::size_t kPlaces = 512;

    // A press that the window system itself tells a repeat or not.
    KeyPressKind press(std::size_t place, bool repeat) {
        if (place >= kPlaces) return repeat ? KeyPressKind::Repeat : KeyPressKind::First;
        if (repeat && stale_[place]) return KeyPressKind::Dropped;
        held_[place] = true;
        if (!repeat) stale_[place] = false;
        return repeat ? KeyPressKind::Repeat : KeyPressKind::First;
    }

    // A press from a system that sends a held key's repeats as presses alone, with no release
    // between them: a press of a key already held is a repeat.
    KeyPressKind press(std::size_t place) { return press(place, isHeld(place)); }

    void release(std::size_t place) {
        if (place >= kPlaces) return;
        held_[place] = false;
        stale_[place] = false;
    }

    // The window lost the keyboard: keys let go elsewhere send no release to it.
    void releaseAll() {
        held_.fill(false);
        stale_.fill(false);
    }

    // Held as far as the program has read: a key pressed after the clear but not read yet
    // keeps its repeats.
    void screenCleared() { stale_ = held_; }

    bool isHeld(std::size_t place) const { return place < kPlaces && held_[place]; }

  private:
    // Flags rather than a bitset: GCC 12 takes a bitset of this size for the window's
    // bitset of canvas rows, inlined beside it, and warns of bounds it does not pass.
    std::array<bool, kPlaces> held_{};
    std::array<bool, kPlaces> stale_{};  // held when the screen was last cleared
};

}  // namespace sm
