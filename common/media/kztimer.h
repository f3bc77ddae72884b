// Timer queues: callbacks that fire once a span of time has passed. Queue 0
// runs on real time (the main loop advances it every pass), queue 1 on game
// time. Each queue holds at most 16 pending timers in a delta list: every
// entry keeps the time after its predecessor, so an update touches only the
// timers that fall due.
#pragma once

#include <cstdint>

constexpr int32_t KZTIMER_QUEUE_COUNT = 2;
constexpr int32_t KZTIMER_QUEUE_REALTIME = 0;
constexpr int32_t KZTIMER_QUEUE_GAMETIME = 1;
constexpr int32_t KZTIMER_ENTRY_COUNT = 16;
// Ends the delta list and every entry's link.
constexpr int32_t KZTIMER_END = -1;

using KZTIMER_CALLBACK = void (*)(void* argument);

struct KZTIMER_ENTRY {
    float delta;  // seconds after the previous entry of the delta list
    int32_t next;
    KZTIMER_CALLBACK callback;
    void* argument;
};

struct KZTIMER_QUEUE {
    KZTIMER_ENTRY entries[KZTIMER_ENTRY_COUNT];
    // Stack of free entry indices; free_list[i] = i after a reset.
    int32_t free_list[KZTIMER_ENTRY_COUNT];
    int32_t free_count;
    int32_t first;  // first entry of the delta list, KZTIMER_END when empty
};

// The queue, or null for an index outside 0-1.
KZTIMER_QUEUE* KZTimer_GetQueue(int32_t queue);
// Drops every pending timer: all 16 entries free, the delta list empty.
void KZTimer_ResetQueue(int32_t queue);
// Fires the callback once seconds have passed on the queue; the entry index,
// or -1 when the queue is full, the queue unknown or the callback null.
int32_t KZTimer_Add(int32_t queue, float seconds, KZTIMER_CALLBACK callback, void* argument);
// Advances the queue by dt seconds and fires, in order, every timer that fell due.
void KZTimer_UpdateQueue(int32_t queue, float dt);
