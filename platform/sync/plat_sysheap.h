// The C library's allocator with the extras the engine's system heap needs.
//
// glibc has no aligned reallocation and no heap walk, so every block carries a
// small header that links it into one locked list of live blocks: the walk is
// an honest walk of the blocks made here, not of the whole C library heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Aligned allocation; alignment is raised to a power of two of at least 16.
// Size 0 gives null. The byte just before the block is always 0.
void* SysHeapAllocate(size_t size, size_t alignment);
// Moves the block when it must; null on failure with the old block intact.
// Size 0 frees the block and gives null; a null block allocates.
void* SysHeapReallocate(void* block, size_t size, size_t alignment);
// Null is ignored.
void SysHeapFree(void* block);
// The size the block was allocated with.
size_t SysHeapBlockSize(const void* block);
// Number of live blocks and their bytes.
size_t SysHeapBlockCount();

// One step of a walk over the live blocks in allocation order. Start with a
// zeroed record; each call moves to the next block and answers false at the
// end. The caller keeps allocations and frees from running between the calls.
struct SysHeapWalkEntry {
    void* block;
    size_t size;
    bool free;  // always false: freed blocks leave the list
};
bool SysHeapWalkNext(SysHeapWalkEntry* entry);

// Memory figures of the process and the machine: the virtual address space in
// use by this process and the physical memory still available. False when the
// system does not answer.
bool MemoryStatus(uint64_t* used_virtual_bytes, uint64_t* available_physical_bytes);

}  // namespace plat
