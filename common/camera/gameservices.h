// What a running game (its start, frame, end, load and unload) asks of this
// module. Its per-game work is not built yet: each call is noted
// (common/module/standin.h) so the order of a game's life cycle can be checked.
#pragma once

#include <cstdint>

void Camera_CreateTextures(int32_t width, int32_t height);
void Camera_DestroyTextures();
void Camera_BeginGame(int32_t mode);
void Camera_InitModule();
void PlayerIcons_BeginGame();
void PlayerIcons_CreateViews();
void PlayerIcons_DestroyViews();
void PlayerIcons_EndGame();
void UILighting_Create();
void UILighting_Destroy();
void PlayerIcons_UpdateViews(float dt);
void Camera_UpdateStages(float dt);
void Camera_Update(float dt, float blend);
