// What the inbounder and the receivers ask of the game flow, the
// presentation and the ball beyond what the game-flow state holds: the
// slow and quick restart flags, the half-court rules, whether the receivers
// are ready and the presentation lets the pass go, the administering
// official, the restart stamp and the throw itself.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

// The slow-restart test: the slow-restart flag is set, the game state is 8,
// 14 or 18 and the restart phase is 1.
bool GameFlow_IsSlowRestart();
void GameFlow_SetSlowRestartFlag(bool on);
// The ball is in the inbounder's hands at the spot (restart phase 3).
bool GameFlow_IsRestartPhase3();
// Set after a made basket, cleared when the inbound state ends.
bool GameFlow_IsQuickInbound();
void GameFlow_SetQuickInbound(bool on);
// Game rule 5 or the half-court frontcourt test.
bool GameFlow_IsHalfCourtRules();
void GameFlow_SetHalfCourtFrontcourt(bool on);
bool GameFlow_IsBaselineRunAllowed();
void GameFlow_SetBaselineRunAllowed(bool on);
// The receivers have taken their places.
bool AI_AreReceiversReady();
void AI_SetReceiversReady(bool ready);
bool Presentation_AllowsInboundPass();
void Presentation_SetAllowsInboundPass(bool allows);
// The official who hands the ball in, and whether he has.
AI_QBL_ACTOR* GameFlow_GetAdministeringOfficial();
bool GameFlow_HasOfficialHandedBall();
void GameFlow_SetAdministeringOfficial(AI_QBL_ACTOR* official, bool handed);
// Game-clock time of the last restart of play.
float GameFlow_GetLastRestartTime();
void GameFlow_StampRestartTime(float time);
// A restart happened less than 2 s (live play) or 5 s (other states) ago.
bool AI_IsRecentRestart();
// The throw of a ball to an actor (flags 1: a hand-over).
void AI_ThrowBallToActor(AI_QBL_ACTOR* thrower, AI_QBL_ACTOR* receiver, int32_t flags);
void Presentation_CutWithFade();
// The x of the lane the actor brings the ball up.
float AI_GetBallAdvanceLaneX(const AI_QBL_ACTOR* actor);
// The point an AI defender's team defence takes him to, looked ahead.
void AI_GetDefenseDestination(AI_QBL_ACTOR* defender, float lookahead, KZVECTOR4* out);
// The speed a restart walk of an AI-driven player takes this frame, from his
// current speed toward the wanted one, within lo..hi.
float Bhv_RestartSpeedRamp(AI_QBL_ACTOR* actor, float current, float wanted, float lo, float hi);
// The team AI takes note of a receiver's spot.
void TeamAi_RegisterInboundSpot(AI_QBL_ACTOR* actor, const KZVECTOR4& spot);
// A receiver works toward the catch of the inbounder's pass.
int32_t Bhv_MoveToReceivePass(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* passer, const KZVECTOR4& spot,
                              const KZVECTOR4& team_spot);
// The restart set-up has run (the team AI's flag).
bool TeamAi_IsRestartSetUpDone();
void TeamAi_SetRestartSetUpDone(bool done);
// The loose-ball pick-up motion toward the game ball (mvs_pickup_start.h).
int32_t Mvs_StartLooseBallPickup(AI_QBL_ACTOR* actor, int32_t forced, float scale);
// A user's control passes from one actor to another (the control marker
// follows); whether a user's position slot is locked to his player.
void TeamAi_TransferUserControl(AI_QBL_ACTOR* from, AI_QBL_ACTOR* to);
bool User_IsSlotLocked(int32_t user_slot);
// A team setting of the offence (19: the inbound style).
int32_t TeamAi_GetTeamSetting(const AI_QBL_ACTOR* member, int32_t setting);
// The inbound-hurry flag of game flow.
bool GameFlow_IsInboundHurried();
// The team's inbound set-play step; its play record's state (2: running).
int32_t TeamAi_GetPlayRecordState(const AI_QBL_ACTOR* member);
void TeamAi_RunInboundSetPlayStep(AI_QBL_ACTOR* inbounder);
// The position slot of a team-mate near the actor (the press-break call).
int32_t Bhv_PickNearTeammateSlot(AI_QBL_ACTOR* actor);
// The court-side obstacle box i (0..31) as x and z ranges; false when the
// arena has none there.
struct INBOUND_OBSTACLE_BOX {
    float min_x, max_x, min_z, max_z;
};
bool AI_GetCourtSideObstacle(int32_t index, INBOUND_OBSTACLE_BOX* out);
void AI_SetCourtSideObstacleForTests(int32_t index, const INBOUND_OBSTACLE_BOX& box);
// The long run of a half-court receiver toward his spot (true: started).
bool Mvs_TryStartLongRun(AI_QBL_ACTOR* actor, const KZVECTOR4& spot);
// The actor is in the arrival node of his planned move.
bool Mvs_IsInArrivalNode(AI_QBL_ACTOR* actor);
// The once-a-game take-back event flag of game flow.
bool GameFlow_TakeTakeBackEventFlag();
void InboundFlowServices_Reset();
