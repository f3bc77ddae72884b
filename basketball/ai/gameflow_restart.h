// The game between possessions: the per-frame game-state handler, the
// restart of defenders with their staggered reaction delays, the inbound
// wait, and the free-throw lane placement of the ten players.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

// Game states this flow tests or sets.
constexpr int32_t GAMEFLOW_STATE_INBOUND_WAIT = 8;
constexpr int32_t GAMEFLOW_STATE_LIVE = 10;
constexpr int32_t GAMEFLOW_STATE_FREE_THROWS = 14;
constexpr int32_t GAMEFLOW_STATE_TIMEOUT = 17;
constexpr int32_t GAMEFLOW_STATE_DEAD_BALL = 18;
constexpr int32_t GAMEFLOW_STATE_COUNT = 23;
// The free-throw kind that keeps everybody but the shooter off the lane.
constexpr int32_t FREE_THROW_KIND_SHOOTER_ONLY = 8;
constexpr int32_t FREE_THROW_LANE_SLOTS = 10;
// The "leave the heading alone" value of a defence delay.
constexpr int32_t DEFENSE_DELAY_KEEP_HEADING = 0x10000;

using GAMEFLOW_STATE_HANDLER = void (*)();
// The handler of a game state (null for an empty slot or a state outside
// 0..22).
GAMEFLOW_STATE_HANDLER GameFlow_GetStateHandler(int32_t state);
// Once a frame: the free-practice variant, or the time-out decision, the
// substitutions and the current state's handler; then the coaching step.
void GameFlow_UpdateFrame(float dt);
// The handler of state 8.
void GameFlow_UpdateInboundWait();
void GameFlow_EndStoppageMarks();

// The next staggered reaction delay of a restarted defender (a table of 13
// values read in turn).
float Restart_NextReactionDelay();
void Restart_ResetReactionDelays();
// Puts a defender back into his defence, with a staggered delay on request.
void Bhv_RestartDefence(AI_QBL_ACTOR* actor, int32_t with_delay);

// The floor spot and facing of a lane slot for the current shooter's team.
void FreeThrow_GetLaneSlotSpot(AI_QBL_ACTOR* actor, int32_t slot, KZVECTOR4* spot, uint32_t* facing);
void FreeThrow_PlaceInLaneSlot(AI_QBL_ACTOR* actor, int32_t slot);
// Places the actor on the lane for the free throws (or with compute_only
// only answers where and facing what); a kind-8 free throw keeps everyone
// but the shooter off the lane.
void FreeThrow_PlaceOrLocateOnLane(AI_QBL_ACTOR* actor, int32_t compute_only, KZVECTOR4* spot, uint32_t* facing);
void FreeThrow_PlaceOnLane(AI_QBL_ACTOR* actor);
// The lane slot the actor holds in this placement (-1 none); the table is
// cleared for a new placement.
int32_t FreeThrow_GetActorLaneSlot(const AI_QBL_ACTOR* actor);
void FreeThrow_ResetLaneSlots();
