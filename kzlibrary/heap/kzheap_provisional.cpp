// Stand-in for the global heap until the general heap exists: blocks come from
// the C library with a small header that remembers the original pointer.
#include <cstdlib>
#include <cstring>
#include <new>

#include "kzlibrary/heap/kzheap.h"

namespace {

struct ProvisionalHeader {
    void* original;
    uint64_t size;
};

void* ProvisionalAllocate(uint64_t size, uint32_t flags, uint32_t alignment) {
    if (alignment < 16) alignment = 16;
    if (size > (uint64_t{1} << 40)) return nullptr;
    size_t total = size + alignment + sizeof(ProvisionalHeader);
    char* raw = static_cast<char*>(std::malloc(total));
    if (!raw) return nullptr;
    uintptr_t user = (reinterpret_cast<uintptr_t>(raw) + sizeof(ProvisionalHeader) + alignment - 1) &
                     ~static_cast<uintptr_t>(alignment - 1);
    auto* header = reinterpret_cast<ProvisionalHeader*>(user) - 1;
    header->original = raw;
    header->size = size;
    if (flags & KZHEAP_FLAG_ZERO) std::memset(reinterpret_cast<void*>(user), 0, size);
    return reinterpret_cast<void*>(user);
}

}  // namespace

void* KZHeap_Allocate(uint64_t size, string_crc, int, uint32_t alignment, int) {
    return ProvisionalAllocate(size, 0, alignment);
}

void* KZHeap_AllocateTagged(uint64_t size, uint32_t flags, string_crc, int, uint32_t alignment, int) {
    return ProvisionalAllocate(size, flags, alignment);
}

void* KZHeap_AllocateFrom(uint64_t size, KZHEAPINTERFACE*, uint32_t flags, string_crc, int, uint32_t alignment,
                          int) {
    return ProvisionalAllocate(size, flags, alignment);
}

void KZHeap_Free(void* block) {
    if (!block) return;
    std::free((static_cast<ProvisionalHeader*>(block) - 1)->original);
}

void KZHeap_FreeTagged(void* block, string_crc, int) { KZHeap_Free(block); }
