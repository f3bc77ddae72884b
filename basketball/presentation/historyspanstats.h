// Statistics of the current game counted from its event history between two
// moments: free throws made in the last five possessions, points during the
// current scoring run, fouls in the last two minutes. Commentary, the
// director and overlays ask them of a player or of a team (through its
// players), naming the span by a window.
#pragma once

#include <cstdint>

#include "common/stat/historyspan.h"

struct PLAYERDATA;
struct TEAMDATA;

constexpr int32_t HISTORY_SPAN_STAT_COUNT = 68;
constexpr int32_t STAT_WINDOW_COUNT = 41;
// The subject's team's current scoring run (from its run counters).
constexpr int32_t STAT_WINDOW_SCORING_RUN = 41;

// Entry i of the statistics; null for the ratio entries (2, 5, 8, 11, 14, 17,
// 20, 23), which the span engine computes from the two entries before them.
extern const HISTORY_SPAN_STAT HISTORY_SPAN_STATS[HISTORY_SPAN_STAT_COUNT];
extern const uint8_t HISTORY_SPAN_STAT_IS_RATIO[HISTORY_SPAN_STAT_COUNT];
// The windows 0..40 by which callers name a span.
extern const HISTORY_SPAN_WINDOW STAT_WINDOWS[STAT_WINDOW_COUNT];

// The statistic (0..67) over the window (0..41); 0 for a null subject or an
// index out of range.
float HistorySpanStat_Player(const PLAYERDATA* player, int32_t stat, int32_t window);
float HistorySpanStat_Team(const TEAMDATA* team, int32_t stat, int32_t window);
