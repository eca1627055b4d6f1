// Coaching advice: workouts and target paces from a recent race time.
#pragma once

namespace sm {

void showCoachingAdvice();

}  // namespace sm
