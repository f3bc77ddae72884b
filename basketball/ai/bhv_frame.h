// The behaviour pass of a frame: who drives each actor (the user's pad or
// the behaviour stack) and the run of every AI-driven actor's top behaviour.
// Behaviours never move an actor themselves: they leave a command in its
// controller, which the motion layer reads later in the frame, and the
// stack keeps that command for the next frame.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_actor_data.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_TEAM;
class AI_PLAYER;

// Most top-behaviour updates of one actor in one frame.
constexpr int32_t BHV_MAX_UPDATES_PER_FRAME = 11;
// Request ids from here on are not the motion layer's: never kept.
constexpr int32_t BHV_FIRST_UNKEPT_REQUEST = 203;

// The pass over all actors, once per world update.
void AI_UpdateActorBehaviours();
// The world frame's behaviour step: the same pass.
void Bhv_UpdateAllActors();
// The court players: user control or behaviours.
void AI_UpdatePlayerControl();
// One actor's behaviours for the frame (a player with an empty stack gets a
// default behaviour first).
void Bhv_UpdateActor(AI_QBL_ACTOR* actor);
void Bhv_UpdateActorWithSavedCommand(AI_QBL_ACTOR* actor);
// Runs the top behaviour until it stops asking to run again (at most
// BHV_MAX_UPDATES_PER_FRAME runs), then keeps the command it left.
void Bhv_HandleFrameUpdate(AI_QBL_ACTOR* actor, BHV_STACK* stack);
void Bhv_GiveDefaultBehaviour(AI_QBL_ACTOR* player);
// The team's player nearest the game ball, the first in team order on a
// tie; null without a ball or players.
AI_PLAYER* AI_FindBallChaser(const AI_TEAM* team);
// The ball chaser of team 0 or 1 chosen by this frame's pass (null when none
// was chosen).
AI_PLAYER* AI_GetBallChaser(int32_t side);
// The nearest opposing player other than `skip`; with the cone flag only
// those in the 50-degree cone toward the basket.
AI_PLAYER* AI_GetNearestOpponentExcept(AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* skip, int32_t cone);
// 0..1: how strongly the AI helps a user's defender stay on the man, from
// the angle by which the defender is off the man's line to the basket past
// the user's assist cone (0 without a user or a cone).
float AI_GetOnBallAssistFactor(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* opponent);
// The same curve from the angle and the allowance, in degrees.
float AI_OnBallAssistCurve(float angle_degrees, float allowance_degrees);
// An ambient jog (or a group ambient) toward a point when the game state
// and the actor's timers allow one; 1 when it started.
int32_t AI_TryAmbientMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t group, int32_t jog_option);
// Whether the actor's team is the one on offense (false without a team).
bool AI_IsActorOnOffense(const AI_QBL_ACTOR* actor);
bool AI_IsActorOnDefense(const AI_QBL_ACTOR* actor);
// The game clock's time in seconds (0 without a game world).
float Bhv_GetGameTime();
// Stops the command of an actor nobody drives (or the AI took over):
// throttle 0 and the sprint, 0x2, 0x8, 0x10 and 0x100 bits cleared.
void Bhv_StopCommand(AI_QBL_ACTOR* actor);
