// The interface every heap shares, the allocation flags, the process-wide heap
// registry through which a block finds its heap, and the walk record.
//
// Public operations (Allocate, Free ...) take the heap's lock around the block
// operations; the block operations themselves run with the lock held and are
// what each kind of heap implements.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/thread/kzcriticalsection.h"

struct KZHEAPLOCK;

class KZHEAPINTERFACE : public KZBASECLASS {
    KZ_CLASS("KZHEAPINTERFACE", KZBASECLASS)

    // A pair of masks adjusting a flag word: (word AND NOT clear) OR set. A heap's
    // default flags use only the set mask.
    class ALLOCATE_FLAGS : public KZBASECLASS {
        KZ_CLASS("KZHEAPINTERFACE::ALLOCATE_FLAGS", KZBASECLASS)
        uint32_t set_mask = 0;
        uint32_t clear_mask = 0;
    };

    // Told of every block taken (positive) or returned (negative).
    using TRACKING_CALLBACK = void (*)(int64_t change, uint32_t default_alignment, uint32_t tag_or_flags,
                                       string_crc file_hash, int line);
    // Asked when an allocation cannot be satisfied: another heap to try, or null.
    using OUT_OF_MEMORY_CALLBACK = KZHEAPINTERFACE* (*)(KZHEAPINTERFACE* heap, uint64_t size, uint32_t alignment,
                                                        uint32_t flags, string_crc file_hash, int line);

    KZHEAPINTERFACE();
    ~KZHEAPINTERFACE() override;
    KZHEAPINTERFACE(const KZHEAPINTERFACE&) = delete;
    KZHEAPINTERFACE& operator=(const KZHEAPINTERFACE&) = delete;

    virtual int AddRegion(void* memory, uint64_t size, string_crc file_hash, int line, int owned);
    virtual int RemoveRegionLocked(void* memory);
    virtual int RemoveRegion(void* memory);
    virtual int CheckIntegrity();
    virtual uint64_t GetUsedBlockCount();
    virtual uint64_t GetUsedBytes();
    virtual uint64_t GetFreeBlockCount();
    virtual uint64_t GetFreeBytes();
    virtual uint64_t GetPeakUsedBytes();
    virtual uint64_t GetTotalBytes();
    virtual uint64_t GetFreeUnits();
    virtual uint64_t GetLargestFreeBlock(uint32_t alignment);
    // Queries on a block: the walker form reads the block the walk stands on.
    virtual uint64_t GetBlockSize(KZHEAPLOCK* walk, void* block);
    virtual uint64_t GetBlockSize(void* block);
    virtual uint64_t GetBlockOverhead(KZHEAPLOCK* walk, void* block);
    virtual uint64_t GetBlockOverhead(void* block);
    virtual uint64_t GetHeaderSize(KZHEAPLOCK* walk, void* block);
    virtual uint64_t GetHeaderSize(void* block);
    virtual int IsObjectBlock(KZHEAPLOCK* walk, void* block);
    virtual int IsObjectBlock(void* block);
    virtual string_crc* GetBlockFileHash(string_crc* out, KZHEAPLOCK* walk, void* block);
    virtual string_crc* GetBlockFileHash(string_crc* out, void* block);
    virtual int GetBlockLine(KZHEAPLOCK* walk, void* block);
    virtual int GetBlockLine(void* block);
    virtual uint32_t GetBlockTag(KZHEAPLOCK* walk, void* block);
    virtual uint32_t GetBlockTag(void* block);
    virtual int IsFreeBlock(KZHEAPLOCK* walk, void* block);
    virtual int IsFreeBlock(void* block);
    virtual int IsValidBlock(void* block);
    virtual int ContainsPointer(const void* address);
    virtual void* BeginWalk(KZHEAPLOCK* walk);
    virtual void* NextWalk(KZHEAPLOCK* walk);
    virtual int GetAddressRange(void** lowest, void** highest);
    virtual int IsRegistered();

    // Public operations: each holds the heap's lock around the block operation.
    // With KZHEAP_FLAG_ZERO the requested bytes are cleared after the lock is released.
    void* Allocate(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash, int line);
    // With KZHEAP_FLAG_ZERO the bytes beyond the old usable size are cleared.
    void* Reallocate(void* block, uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash,
                     int line);
    void Free(void* block, string_crc file_hash, int line);
    void* ResizeLocked(void* block, void* target, uint64_t size, string_crc file_hash, int line);
    int AddMemory(void* memory, uint64_t size, string_crc file_hash, int line, int owned);
    // The size is accepted for symmetry with AddMemory and not needed.
    int RemoveMemory(void* memory, uint64_t size);
    int CheckIntegrityLocked();
    uint64_t GetFreeBytesLocked();
    uint64_t GetTotalBytesLocked();
    uint64_t GetLargestFreeBlockLocked(uint32_t alignment);
    uint64_t GetBlockSizeLocked(void* block);
    uint32_t GetBlockTagLocked(void* block);
    int IsValidBlockLocked(void* block);
    int ContainsPointerLocked(const void* address);

    // Registry: Register answers 1 when the heap has (or gets) an index, 0 when
    // all 255 are taken; the heap then keeps index 0.
    int Register();
    void Unregister();

    // Sets name, parent and guard bytes on an existing heap (general heaps only
    // have a parent and guard; others ignore them).
    virtual void SetName(uint32_t guard_bytes, KZHEAPINTERFACE* parent, int unused, const kzwchar* heap_name);

    // Per-thread adjustment of this heap's flags. Creating the slot is needed
    // once; afterwards each thread's record starts zeroed on its first use.
    // False when every slot of the process is taken.
    bool CreateThreadFlagsSlot();
    // The calling thread's record, or null when the heap has no slot.
    ALLOCATE_FLAGS* GetThreadFlags();

    // The flags a block operation works with: the defaults (adjusted by the
    // calling thread's record) under the caller's explicit bits. Inline: every
    // allocation starts here.
    uint32_t EffectiveFlags(uint32_t caller_flags) {
        constexpr uint32_t kPlacement = KZHEAP_FLAG_HIGH | KZHEAP_FLAG_LOW;
        uint32_t defaults = per_thread_flags_slot < 0 ? default_flags.set_mask : ThreadAdjustedDefaults();
        if (caller_flags & kPlacement) defaults &= ~kPlacement;
        if (caller_flags & KZHEAP_FLAG_TAG_MASK) defaults &= ~KZHEAP_FLAG_TAG_MASK;
        if (caller_flags & KZHEAP_FLAG_ALIGN_MASK) defaults &= ~KZHEAP_FLAG_ALIGN_MASK;
        uint32_t effective = caller_flags | defaults;
        if (effective & KZHEAP_FLAG_NO_PLACEMENT) effective &= ~kPlacement;
        return effective;
    }
    // The default flag word adjusted by the calling thread's record.
    uint32_t ThreadAdjustedDefaults();
    // The heap's default alignment, from the alignment exponent of its flags.
    uint32_t DefaultAlignment();

    const kzwchar* name;
    TRACKING_CALLBACK tracking_callback;
    OUT_OF_MEMORY_CALLBACK out_of_memory_callback;
    int32_t registry_index;
    uint8_t trap_on_failure;
    uint8_t held;
    KZCRITICALSECTION lock;
    int32_t per_thread_flags_slot;
    ALLOCATE_FLAGS default_flags;

protected:
    // Block operations, called with the lock held. Other code goes through
    // Allocate, Free, Reallocate and ResizeLocked, which take the lock: a heap
    // is shared between the loading thread, the job threads and the frame.
    virtual void* AllocateBlock(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash,
                                int line) = 0;
    virtual void FreeBlock(void* block, string_crc file_hash, int line) = 0;
    virtual void* ReallocateBlock(void* block, uint64_t size, uint32_t alignment, uint32_t flags,
                                  string_crc file_hash, int line);
    virtual void* ResizeBlock(void* block, void* target, uint64_t size, string_crc file_hash, int line);

    // Breaks into the debugger when the trap flag is set (and a debugger listens).
    void TrapOnFailure();
};

// The alignment an operation uses when given alignment 0: 1 << exponent of the
// flags, but 8 when that is below 8 or 2^31.
inline uint32_t KZHeap_AlignmentFromFlags(uint32_t flags) {
    uint32_t exponent = (flags & KZHEAP_FLAG_ALIGN_MASK) >> 24;
    uint32_t alignment = 1u << exponent;
    return (alignment < 8 || alignment == 0x80000000u) ? 8 : alignment;
}

// The registry record: one per process, shared through the boot registry.
struct KZHEAP_REGISTRY {
    uint64_t occupancy[4];
    KZHEAPINTERFACE* heaps[256];
    KZCRITICALSECTION* lock;
};
KZHEAP_REGISTRY* KZHeap_GetRegistry();
// Takes the next free index of a registry record for the heap (the scan order
// hands out 64..255 before 1..63); 0 when the record is full.
int32_t KZHeapRegistry_Take(KZHEAP_REGISTRY* registry, KZHEAPINTERFACE* heap);
void KZHeapRegistry_Release(KZHEAP_REGISTRY* registry, int32_t index);

// The heap owning a block of a general heap, from the index byte before it.
KZHEAPINTERFACE* KZHeap_FromBlock(const void* block);

// Walk record: a scoped hold of a heap while its blocks are listed.
struct KZHEAPLOCK {
    KZHEAPINTERFACE* heap;
    uint64_t minimum_size;
    uint8_t free_only;
    uint8_t saved_held;
    intptr_t position;
    void* current;
    // The system heap's walk state.
    void* system_entry_block;
    uint64_t system_entry_size;
    int system_last_result;
};
void KZHeapLock_Enter(KZHEAPLOCK* walk, KZHEAPINTERFACE* heap, int free_only, uint64_t minimum_size);
void KZHeapLock_Leave(KZHEAPLOCK* walk);
// The object living in the block the walk stands on, for listings that name
// each object's class: null unless the block is a used object block whose
// first word is neither null nor still the fresh-block fill.
KZBASECLASS* KZHeapLock_GetLiveObject(KZHEAPLOCK* walk, void* block);

// A process-wide heap shared through the boot registry: the one stored under
// the key, else the one the builder makes (once), which is then stored there.
KZHEAPINTERFACE* KZHeap_FindOrShare(string_crc key, KZHEAPINTERFACE* (*build)());

// The process-wide heap that passes requests to the C library.
KZHEAPINTERFACE* KZHeap_GetSystemHeap();
