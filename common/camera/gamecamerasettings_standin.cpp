#include "common/camera/gamecamerasettings.h"

#include <cstring>

// The game cameras do not exist yet: each entry is kept as its packed bytes
// (zero by default) behind the header the stored form starts with.
namespace {
constexpr uint64_t kHeaderBits = 352;
constexpr uint64_t kEntryBytes = 32;
uint8_t g_entries[GAME_CAMERA_SETTINGS_COUNT][kEntryBytes] = {};
}  // namespace

uint64_t GameCameraSettings_GetPackedSize() {
    return (kHeaderBits + GAME_CAMERA_SETTINGS_COUNT * kEntryBytes * 8 + 7) / 8;
}

void GameCameraSettings_Pack(uint8_t* out) {
    std::memset(out, 0, kHeaderBits / 8);
    out[3] = static_cast<uint8_t>(GAME_CAMERA_SETTINGS_COUNT);  // big-endian 32-bit count
    std::memcpy(out + kHeaderBits / 8, g_entries, sizeof g_entries);
}

void GameCameraSettings_Unpack(const uint8_t* in) { std::memcpy(g_entries, in + kHeaderBits / 8, sizeof g_entries); }
void GameCameraSettings_Reset() { std::memset(g_entries, 0, sizeof g_entries); }
uint8_t* GameCameraSettings_GetEntry(int32_t camera) {
    return (camera >= 0 && camera < GAME_CAMERA_SETTINGS_COUNT) ? g_entries[camera] : nullptr;
}

// No camera is chosen per side yet: the default camera.
int64_t Camera_GetUserSideSetting() { return 0; }

namespace {
bool g_camera_cinematic_active = false;
}  // namespace

bool Camera_IsCinematicActive() { return g_camera_cinematic_active; }
void Camera_SetCinematicActive(bool active) { g_camera_cinematic_active = active; }
