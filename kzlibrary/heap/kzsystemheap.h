// The heap over the C library's allocator: one per process, the parent from
// which the global heap takes its regions. Blocks may move on reallocation.
// Its blocks are not in the heap registry: free them through this heap, never
// through KZHeap_Free.
#pragma once

#include "kzlibrary/heap/kzheapinterface.h"

class KZSYSTEMHEAP : public KZHEAPINTERFACE {
    KZ_CLASS("KZSYSTEMHEAP", KZHEAPINTERFACE)

    void* AllocateBlock(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash, int line) override;
    void FreeBlock(void* block, string_crc file_hash, int line) override;
    void* ReallocateBlock(void* block, uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash,
                          int line) override;
    void* ResizeBlock(void* block, void* target, uint64_t size, string_crc file_hash, int line) override;
    // The process's virtual address space in use.
    uint64_t GetUsedBytes() override;
    // The physical memory still available; 0 when the system does not say.
    uint64_t GetFreeBytes() override;
    uint64_t GetBlockSize(KZHEAPLOCK* walk, void* block) override;
    uint64_t GetBlockSize(void* block) override;
    int IsFreeBlock(KZHEAPLOCK* walk, void* block) override;
    int IsFreeBlock(void* block) override;
    // Walks the blocks made by this heap, in allocation order.
    void* BeginWalk(KZHEAPLOCK* walk) override;
    void* NextWalk(KZHEAPLOCK* walk) override;
};
