// The in-game overlays are not built yet: each query answers what the test
// state holds (all clear at start).
#include "qbl/overlay/overlayqueries.h"

namespace {
constexpr int kOverlayLeftUser = 0;
constexpr int kOverlayRightUser = 1;
}  // namespace

OVERLAY_QUERIES_TEST_STATE* OverlayQueries_GetTestState() {
    static OVERLAY_QUERIES_TEST_STATE state;
    return &state;
}

int CoachOverlay_GetStateFlag() { return OverlayQueries_GetTestState()->coach_state_flag; }
bool TimeoutOverlay_IsUserTimeout() { return OverlayQueries_GetTestState()->user_timeout; }
int TimeoutOverlay_GetKind() { return OverlayQueries_GetTestState()->timeout_kind; }

bool CoachsClipboardOnTheFly_IsSlotVisible(int side, int panel) {
    if (side < 0 || side > 1 || panel < 0 || panel > 4) return false;
    return OverlayQueries_GetTestState()->clipboard_visible[side][panel];
}
bool CoachsClipboardOnTheFly_HasBlacktopStyle() { return OverlayQueries_GetTestState()->clipboard_blacktop_style; }

bool BlacktopEmotes_IsEnabled() { return OverlayQueries_GetTestState()->emotes_enabled; }
int BlacktopEmotes_GetUserState() { return OverlayQueries_GetTestState()->emote_user_state; }

int GameplayHud_CountFocusBadges() { return OverlayQueries_GetTestState()->focus_badges; }
int GameplayHud_GetLeftUser() { return kOverlayLeftUser; }
int GameplayHud_GetRightUser() { return kOverlayRightUser; }
int GameplayHud_CountUserBadges(int user) {
    const OVERLAY_QUERIES_TEST_STATE* state = OverlayQueries_GetTestState();
    if (user == kOverlayLeftUser) return state->left_user_badges;
    if (user == kOverlayRightUser) return state->right_user_badges;
    return 0;
}
