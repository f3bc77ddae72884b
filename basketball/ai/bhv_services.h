// Services of subsystems not built yet that the behaviour frame update, the
// locomotion requests and the utility behaviours call: the team AI's play
// state and phase, the route steering, the ball handler's decision and the
// behaviours of other families. Stand-ins answer "nothing happens" unless a
// test sets an answer.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"
// The ball handler's decision (Bhv_RunOffenseDecision, Bhv_SetPassKind).
#include "basketball/ai/bhv_offense_decision.h"

class AI_QBL_ACTOR;
class AI_TEAM;

// Team AI: the play state of a team (0 none) and the phase word.
int32_t TeamAi_GetPlayState(const AI_TEAM* team);
void TeamAi_SetPlayState(const AI_TEAM* team, int32_t state);
int32_t TeamAi_GetPhase();
void TeamAi_SetPhase(int32_t phase);
// Game-clock seconds when the last restart set-up ended (long ago unless set).
float GameFlow_GetRestartEndTime();
void GameFlow_SetRestartEndTime(float time);

// Route steering: the heading and speed to a point around the others.
struct BHV_ROUTE_QUERY {
    uint32_t route_flags;
    uint32_t avoid_mask;
    int32_t route_argument;
};
void Route_Steer(AI_QBL_ACTOR* actor, const KZVECTOR4& point, const BHV_ROUTE_QUERY& query, float speed,
                 uint32_t* heading, float* speed_out);
// The last query the route steering received, and how many it did.
const BHV_ROUTE_QUERY& Route_GetLastQuery();
int32_t Route_GetQueryCount();
void Route_ResetQueries();

// The locomotion's speed-band adjustment of a wanted speed cap.
float Mvs_AdjustSpeedCapToBand(AI_QBL_ACTOR* actor, float cap);
// An ambient jog toward a point; true when one started.
bool AI_TryAmbientJog(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t jog_option);
void AI_SetAmbientJogAnswer(bool starts);

// Behaviours and decisions of other families.
int32_t Bhv_TryJoinPlaySetup(AI_QBL_ACTOR* actor);
bool Bhv_CanPassTo(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, int32_t lane_option);
// Starts the stop-and-turn motion toward the point; true when it started.
bool Mvs_StartStopTurn(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t final_heading);
