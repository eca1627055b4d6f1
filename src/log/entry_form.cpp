// The entry form.
#include "log/entry_form.h"

namespace sm {

void showEntryForm() {}

}  // namespace sm
