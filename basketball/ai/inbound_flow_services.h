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
// The loose-ball pick-up motion toward the game ball.
int32_t Mvs_StartLooseBallPickup(AI_QBL_ACTOR* actor, int32_t forced, float scale);
void InboundFlowServices_Reset();
