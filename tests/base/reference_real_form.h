// The real form as it was before it was made fast, kept as the oracle that the fast one is
// checked against: every single written out as its exact expansion and rounded there.
#pragma once

#include <string>

namespace sm::reference {

// Exactly the earlier realForm: the same text for every single, NaN and infinities included.
std::string realForm(float value);

}  // namespace sm::reference
