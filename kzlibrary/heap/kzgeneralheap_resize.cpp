// Resizing, the largest free block, listing and the full integrity check of the
// general heap.
#include <algorithm>
#include <cstdio>

#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzgeneralheap_internal.h"

using namespace kzheap;

namespace {

struct ResizeRequest {
    void* block;
    char* target;
    uint64_t size;
    uint64_t alignment;
    string_crc file;
    int line;
    bool moving;
    uint32_t flags;
};

// Grows, shrinks or (when allowed) moves a block inside the free space around
// it. Null when the block cannot take the new size there; it is then unchanged.
void* ResizeCore(KZHEAP* heap, ResizeRequest request) {
    if (request.size > KZHEAP::kMaximumSize || !IsPowerOfTwo(request.alignment)) return nullptr;
    if (heap->debug_level >= 10) CheckOrStop(heap);
    KZHEAP_BLOCK* header = HeaderOf(request.block);
    if (!HeaderIsSound(heap, header) || StateOf(header) != kStateUsed) {
        ReportBadBlock(heap, "a block to resize is not a sound used block", request.block);
        return nullptr;
    }
    char* old_user = static_cast<char*>(request.block);
    uint64_t old_usable = UsableBytes(heap, header);
    uint64_t needed = AlignUp(NeededBytes(heap, request.size), kUnit);
    string_crc old_file = header->file;
    int old_line = LineOf(header);
    uint32_t old_flags = (header->tag & KZHEAP_FLAG_TAG_MASK) | ((header->tag & kObjectMark) ? KZHEAP_FLAG_OBJECT : 0);
    if (request.file == 0) {
        request.file = old_file;
        request.line = old_line;
    }
    uint32_t flags = request.flags;
    if (!(flags & KZHEAP_FLAG_TAG_MASK)) flags |= old_flags;
    uint64_t alignment = AlignUp(request.alignment, kUnit);
    bool high = (flags & KZHEAP_FLAG_HIGH) != 0;
    char* old_end = Bytes(header) + BlockBytes(header);

    char* target = request.target;
    if (!target && high) {
        char* candidate = AlignUp(old_user, alignment);
        if (candidate + request.size <= old_end - heap->guard_bytes) target = candidate;
    }

    AccountFreed(heap, header);
    KZHEAP_BLOCK* span = InsertMerged(heap, header, request.file, request.line, flags, false, false);
    char* span_start = Bytes(span);
    char* span_end = span_start + BlockBytes(span);

    if (!target) {
        if (high) {
            if (span_end - needed >= span_start + kUnit) target = AlignDown(span_end - needed, alignment);
        } else if (request.moving && AlignUp(old_user, alignment) == old_user && old_user + needed <= span_end) {
            target = old_user;
        } else {
            target = AlignUp(span_start + kUnit, alignment);
        }
    }
    if (!target || target < span_start + kUnit || target + needed > span_end) {
        Carve(heap, span, old_user, old_usable, old_file, old_line, old_flags, true, true);
        return nullptr;
    }

    uint64_t kept = old_usable < request.size ? old_usable : request.size;
    if (request.moving && target != old_user) std::memmove(target, old_user, kept);
    if (heap->debug_level >= 1) {
        // Old bytes the new block does not cover are freed bytes now.
        char* new_end = target + request.size;
        for (char* p = old_user; p < old_user + old_usable; ++p)
            if (p < target || p >= new_end) *p = static_cast<char>(kFreedFill);
        if (!(flags & KZHEAP_FLAG_NO_DEBUG_FILL)) {
            std::memset(target + kept, kFreshFill, request.size - kept);
        }
    }
    Carve(heap, span, target, request.size, request.file, request.line, flags, true, true);
    return target;
}

bool BelongsElsewhere(KZHEAP* heap, void* block) {
    if (!heap->fallback_heap || heap->busy) return false;
    KZHEAPINTERFACE* owner = KZHeap_FromBlock(block);
    return owner && owner != heap;
}

KZHEAP_BLOCK* LargestFreeBlock(KZHEAP* heap) {
    if (heap->largest_free_block) return heap->largest_free_block;
    KZHEAP_BLOCK* largest = nullptr;
    if (heap->large_bin_occupancy) {
        KZHEAP_BLOCK* head = heap->large_bins[FloorLog2(heap->large_bin_occupancy)];
        KZHEAP_BLOCK* block = head;
        do {
            if (!largest || block->size > largest->size) largest = block;
            block = LinksOf(block)->next;
        } while (block != head);
    } else if (heap->small_bin_occupancy) {
        largest = heap->small_bins[FloorLog2(heap->small_bin_occupancy)];
    }
    heap->largest_free_block = largest;
    return largest;
}

// ---- Walks ----

constexpr int kBinCount = KZHEAP::kSmallBins + KZHEAP::kLargeBins;

KZHEAP_BLOCK* BinHead(KZHEAP* heap, int bin) {
    return bin < KZHEAP::kSmallBins ? heap->small_bins[bin] : heap->large_bins[bin - KZHEAP::kSmallBins];
}

// The next listed free block of at least the walk's size: from the head of the
// bin, or after the given block of that bin.
void* NextFreeListed(KZHEAP* heap, KZHEAPLOCK* walk, int bin, KZHEAP_BLOCK* after) {
    for (; bin < kBinCount; ++bin, after = nullptr) {
        KZHEAP_BLOCK* head = BinHead(heap, bin);
        if (!head) continue;
        KZHEAP_BLOCK* block = after ? LinksOf(after)->next : head;
        if (after && block == head) continue;
        do {
            if (BlockBytes(block) - kUnit >= walk->minimum_size) {
                walk->position = bin;
                walk->current = block;
                return UserOf(block);
            }
            block = LinksOf(block)->next;
        } while (block != head);
    }
    walk->current = nullptr;
    return nullptr;
}

// The next free or used block in address order, from the block after the given one.
void* NextListedInRegions(KZHEAP* heap, KZHEAPLOCK* walk, KZHEAP_BLOCK* region, KZHEAP_BLOCK* block) {
    while (region) {
        KZHEAP_BLOCK* tail = RegionOf(region)->tail;
        for (; block < tail; block = NextOf(block)) {
            uint32_t state = StateOf(block);
            if (state == kStateFree || state == kStateUsed) {
                walk->position = reinterpret_cast<intptr_t>(region);
                walk->current = block;
                return UserOf(block);
            }
        }
        region = RegionOf(region)->next;
        if (region == heap->first_region) break;
        block = FirstBlockOf(region);
    }
    walk->current = nullptr;
    return nullptr;
}

// ---- Integrity ----

bool Fail(const char* what, const void* where) {
    std::fprintf(stderr, "KZHEAP integrity: %s (at %p)\n", what, where);
    return false;
}

bool CheckRegionHead(KZHEAP_BLOCK* head) {
    RegionInfo* info = RegionOf(head);
    KZHEAP_BLOCK* tail = info->tail;
    if (StateOf(head) != kStateBackFiller || head->file != kRegionHash || head->size != 3 || head->back != 0)
        return Fail("bad region head", head);
    if (tail <= FirstBlockOf(head) || StateOf(tail) < kStateFrontFiller || tail->file != kRegionTailHash ||
        tail->size != 0)
        return Fail("bad region tail", tail);
    if (info->owned_memory && AlignUp(static_cast<char*>(info->owned_memory), kUnit) != Bytes(head))
        return Fail("owned memory does not lead to its head", head);
    return true;
}

struct Tally {
    uint64_t free_blocks = 0, free_bytes = 0, used_blocks = 0, used_bytes = 0, lone_units = 0;
};

bool CheckRegionBlocks(KZHEAP* heap, KZHEAP_BLOCK* head, Tally* tally) {
    KZHEAP_BLOCK* tail = RegionOf(head)->tail;
    uint32_t previous_state = kStateBackFiller;
    for (KZHEAP_BLOCK* block = FirstBlockOf(head); block < tail; block = NextOf(block)) {
        if (!HeaderIsSound(heap, block)) return Fail("block fails the header check", block);
        uint32_t state = StateOf(block);
        if (state == kStateFree) {
            if (previous_state == kStateFree || previous_state == kStateFrontFiller)
                return Fail("free block after a free block or front filler", block);
            KZHEAP_BLOCK* next = NextOf(block);
            if (next != tail && (StateOf(next) == kStateFree || StateOf(next) == kStateBackFiller))
                return Fail("free block before a free block or back filler", block);
            tally->free_blocks += 1;
            tally->free_bytes += BlockBytes(block);
            if (block->size == 1) tally->lone_units += 1;
        } else if (state == kStateUsed) {
            tally->used_blocks += 1;
            tally->used_bytes += UsableBytes(heap, block) + kUnit;
            uint32_t slack = SlackOf(block);
            if (heap->debug_level >= 2 && slack >= 2) {
                const unsigned char* guard =
                    reinterpret_cast<const unsigned char*>(Bytes(block) + BlockBytes(block) - slack);
                for (uint32_t i = 0; i + 1 < slack; ++i)
                    if (guard[i] != kGuardFill) return Fail("guard bytes overwritten", UserOf(block));
            }
        }
        previous_state = state;
    }
    return true;
}

bool CheckBins(KZHEAP* heap, const Tally& tally) {
    uint64_t listed_blocks = 0, listed_bytes = 0;
    for (int bin = 0; bin < kBinCount; ++bin) {
        bool small = bin < KZHEAP::kSmallBins;
        int bit = small ? bin : bin - KZHEAP::kSmallBins;
        uint64_t occupancy = small ? heap->small_bin_occupancy : heap->large_bin_occupancy;
        KZHEAP_BLOCK* head = BinHead(heap, bin);
        if (((occupancy >> bit) & 1) != (head != nullptr)) return Fail("bin occupancy bit wrong", head);
        if (!head) continue;
        KZHEAP_BLOCK* block = head;
        uint64_t steps = 0;
        do {
            if (StateOf(block) != kStateFree) return Fail("listed block is not free", block);
            bool right_bin = small ? block->size == static_cast<uint32_t>(bin + 2)
                                   : BlockBytes(block) > 1024 &&
                                         std::min(FloorLog2(BlockBytes(block) - 15) - 10, KZHEAP::kLargeBins - 1) == bit;
            if (!right_bin) return Fail("block in the wrong bin", block);
            listed_blocks += 1;
            listed_bytes += BlockBytes(block);
            if (++steps > tally.free_blocks) return Fail("free list does not close", head);
            block = LinksOf(block)->next;
        } while (block != head);
    }
    if ((heap->small_bin_occupancy >> 63) != 0) return Fail("small bin bit 63 set", nullptr);
    if (heap->large_bin_occupancy >= (uint64_t{1} << KZHEAP::kLargeBins)) return Fail("large bin bits out of range", nullptr);
    if (listed_blocks + tally.lone_units != heap->free_block_count ||
        listed_bytes + tally.lone_units * kUnit != heap->free_bytes)
        return Fail("free lists disagree with the statistics", nullptr);
    return true;
}

}  // namespace

void* KZHEAP::ReallocateBlock(void* block, uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash,
                              int line) {
    if (!block) return AllocateBlock(size, alignment, flags, file_hash, line);
    uint32_t effective = EffectiveFlags(flags);
    if (alignment == 0) alignment = KZHeap_AlignmentFromFlags(effective);
    if (BelongsElsewhere(this, block)) {
        busy = 1;
        void* moved = fallback_heap->Reallocate(block, size, alignment, flags, file_hash, line);
        busy = 0;
        return moved;
    }
    if (size > kMaximumSize || !IsPowerOfTwo(alignment)) return nullptr;
    ResizeRequest request = {block, nullptr, size, alignment, file_hash, line, true, effective};
    if (void* resized = ResizeCore(this, request)) return resized;
    KZHEAP_BLOCK* header = HeaderOf(block);
    if (!HeaderIsSound(this, header) || StateOf(header) != kStateUsed) return nullptr;
    uint64_t old_usable = UsableBytes(this, header);
    void* moved = AllocateBlock(size, alignment, flags, file_hash, line);
    if (!moved) return nullptr;
    std::memcpy(moved, block, old_usable < size ? old_usable : size);
    FreeBlock(block, file_hash, line);
    return moved;
}

void* KZHEAP::ResizeBlock(void* block, void* target, uint64_t size, string_crc file_hash, int line) {
    if (!block) return nullptr;
    if (BelongsElsewhere(this, block)) {
        busy = 1;
        void* resized = fallback_heap->ResizeLocked(block, target, size, file_hash, line);
        busy = 0;
        return resized;
    }
    // Without moving, only the block's own address keeps its contents.
    if (target && target != block) return nullptr;
    ResizeRequest request = {block, static_cast<char*>(block), size, 1, file_hash, line, false, 0};
    return ResizeCore(this, request);
}

uint64_t KZHEAP::GetLargestFreeBlock(uint32_t alignment) {
    if (alignment == 0) alignment = static_cast<uint32_t>(AlignUp(DefaultAlignment(), kUnit));
    if (!IsPowerOfTwo(alignment)) return 0;
    KZHEAP_BLOCK* block = LargestFreeBlock(this);
    if (!block) return 0;
    char* user = AlignUp(UserOf(block), alignment);
    char* end = Bytes(block) + BlockBytes(block);
    if (user >= end) return 0;
    uint64_t available = static_cast<uint64_t>(end - user);
    return available > guard_bytes ? available - guard_bytes : 0;
}

void* KZHEAP::BeginWalk(KZHEAPLOCK* walk) {
    if (walk->free_only) return NextFreeListed(this, walk, 0, nullptr);
    return first_region ? NextListedInRegions(this, walk, first_region, FirstBlockOf(first_region)) : nullptr;
}

void* KZHEAP::NextWalk(KZHEAPLOCK* walk) {
    auto* current = static_cast<KZHEAP_BLOCK*>(walk->current);
    if (!current) return nullptr;
    if (walk->free_only) return NextFreeListed(this, walk, static_cast<int>(walk->position), current);
    return NextListedInRegions(this, walk, reinterpret_cast<KZHEAP_BLOCK*>(walk->position), NextOf(current));
}

int KZHEAP::CheckIntegrity() {
    Tally tally;
    KZHEAP_BLOCK* region = first_region;
    if (region) {
        do {
            if (!CheckRegionHead(region) || !CheckRegionBlocks(this, region, &tally)) return 0;
            KZHEAP_BLOCK* next = RegionOf(region)->next;
            if (next != first_region && next <= region) {
                Fail("regions out of address order", next);
                return 0;
            }
            region = next;
        } while (region != first_region);
    }
    if (tally.free_blocks != free_block_count || tally.free_bytes != free_bytes ||
        tally.used_blocks != used_block_count || tally.used_bytes != used_bytes)
    {
        std::fprintf(stderr,
                     "KZHEAP integrity: walked %llu free blocks (%llu bytes), %llu used (%llu bytes); counted %llu "
                     "free (%llu bytes), %llu used (%llu bytes)\n",
                     (unsigned long long)tally.free_blocks, (unsigned long long)tally.free_bytes,
                     (unsigned long long)tally.used_blocks, (unsigned long long)tally.used_bytes,
                     (unsigned long long)free_block_count, (unsigned long long)free_bytes,
                     (unsigned long long)used_block_count, (unsigned long long)used_bytes);
        Fail("block counts disagree with the statistics", this);
        return 0;
    }
    return CheckBins(this, tally) ? 1 : 0;
}
