#include "kzlibrary/heap/kzheapinterface.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

#include "kzlibrary/boot/kzboot.h"
#include "platform/sync/plat_debugtrap.h"

namespace {

// Per-thread flag records. A slot number may be reused by a later heap, so each
// slot carries a generation: a thread's record of an older generation is stale
// and starts again from zero.
constexpr int kThreadFlagsSlots = 256;

struct ThreadFlagsSlots {
    std::mutex mutex;
    bool taken[kThreadFlagsSlots] = {};
    std::atomic<uint32_t> generation[kThreadFlagsSlots] = {};
};

ThreadFlagsSlots& Slots() {
    static ThreadFlagsSlots slots;
    return slots;
}

struct ThreadFlagsRecords {
    uint32_t generation[kThreadFlagsSlots] = {};
    KZHEAPINTERFACE::ALLOCATE_FLAGS records[kThreadFlagsSlots];
};

ThreadFlagsRecords& ThisThreadRecords() {
    thread_local ThreadFlagsRecords records;
    return records;
}

KZHEAP_REGISTRY* CreateRegistry() {
    if (auto* shared = static_cast<KZHEAP_REGISTRY*>(KZBoot_FindModuleEntry(KZBOOT_KEY_HEAP_REGISTRY))) return shared;
    // Static storage without destructors: heaps stay registered until the very end.
    alignas(KZHEAP_REGISTRY) static unsigned char record_storage[sizeof(KZHEAP_REGISTRY)];
    static KZCRITICALSECTION registry_lock;
    auto* registry = new (record_storage) KZHEAP_REGISTRY{};
    KZCriticalSection_Init(&registry_lock);
    registry->lock = &registry_lock;
    registry->occupancy[0] = 1;  // index 0 stands for "no heap"
    KZBoot_AddModuleEntry(KZBOOT_KEY_HEAP_REGISTRY, registry);
    return registry;
}

// The registry as seen by KZHeap_FromBlock, which takes no lock.
std::atomic<KZHEAP_REGISTRY*> g_registry{nullptr};

}  // namespace

KZHEAPINTERFACE::KZHEAPINTERFACE()
    : name(nullptr),
      tracking_callback(nullptr),
      out_of_memory_callback(nullptr),
      registry_index(0),
      trap_on_failure(0),
      held(0),
      per_thread_flags_slot(-1) {
    KZCriticalSection_Init(&lock);
}

KZHEAPINTERFACE::~KZHEAPINTERFACE() {
    if (per_thread_flags_slot >= 0) {
        ThreadFlagsSlots& slots = Slots();
        std::lock_guard<std::mutex> hold(slots.mutex);
        slots.taken[per_thread_flags_slot] = false;
    }
    KZCriticalSection_Delete(&lock);
}

void* KZHEAPINTERFACE::ReallocateBlock(void*, uint64_t, uint32_t, uint32_t, string_crc, int) { return nullptr; }
void* KZHEAPINTERFACE::ResizeBlock(void*, void*, uint64_t, string_crc, int) { return nullptr; }
int KZHEAPINTERFACE::AddRegion(void*, uint64_t, string_crc, int, int) { return 0; }
int KZHEAPINTERFACE::RemoveRegionLocked(void* memory) {
    KZSCOPEDLOCK hold(&lock);
    return RemoveRegion(memory);
}
int KZHEAPINTERFACE::RemoveRegion(void*) { return 0; }
int KZHEAPINTERFACE::CheckIntegrity() { return 0; }
uint64_t KZHEAPINTERFACE::GetUsedBlockCount() { return 0; }
uint64_t KZHEAPINTERFACE::GetUsedBytes() { return 0; }
uint64_t KZHEAPINTERFACE::GetFreeBlockCount() { return 0; }
uint64_t KZHEAPINTERFACE::GetFreeBytes() { return 0; }
uint64_t KZHEAPINTERFACE::GetPeakUsedBytes() { return 0; }
uint64_t KZHEAPINTERFACE::GetTotalBytes() { return 0; }
uint64_t KZHEAPINTERFACE::GetFreeUnits() { return 0; }
uint64_t KZHEAPINTERFACE::GetLargestFreeBlock(uint32_t) { return 0; }
uint64_t KZHEAPINTERFACE::GetBlockSize(KZHEAPLOCK*, void*) { return 0; }
uint64_t KZHEAPINTERFACE::GetBlockSize(void*) { return 0; }
uint64_t KZHEAPINTERFACE::GetBlockOverhead(KZHEAPLOCK*, void*) { return 0; }
uint64_t KZHEAPINTERFACE::GetBlockOverhead(void*) { return 0; }
uint64_t KZHEAPINTERFACE::GetHeaderSize(KZHEAPLOCK*, void*) { return 0; }
uint64_t KZHEAPINTERFACE::GetHeaderSize(void*) { return 0; }
int KZHEAPINTERFACE::IsObjectBlock(KZHEAPLOCK*, void*) { return 0; }
int KZHEAPINTERFACE::IsObjectBlock(void*) { return 0; }
string_crc* KZHEAPINTERFACE::GetBlockFileHash(string_crc* out, KZHEAPLOCK*, void*) {
    *out = 0;
    return out;
}
string_crc* KZHEAPINTERFACE::GetBlockFileHash(string_crc* out, void*) {
    *out = 0;
    return out;
}
int KZHEAPINTERFACE::GetBlockLine(KZHEAPLOCK*, void*) { return 0; }
int KZHEAPINTERFACE::GetBlockLine(void*) { return 0; }
uint32_t KZHEAPINTERFACE::GetBlockTag(KZHEAPLOCK*, void*) { return 0; }
uint32_t KZHEAPINTERFACE::GetBlockTag(void*) { return 0; }
int KZHEAPINTERFACE::IsFreeBlock(KZHEAPLOCK*, void*) { return 0; }
int KZHEAPINTERFACE::IsFreeBlock(void*) { return 0; }
int KZHEAPINTERFACE::IsValidBlock(void*) { return 0; }
int KZHEAPINTERFACE::ContainsPointer(const void*) { return 0; }
void* KZHEAPINTERFACE::BeginWalk(KZHEAPLOCK*) { return nullptr; }
void* KZHEAPINTERFACE::NextWalk(KZHEAPLOCK*) { return nullptr; }
int KZHEAPINTERFACE::GetAddressRange(void** lowest, void** highest) {
    *lowest = nullptr;
    *highest = nullptr;
    return 0;
}
int KZHEAPINTERFACE::IsRegistered() { return registry_index != 0; }

void KZHEAPINTERFACE::SetName(uint32_t, KZHEAPINTERFACE*, int, const kzwchar* heap_name) { name = heap_name; }

namespace {

// Kept apart from the plain allocation, which then holds nothing across the
// block operation but the heap.
[[gnu::noinline]] void* AllocateZeroed(KZHEAPINTERFACE* heap, uint64_t size, uint32_t alignment, uint32_t flags,
                                       string_crc file_hash, int line) {
    void* block =
        heap->Allocate(size, alignment, (flags & ~KZHEAP_FLAG_ZERO) | KZHEAP_FLAG_ZERO_BLOCK, file_hash, line);
    if (block) std::memset(block, 0, size);
    return block;
}

}  // namespace

void* KZHEAPINTERFACE::Allocate(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash, int line) {
    if (flags & KZHEAP_FLAG_ZERO) return AllocateZeroed(this, size, alignment, flags, file_hash, line);
    KZSCOPEDLOCK hold(&lock);
    return AllocateBlock(size, alignment, flags, file_hash, line);
}

void* KZHEAPINTERFACE::Reallocate(void* block, uint64_t size, uint32_t alignment, uint32_t flags,
                                  string_crc file_hash, int line) {
    if (size == 0 || !(flags & KZHEAP_FLAG_ZERO)) {
        KZSCOPEDLOCK hold(&lock);
        return ReallocateBlock(block, size, alignment, flags, file_hash, line);
    }
    uint64_t old_usable;
    void* moved;
    {
        KZSCOPEDLOCK hold(&lock);
        old_usable = block ? GetBlockSize(block) : 0;
        moved = ReallocateBlock(block, size, alignment, (flags & ~KZHEAP_FLAG_ZERO) | KZHEAP_FLAG_NO_DEBUG_FILL,
                                file_hash, line);
    }
    if (moved && size > old_usable) std::memset(static_cast<char*>(moved) + old_usable, 0, size - old_usable);
    return moved;
}

void KZHEAPINTERFACE::Free(void* block, string_crc file_hash, int line) {
    KZSCOPEDLOCK hold(&lock);
    FreeBlock(block, file_hash, line);
}

void* KZHEAPINTERFACE::ResizeLocked(void* block, void* target, uint64_t size, string_crc file_hash, int line) {
    KZSCOPEDLOCK hold(&lock);
    return ResizeBlock(block, target, size, file_hash, line);
}

int KZHEAPINTERFACE::AddMemory(void* memory, uint64_t size, string_crc file_hash, int line, int owned) {
    KZSCOPEDLOCK hold(&lock);
    return AddRegion(memory, size, file_hash, line, owned);
}

int KZHEAPINTERFACE::RemoveMemory(void* memory, uint64_t) {
    KZSCOPEDLOCK hold(&lock);
    return RemoveRegionLocked(memory);
}

int KZHEAPINTERFACE::CheckIntegrityLocked() {
    KZSCOPEDLOCK hold(&lock);
    return CheckIntegrity();
}
uint64_t KZHEAPINTERFACE::GetFreeBytesLocked() {
    KZSCOPEDLOCK hold(&lock);
    return GetFreeBytes();
}
uint64_t KZHEAPINTERFACE::GetTotalBytesLocked() {
    KZSCOPEDLOCK hold(&lock);
    return GetTotalBytes();
}
uint64_t KZHEAPINTERFACE::GetLargestFreeBlockLocked(uint32_t alignment) {
    KZSCOPEDLOCK hold(&lock);
    return GetLargestFreeBlock(alignment);
}
uint64_t KZHEAPINTERFACE::GetBlockSizeLocked(void* block) {
    KZSCOPEDLOCK hold(&lock);
    return GetBlockSize(block);
}
uint32_t KZHEAPINTERFACE::GetBlockTagLocked(void* block) {
    KZSCOPEDLOCK hold(&lock);
    return GetBlockTag(block);
}
int KZHEAPINTERFACE::IsValidBlockLocked(void* block) {
    KZSCOPEDLOCK hold(&lock);
    return IsValidBlock(block);
}
int KZHEAPINTERFACE::ContainsPointerLocked(const void* address) {
    KZSCOPEDLOCK hold(&lock);
    return ContainsPointer(address);
}

bool KZHEAPINTERFACE::CreateThreadFlagsSlot() {
    if (per_thread_flags_slot >= 0) return true;
    ThreadFlagsSlots& slots = Slots();
    std::lock_guard<std::mutex> hold(slots.mutex);
    for (int slot = 0; slot < kThreadFlagsSlots; ++slot) {
        if (slots.taken[slot]) continue;
        slots.taken[slot] = true;
        slots.generation[slot].fetch_add(1);
        per_thread_flags_slot = slot;
        return true;
    }
    return false;
}

KZHEAPINTERFACE::ALLOCATE_FLAGS* KZHEAPINTERFACE::GetThreadFlags() {
    int slot = per_thread_flags_slot;
    if (slot < 0) return nullptr;
    ThreadFlagsRecords& mine = ThisThreadRecords();
    uint32_t current = Slots().generation[slot].load(std::memory_order_relaxed);
    if (mine.generation[slot] != current) {
        mine.generation[slot] = current;
        mine.records[slot].set_mask = 0;
        mine.records[slot].clear_mask = 0;
    }
    return &mine.records[slot];
}

uint32_t KZHEAPINTERFACE::ThreadAdjustedDefaults() {
    uint32_t defaults = default_flags.set_mask;
    if (ALLOCATE_FLAGS* thread = GetThreadFlags()) defaults = (defaults & ~thread->clear_mask) | thread->set_mask;
    return defaults;
}

uint32_t KZHEAPINTERFACE::DefaultAlignment() { return KZHeap_AlignmentFromFlags(default_flags.set_mask); }

void KZHEAPINTERFACE::TrapOnFailure() {
    if (trap_on_failure) plat::TrapIfDebuggerAttached();
}

// ---- Registry ----

KZHEAP_REGISTRY* KZHeap_GetRegistry() {
    static KZHEAP_REGISTRY* const registry = [] {
        KZHEAP_REGISTRY* made = CreateRegistry();
        g_registry.store(made, std::memory_order_release);
        return made;
    }();
    return registry;
}

int32_t KZHeapRegistry_Take(KZHEAP_REGISTRY* registry, KZHEAPINTERFACE* heap) {
    static constexpr int kScanOrder[4] = {1, 2, 3, 0};
    for (int word : kScanOrder) {
        uint64_t bits = registry->occupancy[word];
        if (bits == ~uint64_t{0}) continue;
        int bit = __builtin_ctzll(~bits);
        registry->occupancy[word] = bits | (uint64_t{1} << bit);
        int32_t index = word * 64 + bit;
        registry->heaps[index] = heap;
        return index;
    }
    return 0;
}

void KZHeapRegistry_Release(KZHEAP_REGISTRY* registry, int32_t index) {
    if (index <= 0 || index > 255) return;
    registry->heaps[index] = nullptr;
    registry->occupancy[index / 64] &= ~(uint64_t{1} << (index % 64));
}

int KZHEAPINTERFACE::Register() {
    if (registry_index != 0) return 1;
    KZHEAP_REGISTRY* registry = KZHeap_GetRegistry();
    KZSCOPEDLOCK hold(registry->lock);
    registry_index = KZHeapRegistry_Take(registry, this);
    return registry_index != 0;
}

void KZHEAPINTERFACE::Unregister() {
    if (registry_index == 0) return;
    KZHEAP_REGISTRY* registry = KZHeap_GetRegistry();
    KZSCOPEDLOCK hold(registry->lock);
    KZHeapRegistry_Release(registry, registry_index);
    registry_index = 0;
}

KZHEAPINTERFACE* KZHeap_FromBlock(const void* block) {
    KZHEAP_REGISTRY* registry = g_registry.load(std::memory_order_acquire);
    if (!registry) return nullptr;  // no heap has registered yet
    uint8_t index = static_cast<const uint8_t*>(block)[-1];
    return registry->heaps[index];
}

// ---- Walk record ----

void KZHeapLock_Enter(KZHEAPLOCK* walk, KZHEAPINTERFACE* heap, int free_only, uint64_t minimum_size) {
    std::memset(walk, 0, sizeof *walk);
    walk->heap = heap;
    walk->minimum_size = minimum_size;
    walk->free_only = free_only ? 1 : 0;
    KZCriticalSection_Enter(&heap->lock);
    walk->saved_held = heap->held;
    heap->held = 1;
}

KZBASECLASS* KZHeapLock_GetLiveObject(KZHEAPLOCK* walk, void* block) {
    KZHEAPINTERFACE* heap = walk->heap;
    if (!block || !heap->IsObjectBlock(walk, block) || heap->IsFreeBlock(walk, block)) return nullptr;
    if (heap->GetBlockSize(walk, block) < sizeof(void*)) return nullptr;
    uint64_t first_word;
    std::memcpy(&first_word, block, sizeof first_word);
    if (first_word == 0 || first_word == 0x8E8E8E8E8E8E8E8Eull) return nullptr;
    return static_cast<KZBASECLASS*>(block);
}

void KZHeapLock_Leave(KZHEAPLOCK* walk) {
    walk->heap->held = walk->saved_held;
    KZCriticalSection_Leave(&walk->heap->lock);
}
