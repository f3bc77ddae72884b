// Statistics over a span of the game-event history: the window engine that
// turns "the last five possessions" or "the last two minutes" into pairs of
// events and runs a statistic over them.
#pragma once

#include <cstdint>

struct PLAYERDATA;
struct TEAMDATA;
struct HISTORY_EVENT;

// A statistic of one subject over the events first..last (both included).
using HISTORY_SPAN_STAT = float (*)(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                                    const HISTORY_EVENT* last);

// How a caller names a span.
struct HISTORY_SPAN_WINDOW {
    float amount;     // possessions or seconds
    int32_t latest;   // 1 the latest amount, 0 everything before it
    int32_t count;    // 1 counts possessions of any kind
    int32_t mode;     // 0 by count flag or time, 1 possessions with a made shot, 2 with any shot
};

struct HISTORY_SPAN_QUERY {
    const HISTORY_SPAN_STAT* stats;  // the statistics by index (null entries answer 0)
    const uint8_t* ratios;           // nonzero: the entry is the ratio of the two before it
    int32_t statCount;
    int32_t stat;
    const PLAYERDATA* player;
    const TEAMDATA* team;
    int32_t side;  // the subject's side (0 home, 1 away), whose possessions are walked
};

// The statistic over the window; ratio entries divide the entry before them
// by the one before that (0 over 0).
float HistorySpan_Run(const HISTORY_SPAN_QUERY& query, const HISTORY_SPAN_WINDOW& window);
// The statistic over the events recorded after from and up to to (history seconds).
float HistorySpan_RunBetween(const HISTORY_SPAN_QUERY& query, float from, float to);
