// The full world's game-flow and shot event managers, and the per-side
// settings of the game-mode set-up read as tuning values.
#pragma once

#include <cstdint>

#include "common/ai/event_list.h"

class AI_GAME_FLOW_EVENT_SUBSCRIBER {
public:
    virtual ~AI_GAME_FLOW_EVENT_SUBSCRIBER() = default;
    virtual void QuarterStarted(int32_t period) { (void)period; }
    virtual void QuarterEnded(int32_t period) { (void)period; }
    virtual void GameEnded() {}
};

class AI_SHOT_EVENT_SUBSCRIBER {
public:
    virtual ~AI_SHOT_EVENT_SUBSCRIBER() = default;
    virtual void ShotReleased(const void* shot) = 0;
};

using AI_GAME_FLOW_EVENT_MANAGER = EVENT_MANAGER_FOR<AI_GAME_FLOW_EVENT_SUBSCRIBER>;
using AI_SHOT_EVENT_MANAGER = EVENT_MANAGER_FOR<AI_SHOT_EVENT_SUBSCRIBER>;

// Tells the shot event manager's subscribers that a shooter released the ball.
void AI_RaiseShotReleased(AI_SHOT_EVENT_MANAGER* manager, const void* shot);

// The setting of an entry 0..18 for side 0 or 1 (0 for anything else).
float AI_GetSideSetting(int32_t entry, int32_t side);
