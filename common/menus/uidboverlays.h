// Read-only UI databases of the in-game overlays: "OVERLAYS" answers a few
// general keys and hands out one database per overlay (title card, intro
// stamp, heartbeat, score bug, standings slab, substitution panels, park
// emotes, gameplay HUD). Conditions are the integers 0 and 1.
#pragma once

#include "common/menus/uidbgame.h"

#define UIDB_OVERLAY_CLASS(NAME)                          \
    class NAME final : public UIDB_KEYED_DATABASE {       \
        KZ_CLASS(#NAME, UIDB_KEYED_DATABASE)              \
        NAME();                                           \
        int GetValue(string_crc key, KZUIVALUE* out) override; \
    };

UIDB_OVERLAY_CLASS(UIDB_OVERLAYS)
UIDB_OVERLAY_CLASS(UIDB_TITLE_CARD_OVERLAY)
// Answers every key it does not know with true and the integer 0.
UIDB_OVERLAY_CLASS(UIDB_OVERLAY_STAMP)
UIDB_OVERLAY_CLASS(UIDB_DYNAMIC_HEARTBEAT)
UIDB_OVERLAY_CLASS(UIDB_SCOREBUG)
UIDB_OVERLAY_CLASS(UIDB_SLAB)
UIDB_OVERLAY_CLASS(UIDB_COACHSCLIPBOARD_ONTHEFLY)
UIDB_OVERLAY_CLASS(UIDB_BLACKTOP_EMOTES)
UIDB_OVERLAY_CLASS(UIDB_GAMEPLAY_HUD)

#undef UIDB_OVERLAY_CLASS

UIDB_OVERLAYS* UIDB_GetOverlays();
UIDB_TITLE_CARD_OVERLAY* UIDB_GetTitleCardOverlay();
UIDB_OVERLAY_STAMP* UIDB_GetOverlayStamp();
UIDB_DYNAMIC_HEARTBEAT* UIDB_GetDynamicHeartbeat();
UIDB_SCOREBUG* UIDB_GetScorebug();
UIDB_SLAB* UIDB_GetSlab();
UIDB_COACHSCLIPBOARD_ONTHEFLY* UIDB_GetCoachsClipboardOnTheFly();
UIDB_BLACKTOP_EMOTES* UIDB_GetBlacktopEmotes();
UIDB_GAMEPLAY_HUD* UIDB_GetGameplayHud();
