// Reading the game-event history: iterators, searches by type (optionally
// stopping at a delimiter type or at the start of the play) and plays.
//
// Everything here reads only the events of the read window (normally the
// whole history) and never changes the store. Null means none; misuse (a null
// iterator address, an iterator pointing at nothing) is reported and answers
// the empty result.
#pragma once

#include <cstdint>

struct HISTORY_EVENT;

// An event pointer; null points at nothing. Plain values owned by their users.
struct HISTORY_ITERATOR {
    HISTORY_EVENT* event = nullptr;
};

// ---- Iterators ----
void HistoryIterator_Begin(HISTORY_ITERATOR* it);
void HistoryIterator_End(HISTORY_ITERATOR* it);
void HistoryIterator_Next(HISTORY_ITERATOR* it);
void HistoryIterator_Prev(HISTORY_ITERATOR* it);
bool HistoryIterator_IsValid(const HISTORY_ITERATOR* it);
int32_t HistoryIterator_GetEventType(const HISTORY_ITERATOR* it);
HISTORY_EVENT* HistoryIterator_GetEvent(const HISTORY_ITERATOR* it);
bool HistoryIterator_FindLastOfType(HISTORY_ITERATOR* it, int32_t type);
bool HistoryIterator_FindPrevOfType(HISTORY_ITERATOR* it, int32_t type);

// ---- Searches with a delimiter (0: none); 1 when found ----
// The type test comes first, so searching for the delimiter's own type finds it.
int History_FindLastEventOfTypeWithDelimiter(HISTORY_ITERATOR* it, int32_t type, int32_t delimiter);
int History_FindNextEventOfTypeWithDelimiter(HISTORY_ITERATOR* it, int32_t type, int32_t delimiter);
int History_FindPrevEventOfTypeWithDelimiter(HISTORY_ITERATOR* it, int32_t type, int32_t delimiter);

// ---- Event forms ----
HISTORY_EVENT* History_GetLatestEvent();
HISTORY_EVENT* History_GetOldestEvent();
HISTORY_EVENT* History_GetNextEvent(const HISTORY_EVENT* event);
HISTORY_EVENT* History_GetPrevEvent(const HISTORY_EVENT* event);
HISTORY_EVENT* History_FindLastEventOfType(int32_t type);
HISTORY_EVENT* History_FindLastEventOfTypeUntil(int32_t type, int32_t delimiter);
// "In play": back to (or up to) the play delimiter of the type.
HISTORY_EVENT* History_FindLastEventOfTypeInPlay(int32_t type);
bool History_HasEventOfTypeInPlay(int32_t type);
HISTORY_EVENT* History_FindFirstEventOfTypeInPlay(int32_t type);
HISTORY_EVENT* History_FindNextEventOfType(const HISTORY_EVENT* event, int32_t type);
HISTORY_EVENT* History_FindNextEventOfTypeUntil(const HISTORY_EVENT* event, int32_t type, int32_t delimiter);
HISTORY_EVENT* History_FindNextEventOfTypeInPlay(const HISTORY_EVENT* event, int32_t type);
HISTORY_EVENT* History_FindPrevEventOfType(const HISTORY_EVENT* event, int32_t type);
HISTORY_EVENT* History_FindPrevEventOfTypeUntil(const HISTORY_EVENT* event, int32_t type, int32_t delimiter);
HISTORY_EVENT* History_FindPrevEventOfTypeInPlay(const HISTORY_EVENT* event, int32_t type);

// ---- Plays (numbered from 0; only the last 256 can be reached) ----
// A negative play means the current one.
HISTORY_EVENT* History_GetPlayStartEvent(int32_t play);
HISTORY_EVENT* History_GetLastEventOfPlay(int32_t play);
int32_t History_GetEventPlayIndex(const HISTORY_EVENT* event);
HISTORY_EVENT* History_FindLastEventOfTypeInPlayIndex(int32_t type, int32_t play);
HISTORY_EVENT* History_FindFirstEventOfTypeInPlayIndex(int32_t type, int32_t play);
