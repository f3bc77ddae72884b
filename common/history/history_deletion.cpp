// Making room in the history: when the store is full or the buffer runs out,
// old events of low importance are deleted and the survivors are moved to
// the front in their order.
#include <algorithm>

#include "common/history/history_state.h"

namespace {
constexpr int32_t kDeletionMinimumCount = 368;    // about 3 % of the store
constexpr int32_t kDeletionMinimumBytes = 31457;  // about 3 % of the buffer
constexpr float kDeletionFallbackShare = 0.3f;

int32_t DeletionTypePriority(int32_t type) { return History_GetEventTypeInfo(type)->priority; }

// Old enough and outside the current play. The scan from index 0 stops at the
// first entry that is not.
bool DeletionIsCandidate(int32_t index, int32_t limit) {
    const HISTORY_STATE& h = g_history;
    return index < limit && index < h.count && h.events[index].time <= h.clock - HISTORY_DELETION_MIN_AGE;
}

// Index of the start of the current play (the span start when the newest
// entry is a span result); 0, reported, when there is none.
int32_t DeletionCurrentPlayStart() {
    const HISTORY_STATE& h = g_history;
    const HISTORY_EVENT* newest = History_GetEventAt(h.lastIndex);
    const int32_t delimiter = HistoryEventType_GetPlayDelimiter(newest ? newest->type : HISTORY_EVENT_NONE);
    for (int32_t i = std::min(h.lastIndex, HISTORY_EVENT_CAPACITY) - 1; i >= h.firstIndex && i >= 0; --i)
        if (h.events[i].type == delimiter) return i;
    History_Report("event is null");
    return 0;
}

int32_t DeletionFreeOldest(int32_t share_of) {
    const int32_t oldest = static_cast<int32_t>(static_cast<float>(share_of) * kDeletionFallbackShare);
    int32_t freed = 0;
    for (int32_t i = 0; i < oldest && i < HISTORY_EVENT_CAPACITY; ++i) {
        if (g_history.events[i].state != HISTORY_EVENT_STATE_USED) continue;
        History_FreeEvent(&g_history.events[i]);
        ++freed;
    }
    return freed;
}

int32_t DeletionFreeUpToPriority(int32_t limit, int32_t priority) {
    int32_t freed = 0;
    for (int32_t i = 0; DeletionIsCandidate(i, limit); ++i) {
        HISTORY_EVENT& event = g_history.events[i];
        if (event.state != HISTORY_EVENT_STATE_USED || event.type == HISTORY_EVENT_PLAY_MARKER) continue;
        if (DeletionTypePriority(event.type) > priority) continue;
        History_FreeEvent(&event);
        ++freed;
    }
    return freed;
}
}  // namespace

int32_t History_GetDeletionPriority(int32_t limit) {
    int32_t min_priority = 4;
    int32_t max_priority = 0;
    int32_t count_at_min = 0;
    int32_t bytes_at_min = 0;
    for (int32_t i = 0; DeletionIsCandidate(i, limit); ++i) {
        const int32_t type = g_history.events[i].type;
        const int32_t priority = DeletionTypePriority(type);
        if (priority < min_priority) {
            // The candidate that lowers the minimum is not counted at it.
            min_priority = priority;
            count_at_min = 0;
            bytes_at_min = 0;
        } else if (priority == min_priority) {
            count_at_min += 1;
            bytes_at_min += History_GetEventTypeInfo(type)->dataSize;
        }
        max_priority = std::max(max_priority, priority);
    }
    // Too little to gain at the lowest level: take the next one as well.
    if ((count_at_min < kDeletionMinimumCount || bytes_at_min < kDeletionMinimumBytes) &&
        min_priority < max_priority - 1)
        min_priority += 1;
    if (min_priority <= 0) History_Report("Problem in priority calculation");
    return min_priority;
}

void History_DeleteLowPriorityEvents() {
    HISTORY_STATE& h = g_history;
    const int32_t limit = DeletionCurrentPlayStart();
    const int32_t priority = History_GetDeletionPriority(limit);
    int32_t freed;
    if (priority == 4) {
        History_Report("All events in history database are highest priority, this WILL cause problems");
        freed = DeletionFreeOldest(h.count);
    } else {
        freed = DeletionFreeUpToPriority(limit, priority);
    }
    if (freed == 0) History_Report("We haven't deleted any events, priority calculation problem");
    History_CompactEvents();
    h.count -= freed;
    h.firstIndex = 0;
    h.lastIndex = h.count - 1;
    History_Check();
}

void History_CompactEvents() {
    HISTORY_STATE& h = g_history;
    int32_t destination = 0;
    for (int32_t j = 0; j < h.count && j < HISTORY_EVENT_CAPACITY; ++j) {
        if (h.events[j].state != HISTORY_EVENT_STATE_USED) continue;
        if (j > destination) {
            History_CopyEvent(&h.events[j], &h.events[destination]);
            History_FreeEvent(&h.events[j]);
        }
        destination += 1;
    }
}

void History_CopyEvent(HISTORY_EVENT* from, HISTORY_EVENT* to) {
    HISTORY_STATE& h = g_history;
    if (to->type != HISTORY_EVENT_NONE) History_Report("We might be trying to replace a valid event");
    // Whatever event opened the play (the first of a game need not be a
    // play-start marker), its ring slot follows it.
    for (HISTORY_EVENT*& slot : h.playStartRing) {
        if (slot == from) {
            slot = to;
            break;
        }
    }
    to->type = from->type;
    to->time = from->time;
    to->worldTime = from->worldTime;
    to->frameWorldTime = from->frameWorldTime;
    to->state = from->state;
    to->data = from->data;
    for (HISTORY_COPIED_LISTENER listener : h.copiedListeners) {
        if (!listener) break;
        listener(from, to);
    }
    // The block now belongs to the destination.
    from->data = nullptr;
}
