// The history store: recording, clocks, listeners and life cycle. Making room
// (deletion and compaction) is in history_deletion.cpp.
#include "common/history/history.h"

#include <cstring>
#include <string>

#include "basketball/ai/ai_world.h"
#include "basketball/gameflow/gameclock_advance.h"
#include "basketball/presentation/presentationrecorders.h"
#include "common/ai/ai_calltrace.h"
#include "common/conversation/gamestate.h"
#include "common/gamedataheap/gamedataheap.h"
#include "common/history/history_state.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/report/kzdebugmessage.h"

HISTORY_STATE g_history;

namespace {
int32_t g_history_report_count = 0;
std::string g_history_last_report;

// The buffer's heap lives as long as the process; its region is the block
// taken at initialisation and given back at release.
struct HISTORY_BUFFER {
    KZHEAP heap;
    bool constructed = false;
    void* block = nullptr;
    KZHEAPINTERFACE* block_source = nullptr;
};

HISTORY_BUFFER& HistoryBuffer() {
    static HISTORY_BUFFER buffer;
    return buffer;
}

// A full buffer first makes room by deleting old, unimportant events; the
// recording then asks once more.
KZHEAPINTERFACE* HistoryBufferOutOfMemory(KZHEAPINTERFACE*, uint64_t, uint32_t, uint32_t, string_crc, int) {
    History_DeleteLowPriorityEvents();
    return nullptr;
}

// The game data heap's memory when the game has set it up, else the C
// library's (tools and tests run without the game's heaps).
KZHEAPINTERFACE* HistoryBufferSource() {
    DATAHEAP* game = DataHeap_GetGame();
    if (game && game->IsInitialized() && game->sub_heaps[0].heap) return game->sub_heaps[0].heap;
    return KZHeap_GetSystemHeap();
}

void HistoryBuffer_Init() {
    HISTORY_BUFFER& buffer = HistoryBuffer();
    if (!buffer.constructed) {
        buffer.heap.ConstructNamed(0, nullptr, 0, u"HistoryBuffer_Init");
        buffer.heap.out_of_memory_callback = HistoryBufferOutOfMemory;
        buffer.constructed = true;
    }
    if (buffer.block) return;
    buffer.block_source = HistoryBufferSource();
    buffer.block = buffer.block_source->Allocate(HISTORY_BUFFER_BYTES, 16, 0, KZ_FILE_HASH, __LINE__);
    if (!buffer.block) {
        History_Report("no memory for the history buffer");
        return;
    }
    buffer.heap.AddMemory(buffer.block, HISTORY_BUFFER_BYTES, KZ_FILE_HASH, __LINE__, 0);
}

void HistoryBuffer_Release() {
    HISTORY_BUFFER& buffer = HistoryBuffer();
    if (!buffer.block) return;
    buffer.heap.RemoveMemory(buffer.block, HISTORY_BUFFER_BYTES);
    buffer.block_source->Free(buffer.block, KZ_FILE_HASH, __LINE__);
    buffer.block = nullptr;
}

void HistoryClearEntry(HISTORY_EVENT* event) {
    event->data = nullptr;
    event->type = HISTORY_EVENT_NONE;
    event->time = -1.0f;
    event->worldTime = -1.0f;
    event->state = HISTORY_EVENT_STATE_FREE;
    event->frameWorldTime = 0;
}

uint32_t HistoryFloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float HistoryBitsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The next entry: behind the last one, after making room when the store is
// full. Null only when a deletion pass could free nothing at all.
HISTORY_EVENT* HistoryAllocateEvent() {
    HISTORY_STATE& h = g_history;
    h.count += 1;
    h.lastIndex = h.count - 1;
    if (h.count >= HISTORY_EVENT_CAPACITY) History_DeleteLowPriorityEvents();
    if (h.lastIndex >= HISTORY_EVENT_CAPACITY) {
        // Nothing could be freed: refusing the event keeps the store in bounds.
        History_Report("history database is full");
        h.count = HISTORY_EVENT_CAPACITY;
        h.lastIndex = h.count - 1;
        return nullptr;
    }
    return &h.events[h.lastIndex];
}

// Each recording checks what it can change: the window and the order of the
// newest pair. The whole list is walked at initialisation, release and after
// each deletion pass, which keeps recording constant time.
void HistoryCheckNewest() {
    const HISTORY_STATE& h = g_history;
    if (h.firstIndex < 0) History_Report("history database consistency check failed - first item index is corrupt");
    if (h.lastIndex >= h.count && !(h.lastIndex == 0 && h.count == 0))
        History_Report("history database consistency check failed - last item index is corrupt");
    if (h.count >= 2 && h.count <= HISTORY_EVENT_CAPACITY) {
        const HISTORY_EVENT& older = h.events[h.count - 2];
        const HISTORY_EVENT& newer = h.events[h.count - 1];
        if (newer.state == HISTORY_EVENT_STATE_USED &&
            (older.time > newer.time || older.worldTime > newer.worldTime))
            History_Report("history database consistency check failed - event list corrupt");
    }
}

template <typename LISTENER>
void HistoryRegisterListener(LISTENER* slots, LISTENER listener) {
    if (!listener) return;
    for (int32_t i = 0; i < HISTORY_LISTENER_SLOTS; ++i) {
        if (slots[i] == listener) return;
        if (!slots[i]) {
            slots[i] = listener;
            return;
        }
    }
    History_Report("we need to increase the size of the history listener array");
}

template <typename LISTENER>
void HistoryUnregisterListener(LISTENER* slots, LISTENER listener) {
    for (int32_t i = 0; i < HISTORY_LISTENER_SLOTS; ++i) {
        if (slots[i] != listener) continue;
        for (int32_t j = i; j + 1 < HISTORY_LISTENER_SLOTS; ++j) slots[j] = slots[j + 1];
        slots[HISTORY_LISTENER_SLOTS - 1] = nullptr;
        return;
    }
}
}  // namespace

void History_Report(const char* message) {
    ++g_history_report_count;
    g_history_last_report = message;
    std::u16string text(message, message + std::strlen(message));
    text += u"\n";
    KZReport_Printf(KZStringCrcConst("HISTORY"), text.c_str());
}

int32_t History_GetReportCount() { return g_history_report_count; }
const char* History_GetLastReport() { return g_history_last_report.c_str(); }
void History_ResetReports() {
    g_history_report_count = 0;
    g_history_last_report.clear();
}

// ---- Life cycle ----

void History_InitModule() {
    HISTORY_STATE& h = g_history;
    if (h.initialized) return;
    h.playCounter = -1;
    for (HISTORY_EVENT*& slot : h.playStartRing) slot = nullptr;
    HistoryBuffer_Init();
    for (HISTORY_EVENT& event : h.events) HistoryClearEntry(&event);
    h.clock = 0.0f;
    h.worldTimeSample = 0.0f;
    h.count = 0;
    h.firstIndex = 0;
    h.lastIndex = 0;
    History_InitEventDataSizes();
    if (h.loadPending) {
        // Restoring a saved history belongs to the in-game save, which is not
        // part of this game yet: the pending mark is dropped unread.
        if (h.loadOffset < 0) History_Report("Invalid history load offset");
        h.loadOffset = -1;
    }
    History_Check();
    h.initialized = 1;
}

void History_DeinitModule(bool force) {
    HISTORY_STATE& h = g_history;
    if ((Game_GetContextKind() == 2 && !force) || !h.initialized) return;
    History_Check();
    for (auto& slot : h.recordedListeners) slot = nullptr;
    for (auto& slot : h.copiedListeners) slot = nullptr;
    PresentationRecorders_Reset();
    for (HISTORY_EVENT& event : h.events) History_FreeEvent(&event);
    for (HISTORY_EVENT*& slot : h.playStartRing) slot = nullptr;
    HistoryBuffer_Release();
    h.count = 0;
    h.firstIndex = 0;
    h.lastIndex = 0;
    h.playCounter = -1;
    h.initialized = 0;
    h.loadPending = 0;
    h.timeBase = 0.0f;
}

void History_StartGame() {
    HISTORY_STATE& h = g_history;
    const bool fresh_game = !h.loadPending;
    History_InitModule();
    AI_WORLD_FULL* world = AI_GetGameWorld();
    h.aiWorldId = world ? world->id : 0;
    PresentationRecorders_StartGame(fresh_game);
}

void History_EndGame() {
    if (Game_GetContextKind() != 2) History_DeinitModule(false);
    g_history.aiWorldId = 0;
    PresentationRecorders_Reset();
}

bool History_IsInitialized() { return g_history.initialized != 0; }

// ---- Recording and clocks ----

int History_RecordEvent(HISTORY_EVENT* event) {
    HISTORY_STATE& h = g_history;
    if (!event || !h.initialized || event->type <= 0 || event->type >= HISTORY_EVENT_TYPE_COUNT) {
        History_Report("event not recorded: no history or no valid type");
        return 0;
    }
    HistoryCheckNewest();
    event->time = h.clock;
    event->worldTime = History_GetWorldTime();
    const int32_t size = History_GetEventTypeInfo(event->type)->dataSize;
    void* data = nullptr;
    if (size > 0) {
        data = HistoryBuffer_Allocate(size);
        // The failed attempt has made room already (the buffer's callback).
        if (!data) data = HistoryBuffer_Allocate(size);
        if (!data) {
            History_Report("no space for this event data?");
            return 0;
        }
        if (event->data)
            std::memcpy(data, event->data, static_cast<size_t>(size));
        else
            std::memset(data, 0, static_cast<size_t>(size));
    }
    HistoryCheckNewest();
    HISTORY_EVENT* entry = HistoryAllocateEvent();
    if (!entry) {
        HistoryBuffer_Free(data);
        return 0;
    }
    if (entry->state == HISTORY_EVENT_STATE_USED) {
        // Its data block would be lost to the buffer for the rest of the game.
        History_Report("A used event is about to get overwritten");
        History_FreeEvent(entry);
    }
    entry->data = data;
    entry->type = event->type;
    entry->time = event->time;
    entry->worldTime = event->worldTime;
    entry->state = HISTORY_EVENT_STATE_USED;
    entry->frameWorldTime = h.frameWorldTime;
    for (HISTORY_RECORDED_LISTENER listener : h.recordedListeners) {
        if (!listener) break;
        listener(entry);
    }
    HistoryCheckNewest();
    if (h.playCounter < 0 || event->type == HISTORY_EVENT_PLAY_MARKER) {
        h.playCounter += 1;
        h.playStartRing[h.playCounter % HISTORY_PLAY_RING_SIZE] = entry;
    }
    return 1;
}

void History_UpdateModule(bool advance, float dt) {
    // The AI world's frame trace lists this row, so its order stays checkable.
    AiTrace_Record("History_UpdateModule", advance ? 1.0f : 0.0f, dt);
    HISTORY_STATE& h = g_history;
    if (!h.initialized) return;
    if (advance) h.clock = GameClock_AdvanceElapsed(dt, h.clock);
    AI_WORLD_FULL* world = AI_GetGameWorld();
    if (h.aiWorldId == 0 || !world || world->id != h.aiWorldId) {
        if (h.aiWorldId == 0) History_Report("AI World ID is null (?)");
    } else {
        h.worldTimeSample = static_cast<float>(world->total_time);
    }
    PresentationRecorders_UpdateFrame();
}

float History_GetTime() { return g_history.clock; }
void History_SetTime(float seconds) { g_history.clock = seconds; }
float History_GetWorldTime() { return g_history.timeBase + g_history.worldTimeSample; }
void History_SetWorldTime(float seconds) { g_history.worldTimeSample = seconds - g_history.timeBase; }
float History_GetFrameWorldTime() { return HistoryBitsFloat(g_history.frameWorldTime); }
void History_SetFrameWorldTime(float seconds) { g_history.frameWorldTime = HistoryFloatBits(seconds); }
int32_t History_GetCurrentPlayIndex() { return g_history.playCounter; }

// ---- Listeners ----

void History_RegisterEventRecordedListener(HISTORY_RECORDED_LISTENER listener) {
    HistoryRegisterListener(g_history.recordedListeners, listener);
}
void History_UnregisterEventRecordedListener(HISTORY_RECORDED_LISTENER listener) {
    HistoryUnregisterListener(g_history.recordedListeners, listener);
}
void History_RegisterEventCopiedListener(HISTORY_COPIED_LISTENER listener) {
    HistoryRegisterListener(g_history.copiedListeners, listener);
}
void History_UnregisterEventCopiedListener(HISTORY_COPIED_LISTENER listener) {
    HistoryUnregisterListener(g_history.copiedListeners, listener);
}

// ---- The store ----

int32_t History_GetEventCount() { return g_history.count; }
int32_t History_GetFirstIndex() { return g_history.firstIndex; }
int32_t History_GetLastIndex() { return g_history.lastIndex; }

HISTORY_EVENT* History_GetEventAt(int32_t index) {
    if (index < 0 || index >= HISTORY_EVENT_CAPACITY) return nullptr;
    return &g_history.events[index];
}

int32_t History_GetEventIndex(const HISTORY_EVENT* event) {
    const HISTORY_EVENT* first = g_history.events;
    if (event < first || event >= first + HISTORY_EVENT_CAPACITY) return -1;
    return static_cast<int32_t>(event - first);
}

HISTORY_EVENT* History_GetPlayRingSlot(int32_t play) {
    if (play < 0) return nullptr;
    return g_history.playStartRing[play % HISTORY_PLAY_RING_SIZE];
}

void History_FreeEvent(HISTORY_EVENT* event) {
    if (!event) return;
    HistoryBuffer_Free(event->data);
    // A play whose start is gone reads as missing rather than as whatever
    // event later lands in the freed entry.
    for (HISTORY_EVENT*& slot : g_history.playStartRing)
        if (slot == event) slot = nullptr;
    HistoryClearEntry(event);
}

void History_Check() {
    const HISTORY_STATE& h = g_history;
    if (h.firstIndex < 0) History_Report("history database consistency check failed - first item index is corrupt");
    if (h.lastIndex >= h.count && !(h.lastIndex == 0 && h.count == 0))
        History_Report("history database consistency check failed - last item index is corrupt");
    // An entry the store has handed out but not yet filled (free) is no
    // part of the order.
    for (int32_t i = 1; i < h.count && i < HISTORY_EVENT_CAPACITY; ++i) {
        const HISTORY_EVENT& older = h.events[i - 1];
        const HISTORY_EVENT& newer = h.events[i];
        if (newer.state != HISTORY_EVENT_STATE_USED) continue;
        if (older.time > newer.time || older.worldTime > newer.worldTime) {
            History_Report("history database consistency check failed - event list corrupt");
            return;
        }
    }
}

// ---- The buffer ----

void* HistoryBuffer_Allocate(int32_t size) {
    HISTORY_BUFFER& buffer = HistoryBuffer();
    if (!buffer.block || size <= 0) return nullptr;
    return buffer.heap.Allocate(static_cast<uint64_t>(size), 0, 0, KZ_FILE_HASH, __LINE__);
}

void HistoryBuffer_Free(void* block) {
    if (block) HistoryBuffer().heap.Free(block, KZ_FILE_HASH, __LINE__);
}

uint64_t HistoryBuffer_GetUsedBytes() {
    HISTORY_BUFFER& buffer = HistoryBuffer();
    return buffer.block ? buffer.heap.GetUsedBytes() : 0;
}
