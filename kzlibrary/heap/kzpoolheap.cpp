#include "kzlibrary/heap/kzpoolheap.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned char kChunkFill = 0x4E;
constexpr unsigned char kPoolFreshFill = 0x8E;
constexpr unsigned char kPoolFreedFill = 0x86;

void RingInit(KZPOOLHEAP_RING* ring) { ring->previous = ring->next = ring; }
bool RingEmpty(const KZPOOLHEAP_RING* ring) { return ring->next == ring; }

void RingInsertAfter(KZPOOLHEAP_RING* where, KZPOOLHEAP_RING* node) {
    node->previous = where;
    node->next = where->next;
    where->next->previous = node;
    where->next = node;
}

void RingUnlink(KZPOOLHEAP_RING* node) {
    node->previous->next = node->next;
    node->next->previous = node->previous;
    node->previous = node->next = node;
}

// The node's own links are left as they were: it becomes the caller's block.
KZPOOLHEAP_RING* RingTakeLast(KZPOOLHEAP_RING* ring) {
    KZPOOLHEAP_RING* last = ring->previous;
    ring->previous = last->previous;
    last->previous->next = ring;
    return last;
}

KZPOOLHEAP_RING* AsRing(void* block) { return static_cast<KZPOOLHEAP_RING*>(block); }
KZPOOLHEAP_CHUNK* AsChunk(KZPOOLHEAP_RING* links) { return reinterpret_cast<KZPOOLHEAP_CHUNK*>(links); }

uintptr_t Address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

uint32_t BitmapWords(uint32_t block_count) { return (block_count + 31) / 32; }

}  // namespace

KZPOOLHEAP::KZPOOLHEAP(uint64_t size_of_block, uint32_t alignment_of_chunks, KZHEAPINTERFACE* parent,
                       uint64_t size_of_chunk, int track)
    : free_block_count(0),
      used_block_count(0),
      peak_used_count(0),
      track_usage(track ? 1 : 0),
      block_size(size_of_block < 16 ? 16 : (size_of_block + 7) & ~uint64_t{7}),
      chunk_alignment(8),
      chunk_size(size_of_chunk),
      parent_heap(parent),
      debug_fill(0),
      usage_stale(0),
      last_chunk(nullptr) {
    while (chunk_alignment < alignment_of_chunks && chunk_alignment < 0x80000000u) chunk_alignment <<= 1;
    RingInit(&chunk_ring);
    RingInit(&free_ring);
}

KZPOOLHEAP::~KZPOOLHEAP() {
    if (debug_fill && used_block_count && track_usage) RecomputeUsage();
    while (!RingEmpty(&chunk_ring)) ReleaseChunk(AsChunk(chunk_ring.previous));
}

uint32_t KZPOOLHEAP::UnlistChunkBlocks(KZPOOLHEAP_CHUNK* chunk, bool unlink) {
    uint32_t found = 0;
    for (KZPOOLHEAP_RING* node = free_ring.next; node != &free_ring;) {
        KZPOOLHEAP_RING* next = node->next;
        if (Address(node) >= Address(chunk->first_block) && Address(node) <= Address(chunk->last_block)) {
            ++found;
            if (unlink) {
                RingUnlink(node);
                --free_block_count;
            }
        }
        node = next;
    }
    return found;
}

void KZPOOLHEAP::ReleaseChunk(KZPOOLHEAP_CHUNK* chunk) {
    if (used_block_count == 0) UnlistChunkBlocks(chunk, true);
    RingUnlink(&chunk->links);
    if (last_chunk == chunk) last_chunk = nullptr;
    if (chunk->owned == 1 && parent_heap)
        parent_heap->Free(chunk->memory, KZ_FILE_HASH, __LINE__);
    else if (chunk->owned == 2)
        KZHeap_Free(chunk->memory);  // goes back to whichever registered heap gave it
}

int KZPOOLHEAP::AddChunk(void* memory, uint64_t size, uint32_t owned) {
    if (!memory) return 0;
    uintptr_t start = Address(memory);
    if (size > UINTPTR_MAX - start) return 0;
    uintptr_t first = (start + chunk_alignment - 1) & ~uintptr_t{chunk_alignment - 1};
    uintptr_t descriptor = ((start + size) & ~uintptr_t{7});
    if (descriptor < sizeof(KZPOOLHEAP_CHUNK)) return 0;
    descriptor -= sizeof(KZPOOLHEAP_CHUNK);
    if (descriptor < first + 4 + block_size || descriptor < start) return 0;
    uint64_t span = descriptor - first - 4;
    uint64_t count = track_usage ? span * 8 / (block_size * 8 + 1) : span / block_size;
    if (count == 0) return 0;
    if (count > 0xFFFFFFFFu) count = 0xFFFFFFFFu;

    if (debug_fill) std::memset(memory, kChunkFill, size);
    auto* chunk = reinterpret_cast<KZPOOLHEAP_CHUNK*>(descriptor);
    std::memset(chunk, 0, sizeof *chunk);
    chunk->first_block = reinterpret_cast<char*>(first);
    chunk->last_block = chunk->first_block + (count - 1) * block_size;
    chunk->memory = memory;
    chunk->block_count = static_cast<uint32_t>(count);
    chunk->owned = owned;
    if (track_usage) {
        chunk->bitmap = reinterpret_cast<uint32_t*>(chunk->first_block + count * block_size);
        std::memset(chunk->bitmap, 0, BitmapWords(chunk->block_count) * sizeof(uint32_t));
    }
    // Pushed first to last at the front: the chunk's blocks come out of the back in
    // ascending order, after any older free blocks.
    for (char* block = chunk->first_block; block <= chunk->last_block; block += block_size)
        RingInsertAfter(&free_ring, AsRing(block));
    free_block_count += chunk->block_count;
    RingInsertAfter(&chunk_ring, &chunk->links);
    usage_stale = 1;
    return 1;
}

KZPOOLHEAP_CHUNK* KZPOOLHEAP::ChunkOf(const void* address) {
    auto holds = [&](KZPOOLHEAP_CHUNK* chunk) {
        return Address(address) >= Address(chunk->first_block) && Address(address) <= Address(chunk->last_block);
    };
    if (last_chunk && holds(last_chunk)) return last_chunk;
    for (KZPOOLHEAP_RING* node = chunk_ring.previous; node != &chunk_ring; node = node->previous) {
        if (holds(AsChunk(node))) return last_chunk = AsChunk(node);
    }
    return nullptr;
}

void KZPOOLHEAP::RefuseOversize(uint64_t size) {
    std::fprintf(stderr, "KZPOOLHEAP: request of %llu bytes from a pool of %llu-byte blocks refused\n",
                 static_cast<unsigned long long>(size), static_cast<unsigned long long>(block_size));
    TrapOnFailure();
}

void KZPOOLHEAP::GrowForRequest(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash, int line) {
    if (!parent_heap || !chunk_size) return;
    uint32_t effective = EffectiveFlags(flags);
    if (alignment == 0) alignment = KZHeap_AlignmentFromFlags(effective);
    void* memory = parent_heap->Allocate(chunk_size, chunk_alignment, 0, file_hash, line);
    uint32_t owned = 1;
    if (!memory && out_of_memory_callback) {
        uint64_t asked = size < 16 ? 16 : size;
        if (KZHEAPINTERFACE* other = out_of_memory_callback(this, asked, alignment, effective, file_hash, line)) {
            memory = other->Allocate(chunk_size, chunk_alignment, 0, file_hash, line);
            owned = 2;
        }
    }
    if (memory && !AddChunk(memory, chunk_size, owned)) {
        if (owned == 1)
            parent_heap->Free(memory, file_hash, line);
        else
            KZHeap_Free(memory);
    }
}

void KZPOOLHEAP::RefuseForeign(const void* block) {
    std::fprintf(stderr, "KZPOOLHEAP: %p is not a block of this pool; not freed\n", block);
    TrapOnFailure();
}

// The flags only matter when the pool must grow: every block is alike.
void* KZPOOLHEAP::AllocateBlock(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash, int line) {
    if (size > block_size) {
        RefuseOversize(size);
        return nullptr;
    }
    if (RingEmpty(&free_ring)) {
        GrowForRequest(size, alignment, flags, file_hash, line);
        if (RingEmpty(&free_ring)) {
            TrapOnFailure();
            return nullptr;
        }
    }
    KZPOOLHEAP_RING* block = RingTakeLast(&free_ring);
    ++used_block_count;
    --free_block_count;
    if (used_block_count > peak_used_count) peak_used_count = used_block_count;
    usage_stale = 1;
    if (debug_fill) std::memset(block, kPoolFreshFill, block_size);
    return block;
}

void KZPOOLHEAP::FreeBlock(void* block, string_crc, int) {
    if (!block) return;
    KZPOOLHEAP_CHUNK* chunk = ChunkOf(block);
    uint64_t offset = Address(block) - (chunk ? Address(chunk->first_block) : 0);
    bool on_a_block_start =
        (block_size & (block_size - 1)) == 0 ? (offset & (block_size - 1)) == 0 : offset % block_size == 0;
    if (!chunk || !on_a_block_start || used_block_count == 0) {
        RefuseForeign(block);
        return;
    }
    --used_block_count;
    ++free_block_count;
    usage_stale = 1;
    if (debug_fill) std::memset(block, kPoolFreedFill, block_size);
    RingInsertAfter(free_ring.previous, AsRing(block));
}

int KZPOOLHEAP::AddRegion(void* memory, uint64_t size, string_crc, int, int) { return AddChunk(memory, size, 0); }

int KZPOOLHEAP::RemoveRegionLocked(void* memory) {
    KZSCOPEDLOCK hold(&lock);
    return RemoveRegion(memory);
}

int KZPOOLHEAP::RemoveRegion(void* memory) {
    KZPOOLHEAP_CHUNK* chunk = nullptr;
    for (KZPOOLHEAP_RING* node = chunk_ring.previous; node != &chunk_ring; node = node->previous) {
        KZPOOLHEAP_CHUNK* candidate = AsChunk(node);
        if (Address(candidate->memory) <= Address(memory) && Address(memory) < Address(candidate + 1)) {
            chunk = candidate;
            break;
        }
    }
    if (!chunk || chunk->owned) return 0;
    if (UnlistChunkBlocks(chunk, false) != chunk->block_count) return 0;  // blocks of it are still in use
    UnlistChunkBlocks(chunk, true);
    RingUnlink(&chunk->links);
    last_chunk = nullptr;
    return 1;
}

void KZPOOLHEAP::RecomputeUsage() {
    for (KZPOOLHEAP_RING* node = chunk_ring.next; node != &chunk_ring; node = node->next) {
        KZPOOLHEAP_CHUNK* chunk = AsChunk(node);
        uint32_t words = BitmapWords(chunk->block_count);
        for (uint32_t word = 0; word < words; ++word) {
            uint32_t remaining = chunk->block_count - word * 32;
            chunk->bitmap[word] = remaining >= 32 ? 0xFFFFFFFFu : (1u << remaining) - 1;
        }
        chunk->free_in_chunk = 0;
        chunk->highest_used = nullptr;
    }
    for (KZPOOLHEAP_RING* node = free_ring.next; node != &free_ring; node = node->next) {
        KZPOOLHEAP_CHUNK* chunk = ChunkOf(node);
        if (!chunk) continue;
        uint64_t index = (Address(node) - Address(chunk->first_block)) / block_size;
        chunk->bitmap[index / 32] &= ~(1u << (index % 32));
        ++chunk->free_in_chunk;
    }
    for (KZPOOLHEAP_RING* node = chunk_ring.next; node != &chunk_ring; node = node->next) {
        KZPOOLHEAP_CHUNK* chunk = AsChunk(node);
        if (chunk->free_in_chunk >= chunk->block_count) continue;
        for (uint32_t index = chunk->block_count; index-- > 0;) {
            if (chunk->bitmap[index / 32] & (1u << (index % 32))) {
                chunk->highest_used = chunk->first_block + uint64_t{index} * block_size;
                break;
            }
        }
    }
    usage_stale = 0;
}

uint64_t KZPOOLHEAP::GetUsedBlockCount() { return used_block_count; }
uint64_t KZPOOLHEAP::GetUsedBytes() { return used_block_count * block_size; }
uint64_t KZPOOLHEAP::GetFreeBlockCount() { return free_block_count; }
uint64_t KZPOOLHEAP::GetFreeBytes() { return free_block_count * block_size; }
uint64_t KZPOOLHEAP::GetPeakUsedBytes() { return peak_used_count * block_size; }
uint64_t KZPOOLHEAP::GetFreeUnits() { return free_block_count; }

uint64_t KZPOOLHEAP::GetTotalBytes() {
    uint64_t total = 0;
    for (KZPOOLHEAP_RING* node = chunk_ring.next; node != &chunk_ring; node = node->next)
        total += AsChunk(node)->block_count * block_size;
    return total;
}

uint64_t KZPOOLHEAP::GetBlockSize(KZHEAPLOCK*, void*) { return block_size; }
uint64_t KZPOOLHEAP::GetBlockSize(void*) { return block_size; }

int KZPOOLHEAP::IsFreeBlock(KZHEAPLOCK*, void* block) { return IsFreeBlock(block); }
int KZPOOLHEAP::IsFreeBlock(void* block) {
    if (!track_usage) return 0;
    if (usage_stale) RecomputeUsage();
    KZPOOLHEAP_CHUNK* chunk = ChunkOf(block);
    if (!chunk) return 0;
    uint64_t index = (Address(block) - Address(chunk->first_block)) / block_size;
    return (chunk->bitmap[index / 32] & (1u << (index % 32))) ? 0 : 1;
}

int KZPOOLHEAP::ContainsPointer(const void* address) { return ChunkOf(address) ? 1 : 0; }

void* KZPOOLHEAP::BeginWalk(KZHEAPLOCK* walk) {
    KZPOOLHEAP_RING* oldest = chunk_ring.previous;
    if (oldest == &chunk_ring) return walk->current = nullptr;
    walk->position = reinterpret_cast<intptr_t>(oldest);
    return walk->current = AsChunk(oldest)->first_block;
}

void* KZPOOLHEAP::NextWalk(KZHEAPLOCK* walk) {
    auto* block = static_cast<char*>(walk->current);
    if (!block) return nullptr;
    auto* links = reinterpret_cast<KZPOOLHEAP_RING*>(walk->position);
    if (block < AsChunk(links)->last_block) return walk->current = block + block_size;
    KZPOOLHEAP_RING* newer = links->previous;
    if (newer == &chunk_ring) return walk->current = nullptr;
    walk->position = reinterpret_cast<intptr_t>(newer);
    return walk->current = AsChunk(newer)->first_block;
}
