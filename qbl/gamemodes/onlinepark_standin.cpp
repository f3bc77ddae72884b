// The online park mode is not built yet: the game counts as online-connected
// exactly while the user account is logged in.
#include "common/online/online.h"
#include "qbl/gamemodes/gamemode.h"

namespace {
constexpr int32_t kLoggedIn = 2;
}

bool GameMode_IsOnlineConnected() { return UserAccount_GetState() == kLoggedIn; }
