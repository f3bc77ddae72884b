// Free offense around the set plays: when the play gives way the ball
// handler's team spreads out and may call a new play; a screener sends the
// teammate his defender guards to use the screen; a user's swipe on the
// touch surface picks the team's defence; and players' own reads break a
// play off (at most once every five seconds a team).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_PLAYER;
class AI_TEAM;

// The shared free-offense clocks (game-clock seconds): when the last user
// order ended (3.4028235e38 while one runs) and when free offense last
// started.
struct FREE_OFFENSE_CLOCKS {
    float order_end_time;
    float start_time;
};
FREE_OFFENSE_CLOCKS* FreeOffense_GetClocks();

// The order that sends a teammate to use a screen.
struct SCREEN_ORDER_RECORD {
    KZVECTOR4 start;
    KZVECTOR4 spot_point;
    KZVECTOR4 screener;
    int32_t reserved;
    int32_t side;
    int32_t spot;
    uint32_t cut;
};
// +1 when the spot lies to the left of (or on) the line from the teammate
// to his defender, else -1 (floor x and z).
int32_t Screen_GetSide(const KZVECTOR4& teammate, const KZVECTOR4& spot_point, const KZVECTOR4& defender);

void FreeOffense_ReleaseUserTeammates(AI_PLAYER* handler);
void FreeOffense_TryCallPlay(AI_PLAYER* handler, int32_t spot);
// 1 when the teammate was sent to use the screen, 0 when no spot fits.
int32_t Screen_SendTeammateToUse(AI_PLAYER* screener, AI_PLAYER* teammate, AI_PLAYER* defender);
// The defensive state a swipe picks (by quarter-turn sector of its angle).
int32_t TouchDefense_GetSwipeState(const KZVECTOR4& swipe);
void TouchDefense_CallBySwipe(AI_PLAYER* player, const KZVECTOR4& swipe);

// Game-clock time before which no free offense starts (5.5 s after an
// accepted pass-to-slot order; 0 without a ball handler).
float* FreeOffense_GetWaitTime();
// The last pass-to-slot order: its receiver, whether he was named by slot
// and when it was given.
struct PASS_TO_SLOT_MEMORY {
    AI_PLAYER* receiver;
    int32_t named;
    float time;
};
PASS_TO_SLOT_MEMORY* FreeOffense_GetPassToSlotMemory();

// Per frame for the offense: answers whether it acted.
bool TeamAi_UpdateFreeOffense();
// The phase and timing gate of free offense for the handler.
bool TeamAi_CanStartFreeOffense(AI_PLAYER* handler);
// Breaks the play off when the handler is crowded (or isolation engaged).
bool TeamAi_CheckCrowding(AI_PLAYER* handler, bool cpu_free);
// A player's own break-off of his team's play.
void TeamAi_CheckPlayerBreakOff(AI_PLAYER* player);
// Names a receiver (by slot 1..9, else the nearest eligible teammate) and
// orders the pass from the passer.
void TeamAi_OrderPassToSlot(AI_PLAYER* passer, int32_t order_value, int32_t extra, int32_t slot_choice);
