#include "common/history/historysearch.h"

#include "common/history/history_state.h"

namespace {
bool SearchInWindow(int32_t index) {
    const HISTORY_STATE& h = g_history;
    return h.count > 0 && index >= h.firstIndex && index <= h.lastIndex && index >= 0 &&
           index < HISTORY_EVENT_CAPACITY;
}

HISTORY_EVENT* SearchEventAt(int32_t index) { return SearchInWindow(index) ? &g_history.events[index] : nullptr; }

// Walks from the event at start in steps of step (+1 or -1): the first event
// of the type, or null when the walk meets the delimiter or leaves the window.
HISTORY_EVENT* SearchWalk(int32_t start, int32_t step, int32_t type, int32_t delimiter) {
    for (int32_t i = start; SearchInWindow(i); i += step) {
        HISTORY_EVENT* event = &g_history.events[i];
        if (event->type == type) return event;
        if (delimiter != HISTORY_EVENT_NONE && event->type == delimiter) return nullptr;
    }
    return nullptr;
}

int32_t SearchIndexOf(const HISTORY_EVENT* event) { return History_GetEventIndex(event); }

bool SearchCheckIterator(const void* it) {
    if (!it) History_Report("Null iterator");
    return it != nullptr;
}

// Index of the event an iterator stands on; 0, reported, when it stands on nothing.
int32_t SearchIteratorIndex(const HISTORY_ITERATOR* it) {
    if (!it->event) {
        History_Report("event is null");
        return 0;
    }
    return SearchIndexOf(it->event);
}

HISTORY_EVENT* SearchFrom(const HISTORY_EVENT* event, int32_t step, int32_t type, int32_t delimiter) {
    if (!event) return nullptr;
    return SearchWalk(SearchIndexOf(event) + step, step, type, delimiter);
}

int SearchSetIterator(HISTORY_ITERATOR* it, HISTORY_EVENT* found) {
    it->event = found;
    return found ? 1 : 0;
}

// The play (not older than the ring reaches) to which a lookup may go.
bool SearchPlayReachable(int32_t play) {
    const int32_t current = g_history.playCounter;
    return current >= 0 && play <= current && current - play < HISTORY_PLAY_RING_SIZE;
}
}  // namespace

// ---- Iterators ----

void HistoryIterator_Begin(HISTORY_ITERATOR* it) {
    if (SearchCheckIterator(it)) it->event = SearchEventAt(g_history.firstIndex);
}

void HistoryIterator_End(HISTORY_ITERATOR* it) {
    if (SearchCheckIterator(it)) it->event = SearchEventAt(g_history.lastIndex);
}

void HistoryIterator_Next(HISTORY_ITERATOR* it) {
    if (SearchCheckIterator(it)) it->event = SearchEventAt(SearchIteratorIndex(it) + 1);
}

void HistoryIterator_Prev(HISTORY_ITERATOR* it) {
    if (SearchCheckIterator(it)) it->event = SearchEventAt(SearchIteratorIndex(it) - 1);
}

bool HistoryIterator_IsValid(const HISTORY_ITERATOR* it) { return SearchCheckIterator(it) && it->event; }

int32_t HistoryIterator_GetEventType(const HISTORY_ITERATOR* it) {
    if (!SearchCheckIterator(it)) return 0;
    if (!it->event) {
        History_Report("invalid iterator");
        return 0;
    }
    return it->event->type;
}

HISTORY_EVENT* HistoryIterator_GetEvent(const HISTORY_ITERATOR* it) {
    return SearchCheckIterator(it) ? it->event : nullptr;
}

bool HistoryIterator_FindLastOfType(HISTORY_ITERATOR* it, int32_t type) {
    return History_FindLastEventOfTypeWithDelimiter(it, type, HISTORY_EVENT_NONE) != 0;
}

bool HistoryIterator_FindPrevOfType(HISTORY_ITERATOR* it, int32_t type) {
    return History_FindPrevEventOfTypeWithDelimiter(it, type, HISTORY_EVENT_NONE) != 0;
}

// ---- Searches with a delimiter ----

int History_FindLastEventOfTypeWithDelimiter(HISTORY_ITERATOR* it, int32_t type, int32_t delimiter) {
    if (!SearchCheckIterator(it)) return 0;
    return SearchSetIterator(it, SearchWalk(g_history.lastIndex, -1, type, delimiter));
}

int History_FindNextEventOfTypeWithDelimiter(HISTORY_ITERATOR* it, int32_t type, int32_t delimiter) {
    if (!SearchCheckIterator(it)) return 0;
    return SearchSetIterator(it, SearchFrom(it->event, +1, type, delimiter));
}

int History_FindPrevEventOfTypeWithDelimiter(HISTORY_ITERATOR* it, int32_t type, int32_t delimiter) {
    if (!SearchCheckIterator(it)) return 0;
    return SearchSetIterator(it, SearchFrom(it->event, -1, type, delimiter));
}

// ---- Event forms ----

HISTORY_EVENT* History_GetLatestEvent() { return SearchEventAt(g_history.lastIndex); }
HISTORY_EVENT* History_GetOldestEvent() { return SearchEventAt(g_history.firstIndex); }

HISTORY_EVENT* History_GetNextEvent(const HISTORY_EVENT* event) {
    return event ? SearchEventAt(SearchIndexOf(event) + 1) : nullptr;
}

HISTORY_EVENT* History_GetPrevEvent(const HISTORY_EVENT* event) {
    return event ? SearchEventAt(SearchIndexOf(event) - 1) : nullptr;
}

HISTORY_EVENT* History_FindLastEventOfType(int32_t type) {
    return History_FindLastEventOfTypeUntil(type, HISTORY_EVENT_NONE);
}

HISTORY_EVENT* History_FindLastEventOfTypeUntil(int32_t type, int32_t delimiter) {
    return SearchWalk(g_history.lastIndex, -1, type, delimiter);
}

HISTORY_EVENT* History_FindLastEventOfTypeInPlay(int32_t type) {
    return History_FindLastEventOfTypeUntil(type, HistoryEventType_GetPlayDelimiter(type));
}

bool History_HasEventOfTypeInPlay(int32_t type) { return History_FindLastEventOfTypeInPlay(type) != nullptr; }

HISTORY_EVENT* History_FindFirstEventOfTypeInPlay(int32_t type) {
    const int32_t delimiter = HistoryEventType_GetPlayDelimiter(type);
    HISTORY_EVENT* start = History_FindLastEventOfType(delimiter);
    if (!start || start->type == type) return start;
    return History_FindNextEventOfTypeUntil(start, type, delimiter);
}

HISTORY_EVENT* History_FindNextEventOfType(const HISTORY_EVENT* event, int32_t type) {
    return SearchFrom(event, +1, type, HISTORY_EVENT_NONE);
}

HISTORY_EVENT* History_FindNextEventOfTypeUntil(const HISTORY_EVENT* event, int32_t type, int32_t delimiter) {
    return SearchFrom(event, +1, type, delimiter);
}

HISTORY_EVENT* History_FindNextEventOfTypeInPlay(const HISTORY_EVENT* event, int32_t type) {
    return SearchFrom(event, +1, type, HistoryEventType_GetPlayDelimiter(type));
}

HISTORY_EVENT* History_FindPrevEventOfType(const HISTORY_EVENT* event, int32_t type) {
    return SearchFrom(event, -1, type, HISTORY_EVENT_NONE);
}

HISTORY_EVENT* History_FindPrevEventOfTypeUntil(const HISTORY_EVENT* event, int32_t type, int32_t delimiter) {
    return SearchFrom(event, -1, type, delimiter);
}

HISTORY_EVENT* History_FindPrevEventOfTypeInPlay(const HISTORY_EVENT* event, int32_t type) {
    return SearchFrom(event, -1, type, HistoryEventType_GetPlayDelimiter(type));
}

// ---- Plays ----

HISTORY_EVENT* History_GetPlayStartEvent(int32_t play) {
    if (play < 0) play = g_history.playCounter;
    if (!SearchPlayReachable(play)) return nullptr;
    return History_GetPlayRingSlot(play);
}

HISTORY_EVENT* History_GetLastEventOfPlay(int32_t play) {
    if (play == g_history.playCounter) return History_GetLatestEvent();
    const int32_t next = play + 1;
    if (next > g_history.playCounter || g_history.playCounter - next >= HISTORY_PLAY_RING_SIZE) return nullptr;
    HISTORY_EVENT* next_start = History_GetPlayStartEvent(next);
    return History_GetPrevEvent(next_start);
}

int32_t History_GetEventPlayIndex(const HISTORY_EVENT* event) {
    const int32_t current = g_history.playCounter;
    if (!event || current < 0) return 0;
    for (int32_t play = current; play >= 0 && play > current - HISTORY_PLAY_RING_SIZE; --play) {
        const HISTORY_EVENT* start = History_GetPlayStartEvent(play);
        if (!start) {
            History_Report("PlayStart history event missing");
            continue;
        }
        if (event->time > start->time) return play;
        if (event->time < start->time) continue;
        // Several plays can start while the clock stands still: the order of
        // the events settles which one holds the event. Later plays are asked
        // first, so an event found after this start belongs to this play; one
        // not found lies before it, in an earlier play of the same time or not.
        for (const HISTORY_EVENT* walk = start; walk && walk->time == start->time; walk = History_GetNextEvent(walk))
            if (walk == event) return play;
        if (play <= 0) {
            if (event->time != 0.0f) History_Report("event before the first play");
            return play - 1;
        }
    }
    const int32_t oldest_reachable = current - HISTORY_PLAY_RING_SIZE;
    return oldest_reachable < 0 ? 0 : oldest_reachable;
}

HISTORY_EVENT* History_FindLastEventOfTypeInPlayIndex(int32_t type, int32_t play) {
    HISTORY_EVENT* last = History_GetLastEventOfPlay(play);
    if (!last || last->type == type) return last;
    return History_FindPrevEventOfTypeInPlay(last, type);
}

HISTORY_EVENT* History_FindFirstEventOfTypeInPlayIndex(int32_t type, int32_t play) {
    HISTORY_EVENT* start = History_GetPlayStartEvent(play);
    if (!start || start->type == type) return start;
    return History_FindNextEventOfTypeInPlay(start, type);
}
