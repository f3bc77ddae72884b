#include "kzlibrary/heap/kzheap.h"

#include <new>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/heap/kzgeneralheap.h"

namespace {

KZHEAPINTERFACE* BuildGlobalHeap() {
    // Never destroyed: blocks of it are freed until the process's last moment.
    alignas(KZHEAP) static unsigned char storage[sizeof(KZHEAP)];
    auto* heap = new (storage) KZHEAP();
    heap->ConstructNamed(0, KZHeap_GetSystemHeap(), 0, u"get_global_heap");
    return heap;
}

KZHEAPINTERFACE* BuildGraphicsHeap() {
    alignas(KZHEAP) static unsigned char storage[sizeof(KZHEAP)];
    auto* heap = new (storage) KZHEAP();
    heap->ConstructNamed(0, KZHeap_GetSystemHeap(), 0, u"graphics_heap");
    return heap;
}

uint32_t WithObjectFlag(uint32_t flags, int object_flag) { return object_flag ? flags | KZHEAP_FLAG_OBJECT : flags; }

template <class CHAR>
CHAR* Duplicate(const CHAR* text, uint64_t capacity, KZHEAPINTERFACE* heap) {
    if (!text || capacity == 0) return nullptr;
    if (!heap) heap = KZHeap_GetGlobalHeap();
    uint64_t length = 0;
    while (length + 1 < capacity && text[length]) ++length;
    auto* copy = static_cast<CHAR*>(heap->Allocate((length + 1) * sizeof(CHAR), alignof(CHAR), 0, KZ_FILE_HASH, __LINE__));
    if (!copy) return nullptr;
    for (uint64_t i = 0; i < length; ++i) copy[i] = text[i];
    copy[length] = 0;
    return copy;
}

}  // namespace

KZHEAPINTERFACE* KZHeap_FindOrShare(string_crc key, KZHEAPINTERFACE* (*build)()) {
    if (auto* shared = static_cast<KZHEAPINTERFACE*>(KZBoot_FindModuleEntry(key))) return shared;
    KZHEAPINTERFACE* heap = build();
    KZBoot_AddModuleEntry(key, heap);
    return heap;
}

KZHEAPINTERFACE* KZHeap_GetGlobalHeap() {
    static KZHEAPINTERFACE* const heap = KZHeap_FindOrShare(KZBOOT_KEY_GLOBAL_HEAP, BuildGlobalHeap);
    return heap;
}

KZHEAPINTERFACE* KZHeap_GetGraphicsHeap() {
    static KZHEAPINTERFACE* const heap = BuildGraphicsHeap();
    return heap;
}

void* KZHeap_Allocate(uint64_t size, string_crc file_hash, int line, uint32_t alignment, int object_flag) {
    KZHEAPINTERFACE* heap = KZHeap_GetGlobalHeap();
    return heap ? heap->Allocate(size, alignment, WithObjectFlag(0, object_flag), file_hash, line) : nullptr;
}

void* KZHeap_AllocateTagged(uint64_t size, uint32_t flags, string_crc file_hash, int line, uint32_t alignment,
                            int object_flag) {
    KZHEAPINTERFACE* heap = KZHeap_GetGlobalHeap();
    return heap ? heap->Allocate(size, alignment, WithObjectFlag(flags, object_flag), file_hash, line) : nullptr;
}

void* KZHeap_AllocateFrom(uint64_t size, KZHEAPINTERFACE* heap, uint32_t flags, string_crc file_hash, int line,
                          uint32_t alignment, int object_flag) {
    return heap ? heap->Allocate(size, alignment, WithObjectFlag(flags, object_flag), file_hash, line) : nullptr;
}

void KZHeap_Free(void* block) {
    if (!block) return;
    KZHeap_FreeTagged(block, 0, 0);
}

void KZHeap_FreeTagged(void* block, string_crc file_hash, int line) {
    if (!block) return;
    if (KZHEAPINTERFACE* owner = KZHeap_FromBlock(block)) owner->Free(block, file_hash, line);
}

kzwchar* KZString_DuplicateWide(const kzwchar* text, uint64_t capacity, KZHEAPINTERFACE* heap) {
    return Duplicate(text, capacity, heap);
}

char* KZString_DuplicateNarrow(const char* text, uint64_t capacity, KZHEAPINTERFACE* heap) {
    return Duplicate(text, capacity, heap);
}
