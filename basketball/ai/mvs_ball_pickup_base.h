// The loose-ball moves share one plan, the pick-up record: which clip, from
// when, where the hands meet the ball and how the actor is slid onto his
// spot. The states of the family (the pick-up, the dives) derive from the
// pick-up base; the ball save carries the same record.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"

struct ANM_ANIMATION;
class AI_BALL;

constexpr uint32_t MVS_UNSET_WORD = 0x4e4e4e4eu;

struct BallPickupRecord {
    const ANM_ANIMATION* animation = nullptr;
    uint32_t flags = 0;
    int32_t heading = 0;
    float start_time = 0.0f;
    float contact_time = 0.0f;
    uint32_t unset_words[2] = {MVS_UNSET_WORD, MVS_UNSET_WORD};
    KZVECTOR4 contact_point{};
    float contact_height = 0.0f;
    int32_t contact_flag = 0;
    int32_t out_of_bounds = 0;
    float rate = 1.0f;
    float approach_x = 0.0f;
    float approach_z = 0.0f;
    int32_t approach_curve = 0;
    float approach_start = 0.0f;
    float approach_end = 0.0f;
    uint32_t unset_tail = MVS_UNSET_WORD;
};

class MVS_BALL_PICKUP_BASE_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_BALL_PICKUP_BASE_STATE, MVS_QBL_STATE)
    int32_t HandleCollision(MVS_REQUEST_ID request, int32_t flag, int32_t entry) override {
        (void)request, (void)flag, (void)entry;
        return 0;
    }
    uint32_t unset_words[2] = {MVS_UNSET_WORD, MVS_UNSET_WORD};
    BallPickupRecord record;
};

// The pick-up record of the actor's current loose-ball state, or null.
BallPickupRecord* Mvs_GetPickupRecord(MVS_ACTOR_DATA* data);

// 1 when the actor entered his state less than 0.3 s ago from a state whose
// type is neither 1 nor 72 (he is still finishing a special move).
int32_t Mvs_IsFreshFromOtherStateType(AI_ACTOR* actor);
// 1 when an actor of the in-play list other than the given one is in a
// state of one of the types.
int32_t Mvs_IsOtherActorInStateTypes(const AI_ACTOR* actor, const int32_t* types, int32_t count);
// The state type of the actor's current state, -1 without one.
int32_t Mvs_GetCurrentStateType(AI_ACTOR* actor);
// The player who last touched the ball (its holder, else its last holder).
AI_ACTOR* Ball_GetLastToucher(const AI_BALL* ball);
// Puts the ball in the actor's hands (out of anyone else's).
void LooseBall_GiveToActor(AI_BALL* ball, AI_ACTOR* actor);
// The floor distance between two points (y ignored).
float LooseBall_FloorDistance(const KZVECTOR4& a, const KZVECTOR4& b);
