// The officials' own motion states: the toss of a jump ball (the official
// slides onto the spot while his toss animation runs to its release token)
// and where an official stands when he signals.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state_catalogue.h"

class AI_OFFICIAL;

// The two toss animations.
constexpr uint32_t MVS_REFEREE_TOSS_A_ID = KZStringCrcConst("Referee:TossA");
constexpr uint32_t MVS_REFEREE_TOSS_B_ID = KZStringCrcConst("Referee:TossB");
// Gravity the toss lifts the ball against, cm/s^2, and how far under the
// tallest participant's height the ball peaks.
constexpr float MVS_TOSS_GRAVITY = 975.36f;
constexpr float MVS_TOSS_BELOW_HEIGHT = 15.24f;
// The ball's state once tossed.
constexpr int32_t MVS_BALL_STATE_TOSSED = 6;

class MVS_REFEREE_TOSS_JUMP_BALL_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_REFEREE_TOSS_JUMP_BALL_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("RefereeTossJumpBallState"); }
    int32_t GetStateType() const override { return 1; }
    void Start() override;
    void Update() override;
    void End() override;

    // The slide onto the jump-ball spot up to the release token.
    float warp_x = 0.0f;
    float warp_z = 0.0f;
    float warp_progress = 0.0f;
    float warp_start = 0.0f;
    float warp_end = 0.0f;
    uint32_t unset = 0x4e4e4e4eu;
};

// Makes the toss current unless the official is busy; false then.
bool Mvs_StartRefereeToss(AI_QBL_ACTOR* official);
// Toss A after an intro or a period break (previous game state 3 or 11),
// else toss B.
uint32_t Mvs_GetRefereeTossAnimId();
// The release token: the ball goes straight up from the jump-ball spot to
// peak at the tallest participant's height less 15.24 cm.
void Mvs_ReleaseJumpBallToss();
// The jump-ball spot (centre court until the game flow sets another).
void Mvs_SetJumpBallSpot(float x, float z);
KZVECTOR4 Mvs_GetJumpBallSpot();
// Where an official signals from: along the court toward the centre line
// from an end line, else across toward the long axis.
int32_t Mvs_GetRefereeSignalHeading(AI_QBL_ACTOR* official);
bool Mvs_IsOfficialOnEndLine(AI_QBL_ACTOR* official);
