#include "kzlibrary/resource/kzresourcehandler.h"

#include "kzlibrary/core/kzring.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzresourcecontext.h"

// ---------------------------------------------------------------------------
// Handlers

KZRESOURCEHANDLER::KZRESOURCEHANDLER(string_crc type) : type_hash(type), previous(this), next(this) {}

KZRESOURCEHANDLER::~KZRESOURCEHANDLER() { Unlink(); }

void KZRESOURCEHANDLER::Unlink() { KZRing_Unlink(this); }

int KZRESOURCEHANDLER::IsWorkerSafe(string_crc) { return 0; }

int KZRESOURCEHANDLER::Init(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*) { return 0; }

int KZRESOURCEHANDLER::InitInContext(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                     KZRESOURCECONTEXT* context, int, int) {
    return Init(record, package, context);
}

int KZRESOURCEHANDLER::DeinitSimple(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package) {
    return Deinit(record, package, nullptr);
}

int KZRESOURCEHANDLER::Deinit(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*) { return 1; }

void KZRESOURCEHANDLER::Describe(KZSTRINGBUFFER*, KZSTATICCONTEXT_SECTION*, int32_t, int32_t,
                                 KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*) {}

KZRESOURCEHANDLER_SENTINEL::~KZRESOURCEHANDLER_SENTINEL() {
    // Handlers outliving their list must not point at it.
    while (!KZRing_IsEmpty(this)) next->Unlink();
}

void KZRESOURCEHANDLER_SENTINEL::RegisterHandler(KZRESOURCEHANDLER* handler) {
    if (!handler || handler == this) return;
    handler->Unlink();
    KZRing_LinkAfter(handler, this);
}

void KZRESOURCEHANDLER_SENTINEL::LinkBack(KZRESOURCEHANDLER* handler) {
    if (!handler || handler == this) return;
    handler->Unlink();
    KZRing_LinkBefore(handler, this);
}

KZRESOURCEHANDLER* KZRESOURCEHANDLER_SENTINEL::Find(string_crc type) const {
    for (KZRESOURCEHANDLER* handler = next; handler != this; handler = handler->next)
        if (handler->type_hash == type) return handler;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Allocators

KZRESOURCEALLOCATOR::KZRESOURCEALLOCATOR(string_crc section, uint32_t temporary_flag)
    : section_hash(section), temporary(temporary_flag), previous(this), next(this) {}

KZRESOURCEALLOCATOR::~KZRESOURCEALLOCATOR() { Unlink(); }

void KZRESOURCEALLOCATOR::Unlink() { KZRing_Unlink(this); }

KZHEAPINTERFACE* KZRESOURCEALLOCATOR::GetHeap() { return nullptr; }

void* KZRESOURCEALLOCATOR::Allocate(uint64_t, uint32_t, string_crc, int) { return nullptr; }

int KZRESOURCEALLOCATOR::Free(void*) { return 0; }

KZRESOURCEALLOCATOR_SENTINEL::~KZRESOURCEALLOCATOR_SENTINEL() {
    while (!KZRing_IsEmpty(this)) next->Unlink();
}

void KZRESOURCEALLOCATOR_SENTINEL::LinkFront(KZRESOURCEALLOCATOR* allocator) {
    if (!allocator || allocator == this) return;
    allocator->Unlink();
    KZRing_LinkAfter(allocator, this);
}

void KZRESOURCEALLOCATOR_SENTINEL::LinkBack(KZRESOURCEALLOCATOR* allocator) {
    if (!allocator || allocator == this) return;
    allocator->Unlink();
    KZRing_LinkBefore(allocator, this);
}

KZRESOURCEALLOCATOR* KZRESOURCEALLOCATOR_SENTINEL::Find(string_crc section) const {
    for (KZRESOURCEALLOCATOR* allocator = next; allocator != this; allocator = allocator->next)
        if (allocator->section_hash == section) return allocator;
    return nullptr;
}

void* KZResourceAllocator_AllocateFromHeap(KZHEAPINTERFACE* heap, uint64_t size, uint32_t alignment, uint32_t flags,
                                           string_crc file_hash, int line) {
    return heap ? heap->Allocate(size, alignment, flags, file_hash, line) : nullptr;
}

void KZResourceAllocator_FreeToHeap(KZHEAPINTERFACE* heap, void* block) {
    if (heap && block) heap->Free(block, 0, 0);
}

void* KZRESOURCEGLOBAL_HEAP_ALLOCATOR::Allocate(uint64_t size, uint32_t alignment, string_crc file_hash, int line) {
    return KZResourceAllocator_AllocateFromHeap(heap, size, alignment, high_end ? KZHEAP_FLAG_HIGH : 0, file_hash,
                                                line);
}

int KZRESOURCEGLOBAL_HEAP_ALLOCATOR::Free(void* block) {
    KZResourceAllocator_FreeToHeap(heap, block);
    return 1;
}

// ---------------------------------------------------------------------------
// Start-up registration of global handlers

KZRESOURCEHANDLER_REGISTRATION::KZRESOURCEHANDLER_REGISTRATION(KZRESOURCEHANDLER* handler_value,
                                                               KZRESOURCEHANDLER_SENTINEL* list_value)
    : handler(handler_value), list(list_value) {
    KZLibrary_RegisterInitFunction(KZLibrary_GetRecord(), this, 0);
}

KZRESOURCEHANDLER_REGISTRATION::~KZRESOURCEHANDLER_REGISTRATION() {
    if (handler) handler->Unlink();
}

void KZRESOURCEHANDLER_REGISTRATION::Init() { (list ? list : KZResource_GetGlobal())->RegisterHandler(handler); }
