// Turning SDL key presses into key texts.
#include "backends/sdl/sdl_keys.h"

#include "screen/key_modifiers.h"
#include "screen/pc_keys.h"

namespace sm {

namespace {

// SDL names the places of keys by their USB keyboard usage, as the PC key table does too.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_RETURN == 40 && SDL_SCANCODE_F1 == 58 &&
              SDL_SCANCODE_UP == 82 && SDL_SCANCODE_NONUSBACKSLASH == 100);

// With Num Lock off the keypad is a second set of cursor keys.
SDL_Keycode keypadNavigation(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_KP_8:
            return SDLK_UP;
        case SDLK_KP_2:
            return SDLK_DOWN;
        case SDLK_KP_4:
            return SDLK_LEFT;
        case SDLK_KP_6:
            return SDLK_RIGHT;
        case SDLK_KP_7:
            return SDLK_HOME;
        case SDLK_KP_1:
            return SDLK_END;
        case SDLK_KP_9:
            return SDLK_PAGEUP;
        case SDLK_KP_3:
            return SDLK_PAGEDOWN;
        case SDLK_KP_0:
            return SDLK_INSERT;
        case SDLK_KP_PERIOD:
            return SDLK_DELETE;
        default:
            return SDLK_UNKNOWN;
    }
}

}  // namespace

std::string keyPressText(const SDL_Keysym& key) {
    SDL_Keycode sym = key.sym;
    if (sym == SDLK_RETURN2 || sym == SDLK_KP_ENTER) sym = SDLK_RETURN;
    if ((key.mod & KMOD_NUM) == 0) {
        if (SDL_Keycode navigation = keypadNavigation(sym); navigation != SDLK_UNKNOWN) {
            sym = navigation;
        }
    }
    // The keys whose text SDL sends no text input for: Enter, Backspace, Escape and Tab type
    // control characters, which SDL keys by the character itself; the extended keys SDL keys
    // by their place.
    if (sym > 0 && sym < ' ') {
        for (const PcKey& pc : pcKeys()) {
            if (pc.character == static_cast<char>(sym)) return keyText(pc);
        }
    }
    // Delete is keyed by its character too (127), which is no control character and comes
    // with no text input: it is an extended key.
    if (sym == SDLK_DELETE) return keyTextNamed("Del");
    if ((sym & SDLK_SCANCODE_MASK) != 0) {
        const PcKey* pc = pcKeyAtUsage(sym & ~SDLK_SCANCODE_MASK);
        if (pc != nullptr && pc->extendedCode != 0) return keyText(*pc);
    }

    if (keyChord(sdlKeyModifiers(key.mod)) == KeyChord::Control) {
        int letter = -1;
        if (sym >= SDLK_a && sym <= SDLK_z) {
            letter = sym - SDLK_a;
        } else if (sym >= 128 && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
            // A non-Latin layout: the key's place on the keyboard says which letter it is.
            letter = key.scancode - SDL_SCANCODE_A;
        }
        if (letter >= 0) return std::string(1, static_cast<char>(letter + 1));
    }
    return {};
}

KeyModifiers sdlKeyModifiers(Uint16 mod) {
    // SDL tells the left Alt from the right one, but not the right one from AltGr.
    return {(mod & KMOD_CTRL) != 0, (mod & KMOD_LALT) != 0, (mod & KMOD_RALT) != 0};
}

std::optional<uint8_t> pcScanCodeAt(SDL_Scancode scancode) {
    const PcKey* pc = pcKeyAtUsage(scancode);
    if (pc == nullptr) return std::nullopt;
    return pc->scanCode;
}

}  // namespace sm
