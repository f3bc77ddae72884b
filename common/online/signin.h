// The online sign-in the start-up drives, and the online status notice.
#pragma once

#include <cstdint>

struct MENUKIT_MENU_STACK;

// Completes a sign-in that is under way (nothing when none is).
void Online_FinishSignIn();
// Starts the sign-in to the online services for the stack's screens.
void Online_EnsureConnected(MENUKIT_MENU_STACK* stack);
// The notice of the user's online status, shown for a while over the screen.
void OnlineStatusNotice_Show(uint32_t notice, uint32_t text_id, float seconds);
// How often each was asked (the online services record their calls).
int32_t Online_GetFinishSignInCount();
int32_t Online_GetEnsureConnectedCount();
int32_t OnlineStatusNotice_GetShownCount();
