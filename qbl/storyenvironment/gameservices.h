// What a running game (its start, frame, end, load and unload) asks of this
// module. Its per-game work is not built yet: each call is noted
// (common/module/standin.h) so the order of a game's life cycle can be checked.
#pragma once

#include <cstdint>

void StoryEnvironmentManager_StopCurrentEnvironment(int32_t mode);
void StoryScene_ReleaseAll();
void StoryScene_UnloadData();
void StoryScene_LoadInGameFiles(int32_t mode);
void StoryScene_UnloadInGameFiles();
void StoryScene_LoadTeammateFaces();
void StoryScene_UnloadTeammateFaces();
void PortraitCache_ReleaseAll();
void CharacterRender_ReleaseAllSlots();
void CharacterPhoto_ReleaseAll();
void* StoryEnvironment_CreateInGame(uint32_t conversation);
int32_t StoryEnvironment_HasStarted(void* environment);
void StoryEnvironment_RunFrame();
