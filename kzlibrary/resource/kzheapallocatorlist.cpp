#include "kzlibrary/resource/kzheapallocatorlist.h"

#include <initializer_list>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzonline_heap.h"
#include "kzlibrary/resource/kzresourcepackage.h"

void* HEAP_ALLOCATOR_LIST::HEAP_ALLOCATOR::Allocate(uint64_t size, uint32_t alignment, string_crc file_hash,
                                                    int line) {
    return KZResourceAllocator_AllocateFromHeap(heap, size, alignment, flags, file_hash, line);
}

int HEAP_ALLOCATOR_LIST::HEAP_ALLOCATOR::Free(void* block) {
    KZResourceAllocator_FreeToHeap(heap, block);
    return 1;
}

void HEAP_ALLOCATOR_LIST::Build(KZHEAPINTERFACE* first_heap, KZHEAPINTERFACE* second_heap, uint32_t flags) {
    if (!IsEmpty()) return;
    if (!first_heap) first_heap = KZHeap_GetGlobalHeap();
    if (!second_heap) second_heap = Online_GetHeap();
    struct {
        HEAP_ALLOCATOR* allocator;
        string_crc section;
        KZHEAPINTERFACE* heap;
    } const bindings[] = {
        {&context_data, KZRESOURCE_SECTION::CONTEXT_DATA, first_heap},
        {&dram, KZRESOURCE_SECTION::DRAM, first_heap},
        {&vram, KZRESOURCE_SECTION::VRAM, second_heap},
    };
    for (const auto& binding : bindings) {
        binding.allocator->section_hash = binding.section;
        binding.allocator->heap = binding.heap;
        binding.allocator->flags = flags;
        sentinel.LinkBack(binding.allocator);
    }
}

void HEAP_ALLOCATOR_LIST::Reset() {
    if (IsEmpty()) return;
    for (HEAP_ALLOCATOR* allocator : {&context_data, &dram, &vram}) {
        allocator->Unlink();
        allocator->section_hash = 0;
        allocator->heap = nullptr;
        allocator->flags = 0;
    }
    while (!IsEmpty()) sentinel.next->Unlink();
}

bool HEAP_ALLOCATOR_LIST::FindHeap(string_crc section_hash, KZHEAPINTERFACE** out_heap, uint32_t* out_flags) const {
    KZRESOURCEALLOCATOR* allocator = sentinel.Find(section_hash);
    if (!allocator) return false;
    // Allocators of other kinds placed in the list answer with their heap.
    auto* own = KZ_Cast<HEAP_ALLOCATOR>(allocator);
    if (out_heap) *out_heap = allocator->GetHeap();
    if (out_flags) *out_flags = own ? own->flags : 0;
    return true;
}
