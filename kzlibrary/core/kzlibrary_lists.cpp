#include "kzlibrary/core/kzlibrary_lists.h"

#include <new>

#include "kzlibrary/core/kzring.h"
#include "kzlibrary/thread/kzcriticalsection.h"
#include "kzlibrary/thread/kzticks.h"

namespace KZLIBRARY {

namespace {

// The head of the init ring. It lives in static storage and is built by
// whichever list operation comes first, so that registrations made by static
// initialisers in any order find it.
class INIT_FUNCTION_SENTINEL final : public INIT_FUNCTION {
    KZ_CLASS("KZLIBRARY::INIT_FUNCTION_SENTINEL", INIT_FUNCTION)
    void Init() override {}
};

alignas(INIT_FUNCTION_SENTINEL) unsigned char g_init_head_storage[sizeof(INIT_FUNCTION_SENTINEL)];
INIT_FUNCTION* g_init_head = nullptr;
RECORD g_record = {};

INIT_FUNCTION* InitHead() {
    if (!g_init_head) {
        // Never destroyed: nothing is torn down at process exit.
        g_init_head = new (g_init_head_storage) INIT_FUNCTION_SENTINEL();
        g_init_head->priority = 0;
    }
    return g_init_head;
}

class UPDATE_FUNCTION_SENTINEL final : public UPDATE_FUNCTION {
    KZ_CLASS("KZLIBRARY::UPDATE_FUNCTION_SENTINEL", UPDATE_FUNCTION)
    void Update() override {}
};

// The head of the update ring and the lock that guards it and every
// registration of update functions.
struct UPDATE_RING {
    UPDATE_RING() { KZCriticalSection_Init(&lock); }
    UPDATE_FUNCTION_SENTINEL head;
    KZCRITICALSECTION lock;
};

UPDATE_RING& UpdateRing() {
    // Built by the first list operation, also during static initialisation on
    // any thread, and never destroyed: nodes in static storage unlink
    // themselves during exit.
    alignas(UPDATE_RING) static unsigned char storage[sizeof(UPDATE_RING)];
    static UPDATE_RING* ring = new (storage) UPDATE_RING();
    return *ring;
}

}  // namespace

UPDATE_FUNCTION::UPDATE_FUNCTION()
    : accumulated_ticks(0), priority(UPDATE_MARKER_PRIORITY), previous(this), next(this), reserved(0) {}

UPDATE_FUNCTION::~UPDATE_FUNCTION() { KZLibrary_UnlinkUpdateFunction(this); }

INIT_FUNCTION::INIT_FUNCTION() : previous(this), next(this), priority(0) {}

INIT_FUNCTION::~INIT_FUNCTION() { Unlink(); }

void INIT_FUNCTION::Unlink() {
    previous->next = next;
    next->previous = previous;
    previous = next = this;
}

INIT_FUNCTION_CALL::INIT_FUNCTION_CALL(void (*function_value)(), string_crc name_hash_value, int32_t priority_value)
    : function(function_value), name_hash(name_hash_value) {
    KZLibrary_RegisterInitFunction(KZLibrary_GetRecord(), this, priority_value);
}

void INIT_FUNCTION_CALL::Init() { function(); }

string_crc* INIT_FUNCTION_CALL::GetNameHash(string_crc* out) const {
    *out = name_hash;
    return out;
}

}  // namespace KZLIBRARY

using KZLIBRARY::INIT_FUNCTION;
using KZLIBRARY::UPDATE_FUNCTION;

KZLIBRARY::RECORD* KZLibrary_GetRecord() { return &KZLIBRARY::g_record; }

void KZLibrary_RegisterInitFunction(KZLIBRARY::RECORD*, INIT_FUNCTION* node, int32_t priority) {
    INIT_FUNCTION* head = KZLIBRARY::InitHead();
    node->priority = priority;
    INIT_FUNCTION* before = head->next;
    while (before != head && before->priority >= priority) before = before->next;
    node->next = before;
    node->previous = before->previous;
    before->previous->next = node;
    before->previous = node;
}

void KZLibrary_RunInitFunctions(KZLIBRARY::RECORD* record) {
    if (record->initialised) return;
    INIT_FUNCTION* head = KZLIBRARY::InitHead();
    for (INIT_FUNCTION* node = head->next; node != head;) {
        node->Init();
        // Read after Init returned: a node inserted behind this one runs too.
        node = node->next;
    }
    record->initialised = 1;
}

INIT_FUNCTION* KZLibrary_FirstInitFunction() {
    INIT_FUNCTION* head = KZLIBRARY::InitHead();
    return head->next == head ? nullptr : head->next;
}

INIT_FUNCTION* KZLibrary_NextInitFunction(INIT_FUNCTION* node) {
    INIT_FUNCTION* head = KZLIBRARY::InitHead();
    return node->next == head ? nullptr : node->next;
}

int KZLibrary_RegisterUpdateFunction(KZLIBRARY::RECORD*, UPDATE_FUNCTION* node, int32_t priority) {
    KZLIBRARY::UPDATE_RING& ring = KZLIBRARY::UpdateRing();
    KZSCOPEDLOCK hold(&ring.lock);
    KZRing_Unlink(node);
    node->priority = priority;
    // Every node counts here, a running pass's cursor included: a node
    // registered during a pass lands before the cursor and first runs next pass.
    UPDATE_FUNCTION* before = ring.head.next;
    while (before != &ring.head && before->priority >= priority) before = before->next;
    KZRing_LinkBefore(node, before);
    return 1;
}

void KZLibrary_RemoveUpdateFunction(KZLIBRARY::RECORD*, UPDATE_FUNCTION* node) { KZLibrary_UnlinkUpdateFunction(node); }

void KZLibrary_UnlinkUpdateFunction(UPDATE_FUNCTION* node) {
    KZLIBRARY::UPDATE_RING& ring = KZLIBRARY::UpdateRing();
    KZSCOPEDLOCK hold(&ring.lock);
    KZRing_Unlink(node);
}

void KZLibrary_RunUpdateFunctions(KZLIBRARY::RECORD* record) {
    KZLIBRARY::UPDATE_RING& ring = KZLIBRARY::UpdateRing();
    UPDATE_FUNCTION* head = &ring.head;
    KZSCOPEDLOCK hold(&ring.lock);
    const uint64_t pass_start = KZSystem_GetTicks();
    // The cursor keeps the pass's place in the ring; the holder keeps the running
    // node out of it, so that the node may unregister, move or destroy itself.
    KZLIBRARY_UPDATE_MARKER cursor, holder;
    KZRing_LinkAfter(&cursor, head);
    for (;;) {
        UPDATE_FUNCTION* node = cursor.next;
        if (node == head) break;
        KZRing_Unlink(&cursor);
        KZRing_LinkAfter(&cursor, node);
        KZRing_Unlink(node);
        KZRing_LinkAfter(node, &holder);

        KZCriticalSection_Leave(&ring.lock);
        const uint64_t start = KZSystem_GetTicks();
        node->Update();
        const uint64_t end = KZSystem_GetTicks();
        KZCriticalSection_Enter(&ring.lock);

        // An empty holder: the node left it (unregistered, moved or destroyed).
        if (KZRing_IsEmpty(&holder)) continue;
        KZRing_Unlink(node);
        KZRing_LinkBefore(node, &cursor);
        node->accumulated_ticks += static_cast<int64_t>(end - start);
    }
    KZRing_Unlink(&cursor);
    record->total_update_ticks += static_cast<int64_t>(KZSystem_GetTicks() - pass_start);
}

UPDATE_FUNCTION* KZLibrary_BeginUpdateIteration(KZLIBRARY::RECORD*) {
    KZLIBRARY::UPDATE_RING& ring = KZLIBRARY::UpdateRing();
    KZCriticalSection_Enter(&ring.lock);
    if (ring.head.next != &ring.head) return ring.head.next;
    KZCriticalSection_Leave(&ring.lock);
    return nullptr;
}

UPDATE_FUNCTION* KZLibrary_NextUpdateIteration(KZLIBRARY::RECORD*, UPDATE_FUNCTION* node) {
    KZLIBRARY::UPDATE_RING& ring = KZLIBRARY::UpdateRing();
    if (node->next != &ring.head) return node->next;
    KZCriticalSection_Leave(&ring.lock);
    return nullptr;
}

void KZLibrary_EndUpdateIteration(KZLIBRARY::RECORD*) { KZCriticalSection_Leave(&KZLIBRARY::UpdateRing().lock); }

void KZLibrary_UnlinkAll(KZLIBRARY::RECORD* record) {
    if (!record->initialised) return;
    INIT_FUNCTION* init_head = KZLIBRARY::InitHead();
    while (init_head->next != init_head) init_head->next->Unlink();
    KZLIBRARY::UPDATE_RING& ring = KZLIBRARY::UpdateRing();
    {
        KZSCOPEDLOCK hold(&ring.lock);
        while (ring.head.next != &ring.head) KZRing_Unlink(ring.head.next);
    }
    record->initialised = 0;
}
