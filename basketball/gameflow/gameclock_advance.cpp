#include "basketball/gameflow/gameclock_advance.h"

#include <algorithm>
#include <cstdint>

#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"

float GameClock_AdvanceElapsed(float dt, float clock) {
    int32_t period = 0;
    float time_left = 0.0f;
    GameClock_GetPeriodAndTimeLeft(&period, &time_left);
    const float period_end = GameClock_GetElapsedGameTime() + time_left;
    // A clock already past the period's end (set ahead by its owner) waits
    // there instead of running backwards.
    return std::max(clock, std::min(clock + dt, period_end));
}
