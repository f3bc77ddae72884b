#include "kzlibrary/heap/kzsystemheap.h"

#include <new>

#include "kzlibrary/boot/kzboot.h"
#include "platform/sync/plat_sysheap.h"

namespace {

KZHEAPINTERFACE* CreateSystemHeap() {
    if (auto* shared = static_cast<KZHEAPINTERFACE*>(KZBoot_FindModuleEntry(KZBOOT_KEY_SYSTEM_HEAP))) return shared;
    // Never destroyed: blocks of it may be freed during the process's last moments.
    alignas(KZSYSTEMHEAP) static unsigned char storage[sizeof(KZSYSTEMHEAP)];
    auto* heap = new (storage) KZSYSTEMHEAP();
    KZBoot_AddModuleEntryFrom(heap, KZBOOT_KEY_SYSTEM_HEAP, heap);
    return heap;
}

bool FitsAddressSpace(uint64_t size) { return size <= SIZE_MAX; }

}  // namespace

KZHEAPINTERFACE* KZHeap_GetSystemHeap() {
    static KZHEAPINTERFACE* const heap = CreateSystemHeap();
    return heap;
}

void* KZSYSTEMHEAP::AllocateBlock(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash, int line) {
    uint32_t effective = EffectiveFlags(flags);
    if (alignment == 0) alignment = KZHeap_AlignmentFromFlags(effective);
    if (size == 0) return nullptr;
    void* block = FitsAddressSpace(size) ? plat::SysHeapAllocate(size, alignment) : nullptr;
    if (block) return block;
    if (out_of_memory_callback) {
        KZHEAPINTERFACE* other = out_of_memory_callback(this, size, alignment, effective, file_hash, line);
        if (other && other != this) block = other->Allocate(size, alignment, flags, file_hash, line);
        if (block) return block;
    }
    TrapOnFailure();
    return nullptr;
}

void KZSYSTEMHEAP::FreeBlock(void* block, string_crc, int) { plat::SysHeapFree(block); }

void* KZSYSTEMHEAP::ReallocateBlock(void* block, uint64_t size, uint32_t alignment, uint32_t flags,
                                    string_crc file_hash, int line) {
    if (size == 0) {
        plat::SysHeapFree(block);
        return nullptr;
    }
    if (!block) return AllocateBlock(size, alignment, flags, file_hash, line);
    uint32_t effective = EffectiveFlags(flags);
    if (alignment == 0) alignment = KZHeap_AlignmentFromFlags(effective);
    void* moved = FitsAddressSpace(size) ? plat::SysHeapReallocate(block, size, alignment) : nullptr;
    if (moved) return moved;
    // The callback is told, but the block stays where it is: nothing can move it
    // into another heap here.
    if (out_of_memory_callback) out_of_memory_callback(this, size, alignment, effective, file_hash, line);
    TrapOnFailure();
    return nullptr;
}

void* KZSYSTEMHEAP::ResizeBlock(void*, void* target, uint64_t size, string_crc file_hash, int line) {
    return ReallocateBlock(target, size, 1, 0, file_hash, line);
}

uint64_t KZSYSTEMHEAP::GetUsedBytes() {
    uint64_t used = 0;
    return plat::MemoryStatus(&used, nullptr) ? used : 0;
}

uint64_t KZSYSTEMHEAP::GetFreeBytes() {
    uint64_t available = 0;
    return plat::MemoryStatus(nullptr, &available) ? available : 0;
}

uint64_t KZSYSTEMHEAP::GetBlockSize(KZHEAPLOCK* walk, void*) { return walk->system_entry_size; }
uint64_t KZSYSTEMHEAP::GetBlockSize(void* block) { return plat::SysHeapBlockSize(block); }
int KZSYSTEMHEAP::IsFreeBlock(KZHEAPLOCK*, void*) { return 0; }  // freed blocks leave the list
int KZSYSTEMHEAP::IsFreeBlock(void*) { return 0; }

void* KZSYSTEMHEAP::BeginWalk(KZHEAPLOCK* walk) {
    walk->system_entry_block = nullptr;
    walk->system_entry_size = 0;
    walk->system_last_result = 1;
    return NextWalk(walk);
}

void* KZSYSTEMHEAP::NextWalk(KZHEAPLOCK* walk) {
    if (!walk->system_last_result) return nullptr;  // ended (or never begun)
    plat::SysHeapWalkEntry entry = {walk->system_entry_block, walk->system_entry_size, false};
    walk->system_last_result = plat::SysHeapWalkNext(&entry) ? 1 : 0;
    walk->system_entry_block = entry.block;
    walk->system_entry_size = entry.size;
    walk->current = entry.block;
    return entry.block;
}
