// Services the game start, the roster binding and the actor snapshot call in
// subsystems that are not built yet. Each stand-in records its call in the
// AI call trace (and answers what is said beside it).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_PLAYER;
class AI_TEAM;
class AI_SNAPSHOT_STREAM;
struct PLAYERDATA;

// World and rhythm: the actor's player-derived values, the team's end of
// player set-up, the saved team rhythm value.
void AI_RefreshPlayerValues(AI_PLAYER* actor);
void AiTeam_FinishPlayerSetup(AI_TEAM* team, PLAYERDATA* career_player, bool starter);
void Rhythm_ClearTeamValue(AI_TEAM* team);
void Rhythm_StoreTeamValue(AI_TEAM* team);

// Game flow, presentation and the rest of the opening possession.
int32_t Game_GetStartType();
KZVECTOR4 GameFlow_GetOpeningSpot(int32_t start_type, AI_TEAM* offense);
void GameFlow_ResumeClock();
void GameFlow_ClearCallback();
void GameFlow_SetTimerFromSettings(int32_t setting);
void GameFlow_CheckScores();
void PtSubject_RefreshGame();
void Poe_RefreshAll();
void CameraGame_SetCourtEnd(int32_t direction);
void Game_NotifyResumedFromSimulator();
void History_SetGameTime(float seconds);
void Replay_ResetCapture();
void Crowd_ResetReaction(int32_t value);
bool StoryScene_IsActive();
void StoryScene_Reset(int32_t value);
void Presentation_SetStateBit(uint32_t bit);

// The snapshot stream's player reference and the actor's rhythm record.
void Snapshot_StreamPlayerRef(AI_SNAPSHOT_STREAM* stream, PLAYERDATA** player);
void Rhythm_StreamActor(AI_SNAPSHOT_STREAM* stream, AI_PLAYER* actor);
