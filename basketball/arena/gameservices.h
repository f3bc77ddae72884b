// What a game's start, end, load and unload ask of this module. Its per-game
// work is not built yet: each call is noted (common/module/standin.h) so the
// order of a game's life cycle can be checked.
#pragma once

#include <cstdint>

void Arena_ResetUpdateRate();
void Arena_SetSceneBlend(float blend);
void Arena_BeginGame();
void Arena_RefreshSceneLink();
void Arena_ClearSceneLink();
void Arena_ClearLink();
void Arena_RemoveLanguageCallback();
void Arena_CreateMascotCharacter();
void Arena_CreateSidelineCharacters(int32_t count);
void Arena_CreateMopBoyCharacters(int32_t count);
void Arena_CreateReporterCharacter();
void Arena_CreateBenchExtras();
void Arena_CreateCoachCharacters();
void Arena_DestroyCoachCharacters();
void Arena_DestroyBenchExtras();
void Arena_DestroyReporterCharacter();
void Arena_DestroyMopBoyCharacters();
void Arena_DestroySidelineCharacters();
void Arena_DestroyMascotCharacter();
void Cheerleaders_CreateCharacters(int32_t count);
void Cheerleaders_DestroyCharacters();
void Crowd_SetBlend(float blend);
void Crowd_BeginGame(int32_t playoffs);
void Crowd_SetAbsent();
void Crowd_EndGame();
void ArenaProps_Retain();
void ArenaProps_BeginGame();
void ArenaProps_EndGame();
void ArenaProps_Release();
void ArenaRibbonBoards_Init(int32_t mode);
void ArenaRibbonBoards_Shutdown();
void ArenaPresentation_Init(int32_t playoff_stage);
void ArenaPresentation_ReleaseTextures();
void ArenaPresentation_Shutdown();
void ArenaLighting_Init();
void ArenaLights_Init();
void ArenaEffects_BeginGame();
void ArenaEffects_EndGame();
void ArenaLineup_Begin();
void ArenaLineup_End();
void CourtFloor_Init();
void BasketSet_Create(int32_t sets, int32_t playoff_stage, int32_t replay);
void BasketSet_Destroy();
void Scoreboard_BeginGame();
void Scoreboard_Shutdown();
void ShadowMaps_Create(int32_t maps);
void ShadowMaps_Destroy();
void EnvironmentMaps_Init();
void EnvironmentMaps_Shutdown();
void Confetti_Init();
void Confetti_Release();
void Finals_Reset();
void MediaDude_CreateCharacters();
void MediaDude_PlaceCharacters();
void MediaDude_ReleaseCharacters();
void MediaDude_DestroyCharacters();
void LightRig_Reset();
void LightRig_DestroyAll();
void PropInstances_Init(int32_t entries, int32_t arena_kind);
void PropInstances_Destroy();
void HighlightPackage_Reset();
void Highlight_ClearCaptureHolds();
