#include "common/camera/gameservices.h"

#include "common/module/standin.h"

void Camera_CreateTextures(int32_t, int32_t) { StandIn_NoteCall("Camera_CreateTextures"); }
void Camera_DestroyTextures() { StandIn_NoteCall("Camera_DestroyTextures"); }
void Camera_BeginGame(int32_t) { StandIn_NoteCall("Camera_BeginGame"); }
void Camera_InitModule() { StandIn_NoteCall("Camera_InitModule"); }
void PlayerIcons_BeginGame() { StandIn_NoteCall("PlayerIcons_BeginGame"); }
void PlayerIcons_CreateViews() { StandIn_NoteCall("PlayerIcons_CreateViews"); }
void PlayerIcons_DestroyViews() { StandIn_NoteCall("PlayerIcons_DestroyViews"); }
void PlayerIcons_EndGame() { StandIn_NoteCall("PlayerIcons_EndGame"); }
void UILighting_Create() { StandIn_NoteCall("UILighting_Create"); }
void UILighting_Destroy() { StandIn_NoteCall("UILighting_Destroy"); }
void PlayerIcons_UpdateViews(float) { StandIn_NoteCall("PlayerIcons_UpdateViews"); }
void Camera_UpdateStages(float) { StandIn_NoteCall("Camera_UpdateStages"); }
void Camera_Update(float, float) { StandIn_NoteCall("Camera_Update"); }
