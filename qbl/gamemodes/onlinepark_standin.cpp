// The online park mode is not built yet: the game counts as online-connected
// exactly while the user account is logged in.
#include "common/datastore/settingscontainers.h"
#include "common/online/online.h"
#include "common/settings/settingsdata.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/modecloudsettings.h"
#include "qbl/gamemodes/onlineblacktop.h"

namespace {
constexpr int32_t kLoggedIn = 2;
}

bool GameMode_IsOnlineConnected() { return UserAccount_GetState() == kLoggedIn; }

// The park mode will hold the copy of the local settings around its special
// games; until then it is a copy of the user settings record kept here.
namespace {
GLOBAL_USER_DATA_RECORD g_park_local_settings_copy{};
bool g_park_local_settings_held = false;
}  // namespace

void GameMode_SaveLocalSettings() {
    g_park_local_settings_copy = *GameDataStore_GetUserSavedItems();
    g_park_local_settings_held = true;
}

void GameMode_RestoreLocalSettings() {
    if (!g_park_local_settings_held) return;
    *GameDataStore_GetUserSavedItems() = g_park_local_settings_copy;
    g_park_local_settings_held = false;
}

// One flag for both names until the online park mode is built: the mode
// settings' facts say whether it runs.
bool OnlineBlacktop_IsActive() { return OnlinePark_IsActive(); }
void OnlineBlacktop_SetActiveForTesting(bool active) { ModeCloud_GetModeFacts()->online_park = active; }
