#include "common/media/kztimer.h"

#include <cmath>

namespace {
bool IsQueue(int32_t queue) { return queue >= 0 && queue < KZTIMER_QUEUE_COUNT; }

void Reset(KZTIMER_QUEUE* q) {
    for (int32_t i = 0; i < KZTIMER_ENTRY_COUNT; ++i) {
        q->entries[i] = KZTIMER_ENTRY{0.0f, KZTIMER_END, nullptr, nullptr};
        q->free_list[i] = i;
    }
    q->free_count = KZTIMER_ENTRY_COUNT;
    q->first = KZTIMER_END;
}

// Empty from the first use on: a queue the boot has not reset yet must not
// take entry 0 for a pending timer.
KZTIMER_QUEUE* Queues() {
    static KZTIMER_QUEUE* const queues = [] {
        static KZTIMER_QUEUE storage[KZTIMER_QUEUE_COUNT];
        for (KZTIMER_QUEUE& q : storage) Reset(&q);
        return storage;
    }();
    return queues;
}
}  // namespace

KZTIMER_QUEUE* KZTimer_GetQueue(int32_t queue) { return IsQueue(queue) ? &Queues()[queue] : nullptr; }

void KZTimer_ResetQueue(int32_t queue) {
    if (KZTIMER_QUEUE* q = KZTimer_GetQueue(queue)) Reset(q);
}

int32_t KZTimer_Add(int32_t queue, float seconds, KZTIMER_CALLBACK callback, void* argument) {
    KZTIMER_QUEUE* q = KZTimer_GetQueue(queue);
    if (!q || !callback || q->free_count <= 0) return -1;
    // A span that is not a number would never fall due and block the queue behind it.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    int32_t index = q->free_list[--q->free_count];
    KZTIMER_ENTRY& entry = q->entries[index];
    entry.callback = callback;
    entry.argument = argument;

    // Walk the delta list to the first timer due later; equal times keep the order they were added in.
    int32_t* link = &q->first;
    while (*link != KZTIMER_END && q->entries[*link].delta <= seconds) {
        seconds -= q->entries[*link].delta;
        link = &q->entries[*link].next;
    }
    entry.delta = seconds;
    entry.next = *link;
    if (entry.next != KZTIMER_END) q->entries[entry.next].delta -= seconds;
    *link = index;
    return index;
}

void KZTimer_UpdateQueue(int32_t queue, float dt) {
    KZTIMER_QUEUE* q = KZTimer_GetQueue(queue);
    if (!q || !(dt >= 0.0f)) return;
    while (q->first != KZTIMER_END) {
        KZTIMER_ENTRY& head = q->entries[q->first];
        if (head.delta > dt) {
            head.delta -= dt;
            return;
        }
        dt -= head.delta;
        int32_t index = q->first;
        q->first = head.next;
        KZTIMER_CALLBACK callback = head.callback;
        void* argument = head.argument;
        head = KZTIMER_ENTRY{0.0f, KZTIMER_END, nullptr, nullptr};
        q->free_list[q->free_count++] = index;
        // The entry is free before the call, so a callback may add a timer again.
        callback(argument);
    }
}
