// Stand-ins of the world, rhythm, game-flow and presentation services the
// game start and the actor snapshot call. Each records its call; the opening
// spot is the centre circle, the start type 0, no story scene runs, and the
// snapshot's player reference and rhythm record stream the values as they
// are (an in-process snapshot).
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_snapshot_stream.h"
#include "basketball/ai/game_start_services.h"
#include "common/ai/ai_calltrace.h"

void AI_RefreshPlayerValues(AI_PLAYER* actor) {
    (void)actor;
    AiTrace_Record("AI_RefreshPlayerValues");
}
void AiTeam_FinishPlayerSetup(AI_TEAM* team, PLAYERDATA* career_player, bool starter) {
    (void)team, (void)career_player;
    AiTrace_Record("AiTeam_FinishPlayerSetup", starter ? 1.0f : 0.0f);
}
void Rhythm_ClearTeamValue(AI_TEAM* team) {
    (void)team;
    AiTrace_Record("Rhythm_ClearTeamValue");
}
void Rhythm_StoreTeamValue(AI_TEAM* team) {
    (void)team;
    AiTrace_Record("Rhythm_StoreTeamValue");
}

int32_t Game_GetStartType() { return 0; }
KZVECTOR4 GameFlow_GetOpeningSpot(int32_t start_type, AI_TEAM* offense) {
    (void)start_type, (void)offense;
    return {0.0f, 0.0f, 0.0f, 1.0f};
}
void GameFlow_ResumeClock() { AiTrace_Record("GameFlow_ResumeClock"); }
void GameFlow_ClearCallback() { AiTrace_Record("GameFlow_ClearCallback"); }
void GameFlow_SetTimerFromSettings(int32_t setting) {
    AiTrace_Record("GameFlow_SetTimerFromSettings", static_cast<float>(setting));
}
void GameFlow_CheckScores() { AiTrace_Record("GameFlow_CheckScores"); }
void PtSubject_RefreshGame() { AiTrace_Record("PtSubject_RefreshGame"); }
void Poe_RefreshAll() { AiTrace_Record("Poe_RefreshAll"); }
void CameraGame_SetCourtEnd(int32_t direction) {
    AiTrace_Record("CameraGame_SetCourtEnd", static_cast<float>(direction));
}
void Game_NotifyResumedFromSimulator() { AiTrace_Record("Game_NotifyResumedFromSimulator"); }
void History_SetGameTime(float seconds) { AiTrace_Record("History_SetGameTime", seconds); }
void Replay_ResetCapture() { AiTrace_Record("Replay_ResetCapture"); }
void Crowd_ResetReaction(int32_t value) { AiTrace_Record("Crowd_ResetReaction", static_cast<float>(value)); }
bool StoryScene_IsActive() { return false; }
void StoryScene_Reset(int32_t value) { AiTrace_Record("StoryScene_Reset", static_cast<float>(value)); }
void Presentation_SetStateBit(uint32_t bit) { AiTrace_Record("Presentation_SetStateBit", static_cast<float>(bit)); }

void Snapshot_StreamPlayerRef(AI_SNAPSHOT_STREAM* stream, PLAYERDATA** player) { stream->Value(player); }
void Rhythm_StreamActor(AI_SNAPSHOT_STREAM* stream, AI_PLAYER* actor) {
    stream->Value(&actor->rhythm_levels);
    stream->Value(&actor->rhythm_values);
}
