#include "common/online/signin.h"

namespace {

// No online services on this platform: the sign-in and the notice only
// count their calls.
int32_t g_signin_finishes = 0;
int32_t g_signin_connects = 0;
int32_t g_signin_notices = 0;

}  // namespace

void Online_FinishSignIn() { ++g_signin_finishes; }
void Online_EnsureConnected(MENUKIT_MENU_STACK*) { ++g_signin_connects; }
void OnlineStatusNotice_Show(uint32_t, uint32_t, float) { ++g_signin_notices; }
int32_t Online_GetFinishSignInCount() { return g_signin_finishes; }
int32_t Online_GetEnsureConnectedCount() { return g_signin_connects; }
int32_t OnlineStatusNotice_GetShownCount() { return g_signin_notices; }
