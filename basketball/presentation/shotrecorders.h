// The presentation's recorders of shot results in the game history (the
// layouts of historyeventdata.h), and the notification bit word its
// overlays poll.
#pragma once

#include <cstdint>

class AI_ACTOR;

// A counted basket: its result (111) and the basket (3). Nothing outside a play.
void GameHistory_RecordShotResult(const AI_ACTOR* shooter, int32_t points);
// A miss's result (111) of the last shooter of the game.
void GameHistory_RecordShotMiss(int32_t value, int32_t putback);

void GamePresentation_SetNotificationBit(int32_t bit);
uint32_t GamePresentation_GetNotificationBits();
void GamePresentation_ClearNotificationBits();
