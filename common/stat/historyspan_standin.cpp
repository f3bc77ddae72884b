// Stand-in until the statistics' own span engine exists: possessions are the
// spans opened by the subject's side's play-start events (type 70, whose data
// is the side on offence), each running to the next one.
#include "common/stat/historyspan.h"

#include <cstring>
#include <vector>

#include "basketball/history/historyeventdata.h"
#include "basketball/history/historyeventtypesgame.h"
#include "common/history/history.h"
#include "common/history/historysearch.h"

namespace {
struct SPAN_RANGE {
    const HISTORY_EVENT* first;
    const HISTORY_EVENT* last;
};

float SpanEntry(const HISTORY_SPAN_QUERY& query, int32_t stat, const SPAN_RANGE& range) {
    if (stat < 0 || stat >= query.statCount || !query.stats[stat] || !range.first || !range.last) return 0.0f;
    return query.stats[stat](query.player, query.team, range.first, range.last);
}

// Ratio entries of the table are worked out from their two parts.
float SpanSum(const HISTORY_SPAN_QUERY& query, const std::vector<SPAN_RANGE>& ranges) {
    auto sum_of = [&](int32_t stat) {
        float total = 0.0f;
        for (const SPAN_RANGE& range : ranges) total += SpanEntry(query, stat, range);
        return total;
    };
    const int32_t stat = query.stat;
    if (stat >= 2 && stat < query.statCount && query.ratios && query.ratios[stat]) {
        const float whole = sum_of(stat - 2);
        return whole != 0.0f ? sum_of(stat - 1) / whole : 0.0f;
    }
    return sum_of(stat);
}

int32_t SpanOffenseSide(const HISTORY_EVENT* event) {
    int32_t side = 2;
    if (event->data) std::memcpy(&side, event->data, sizeof side);
    return side;
}

bool SpanHasShotResult(const SPAN_RANGE& range, bool made_only) {
    const HISTORY_EVENT* after = History_GetNextEvent(range.last);
    for (const HISTORY_EVENT* e = range.first; e && e != after; e = History_GetNextEvent(e)) {
        if (e->type != HISTORY_EVENT_SHOT_OUTCOME || !e->data) continue;
        if (!made_only || static_cast<const HISTORY_SHOT_RESULT_DATA*>(e->data)->made) return true;
    }
    return false;
}

// The side's possessions of the kind, oldest first.
std::vector<SPAN_RANGE> SpanPossessions(int32_t side, int32_t kind) {
    std::vector<SPAN_RANGE> possessions;
    const HISTORY_EVENT* newest = History_GetLatestEvent();
    for (const HISTORY_EVENT* start = History_FindLastEventOfType(HISTORY_EVENT_PLAY_START); start;
         start = History_FindPrevEventOfType(start, HISTORY_EVENT_PLAY_START)) {
        const HISTORY_EVENT* next = History_FindNextEventOfType(start, HISTORY_EVENT_PLAY_START);
        SPAN_RANGE range{start, next ? History_GetPrevEvent(next) : newest};
        if (SpanOffenseSide(start) != side) continue;
        if (kind != 0 && !SpanHasShotResult(range, kind == 1)) continue;
        possessions.insert(possessions.begin(), range);
    }
    return possessions;
}
}  // namespace

float HistorySpan_Run(const HISTORY_SPAN_QUERY& query, const HISTORY_SPAN_WINDOW& window) {
    const bool by_possession = window.count != 0 || window.mode != 0;
    if (!by_possession) {
        const float now = History_GetTime();
        return window.latest ? HistorySpan_RunBetween(query, now - window.amount, now)
                             : HistorySpan_RunBetween(query, -1.0f, now - window.amount);
    }
    std::vector<SPAN_RANGE> possessions = SpanPossessions(query.side, window.mode);
    const auto n = static_cast<size_t>(window.amount < 0.0f ? 0.0f : window.amount);
    const size_t split = possessions.size() > n ? possessions.size() - n : 0;
    if (window.latest)
        possessions.erase(possessions.begin(), possessions.begin() + static_cast<std::ptrdiff_t>(split));
    else
        possessions.resize(split);
    return SpanSum(query, possessions);
}

float HistorySpan_RunBetween(const HISTORY_SPAN_QUERY& query, float from, float to) {
    SPAN_RANGE range{nullptr, nullptr};
    for (const HISTORY_EVENT* e = History_GetOldestEvent(); e; e = History_GetNextEvent(e)) {
        if (e->time <= from) continue;
        if (e->time > to) break;
        if (!range.first) range.first = e;
        range.last = e;
    }
    if (!range.first) return 0.0f;
    return SpanSum(query, {range});
}
