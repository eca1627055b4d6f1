// The report of a table of one month's runs.
#include "reports/month_table.h"

namespace sm {

void showMonthTable() {}

}  // namespace sm
