#include "kzlibrary/core/kzlibrary_lists.h"

#include <new>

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

}  // namespace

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
