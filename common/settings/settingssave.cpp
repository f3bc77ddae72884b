#include "common/settings/settingssave.h"

#include <cstring>

#include "basketball/arena/tunedata.h"
#include "common/camera/gamecamerasettings.h"
#include "common/datastore/settingscontainers.h"
#include "common/input/controllerprofilepack.h"
#include "common/input/pcinputdevices.h"
#include "common/settings/settingsdata.h"
#include "common/settings/settingsref.h"
#include "kzlibrary/heap/kzheap.h"

static_assert(CONTROLLER_PROFILES_PACKED_BYTES == SETTINGS_SAVE_PROFILE_BLOCK_BYTES);
static_assert(sizeof(GLOBAL_DATA_RECORD) == SETTINGS_SAVE_PROFILES_AT);

namespace {

bool g_auto_save_pass = false;

// Writes the file from the reference copy's settings: the live ones are
// parked in a temporary buffer meanwhile and put back afterwards.
void WriteFromReference(uint8_t* buffer) {
    const uint64_t front = SettingsSave_GetFrontSize();
    void* parked = KZ_ALLOCATE_ALIGNED(front, 16);
    if (!parked) {
        // Without room to park the live settings they are what is saved.
        SettingsSave_WriteFront(buffer);
        return;
    }
    SettingsSave_WriteFront(static_cast<uint8_t*>(parked));
    SettingsSave_Apply(static_cast<const uint8_t*>(SettingsReference_Get()));
    SettingsSave_WriteFront(buffer);
    SettingsSave_Apply(static_cast<const uint8_t*>(parked));
    KZHeap_Free(parked);
}

}  // namespace

uint64_t SettingsSave_GetFrontSize() { return SETTINGS_SAVE_SLIDERS_AT + TuneData_GetPackedSize(); }
uint64_t SettingsSave_GetSize() { return SettingsSave_GetFrontSize() + GameCameraSettings_GetPackedSize(); }

void SettingsSave_WriteFront(uint8_t* out) {
    std::memcpy(out + SETTINGS_SAVE_RECORD_AT, GameDataStore_GetSavedItems(), sizeof(GLOBAL_DATA_RECORD));
    ControllerProfiles_Pack(ControllerProfiles_Get(), out + SETTINGS_SAVE_PROFILES_AT);
    TuneData_Pack(out + SETTINGS_SAVE_SLIDERS_AT);
}

uint64_t SettingsSave_WriteFirstParts(uint8_t* out) {
    SettingsSave_WriteFront(out);
    return TuneData_GetPackedSize();
}

int32_t SettingsSave_Write(uint8_t* buffer) {
    if (g_auto_save_pass && SettingsReference_Exists()) WriteFromReference(buffer);
    else SettingsSave_WriteFront(buffer);
    GameCameraSettings_Pack(buffer + SettingsSave_GetFrontSize());
    return 1;
}

void SettingsSave_Apply(const uint8_t* buffer) {
    std::memcpy(GameDataStore_GetSavedItems(), buffer + SETTINGS_SAVE_RECORD_AT, sizeof(GLOBAL_DATA_RECORD));
    ControllerProfiles_Unpack(ControllerProfiles_Get(), buffer + SETTINGS_SAVE_PROFILES_AT);
    TuneData_Unpack(buffer + SETTINGS_SAVE_SLIDERS_AT);
    // The music library marks the playlist's songs; it has none on this
    // platform yet, so there is nothing to mark.
}

void SettingsSave_SetAutoSavePass(bool running) { g_auto_save_pass = running; }
bool SettingsSave_IsAutoSavePass() { return g_auto_save_pass; }
