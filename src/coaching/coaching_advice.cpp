// Coaching advice: workouts and target paces from a recent race time.
#include "coaching/coaching_advice.h"

namespace sm {

void showCoachingAdvice() {}

}  // namespace sm
