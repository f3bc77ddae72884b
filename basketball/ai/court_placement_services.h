// What the court placements ask of the team AI, the coaching layer, the
// bench and the game flow. The stand-ins record their calls and answer
// plainly until their owners are built.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_QBL_ACTOR;
class AI_TEAM;
struct KZVECTOR4;

// The defending team's scheme step before a restart.
void AiTeam_UpdateDefensiveScheme(AI_TEAM* team);
// The defender position of the team's current scheme, when the scheme has a
// position function; false otherwise.
bool AiTeam_GetSchemeDefenderSpot(AI_TEAM* team, AI_QBL_ACTOR* defender, AI_ACTOR* man, KZVECTOR4* spot);
// The team AI's mode set again with start time now.
void TeamAi_RestartCurrentMode(AI_TEAM* team);
// The teams' play-call records, refreshed every jump-ball frame.
void TeamAi_RefreshPlayCalls();
// The coaching per-actor update with its index.
void CoachSatisfaction_ForEachActor(int32_t index);
// The bench actors' and head coaches' reset handlers and the bench reaction
// tally (the bench layouts' part of the bench reset).
void Bench_ResetBenchReactions();
// The inbound that replaces a jump ball without its official: the spot
// derived from the ball's position, stored for the offence, and its
// possession set-up.
void GameFlow_ReplaceJumpBallWithInbound();

// Highlight capture held during a free-throw practice.
void Highlight_SuspendCapture(int32_t reason);
// Clears the tracking record of the player who holds the ball.
void AI_ClearTrackingRecord(AI_QBL_ACTOR* player);
// The scene reset of the bench, coaches, mascots, cheerleaders, cameramen
// and mop boys (their sit, stand and reset handlers).
void AI_ResetSidelineActorsForScene();

// Set while defenders are placed for a restart: the defensive position
// functions then skip their time-based adjustment.
void AI_SetSchemePlacementFlag(int32_t on);
int32_t AI_GetSchemePlacementFlag();
// Sends the bench players to their seats and resets the bench reactions of
// bench actors and head coaches.
void Bench_ResetBenchAndCoaches();
