// What the freelance offense, the screens and the set-play steps ask of
// layers not built yet: the visual-cue reaction, the locomotion's screen
// state, the shooting profile and range of a player, his screen
// tendencies, scripted matchups, the play runner's hand-back and step
// stages, and the coaching position factor. Stand-ins answer "nothing
// special" unless a test sets an answer.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;

// Starts the actor's first step toward a cut point.
void Freelance_ReactToCue(AI_QBL_ACTOR* actor, const KZVECTOR4& point);
// A screening player's screen position and facing; false when he sets none.
bool Mvs_GetScreenPosition(const AI_QBL_ACTOR* actor, KZVECTOR4* position, uint32_t* facing);
void Mvs_SetScreenPosition(const AI_QBL_ACTOR* actor, const KZVECTOR4* position, uint32_t facing);
// Free movement or a screen state (the flag widens it to a few more states).
bool Mvs_IsFreeMovingOrScreening(const AI_QBL_ACTOR* actor, int32_t flag);
void Mvs_SetFreeMovingOrScreening(const AI_QBL_ACTOR* actor, bool on);
// Leaves a screen state for the null state, clearing the move lock.
void Mvs_ReleaseFromScreen(AI_QBL_ACTOR* actor);
bool Player_IsPerimeterShooter(const AI_QBL_ACTOR* actor);
bool Offense_IsCornerThreeSpot(const KZVECTOR4& spot);
// Two motion factors of the player times 579.12 cm.
float AI_GetShootingRange(const AI_QBL_ACTOR* actor);
// The weights of screen finishing kinds 3, 2 and 1.
void Player_GetScreenTendencies(const AI_QBL_ACTOR* actor, float weights[3]);
void Player_SetScreenTendencies(const float weights[3]);
bool AI_IsScriptedMatchupActive();
AI_ACTOR* AI_GetScriptedMatchup(const AI_ACTOR* actor);
// The play runner: the hand-back of a released player, his step stage
// (-1 without a step record) and the runner's hold of the ball.
void PlayRunner_ReleaseActor(AI_QBL_ACTOR* player);
int32_t PlayRunner_GetStepStage(const AI_QBL_ACTOR* actor);
void PlayRunner_SetStepStage(const AI_QBL_ACTOR* actor, int32_t stage);
// The play runner's current player (null while the runner is idle).
AI_QBL_ACTOR* PlayRunner_GetCurrentPlayer();
void PlayRunner_SetCurrentPlayer(AI_QBL_ACTOR* player);
float Coach_GetPositionFactor(const AI_QBL_ACTOR* actor);
// Clears every answer a test set.
void OffensePlayServices_Reset();
