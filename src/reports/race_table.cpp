// The report of the year's race results.
#include "reports/race_table.h"

namespace sm {

void showRaceTable() {}

}  // namespace sm
