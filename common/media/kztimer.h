// Timer queues: callbacks that fire once a span of time has passed. Queue 0
// runs on real time (the main loop advances it every pass), queue 1 on game
// time, so its timers stop while a game is paused. Pending timers form a
// delta list: every entry keeps the time after its predecessor, so an update
// touches only the timers that fall due.
#pragma once

#include <cstdint>

constexpr int32_t KZTIMER_QUEUE_COUNT = 2;
constexpr int32_t KZTIMER_QUEUE_REALTIME = 0;
constexpr int32_t KZTIMER_QUEUE_GAMETIME = 1;
constexpr int32_t KZTIMER_ENTRY_COUNT = 16;
// One ring position always stays empty to tell a full ring from an empty one.
constexpr int32_t KZTIMER_MAX_PENDING = KZTIMER_ENTRY_COUNT - 1;
constexpr int32_t KZTIMER_SERIAL_COUNT = 10000;
// Ends the delta list and every entry's link.
constexpr int32_t KZTIMER_END = -1;

using KZTIMER_CALLBACK = void (*)(void* argument);

struct KZTIMER_ENTRY {
    int32_t serial;  // -1 once fired
    KZTIMER_CALLBACK callback;
    void* argument;
    float delta;  // seconds after the previous pending entry; the first's: from now
    int32_t next;
};

struct KZTIMER_QUEUE {
    KZTIMER_ENTRY entries[KZTIMER_ENTRY_COUNT];
    // Free entry indices: handed out at take, given back at give_back (both modulo 16).
    int32_t free_ring[KZTIMER_ENTRY_COUNT];
    int32_t take;
    int32_t give_back;
    int32_t first;  // first pending entry, KZTIMER_END when none
    int32_t next_serial;
};

// The queue, or null for an index outside 0-1.
KZTIMER_QUEUE* KZTimer_GetQueue(int32_t queue);
// Drops every pending timer uncalled: free ring 0..15, no pending entry, serial 0.
void KZTimer_InitQueue(int32_t queue);
// The boot's name for the same.
void KZTimer_ResetQueue(int32_t queue);
int32_t KZTimer_GetPendingCount(int32_t queue);
// Fires the callback once the delay has passed on the queue. Answers the
// timer's serial (0..9999, wrapping), or -1 when the queue is full, unknown
// or the callback null.
int32_t KZTimer_Add(int32_t queue, float delay, KZTIMER_CALLBACK callback, void* argument);
// Advances the queue by the elapsed seconds and fires, in order, every timer
// that fell due; the overshoot carries to the next pending timer.
void KZTimer_UpdateQueue(int32_t queue, float elapsed);
