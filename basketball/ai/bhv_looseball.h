// While nobody holds the ball: players who do not chase it keep near it
// without crowding it (the rearmost stays back, the deepest leaks out when a
// team-mate picks it up), a diver runs to where the ball will be, and the
// offence spreads by position slot after a tip.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"

class AI_QBL_ACTOR;

class BHV_OBSERVELOOSEBALL : public BHV_BASE {
    KZ_CLASS("BHV_OBSERVELOOSEBALL", BHV_BASE)

    explicit BHV_OBSERVELOOSEBALL(AI_QBL_ACTOR* actor);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float box_half_width = 0.0f;
    float box_half_depth = 0.0f;
    float reaction_time = 0.0f;
};

// Unless his top behaviour is a pick-up or he observes already.
void Bhv_PushObserveLooseBall(AI_QBL_ACTOR* actor);
