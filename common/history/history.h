// The game-event history: what happened in the current game, one typed
// 32-byte event per happening, stamped with the history clock (elapsed game
// seconds) and the world time. Recorders write events; the director,
// commentary, overlays and statistics read them back through the searches of
// historysearch.h.
//
// The store never grows: 12,288 entries and a 1 MB buffer for the events'
// data. When either runs out, old events of low importance are deleted and the
// survivors are compacted to the front in their order. Events are grouped
// into plays, each opened by a play-start marker; the last 256 markers are
// kept in a ring so that plays are found without a search.
//
// Game thread only. Event pointers stay valid until the next deletion pass
// moves events; holders learn of moves through the copied-event listeners.
#pragma once

#include <cstdint>

#include "common/history/historyeventtypescommon.h"

// One entry of the store. The in-game save copies entries byte for byte, so
// this layout is also a file layout.
struct HISTORY_EVENT {
    int32_t type;          // 1..127; 0 in a free entry
    float time;            // history clock when recorded; -1 in a free entry
    float worldTime;       // world time when recorded; -1 in a free entry
    int32_t state;         // HISTORY_EVENT_STATE_*
    uint32_t frameWorldTime;  // the frame's world time (raw float bits); 0 in a free entry
    int32_t padding;
    void* data;            // the type's data block in the history buffer, or null
};
static_assert(sizeof(HISTORY_EVENT) == 32, "the saved history is a byte copy of the entries");

enum : int32_t { HISTORY_EVENT_STATE_FREE = 1, HISTORY_EVENT_STATE_USED = 2 };

struct HISTORY_EVENT_TYPE_INFO {
    int32_t dataSize;  // bytes copied from the recorder's data
    int32_t priority;  // 1 lowest .. 4 highest; 0 for type 0
};

constexpr int32_t HISTORY_EVENT_CAPACITY = 12288;
constexpr int32_t HISTORY_BUFFER_BYTES = 1048576;
constexpr int32_t HISTORY_PLAY_RING_SIZE = 256;
constexpr int32_t HISTORY_LISTENER_SLOTS = 8;
// Events at least this many game seconds old may be deleted.
constexpr float HISTORY_DELETION_MIN_AGE = 60.0f;

using HISTORY_RECORDED_LISTENER = void (*)(HISTORY_EVENT* event);
using HISTORY_COPIED_LISTENER = void (*)(HISTORY_EVENT* from, HISTORY_EVENT* to);

// ---- Life cycle ----
// Sets up an empty store (a second call in the same game does nothing).
void History_InitModule();
// Releases the store. Without force it does nothing while the application's
// context kind is 2 (the history outlives the game) or when not initialised.
void History_DeinitModule(bool force);
// Initialises, binds the current AI world and lets the recorders start the
// game (a fresh game opens play 0 at once).
void History_StartGame();
void History_EndGame();
bool History_IsInitialized();
void History_InitEventDataSizes();
const HISTORY_EVENT_TYPE_INFO* History_GetEventTypeInfo(int32_t type);

// ---- Recording and clocks ----
// Records a copy of the caller's event (type and data filled by the caller)
// and writes time and worldTime back into it. 1 when recorded; 0 when its data
// found no room (nothing changes then).
int History_RecordEvent(HISTORY_EVENT* event);
// Once per frame from the AI world: advance is true while the game clock runs.
void History_UpdateModule(bool advance, float dt);
float History_GetTime();
void History_SetTime(float seconds);
// timeBase + the AI world's time sampled at the last update.
float History_GetWorldTime();
// Sets the world-time sample directly: callers running without an AI world.
void History_SetWorldTime(float seconds);
float History_GetFrameWorldTime();
void History_SetFrameWorldTime(float seconds);
// The current play; -1 before the first play start. Recorders record nothing
// while it is negative.
int32_t History_GetCurrentPlayIndex();

// ---- Listeners (8 slots each; a function already present is not added again) ----
void History_RegisterEventRecordedListener(HISTORY_RECORDED_LISTENER listener);
void History_UnregisterEventRecordedListener(HISTORY_RECORDED_LISTENER listener);
void History_RegisterEventCopiedListener(HISTORY_COPIED_LISTENER listener);
void History_UnregisterEventCopiedListener(HISTORY_COPIED_LISTENER listener);

// ---- The store (the searches and the saved form read it) ----
int32_t History_GetEventCount();
int32_t History_GetFirstIndex();
int32_t History_GetLastIndex();
// Entry i of the store (0 <= i < capacity), or null.
HISTORY_EVENT* History_GetEventAt(int32_t index);
// The entry's position in the store; -1 for a pointer outside it.
int32_t History_GetEventIndex(const HISTORY_EVENT* event);
// The play-start event in the ring slot of play k (k mod 256), unchecked.
HISTORY_EVENT* History_GetPlayRingSlot(int32_t play);

// ---- Deletion (run when the store is full and when the buffer runs out) ----
int32_t History_GetDeletionPriority(int32_t limit);
void History_DeleteLowPriorityEvents();
void History_CompactEvents();
void History_CopyEvent(HISTORY_EVENT* from, HISTORY_EVENT* to);
void History_FreeEvent(HISTORY_EVENT* event);
// Reports broken invariants of the store; changes nothing.
void History_Check();

// ---- The history buffer (every event data block comes from it) ----
void* HistoryBuffer_Allocate(int32_t size);
void HistoryBuffer_Free(void* block);
uint64_t HistoryBuffer_GetUsedBytes();

// ---- Reports: counted so that callers and tests can tell a reported failure ----
int32_t History_GetReportCount();
// The last report's text (empty before the first).
const char* History_GetLastReport();
void History_ResetReports();
