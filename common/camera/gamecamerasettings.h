// The game camera settings in their packed form: the camera count (26) as
// 32 bits, then the 26 camera entries, padded to a whole byte.
#pragma once

#include <cstdint>

constexpr int32_t GAME_CAMERA_SETTINGS_COUNT = 26;
uint64_t GameCameraSettings_GetPackedSize();
void GameCameraSettings_Pack(uint8_t* out);
void GameCameraSettings_Unpack(const uint8_t* in);
void GameCameraSettings_Reset();
// One entry's packed bits, for code that inspects them.
uint8_t* GameCameraSettings_GetEntry(int32_t camera);

// The game camera setting of the users' side, as the session telemetry
// reports it.
int64_t Camera_GetUserSideSetting();

// Whether the cinematic camera runs (settable until the cameras exist).
bool Camera_IsCinematicActive();
void Camera_SetCinematicActive(bool active);
