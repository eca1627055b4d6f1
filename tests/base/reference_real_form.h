// The real and fixed forms as they were before it was made fast, kept as the oracle that the fast
// one is checked against: every single written out as its exact expansion and rounded there.
#pragma once

#include <array>
#include <string>

namespace sm::reference {

// Exactly the earlier realForm: the same text for every single, NaN and infinities included.
std::string realForm(float value);
// Exactly the earlier fixedForm.
std::string fixedForm(float value, int decimals);

// Both from one expansion of the single: the real form, and the fixed form to 0 to 3 places.
struct Forms {
    std::string real;
    std::array<std::string, 4> fixed;
};
Forms forms(float value);

}  // namespace sm::reference
