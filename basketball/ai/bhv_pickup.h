// Going after a ball nobody holds: where the actor can meet it, steering
// him there, the give-away of a ball out of bounds to a chaser who stops
// gaining on it, and which of several team-mates (or officials) goes.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;
class AI_QBL_ACTOR;

// Mode bits of Bhv_PushPickUpBall.
constexpr int32_t BHV_PICKUP_TEAMMATE_RULES = 1;
constexpr int32_t BHV_PICKUP_FORCE = 2;
constexpr int32_t BHV_PICKUP_NEARER_WINS = 4;
constexpr int32_t BHV_PICKUP_KEEP_PASSERS = 8;
// A rolled-in inbound ball (set by the walk-the-dog pass).
constexpr uint32_t AIBALL_FLAG_ROLLED_IN = 1u << 18;

class BHV_PICKUPBALL : public BHV_BASE {
    KZ_CLASS("BHV_PICKUPBALL", BHV_BASE)

    BHV_PICKUPBALL(AI_QBL_ACTOR* actor, AI_BALL* chased);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
    // 1.0 for players; 0.625 for other actors within 457.2 cm of the ball.
    float GetSpeedScale(AI_QBL_ACTOR* actor) const;
    // Outside live play: a chaser who stops gaining on a ball at rest out
    // of bounds is handed it.
    void UpdateProgress(AI_QBL_ACTOR* actor);

    KZVECTOR4 target{0, 0, 0, 1};
    AI_BALL* ball = nullptr;
    float meet_time = 0.0f;
    float check_time = 0.0f;
    float reference_distance = 0.0f;
    float give_up_time = 0.0f;
    float start_time = 0.0f;
};

bool Bhv_IsPickUpBall(AI_REF_PTR<BHV_BASE> behaviour);

// 1 when a BHV_PICKUPBALL was pushed.
int32_t Bhv_PushPickUpBall(AI_QBL_ACTOR* actor, AI_BALL* ball, int32_t mode);
int32_t Bhv_PushPickUpGameBall(AI_QBL_ACTOR* actor, int32_t mode);
// Where and when the actor, running at 541.79 cm/s, meets the ball.
void AI_ComputeBallInterceptPoint(AI_QBL_ACTOR* actor, AI_BALL* ball, KZVECTOR4* point, float* time,
                                  int32_t boundary_flag);
// 1 when the player must leave a rolled-in inbound ball alone.
int32_t Bhv_ShouldLeaveRolledBall(AI_QBL_ACTOR* player, AI_BALL* ball, const KZVECTOR4& point, float distance);
