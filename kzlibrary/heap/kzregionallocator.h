// A first-fit allocator over memory regions given to it, for small fixed
// budgets (a cache in one 4 KiB block): it never grows, so a full region
// refuses further allocations.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZREGIONALLOCATOR {
public:
    static constexpr uint64_t kGranule = 16;

    // Starts empty.
    void Init();
    // Adds the memory as free space; false when it cannot hold one granule.
    bool AddRegion(void* memory, uint64_t size);
    // The first free run that fits the size at the alignment (a power of two;
    // 0 means 16). The granted size (the size rounded up to 16) is written out.
    // Null when nothing fits.
    void* Allocate(uint64_t size, uint64_t* granted_size, uint64_t alignment);
    // Returns a block with the size it was asked or granted with. Blocks that
    // overlap free space (freed twice, or never allocated) are refused: false.
    bool Free(void* block, uint64_t size);
    // Bytes of free space.
    uint64_t FreeBytes() const;

private:
    struct RUN {
        RUN* next;
        uint64_t size;
    };
    RUN* free_runs_ = nullptr;  // sorted by address, neighbours merged
};
