// Where one owner's package sections take their memory from: a short list
// binding the "CONTEXT_DATA", "DRAM" and "VRAM" sections to heaps and
// allocation flags. It is handed to every context load of its owner as the
// local allocator list, and is embedded in that owner.
#pragma once

#include "kzlibrary/resource/kzresourcehandler.h"

class HEAP_ALLOCATOR_LIST {
public:
    class HEAP_ALLOCATOR : public KZRESOURCEALLOCATOR {
        KZ_CLASS("HEAP_ALLOCATOR_LIST::HEAP_ALLOCATOR", KZRESOURCEALLOCATOR)

        HEAP_ALLOCATOR() = default;

        KZHEAPINTERFACE* GetHeap() override { return heap; }
        // Null without a heap.
        void* Allocate(uint64_t size, uint32_t alignment, string_crc file_hash, int line) override;
        // Always 1; a null block touches no heap.
        int Free(void* block) override;

        KZHEAPINTERFACE* heap = nullptr;
        uint32_t flags = 0;
    };

    HEAP_ALLOCATOR_LIST() = default;
    HEAP_ALLOCATOR_LIST(const HEAP_ALLOCATOR_LIST&) = delete;
    HEAP_ALLOCATOR_LIST& operator=(const HEAP_ALLOCATOR_LIST&) = delete;

    // Only on an empty list: "CONTEXT_DATA" and "DRAM" from the first heap (the
    // global heap when null), "VRAM" from the second (the online heap when
    // null), all with the flags, linked in that order.
    void Build(KZHEAPINTERFACE* first_heap, KZHEAPINTERFACE* second_heap, uint32_t flags);
    // Empties a full list and clears its allocators.
    void Reset();
    // The heap and flags of the first allocator of the section; false (outputs
    // untouched) when there is none.
    bool FindHeap(string_crc section_hash, KZHEAPINTERFACE** out_heap, uint32_t* out_flags) const;

    bool IsEmpty() const { return sentinel.next == &sentinel; }
    // The list to hand to a context load.
    KZRESOURCEALLOCATOR_SENTINEL* GetList() { return &sentinel; }

    KZRESOURCEALLOCATOR_SENTINEL sentinel;
    HEAP_ALLOCATOR context_data;
    HEAP_ALLOCATOR dram;
    HEAP_ALLOCATOR vram;
};
