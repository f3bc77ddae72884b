// The block states: a blocker's jump at a shot. Their request handling
// keeps a second block from starting before the running one has left the
// floor, and a flag tells when the blocking hand is above the rim.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"

class MVS_BLOCK_BASE_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_BLOCK_BASE_STATE, MVS_QBL_STATE)
    int32_t GetStateType() const override { return 13; }
    // Whether a request posted for the blocker may be queued: a rebound
    // (127) always, another block (125) only once the running block's
    // take-off (token 33, else 15) has passed (answer 2), nothing else.
    int32_t HandleCollision(MVS_REQUEST_ID request, int32_t flag, int32_t entry) override;
    // Whether the blocking hand is above the rim (see Block_NextHandAboveRim).
    int32_t hand_above_rim = 0;
};

class MVS_BLOCK_SHOT_STATE : public MVS_BLOCK_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_BLOCK_SHOT_STATE, MVS_BLOCK_BASE_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Block shot"); }
    int32_t GetStateType() const override { return 13; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_BLOCK_SHOT_STATE>(actor); }
    MVS_CREATE_FUNCTION GetCreateFunction() override { return &Create; }
};

// The hand-above-rim flag with hysteresis: it turns on for a hand at least
// 279.4 cm high within 24.13 cm of the basket, and off once the hand is
// lower or 27.94 cm or more away.
int32_t Block_NextHandAboveRim(int32_t flag, float hand_height, float distance_squared);
// Updates the block state's flag from the hand's world point.
void Block_UpdateHandAboveRimFlag(AI_ACTOR* actor, const KZVECTOR4& hand);
