// Stoppages: the behaviours that take every actor to his stoppage spot and
// the short post-whistle behaviours, the line-up that hands out the spots
// (huddles, benches, officials, performers) and its release back to play,
// with the time-out end that moves the game on to the inbound or the free
// throws.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

struct TIMEOUT_LOCATION;
struct TIMEOUT_LOCATION_TABLE;

// A bench player or coach rises from his seat and steps to the stand spot
// in front of it.
class BHV_GAMESTOPPAGESTANDUP : public BHV_BASE {
    KZ_CLASS("BHV_GAMESTOPPAGESTANDUP", BHV_BASE)
    BHV_GAMESTOPPAGESTANDUP(AI_QBL_ACTOR* actor, int32_t delay_kind, int32_t delay_flag);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    float start_delay = 0.0f;
    int32_t near_home = 0;
};

void Bhv_PushGameStoppage(AI_QBL_ACTOR* actor, const TIMEOUT_LOCATION& spot, int32_t end_on_arrival, int32_t warp,
                          const KZVECTOR4& look_at, int32_t delay_kind);
void Bhv_PushGameStoppageStandUp(AI_QBL_ACTOR* actor, int32_t delay_kind, const KZVECTOR4* point, int32_t delay_flag);
bool Bhv_IsGameStoppageStandUp(AI_REF_PTR<BHV_BASE> behaviour);

// A substitute goes to the scorer's table: the first free check-in slot of
// his team (slot 0 when all five are taken), a pause growing with the slot,
// the rise toward the table, the walk and the wait.
void Bench_SendToScorersTable(AI_QBL_ACTOR* bench_player);

// Another court player stands nearer than the point within 30 degrees of
// the way there.
bool AI_IsWayToPointBlocked(AI_QBL_ACTOR* actor, const KZVECTOR4& point);
bool AI_MayTurnTowardPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point);
// The post-play walk's speed for a distance to the spot (at most 0.401 in a
// slow restart).
float Bhv_GetPostPlayWalkSpeed(float distance);

// ---- the line-up ----

void GameFlow_LineUpForStoppage(int32_t coach_flag, int32_t warp);
void GameFlow_EnsureStoppageLineUp();
void Bhv_SendToStoppageSpot(AI_QBL_ACTOR* actor, TIMEOUT_LOCATION* table, int32_t count, int32_t warp,
                            int32_t delay_kind);
// 1 when a line-up was ended, 0 when none was active.
int32_t GameFlow_EndStoppageLineUp();
void GameFlow_UpdateTimeOutEnd();
bool GameFlow_IsLineUpActive();
void GameFlow_SetLineUpBlocked(bool blocked);
// The release pause window of an actor by his bench rank (descending order:
// rank 0 farthest from the centre line).
void GameFlow_GetReleasePause(AI_QBL_ACTOR* actor, int32_t rank, float* lo, float* hi);
void Stoppage_ResetLineUp();
void Stoppage_ResetPerformerSets();

// ---- the smaller line-ups ----

// The cheerleaders of each group of five ordered by how far they stand from
// their path (stable for equal distances); answers 9.
int32_t Bhv_OrderCheerleadersBySpotDistance(int32_t* order);
void Bhv_SendSidelineActorsToSpots(int32_t reuse);
// Type 1: the anthem set, type 2: the introductions set; others do nothing.
void Bhv_SendPerformersToSet(int32_t set_type);
void Bhv_StartPerformerSet(int32_t set_type);
void Bhv_WarpPerformersToGameSet();
// The game's performer set (one of the two sideline sets, drawn once a game).
TIMEOUT_LOCATION_TABLE* Stoppage_GetGamePerformerSet();
void Bhv_SendCourtPlayersToStoppageSpots();
void Bhv_WarpCourtPlayersToStoppageSpots(int32_t table_flag);
// The court-player tables between half-court games: 0 (A) walked to, 1 (B)
// and 2 (C) placed on.
TIMEOUT_LOCATION_TABLE* Stoppage_GetCourtPlayerTable(int32_t which);
