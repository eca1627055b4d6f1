// The bar choice: the loop of the form-like screens that a letter, or a click on the line the
// bar follows the pointer to, ends.
#include <string>

#include "screen/input.h"

namespace sm {

std::optional<std::size_t> pollBarChoices(std::span<const BarChoice> choices,
                                          OtherKeyHook onOtherKey) {
    if (mousePresent != kFalse) {
        barY = choices.front().bar;
        previousBarY = barY;
        putSelectionBar(barY);
    }
    for (;;) {
        const std::string typed = readKeyNow();
        if (typed == kEscapeKey) return std::nullopt;
        const std::string key = upperCase(typed);
        bool click = false;
        if (mousePresent != kFalse) {
            mouseFunction = 3;
            MouseCall(mouseFunction, mouseButtons, mouseX, mouseY);
            barY = choices.front().bar;
            for (const BarChoice& choice : choices) {
                if (mouseY >= choice.bar) barY = choice.bar;
            }
            if (barY != previousBarY) {
                putSelectionBar(previousBarY);
                putSelectionBar(barY);
            }
            click = mouseButtons == 1;
        }
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const BarChoice& choice = choices[i];
            if ((key == choice.letter || (click && barY == choice.bar)) && choice.enabled) return i;
        }
        if (!typed.empty() && onOtherKey != nullptr) onOtherKey(typed);
        previousBarY = barY;
    }
}

}  // namespace sm
