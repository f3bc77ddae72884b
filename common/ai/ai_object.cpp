#include "common/ai/ai_object.h"

namespace {

// The deletion list: a circular list through the objects' own links, with
// a sentinel that never holds an object.
AI_REFERENCE_COUNTED_OBJECT g_sentinel_storage;
int32_t g_deferred_count = 0;
int32_t g_deferral_on = 0;
int32_t g_failures_pending = 0;

AI_REFERENCE_COUNTED_OBJECT* Sentinel() {
    AI_REFERENCE_COUNTED_OBJECT* sentinel = &g_sentinel_storage;
    if (!sentinel->deferred_next) {
        sentinel->deferred_next = sentinel;
        sentinel->deferred_previous = sentinel;
    }
    return sentinel;
}

void Unlink(AI_REFERENCE_COUNTED_OBJECT* object) {
    object->deferred_previous->deferred_next = object->deferred_next;
    object->deferred_next->deferred_previous = object->deferred_previous;
    object->deferred_previous = nullptr;
    object->deferred_next = nullptr;
}

void AppendDeferred(AI_REFERENCE_COUNTED_OBJECT* object) {
    AI_REFERENCE_COUNTED_OBJECT* sentinel = Sentinel();
    object->deferred_previous = sentinel->deferred_previous;
    object->deferred_next = sentinel;
    sentinel->deferred_previous->deferred_next = object;
    sentinel->deferred_previous = object;
    ++g_deferred_count;
}

}  // namespace

void AiRefPtr_AddReference(AI_REFERENCE_COUNTED_OBJECT* object) {
    if (object) ++object->reference_count;
}

AI_REFERENCE_COUNTED_OBJECT* AiRefPtr_ReleaseCount(AI_REFERENCE_COUNTED_OBJECT* object) {
    if (!object) return nullptr;
    if (--object->reference_count > 0) return object;
    const bool waits = object->DefersDeletion() && g_deferral_on;
    AiRefPtr_ReleaseObject(object);
    return waits ? object : nullptr;
}

void AiRefPtr_ReleaseObject(AI_REFERENCE_COUNTED_OBJECT* object) {
    if (object->DefersDeletion() && g_deferral_on) {
        // Already waiting (released, revived and released again): once is enough.
        if (!object->deferred_next) AppendDeferred(object);
        return;
    }
    delete object;
}

void AI_FlushDeferredList() {
    AI_REFERENCE_COUNTED_OBJECT* sentinel = Sentinel();
    // The head is read again after every deletion: a destructor may release
    // further states, which join the tail and die in this same call.
    while (sentinel->deferred_next != sentinel) {
        AI_REFERENCE_COUNTED_OBJECT* object = sentinel->deferred_next;
        Unlink(object);
        --g_deferred_count;
        // A state picked up again after its release lives on.
        if (object->reference_count <= 0) delete object;
    }
}

int32_t AI_GetDeferredCount() { return g_deferred_count; }
void AI_SetDeferredDeletion(int32_t on) { g_deferral_on = on ? 1 : 0; }
int32_t AI_IsDeferredDeletionOn() { return g_deferral_on; }

void AiHeap_FailNextAllocations(int32_t count) { g_failures_pending = count; }

bool AiHeap_ShouldFail() {
    if (g_failures_pending <= 0) return false;
    --g_failures_pending;
    return true;
}
