// The summaries of an account's activities in a service's export (Garmin's
// *_summarizedActivities.json): the activities typed on the service have no file but these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/activity.h"

namespace sm {

// Whether a member's name is that of a summaries file.
bool isGarminSummariesName(std::string_view path);

// Every summary as an activity: its start from `startTimeGmt` (else `beginTimestamp`) and its
// day from `startTimeLocal` (milliseconds since 1970, as numbers, perhaps written with ".0",
// or texts such as "2026-09-10 18:30:00"), its
// metres from `distance` (centimetres), its time from `duration` (milliseconds), another sport
// when `activityType` (a word, or an object with `typeKey`) does not hold "run"; `where` is
// "activity ID". The file is `[{"summarizedActivitiesExport": [...]}]`; a fault for bytes
// that are no such JSON.
ActivityFile readGarminSummaries(std::string_view bytes);

}  // namespace sm
