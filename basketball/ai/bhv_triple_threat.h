// The triple-threat stance after a catch of a team that plays from its
// tendency profile: the player holds still until the end time, then chains
// one to three of the moves his position recorded.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"

class AI_PLAYER;

class BHV_TRIPLETHREATONCATCH : public BHV_BASE {
    KZ_CLASS("BHV_TRIPLETHREATONCATCH", BHV_BASE)

    explicit BHV_TRIPLETHREATONCATCH(float end) : end_time(end) {}
    // 0 holding the stance, 1 ended (no ball), 2 ended after pushing moves.
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float end_time = 0.0f;
};
