// The history's module state, shared by the files of the history module only.
#pragma once

#include "common/history/history.h"

struct HISTORY_STATE {
    HISTORY_EVENT events[HISTORY_EVENT_CAPACITY] = {};
    int32_t count = 0;
    float clock = 0.0f;
    float worldTimeSample = 0.0f;
    uint32_t frameWorldTime = 0;
    int32_t playCounter = -1;
    // Slot (play mod 256) holds that play's play-start event.
    HISTORY_EVENT* playStartRing[HISTORY_PLAY_RING_SIZE] = {};
    // The read window: searches see only these entries.
    int32_t firstIndex = 0;
    int32_t lastIndex = 0;
    int32_t initialized = 0;
    int32_t loadPending = 0;
    int32_t loadOffset = -1;
    float timeBase = 0.0f;
    uint32_t aiWorldId = 0;
    HISTORY_RECORDED_LISTENER recordedListeners[HISTORY_LISTENER_SLOTS] = {};
    HISTORY_COPIED_LISTENER copiedListeners[HISTORY_LISTENER_SLOTS] = {};
};

extern HISTORY_STATE g_history;

// Counts the report and sends it to the report facility.
void History_Report(const char* message);
