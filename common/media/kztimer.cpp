#include "common/media/kztimer.h"

namespace {
bool TimerIsQueue(int32_t queue) { return queue >= 0 && queue < KZTIMER_QUEUE_COUNT; }

void TimerInit(KZTIMER_QUEUE* q) {
    for (int32_t i = 0; i < KZTIMER_ENTRY_COUNT; ++i) {
        q->entries[i] = KZTIMER_ENTRY{-1, nullptr, nullptr, 0.0f, KZTIMER_END};
        q->free_ring[i] = i;
    }
    q->take = 0;
    q->give_back = 0;
    q->first = KZTIMER_END;
    q->next_serial = 0;
}

// Empty from the first use on: a queue the boot has not set up yet must not
// fire garbage.
KZTIMER_QUEUE* TimerQueues() {
    static KZTIMER_QUEUE* const queues = [] {
        static KZTIMER_QUEUE storage[KZTIMER_QUEUE_COUNT];
        for (KZTIMER_QUEUE& q : storage) TimerInit(&q);
        return storage;
    }();
    return queues;
}

void TimerInsertPending(KZTIMER_QUEUE* q, int32_t index, float delay) {
    KZTIMER_ENTRY& entry = q->entries[index];
    if (q->first == KZTIMER_END) {
        entry.delta = delay;
        entry.next = KZTIMER_END;
        q->first = index;
        return;
    }
    KZTIMER_ENTRY& head = q->entries[q->first];
    if (delay < head.delta) {
        entry.delta = delay;
        entry.next = q->first;
        head.delta -= delay;
        q->first = index;
        return;
    }
    // A timer due with the first one goes after it; one whose remaining delay
    // equals a later timer's delta goes before that timer.
    int32_t before = q->first;
    float remaining = delay - head.delta;
    while (q->entries[before].next != KZTIMER_END && q->entries[q->entries[before].next].delta < remaining) {
        before = q->entries[before].next;
        remaining -= q->entries[before].delta;
    }
    entry.delta = remaining;
    entry.next = q->entries[before].next;
    if (entry.next != KZTIMER_END) q->entries[entry.next].delta -= remaining;
    q->entries[before].next = index;
}
}  // namespace

KZTIMER_QUEUE* KZTimer_GetQueue(int32_t queue) { return TimerIsQueue(queue) ? &TimerQueues()[queue] : nullptr; }

void KZTimer_InitQueue(int32_t queue) {
    if (KZTIMER_QUEUE* q = KZTimer_GetQueue(queue)) TimerInit(q);
}

void KZTimer_ResetQueue(int32_t queue) { KZTimer_InitQueue(queue); }

int32_t KZTimer_GetPendingCount(int32_t queue) {
    const KZTIMER_QUEUE* q = KZTimer_GetQueue(queue);
    if (!q) return 0;
    int32_t count = 0;
    for (int32_t i = q->first; i != KZTIMER_END; i = q->entries[i].next) ++count;
    return count;
}

int32_t KZTimer_Add(int32_t queue, float delay, KZTIMER_CALLBACK callback, void* argument) {
    KZTIMER_QUEUE* q = KZTimer_GetQueue(queue);
    if (!q || !callback) return -1;
    if ((q->take + 1) % KZTIMER_ENTRY_COUNT == q->give_back) return -1;
    // A delay that is not a number would never fall due and block the queue behind it.
    if (!(delay > 0.0f)) delay = 0.0f;
    const int32_t index = q->free_ring[q->take];
    q->take = (q->take + 1) % KZTIMER_ENTRY_COUNT;
    KZTIMER_ENTRY& entry = q->entries[index];
    entry.callback = callback;
    entry.argument = argument;
    entry.serial = q->next_serial;
    q->next_serial = (q->next_serial + 1) % KZTIMER_SERIAL_COUNT;
    TimerInsertPending(q, index, delay);
    return entry.serial;
}

void KZTimer_UpdateQueue(int32_t queue, float elapsed) {
    KZTIMER_QUEUE* q = KZTimer_GetQueue(queue);
    if (!q || !(elapsed >= 0.0f)) return;
    // Only the first timer examined takes the elapsed time; later ones carry
    // the overshoot of the timers fired before them.
    float step = elapsed;
    while (q->first != KZTIMER_END) {
        const int32_t index = q->first;
        KZTIMER_ENTRY& head = q->entries[index];
        head.delta -= step;
        step = 0.0f;
        if (head.delta > 0.0f) return;
        KZTIMER_CALLBACK callback = head.callback;
        void* argument = head.argument;
        const float overshoot = head.delta;
        q->first = head.next;
        if (q->first != KZTIMER_END) q->entries[q->first].delta += overshoot;
        head = KZTIMER_ENTRY{-1, nullptr, nullptr, 0.0f, KZTIMER_END};
        q->free_ring[q->give_back] = index;
        q->give_back = (q->give_back + 1) % KZTIMER_ENTRY_COUNT;
        // The entry is free and unlinked before the call, so a callback may
        // add a timer, which fires in this update when already due.
        callback(argument);
    }
}
