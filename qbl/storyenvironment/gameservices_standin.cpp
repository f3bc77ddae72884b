#include "qbl/storyenvironment/gameservices.h"

#include "common/module/standin.h"

void StoryEnvironmentManager_StopCurrentEnvironment(int32_t) { StandIn_NoteCall("StoryEnvironmentManager_StopCurrentEnvironment"); }
void StoryScene_ReleaseAll() { StandIn_NoteCall("StoryScene_ReleaseAll"); }
void StoryScene_UnloadData() { StandIn_NoteCall("StoryScene_UnloadData"); }
void StoryScene_LoadInGameFiles(int32_t) { StandIn_NoteCall("StoryScene_LoadInGameFiles"); }
void StoryScene_UnloadInGameFiles() { StandIn_NoteCall("StoryScene_UnloadInGameFiles"); }
void StoryScene_LoadTeammateFaces() { StandIn_NoteCall("StoryScene_LoadTeammateFaces"); }
void StoryScene_UnloadTeammateFaces() { StandIn_NoteCall("StoryScene_UnloadTeammateFaces"); }
void PortraitCache_ReleaseAll() { StandIn_NoteCall("PortraitCache_ReleaseAll"); }
void CharacterRender_ReleaseAllSlots() { StandIn_NoteCall("CharacterRender_ReleaseAllSlots"); }
void CharacterPhoto_ReleaseAll() { StandIn_NoteCall("CharacterPhoto_ReleaseAll"); }
void* StoryEnvironment_CreateInGame(uint32_t) { StandIn_NoteCall("StoryEnvironment_CreateInGame"); return nullptr; }
int32_t StoryEnvironment_HasStarted(void*) { StandIn_NoteCall("StoryEnvironment_HasStarted"); return 0; }
void StoryEnvironment_RunFrame() { StandIn_NoteCall("StoryEnvironment_RunFrame"); }
