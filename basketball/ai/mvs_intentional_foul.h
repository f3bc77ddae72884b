// The intentional foul's motion state: both players of the foul hold one,
// and at the holder's ball token the ball is knocked loose, sideways when
// the fouler stands in front so it never flies back into him.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state_catalogue.h"

class AI_QBL_ACTOR;

// What each participant keeps of the foul.
struct INTENTIONAL_FOUL_RECORD {
    AI_QBL_ACTOR* other = nullptr;
    int32_t shooting = 0;
    int32_t heading_to_other = 0;
    float grab_time = 0.0f;
    float release_time = 0.0f;
    float amount = 0.0f;
};

class MVS_INTENTIONAL_FOUL_STATE : public MVS_BLOCK_COLLISION_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_INTENTIONAL_FOUL_STATE, MVS_BLOCK_COLLISION_BASE_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Intentional Foul State"); }
    int32_t GetStateType() const override { return 27; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_INTENTIONAL_FOUL_STATE>(actor); }
    // The holder's ball token knocks the ball loose.
    void HandleBallToken(const ANIMATION_EVENT* event) override;
    // Outside live play a holder keeps the dead ball as its last holder.
    void End() override;
    INTENTIONAL_FOUL_RECORD foul;
};

// The knocked ball's velocity: along the holder's facing, or along the
// side of the line to a fouler in front that the holder faces; 304.8 cm/s
// unless the fouler is more than 20 weight units lighter (152.4 cm/s).
KZVECTOR4 IntentionalFoul_KnockVelocity(const KZVECTOR4& holder, uint32_t holder_facing, const KZVECTOR4& fouler,
                                        float weight_difference);
