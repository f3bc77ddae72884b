// Saving a ball that is about to leave the court: a player of the team that
// last had it leaps after it, grabs it in the air and throws it back toward
// a teammate before landing. The save state, the tests that a ball may be
// saved and that a player may go for it, the jump and catch tokens and the
// throw back into play.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_ball_pickup_base.h"

class AI_BALL;
class AI_TEAM;

class MVS_BALL_SAVE_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_BALL_SAVE_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("BallSaveState"); }
    int32_t GetStateType() const override { return 18; }

    void Update() override;
    void End() override;

    uint32_t unset_words[2] = {MVS_UNSET_WORD, MVS_UNSET_WORD};
    BallPickupRecord record;
    // Set by the save start: the animation time the hands should meet the
    // ball, their height then and the ball's.
    float catch_time = 0.0f;
    float reach_height = 0.0f;
    float ball_height = 0.0f;
    int32_t caught = 0;
    // Set at the jump token: the catch gives the saver's team the ball.
    int32_t possession_change = 0;
};

// The save data of the actor's current state, or null.
MVS_BALL_SAVE_STATE* BallSave_GetData(MVS_ACTOR_DATA* data);

// Play goes on, the ball is loose on the floor or in the air (states 0, 2,
// 7, 8), untouched for 0.2 s, and nobody is saving or picking it up.
int32_t Ball_CanBeSaved(AI_BALL* ball);
// Refused for a ball the other team touched last, a player still finishing
// a special move, or while anyone else dives, saves or picks up.
int32_t BallSave_CanStart(AI_ACTOR* actor);
// The height scale that takes the hands to the ball at the catch, held
// within 0.8..1.2.
float BallSave_JumpScale(float ball_height, float reach_height, float root_height);
void BallSave_OnJumpToken(float token_time, const ANM_ANIMATION* animation, AI_ACTOR* actor);
// The saver takes the ball when it is within 45.72 cm of his catch point.
void BallSave_OnCatchToken(AI_ACTOR* actor, const KZVECTOR4& catch_point);

// The ball is going out where the player could still reach it.
bool Mvs_CanSaveBall(AI_ACTOR* player, AI_BALL* ball);
// The side bits of the save row: 0x2000 with fewer than two teammates left
// of the line to the ball, 0x1000 with more than two, none with two.
uint32_t BallSave_SideBits(AI_ACTOR* player, const AI_BALL* ball);
// Seconds until the ball crosses a boundary line at its current speed;
// infinite when it does not move across the floor.
float BallSave_TimeToBoundary(const KZVECTOR4& position, const KZVECTOR4& velocity, int32_t* crosses_x_first);
// 1 when a catch that many seconds ahead is no more than 0.5 s before the
// ball leaves the court.
int32_t BallSave_CatchIsLateEnough(const KZVECTOR4& position, const KZVECTOR4& velocity, float time_to_contact);
// The heading the saved ball is thrown along.
uint32_t BallSave_ThrowHeading(AI_ACTOR* player, uint32_t flags);
void Mvs_ThrowSavedBall(AI_ACTOR* player, AI_BALL* ball);
