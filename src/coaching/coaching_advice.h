// Coaching advice: workouts and target paces from a recent race time.
#pragma once

namespace sm {

// Asks for a recent 5K or 10K time and which of the two it was, then shows a week of easy
// runs, a steady run and intervals with their paces, and waits for a key or a click. Works
// without a year loaded: it reads nothing of the training log.
void showCoachingAdvice();

}  // namespace sm
