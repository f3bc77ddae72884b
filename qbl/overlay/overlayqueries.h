// What the in-game overlays tell the UI: coach overlay state, time-out
// banner, substitution panels, park emote wheel and gameplay HUD badges.
#pragma once

int CoachOverlay_GetStateFlag();
bool TimeoutOverlay_IsUserTimeout();
// 0 short, 1 full.
int TimeoutOverlay_GetKind();
// Panel k (0-4) of side 0 (home) or 1 (away) of the on-the-fly substitution panels.
bool CoachsClipboardOnTheFly_IsSlotVisible(int side, int panel);
bool CoachsClipboardOnTheFly_HasBlacktopStyle();
bool BlacktopEmotes_IsEnabled();
// The emote state of the first active controller slot.
int BlacktopEmotes_GetUserState();
int GameplayHud_CountFocusBadges();
int GameplayHud_GetLeftUser();
int GameplayHud_GetRightUser();
int GameplayHud_CountUserBadges(int user);

// Until the overlays are built: the answers tests set.
struct OVERLAY_QUERIES_TEST_STATE {
    int coach_state_flag = 0;
    bool user_timeout = false;
    int timeout_kind = 0;
    bool clipboard_visible[2][5] = {};
    bool clipboard_blacktop_style = false;
    bool emotes_enabled = false;
    int emote_user_state = 0;
    int focus_badges = 0;
    int left_user_badges = 0;
    int right_user_badges = 0;
};
OVERLAY_QUERIES_TEST_STATE* OverlayQueries_GetTestState();
