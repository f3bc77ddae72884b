// Picking up a loose ball: the pick-up state, the grab step that puts the
// ball in the picker's hands when it is within reach (and no rival is
// clearly nearer), and the test that lets a rolling ball roll on.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_ball_pickup_base.h"

class AI_BALL;

// How far the hand point may be from the ball for a grab, and how much
// nearer a rival picker must be to take the ball instead.
constexpr float MVS_PICKUP_GRAB_REACH = 53.34f;
constexpr float MVS_PICKUP_RIVAL_MARGIN = 30.48f;
// A held ball the picker may still take (a hand-over out of a dead ball).
constexpr uint32_t MVS_BALL_FLAG_HANDOVER = 0x800000u;
// A ball the offense may let roll.
constexpr uint32_t MVS_BALL_FLAG_MAY_ROLL = 0x40000u;

class MVS_PICKUP_BALL_STATE : public MVS_BALL_PICKUP_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_PICKUP_BALL_STATE, MVS_BALL_PICKUP_BASE_STATE)
    uint32_t GetStateNameHash() const override { return 0x4bb00a4cu; }
    int32_t GetStateType() const override { return 33; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_PICKUP_BALL_STATE>(actor); }

    // Pass and shot requests and request 70 may follow the pick-up.
    int32_t AcceptRequest(MVS_REQUEST_ID request);
    // 3 for a pass or shot, 5 for request 70, while the picker holds the
    // game ball on the floor; 0 otherwise.
    int32_t HandleRequest(MVS_REQUEST_ID request, int32_t flag) override;
    int32_t HandleCollision(MVS_REQUEST_ID request, int32_t flag, int32_t entry) override {
        (void)flag, (void)entry;
        return AcceptRequest(request);
    }
    void End() override;
};

// Gives the picker the ball he aims at when it is within his hands' reach.
void Mvs_PickupTryGrabBall(AI_ACTOR* actor);
// The ball the actor's loose-ball move goes after (null: the game ball).
void Mvs_SetPickupTargetBall(AI_ACTOR* actor, AI_BALL* ball);
AI_BALL* Mvs_GetPickupTargetBall(AI_ACTOR* actor);
// True when the offense should leave a rolling ball alone.
bool Mvs_ShouldLetBallRoll(AI_ACTOR* actor, AI_BALL* ball);
float Mvs_GetPickupContactTime(AI_ACTOR* actor);
// The actor the game flow holds in its designated slot (the let-roll test
// never stops him).
void Mvs_SetLetRollDesignatedActor(AI_ACTOR* actor);
