#include "basketball/arena/gameservices.h"

#include "common/module/standin.h"

void Arena_ResetUpdateRate() { StandIn_NoteCall("Arena_ResetUpdateRate"); }
void Arena_SetSceneBlend(float) { StandIn_NoteCall("Arena_SetSceneBlend"); }
void Arena_BeginGame() { StandIn_NoteCall("Arena_BeginGame"); }
void Arena_RefreshSceneLink() { StandIn_NoteCall("Arena_RefreshSceneLink"); }
void Arena_ClearSceneLink() { StandIn_NoteCall("Arena_ClearSceneLink"); }
void Arena_ClearLink() { StandIn_NoteCall("Arena_ClearLink"); }
void Arena_RemoveLanguageCallback() { StandIn_NoteCall("Arena_RemoveLanguageCallback"); }
void Arena_CreateMascotCharacter() { StandIn_NoteCall("Arena_CreateMascotCharacter"); }
void Arena_CreateSidelineCharacters(int32_t) { StandIn_NoteCall("Arena_CreateSidelineCharacters"); }
void Arena_CreateMopBoyCharacters(int32_t) { StandIn_NoteCall("Arena_CreateMopBoyCharacters"); }
void Arena_CreateReporterCharacter() { StandIn_NoteCall("Arena_CreateReporterCharacter"); }
void Arena_CreateBenchExtras() { StandIn_NoteCall("Arena_CreateBenchExtras"); }
void Arena_CreateCoachCharacters() { StandIn_NoteCall("Arena_CreateCoachCharacters"); }
void Arena_DestroyCoachCharacters() { StandIn_NoteCall("Arena_DestroyCoachCharacters"); }
void Arena_DestroyBenchExtras() { StandIn_NoteCall("Arena_DestroyBenchExtras"); }
void Arena_DestroyReporterCharacter() { StandIn_NoteCall("Arena_DestroyReporterCharacter"); }
void Arena_DestroyMopBoyCharacters() { StandIn_NoteCall("Arena_DestroyMopBoyCharacters"); }
void Arena_DestroySidelineCharacters() { StandIn_NoteCall("Arena_DestroySidelineCharacters"); }
void Arena_DestroyMascotCharacter() { StandIn_NoteCall("Arena_DestroyMascotCharacter"); }
void Cheerleaders_CreateCharacters(int32_t) { StandIn_NoteCall("Cheerleaders_CreateCharacters"); }
void Cheerleaders_DestroyCharacters() { StandIn_NoteCall("Cheerleaders_DestroyCharacters"); }
void Crowd_SetBlend(float) { StandIn_NoteCall("Crowd_SetBlend"); }
void Crowd_BeginGame(int32_t) { StandIn_NoteCall("Crowd_BeginGame"); }
void Crowd_SetAbsent() { StandIn_NoteCall("Crowd_SetAbsent"); }
void Crowd_EndGame() { StandIn_NoteCall("Crowd_EndGame"); }
void ArenaProps_Retain() { StandIn_NoteCall("ArenaProps_Retain"); }
void ArenaProps_BeginGame() { StandIn_NoteCall("ArenaProps_BeginGame"); }
void ArenaProps_EndGame() { StandIn_NoteCall("ArenaProps_EndGame"); }
void ArenaProps_Release() { StandIn_NoteCall("ArenaProps_Release"); }
void ArenaRibbonBoards_Init(int32_t) { StandIn_NoteCall("ArenaRibbonBoards_Init"); }
void ArenaRibbonBoards_Shutdown() { StandIn_NoteCall("ArenaRibbonBoards_Shutdown"); }
void ArenaPresentation_Init(int32_t) { StandIn_NoteCall("ArenaPresentation_Init"); }
void ArenaPresentation_ReleaseTextures() { StandIn_NoteCall("ArenaPresentation_ReleaseTextures"); }
void ArenaPresentation_Shutdown() { StandIn_NoteCall("ArenaPresentation_Shutdown"); }
void ArenaLighting_Init() { StandIn_NoteCall("ArenaLighting_Init"); }
void ArenaLights_Init() { StandIn_NoteCall("ArenaLights_Init"); }
void ArenaEffects_BeginGame() { StandIn_NoteCall("ArenaEffects_BeginGame"); }
void ArenaEffects_EndGame() { StandIn_NoteCall("ArenaEffects_EndGame"); }
void ArenaLineup_Begin() { StandIn_NoteCall("ArenaLineup_Begin"); }
void ArenaLineup_End() { StandIn_NoteCall("ArenaLineup_End"); }
void CourtFloor_Init() { StandIn_NoteCall("CourtFloor_Init"); }
void BasketSet_Create(int32_t, int32_t, int32_t) { StandIn_NoteCall("BasketSet_Create"); }
void BasketSet_Destroy() { StandIn_NoteCall("BasketSet_Destroy"); }
void Scoreboard_BeginGame() { StandIn_NoteCall("Scoreboard_BeginGame"); }
void Scoreboard_Shutdown() { StandIn_NoteCall("Scoreboard_Shutdown"); }
void ShadowMaps_Create(int32_t) { StandIn_NoteCall("ShadowMaps_Create"); }
void ShadowMaps_Destroy() { StandIn_NoteCall("ShadowMaps_Destroy"); }
void EnvironmentMaps_Init() { StandIn_NoteCall("EnvironmentMaps_Init"); }
void EnvironmentMaps_Shutdown() { StandIn_NoteCall("EnvironmentMaps_Shutdown"); }
void Confetti_Init() { StandIn_NoteCall("Confetti_Init"); }
void Confetti_Release() { StandIn_NoteCall("Confetti_Release"); }
void Finals_Reset() { StandIn_NoteCall("Finals_Reset"); }
void MediaDude_CreateCharacters() { StandIn_NoteCall("MediaDude_CreateCharacters"); }
void MediaDude_PlaceCharacters() { StandIn_NoteCall("MediaDude_PlaceCharacters"); }
void MediaDude_ReleaseCharacters() { StandIn_NoteCall("MediaDude_ReleaseCharacters"); }
void MediaDude_DestroyCharacters() { StandIn_NoteCall("MediaDude_DestroyCharacters"); }
void LightRig_Reset() { StandIn_NoteCall("LightRig_Reset"); }
void LightRig_DestroyAll() { StandIn_NoteCall("LightRig_DestroyAll"); }
void PropInstances_Init(int32_t, int32_t) { StandIn_NoteCall("PropInstances_Init"); }
void PropInstances_Destroy() { StandIn_NoteCall("PropInstances_Destroy"); }
void HighlightPackage_Reset() { StandIn_NoteCall("HighlightPackage_Reset"); }
void Highlight_ClearCaptureHolds() { StandIn_NoteCall("Highlight_ClearCaptureHolds"); }
