// What a running game (its start, frame, end, load and unload) asks of this
// module. Its per-game work is not built yet: each call is noted
// (common/module/standin.h) so the order of a game's life cycle can be checked.
#pragma once

#include <cstdint>

void Presentation_ResetState();
void Presentation_PrepareGame();
void Presentation_ResetSubjects();
void Presentation_EndSubjects();
void Presentation_BeginGame();
void Presentation_CollectPlayers();
void Presentation_StartGameScore();
void Presentation_StopGameScore();
void Presentation_ClearPlayers();
void Presentation_EndGame();
void Presentation_SetResumedFromSimulation(int32_t resumed);
void StadiumPresentation_Init();
void StadiumPresentation_Shutdown();
int32_t Presentation_AllowsGameInput();
void Presentation_UpdateSubjects(float dt);
void Presentation_UpdateQueries();
void Presentation_UpdateFlow(float dt);
void StadiumPresentation_Update(float dt);
