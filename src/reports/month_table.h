// The report of a table of one month's runs.
#pragma once

namespace sm {

void showMonthTable();

}  // namespace sm
