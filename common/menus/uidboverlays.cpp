#include "common/menus/uidboverlays.h"

#include <cstdio>

#include "basketball/presentation/presentationdatabases.h"
#include "common/main/main_lighting.h"
#include "common/main/regionalformats.h"
#include "common/season/season.h"
#include "common/season/seasongame.h"
#include "common/season/seasonqueries.h"
#include "common/season/seasonschedule.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/playoffbracket.h"
#include "qbl/overlay/overlayqueries.h"
#include "qbl/presentation/teaser/playericons.h"

namespace {

constexpr string_crc kOverlayCoachStateSet = 0xAFB53FB0u;
constexpr string_crc kOverlayCoachStateClear = 0x858D2E09u;
constexpr string_crc kOverlayIconScale = 0x2A43C016u;
constexpr string_crc kOverlayArenaStyle = 0x5B49A1C0u;
constexpr string_crc kOverlayTitleCardShown = 0x2ED174C0u;
constexpr string_crc kOverlayShortTimeout = 0xE391850Fu;
constexpr string_crc kOverlayClipboardCareer = 0x9BA0BF2Eu;
constexpr string_crc kOverlayClipboardNotCareer = 0x74D8F454u;
// The icon size percent at which icons are drawn at their natural size.
constexpr float kOverlayIconNaturalPercent = 60.0f;
constexpr int kOverlayFinalsRound = 4;
constexpr int kOverlaySlabRows = 23;

constexpr string_crc kOverlaysKeys[] = {
    KZStringCrcConst("VISIBLE"), kOverlayCoachStateSet, kOverlayCoachStateClear, 0xA4F0A6D2u,
    KZStringCrcConst("COMMON_BUT_INSTANT"), kOverlayIconScale,
};
constexpr string_crc kTitleCardKeys[] = {KZStringCrcConst("VISIBLE")};
constexpr string_crc kStampKeys[] = {
    KZStringCrcConst("QBL_TODAY"), KZStringCrcConst("AVATAR_PRO"), KZStringCrcConst("PLAYOFFS"),
    KZStringCrcConst("FINALS"),
};
constexpr string_crc kHeartbeatKeys[] = {0x2F3A5DF0u, 0xB6330C4Au, 0xC1343CDCu, 0x5F50A97Fu, 0x285799E9u};
constexpr string_crc kPossessionKeys[] = {KZStringCrcConst("POSSESSION_AWAY"), KZStringCrcConst("POSSESSION_HOME")};
constexpr string_crc kClipboardKeys[] = {
    KZStringCrcConst("HOME_VISIBLE_0"), KZStringCrcConst("HOME_VISIBLE_1"), KZStringCrcConst("HOME_VISIBLE_2"),
    KZStringCrcConst("HOME_VISIBLE_3"), KZStringCrcConst("HOME_VISIBLE_4"), KZStringCrcConst("AWAY_VISIBLE_0"),
    KZStringCrcConst("AWAY_VISIBLE_1"), KZStringCrcConst("AWAY_VISIBLE_2"), KZStringCrcConst("AWAY_VISIBLE_3"),
    KZStringCrcConst("AWAY_VISIBLE_4"),
};
constexpr string_crc kEmoteKeys[] = {KZStringCrcConst("EMOTES_HUD_VISIBLE"), KZStringCrcConst("DPAD_HINT_VISIBLE")};
constexpr string_crc kHudKeys[] = {KZStringCrcConst("NUM_ICONS")};

// The intro stamp of a playoff game of the season (not in a career, nor in
// the daily games): round 4 is the finals.
bool OverlayStampPlayoffRound(bool finals) {
    const SEASON_GAME* game = Season_GetCurrentGame();
    if (!game || GameMode_GetKind() == GAMEMODE_CAREERMODE || Season_IsLoaded()) return false;
    if (!SeasonGame_IsStatus3(game)) return false;
    return (SeasonGame_GetPlayoffRound(game) == kOverlayFinalsRound) == finals;
}

// Slab row n (1-23) shows a team of the current game.
bool OverlaySlabRowHighlighted(int n) {
    if (n >= 1 && n <= 10) return Slab_IsGameTeamInMainRow(n);
    if (n >= 11 && n <= 15) return Slab_IsGameTeamInSecondRow(n - 10);
    if (n >= 18 && n <= 22) return Slab_IsGameTeamInThirdRow(n - 17);
    return false;
}

// The slab's key names are numbered: 0 when the key is none of them, else
// n, negative for the "NOT_" form.
int OverlaySlabRowOfKey(string_crc key) {
    struct SLAB_KEYS {
        string_crc shown[kOverlaySlabRows];
        string_crc hidden[kOverlaySlabRows];
    };
    static const SLAB_KEYS keys = [] {
        SLAB_KEYS built{};
        char name[24];
        for (int n = 1; n <= kOverlaySlabRows; ++n) {
            std::snprintf(name, sizeof(name), "HIGHLIGHT_%d", n);
            built.shown[n - 1] = KZStringCrcConst(name);
            std::snprintf(name, sizeof(name), "NOT_HIGHLIGHT_%d", n);
            built.hidden[n - 1] = KZStringCrcConst(name);
        }
        return built;
    }();
    for (int n = 1; n <= kOverlaySlabRows; ++n) {
        if (keys.shown[n - 1] == key) return n;
        if (keys.hidden[n - 1] == key) return -n;
    }
    return 0;
}

// Which side and panel a clipboard key names; false when it names none.
bool OverlayClipboardSlotOfKey(string_crc key, int* side, int* panel) {
    for (int index = 0; index < 10; ++index) {
        if (kClipboardKeys[index] != key) continue;
        *side = index / 5;
        *panel = index % 5;
        return true;
    }
    return false;
}

}  // namespace

UIDB_OVERLAYS::UIDB_OVERLAYS() : UIDB_KEYED_DATABASE(kOverlaysKeys, 6, 6) {}

int UIDB_OVERLAYS::GetValue(string_crc key, KZUIVALUE* out) {
    switch (key) {
    case KZStringCrcConst("VISIBLE"): return UIDB_AnswerCondition(out, true);
    case KZStringCrcConst("ENGLISH"): return UIDB_AnswerCondition(out, Main_GetCurrentLanguageId() == KZStringCrcConst("english"));
    case KZStringCrcConst("NOT_ENGLISH"):
        return UIDB_AnswerCondition(out, Main_GetCurrentLanguageId() != KZStringCrcConst("english"));
    case KZStringCrcConst("WIDESCREEN"): return UIDB_AnswerCondition(out, Display_IsWideLayout() != 0);
    case KZStringCrcConst("NOT_WIDESCREEN"): return UIDB_AnswerCondition(out, Display_IsWideLayout() == 0);
    case kOverlayCoachStateSet: return UIDB_AnswerCondition(out, CoachOverlay_GetStateFlag() != 0);
    case kOverlayCoachStateClear: return UIDB_AnswerCondition(out, CoachOverlay_GetStateFlag() == 0);
    case kOverlayIconScale:
        *out = KZUIVALUE::Float(static_cast<float>(PlayerIcon_GetSizePercent()) / kOverlayIconNaturalPercent);
        return 1;
    case kOverlayArenaStyle: *out = KZUIVALUE::StringCrc(KZStringCrcConst("presentation_arena")); return 1;
    case KZStringCrcConst("TITLE_CARD"): return UIDB_AnswerDatabase(out, UIDB_GetTitleCardOverlay());
    case KZStringCrcConst("OVERLAY_STAMP"): return UIDB_AnswerDatabase(out, UIDB_GetOverlayStamp());
    case KZStringCrcConst("DYNAMIC_HEARTBEAT"): return UIDB_AnswerDatabase(out, UIDB_GetDynamicHeartbeat());
    case KZStringCrcConst("SCOREBUG"): return UIDB_AnswerDatabase(out, UIDB_GetScorebug());
    case KZStringCrcConst("SLAB"): return UIDB_AnswerDatabase(out, UIDB_GetSlab());
    case KZStringCrcConst("COACHSCLIPBOARD_ONTHEFLY"): return UIDB_AnswerDatabase(out, UIDB_GetCoachsClipboardOnTheFly());
    case KZStringCrcConst("BLACKTOP_EMOTES"): return UIDB_AnswerDatabase(out, UIDB_GetBlacktopEmotes());
    case KZStringCrcConst("GAMEPLAY_HUD"): return UIDB_AnswerDatabase(out, UIDB_GetGameplayHud());
    default: return 0;
    }
}

UIDB_TITLE_CARD_OVERLAY::UIDB_TITLE_CARD_OVERLAY() : UIDB_KEYED_DATABASE(kTitleCardKeys, 1, 1) {}

int UIDB_TITLE_CARD_OVERLAY::GetValue(string_crc key, KZUIVALUE* out) {
    if (key != kOverlayTitleCardShown) return 0;
    const SEASON_GAME* game = Season_GetCurrentGame();
    const bool shown = game && (!GameMode_IsPlayoffGame() || Playoffs_FindSeriesOfGame(game));
    return UIDB_AnswerCondition(out, shown);
}

UIDB_OVERLAY_STAMP::UIDB_OVERLAY_STAMP() : UIDB_KEYED_DATABASE(kStampKeys, 4, 4) {}

int UIDB_OVERLAY_STAMP::GetValue(string_crc key, KZUIVALUE* out) {
    switch (key) {
    case KZStringCrcConst("QBL_TODAY"): return UIDB_AnswerCondition(out, Season_IsLoaded());
    case KZStringCrcConst("AVATAR_PRO"):
        return UIDB_AnswerCondition(out, GameMode_GetKind() == GAMEMODE_CAREERMODE && !Season_IsLoaded() &&
                                         !UIDB_IsCareerVariantSet());
    case KZStringCrcConst("PLAYOFFS"): return UIDB_AnswerCondition(out, OverlayStampPlayoffRound(false));
    case KZStringCrcConst("FINALS"): return UIDB_AnswerCondition(out, OverlayStampPlayoffRound(true));
    default: return UIDB_AnswerCondition(out, false);
    }
}

UIDB_DYNAMIC_HEARTBEAT::UIDB_DYNAMIC_HEARTBEAT() : UIDB_KEYED_DATABASE(kHeartbeatKeys, 5, 5) {}

int UIDB_DYNAMIC_HEARTBEAT::GetValue(string_crc key, KZUIVALUE* out) {
    for (int level = 1; level <= 5; ++level)
        if (kHeartbeatKeys[level - 1] == key) return UIDB_AnswerCondition(out, CareerMode_GetHeartbeatLevel() >= level);
    return 0;
}

UIDB_SCOREBUG::UIDB_SCOREBUG() : UIDB_KEYED_DATABASE(kPossessionKeys, 2, 2) {}

int UIDB_SCOREBUG::GetValue(string_crc key, KZUIVALUE* out) {
    switch (key) {
    case KZStringCrcConst("POSSESSION_HOME"): return UIDB_AnswerCondition(out, Presentation_TeamHasPossession(0));
    case KZStringCrcConst("POSSESSION_AWAY"): return UIDB_AnswerCondition(out, Presentation_TeamHasPossession(1));
    case KZStringCrcConst("TIMEOUT_USER"): return UIDB_AnswerCondition(out, TimeoutOverlay_IsUserTimeout());
    case KZStringCrcConst("TIMEOUT_AI"): return UIDB_AnswerCondition(out, !TimeoutOverlay_IsUserTimeout());
    case KZStringCrcConst("TIMEOUT_FULL"): return UIDB_AnswerCondition(out, TimeoutOverlay_GetKind() == 1);
    case kOverlayShortTimeout: return UIDB_AnswerCondition(out, TimeoutOverlay_GetKind() == 0);
    default: return 0;
    }
}

// The slab lists the score bug's keys, which it does not answer.
UIDB_SLAB::UIDB_SLAB() : UIDB_KEYED_DATABASE(kPossessionKeys, 2, 2) {}

int UIDB_SLAB::GetValue(string_crc key, KZUIVALUE* out) {
    const int row = OverlaySlabRowOfKey(key);
    if (row == 0) return 0;
    const bool highlighted = OverlaySlabRowHighlighted(row > 0 ? row : -row);
    return UIDB_AnswerCondition(out, row > 0 ? highlighted : !highlighted);
}

UIDB_COACHSCLIPBOARD_ONTHEFLY::UIDB_COACHSCLIPBOARD_ONTHEFLY() : UIDB_KEYED_DATABASE(kClipboardKeys, 10, 10) {}

int UIDB_COACHSCLIPBOARD_ONTHEFLY::GetValue(string_crc key, KZUIVALUE* out) {
    int side = 0, panel = 0;
    if (OverlayClipboardSlotOfKey(key, &side, &panel))
        return UIDB_AnswerCondition(out, CoachsClipboardOnTheFly_IsSlotVisible(side, panel));
    switch (key) {
    case KZStringCrcConst("BLACKTOP_BACKGROUND"): return UIDB_AnswerCondition(out, CoachsClipboardOnTheFly_HasBlacktopStyle());
    case KZStringCrcConst("REGULAR_BACKGROUND"): return UIDB_AnswerCondition(out, !CoachsClipboardOnTheFly_HasBlacktopStyle());
    case kOverlayClipboardCareer: return UIDB_AnswerCondition(out, GameMode_GetKind() == GAMEMODE_CAREERMODE);
    case kOverlayClipboardNotCareer: return UIDB_AnswerCondition(out, GameMode_GetKind() != GAMEMODE_CAREERMODE);
    default: return 0;
    }
}

UIDB_BLACKTOP_EMOTES::UIDB_BLACKTOP_EMOTES() : UIDB_KEYED_DATABASE(kEmoteKeys, 2, 2) {}

int UIDB_BLACKTOP_EMOTES::GetValue(string_crc key, KZUIVALUE* out) {
    const int state = BlacktopEmotes_IsEnabled() ? BlacktopEmotes_GetUserState() : 0;
    const bool enabled = BlacktopEmotes_IsEnabled();
    switch (key) {
    case KZStringCrcConst("EMOTES_HUD_VISIBLE"): return UIDB_AnswerCondition(out, enabled && state != 0 && state != 1);
    case KZStringCrcConst("DPAD_HINT_VISIBLE"): return UIDB_AnswerCondition(out, enabled && state == 1);
    default: return 0;
    }
}

UIDB_GAMEPLAY_HUD::UIDB_GAMEPLAY_HUD() : UIDB_KEYED_DATABASE(kHudKeys, 1, 1) {}

int UIDB_GAMEPLAY_HUD::GetValue(string_crc key, KZUIVALUE* out) {
    switch (key) {
    case KZStringCrcConst("NUM_ICONS"): return UIDB_AnswerCount(out, GameplayHud_CountFocusBadges());
    case KZStringCrcConst("NUM_ICONS_LEFT"):
        return UIDB_AnswerCount(out, GameplayHud_CountUserBadges(GameplayHud_GetLeftUser()));
    case KZStringCrcConst("NUM_ICONS_RIGHT"):
        return UIDB_AnswerCount(out, GameplayHud_CountUserBadges(GameplayHud_GetRightUser()));
    default: return 0;
    }
}

#define UIDB_OVERLAY_GETTER(NAME, GETTER) \
    NAME* GETTER() {                      \
        static NAME database;             \
        return &database;                 \
    }
UIDB_OVERLAY_GETTER(UIDB_OVERLAYS, UIDB_GetOverlays)
UIDB_OVERLAY_GETTER(UIDB_TITLE_CARD_OVERLAY, UIDB_GetTitleCardOverlay)
UIDB_OVERLAY_GETTER(UIDB_OVERLAY_STAMP, UIDB_GetOverlayStamp)
UIDB_OVERLAY_GETTER(UIDB_DYNAMIC_HEARTBEAT, UIDB_GetDynamicHeartbeat)
UIDB_OVERLAY_GETTER(UIDB_SCOREBUG, UIDB_GetScorebug)
UIDB_OVERLAY_GETTER(UIDB_SLAB, UIDB_GetSlab)
UIDB_OVERLAY_GETTER(UIDB_COACHSCLIPBOARD_ONTHEFLY, UIDB_GetCoachsClipboardOnTheFly)
UIDB_OVERLAY_GETTER(UIDB_BLACKTOP_EMOTES, UIDB_GetBlacktopEmotes)
UIDB_OVERLAY_GETTER(UIDB_GAMEPLAY_HUD, UIDB_GetGameplayHud)
#undef UIDB_OVERLAY_GETTER
