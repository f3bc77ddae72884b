// What the game presentation takes from the box score: the history
// recorders of shots and the notification bit word its overlays poll.
#pragma once

#include <cstdint>

class AI_ACTOR;

// A counted basket (history events 111 and 3) and a miss (111 and 4).
void HistoryRecorder_MadeShot(const AI_ACTOR* shooter, int32_t points);
void HistoryRecorder_MissedShot(const AI_ACTOR* shooter);

void GamePresentation_SetNotificationBit(int32_t bit);
uint32_t GamePresentation_GetNotificationBits();
void GamePresentation_ClearNotificationBits();

// The history types the recorders have written, oldest first (at most 64).
int32_t HistoryRecorder_GetRecordedCount();
int32_t HistoryRecorder_GetRecordedType(int32_t index);
void HistoryRecorder_ClearRecorded();
