#include "common/presentation/gameservices.h"

#include "common/module/standin.h"

void Presentation_ResetState() { StandIn_NoteCall("Presentation_ResetState"); }
void Presentation_PrepareGame() { StandIn_NoteCall("Presentation_PrepareGame"); }
void Presentation_ResetSubjects() { StandIn_NoteCall("Presentation_ResetSubjects"); }
void Presentation_EndSubjects() { StandIn_NoteCall("Presentation_EndSubjects"); }
void Presentation_BeginGame() { StandIn_NoteCall("Presentation_BeginGame"); }
void Presentation_CollectPlayers() { StandIn_NoteCall("Presentation_CollectPlayers"); }
void Presentation_StartGameScore() { StandIn_NoteCall("Presentation_StartGameScore"); }
void Presentation_StopGameScore() { StandIn_NoteCall("Presentation_StopGameScore"); }
void Presentation_ClearPlayers() { StandIn_NoteCall("Presentation_ClearPlayers"); }
void Presentation_EndGame() { StandIn_NoteCall("Presentation_EndGame"); }
void Presentation_SetResumedFromSimulation(int32_t) { StandIn_NoteCall("Presentation_SetResumedFromSimulation"); }
void StadiumPresentation_Init() { StandIn_NoteCall("StadiumPresentation_Init"); }
void StadiumPresentation_Shutdown() { StandIn_NoteCall("StadiumPresentation_Shutdown"); }
int32_t Presentation_AllowsGameInput() { StandIn_NoteCall("Presentation_AllowsGameInput"); return 1; }
void Presentation_UpdateSubjects(float) { StandIn_NoteCall("Presentation_UpdateSubjects"); }
void Presentation_UpdateQueries() { StandIn_NoteCall("Presentation_UpdateQueries"); }
void Presentation_UpdateFlow(float) { StandIn_NoteCall("Presentation_UpdateFlow"); }
void StadiumPresentation_Update(float) { StandIn_NoteCall("StadiumPresentation_Update"); }
