#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/mvs_tip.h"
#include "common/ai/ai_clock.h"

float Mvs_StopTurnRampRate(float start_rate, float ramp_start, float ramp_end, float time) {
    if (time < ramp_start) return start_rate;
    if (!(ramp_end > ramp_start)) return 1.0f;
    const float share = (time - ramp_start) / (ramp_end - ramp_start);
    const float rate = start_rate + (1.0f - start_rate) * share;
    return std::clamp(rate, std::min(start_rate, 1.0f), std::max(start_rate, 1.0f));
}

void MVS_STOP_TURN_STATE::Update() {
    const AI_CLOCK* clock = AI_GetGameClock();
    const float step = clock ? clock->last_step : 0.0f;
    // A pure rotation: the position stays where the clip puts it.
    Mvs_TurnActorBy(owner, static_cast<int32_t>(std::lround(static_cast<float>(turn_rate) * step)));
    if (owner->animator && owner->animator->primary.time >= ramp_start)
        owner->animator->primary.rate = Mvs_StopTurnRampRate(start_rate, ramp_start, ramp_end, owner->animator->primary.time);
}
