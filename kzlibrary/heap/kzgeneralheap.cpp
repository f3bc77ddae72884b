#include "kzlibrary/heap/kzgeneralheap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "kzlibrary/heap/kzgeneralheap_internal.h"
#include "platform/sync/plat_debugtrap.h"

using namespace kzheap;

namespace kzheap {

namespace {

int SmallBinIndex(uint32_t units) { return static_cast<int>(units) - 2; }

int LargeBinIndex(uint64_t bytes) {
    int index = FloorLog2(bytes - 15) - 10;
    return index < KZHEAP::kLargeBins ? index : KZHEAP::kLargeBins - 1;
}

KZHEAP_BLOCK** BinOf(KZHEAP* heap, KZHEAP_BLOCK* block, uint64_t** occupancy, int* bit) {
    uint64_t bytes = BlockBytes(block);
    if (bytes <= 1024) {
        *bit = SmallBinIndex(block->size);
        *occupancy = &heap->small_bin_occupancy;
        return &heap->small_bins[*bit];
    }
    *bit = LargeBinIndex(bytes);
    *occupancy = &heap->large_bin_occupancy;
    return &heap->large_bins[*bit];
}

void ListInsert(KZHEAP* heap, KZHEAP_BLOCK* block) {
    uint64_t* occupancy;
    int bit;
    KZHEAP_BLOCK** head = BinOf(heap, block, &occupancy, &bit);
    FreeLinks* links = LinksOf(block);
    if (*head) {
        KZHEAP_BLOCK* first = *head;
        KZHEAP_BLOCK* last = LinksOf(first)->previous;
        links->previous = last;
        links->next = first;
        LinksOf(last)->next = block;
        LinksOf(first)->previous = block;
    } else {
        links->previous = block;
        links->next = block;
        *occupancy |= uint64_t{1} << bit;
    }
    *head = block;
}

void ListRemove(KZHEAP* heap, KZHEAP_BLOCK* block) {
    uint64_t* occupancy;
    int bit;
    KZHEAP_BLOCK** head = BinOf(heap, block, &occupancy, &bit);
    FreeLinks* links = LinksOf(block);
    if (links->next == block) {
        *head = nullptr;
        *occupancy &= ~(uint64_t{1} << bit);
        return;
    }
    LinksOf(links->previous)->next = links->next;
    LinksOf(links->next)->previous = links->previous;
    if (*head == block) *head = links->next;
}

// Takes a free neighbour out of the lists during a merge.
void UncountFree(KZHEAP* heap, KZHEAP_BLOCK* block) {
    heap->free_bytes -= BlockBytes(block);
    heap->free_block_count -= 1;
    if (heap->largest_free_block == block) heap->largest_free_block = nullptr;
}

void Unlist(KZHEAP* heap, KZHEAP_BLOCK* block) {
    if (block->size >= 2) ListRemove(heap, block);
    UncountFree(heap, block);
}

void CountFree(KZHEAP* heap, KZHEAP_BLOCK* block) {
    uint64_t bytes = BlockBytes(block);
    heap->free_bytes += bytes;
    heap->free_block_count += 1;
    if (block->size < 2) return;
    if (bytes * 2 > heap->free_bytes)
        heap->largest_free_block = block;
    else if (heap->largest_free_block && bytes > BlockBytes(heap->largest_free_block))
        heap->largest_free_block = block;
}

void CountListed(KZHEAP* heap, KZHEAP_BLOCK* block) {
    if (block->size >= 2) ListInsert(heap, block);
    CountFree(heap, block);
}

// The bin a free block of the given bytes belongs to, as one number over both
// kinds of bins (large bins after the small ones).
int BinNumber(uint64_t bytes) {
    return bytes <= 1024 ? SmallBinIndex(static_cast<uint32_t>(bytes / kUnit)) : 64 + LargeBinIndex(bytes);
}

// Puts the replacement where the listed block stood in its ring. Equal to
// unlisting the block and listing the replacement at the head of the same bin
// when the block was that bin's head.
void ListReplaceHead(KZHEAP* heap, KZHEAP_BLOCK* block, KZHEAP_BLOCK* replacement, FreeLinks links) {
    uint64_t* occupancy;
    int bit;
    KZHEAP_BLOCK** head = BinOf(heap, replacement, &occupancy, &bit);
    FreeLinks* moved = LinksOf(replacement);
    if (links.next == block) {
        moved->previous = moved->next = replacement;
    } else {
        *moved = links;
        LinksOf(links.previous)->next = replacement;
        LinksOf(links.next)->previous = replacement;
    }
    *head = replacement;
}

void LabelFree(KZHEAP* heap, KZHEAP_BLOCK* block, string_crc file, int line, uint32_t tag) {
    block->file = file;
    block->line_state = LineState(line, kStateFree, false);
    block->tag = static_cast<uint8_t>(tag & KZHEAP_FLAG_TAG_MASK);
    block->index = static_cast<uint8_t>(heap->registry_index);
}

// Overwrites a header swallowed by a merge (and its links when it was listed).
void FillAbsorbed(KZHEAP* heap, KZHEAP_BLOCK* victim, bool listed) {
    if (heap->debug_level >= 1) std::memset(victim, kFreedFill, listed ? 2 * kUnit : kUnit);
}

bool Fits(KZHEAP_BLOCK* block, uint64_t needed, uint64_t alignment) {
    char* user = AlignUp(UserOf(block), alignment);
    return user + needed <= Bytes(block) + BlockBytes(block);
}

// First fit over the rings of the bins whose bits are set at or above the first bin.
KZHEAP_BLOCK* ScanBins(KZHEAP_BLOCK* const* bins, uint64_t occupancy, int first_bin, uint64_t needed,
                       uint64_t alignment, uint32_t placement, KZHEAP_BLOCK* best) {
    if (first_bin >= 64) return best;
    uint64_t bits = occupancy & (~uint64_t{0} << first_bin);
    while (bits) {
        int bin = __builtin_ctzll(bits);
        bits &= bits - 1;
        KZHEAP_BLOCK* head = bins[bin];
        KZHEAP_BLOCK* block = head;
        do {
            if (Fits(block, needed, alignment)) {
                if (!placement) return block;
                bool better = !best || ((placement & KZHEAP_FLAG_HIGH) ? block > best : block < best);
                if (better) best = block;
            }
            block = LinksOf(block)->next;
        } while (block != head);
    }
    return best;
}

KZHEAP_BLOCK* FindFree(KZHEAP* heap, uint64_t needed, uint64_t alignment, uint32_t flags) {
    uint64_t block_bytes = AlignUp(needed, kUnit) + kUnit;
    if (block_bytes < 2 * kUnit) block_bytes = 2 * kUnit;
    uint32_t placement = flags & (KZHEAP_FLAG_HIGH | KZHEAP_FLAG_LOW);
    KZHEAP_BLOCK* found = nullptr;
    int first_large = 0;
    if (block_bytes <= 1024) {
        found = ScanBins(heap->small_bins, heap->small_bin_occupancy,
                         SmallBinIndex(static_cast<uint32_t>(block_bytes / kUnit)), needed, alignment, placement,
                         nullptr);
        if (found && !placement) return found;
    } else {
        first_large = FloorLog2(block_bytes - 15) - 10;
        if (first_large >= KZHEAP::kLargeBins) return nullptr;
    }
    return ScanBins(heap->large_bins, heap->large_bin_occupancy, first_large, needed, alignment, placement, found);
}

bool Grow(KZHEAP* heap, uint64_t size, uint64_t alignment) {
    if (heap->growth_forbidden) plat::TrapIfDebuggerAttached();
    // Beyond the block: the head, the tail, the block header, rounding of the
    // request and of the memory's two ends.
    uint64_t region = size + alignment + heap->guard_bytes + 96 + 32;
    if (region < heap->minimum_growth) region = heap->minimum_growth;
    region = AlignUp(region, kUnit);
    void* memory = heap->parent_heap->Allocate(region, 0, 0, KZ_FILE_HASH, __LINE__);
    if (!memory) return false;
    if (heap->AddMemory(memory, region, KZ_FILE_HASH, __LINE__, 1)) return true;
    heap->parent_heap->Free(memory, KZ_FILE_HASH, __LINE__);
    return false;
}

void RecomputeAddressRange(KZHEAP* heap) {
    heap->lowest_address = nullptr;
    heap->highest_address = nullptr;
    KZHEAP_BLOCK* first = heap->first_region;
    if (!first) return;
    heap->lowest_address = Bytes(first);
    KZHEAP_BLOCK* region = first;
    do {
        char* end = Bytes(RegionOf(region)->tail) + kUnit;
        if (end > heap->highest_address) heap->highest_address = end;
        region = RegionOf(region)->next;
    } while (region != first);
}

void UnlinkRegion(KZHEAP* heap, KZHEAP_BLOCK* head) {
    RegionInfo* info = RegionOf(head);
    if (info->next == head) {
        heap->first_region = nullptr;
    } else {
        RegionOf(info->previous)->next = info->next;
        RegionOf(info->next)->previous = info->previous;
        if (heap->first_region == head) heap->first_region = info->next;
    }
    RecomputeAddressRange(heap);
}

void LinkRegion(KZHEAP* heap, KZHEAP_BLOCK* head) {
    RegionInfo* info = RegionOf(head);
    KZHEAP_BLOCK* first = heap->first_region;
    if (!first) {
        info->previous = info->next = head;
        heap->first_region = head;
        return;
    }
    KZHEAP_BLOCK* before = first;
    do {
        if (before > head) break;
        before = RegionOf(before)->next;
    } while (before != first);
    // Either the first region with a higher address or, wrapping round, the first:
    // inserting before the first region appends at the ring's end.
    RegionInfo* after = RegionOf(before);
    info->next = before;
    info->previous = after->previous;
    RegionOf(after->previous)->next = head;
    after->previous = head;
    if (head < first) heap->first_region = head;
}

// Releases a region: its blocks leave the lists and statistics, its memory goes
// back to the parent when it came from there. 1 when no block was in use.
int ReleaseRegion(KZHEAP* heap, KZHEAP_BLOCK* head) {
    RegionInfo* info = RegionOf(head);
    KZHEAP_BLOCK* tail = info->tail;
    heap->total_bytes -= Bytes(tail) - Bytes(FirstBlockOf(head));
    int empty = 1;
    for (KZHEAP_BLOCK* block = FirstBlockOf(head); block < tail; block = NextOf(block)) {
        if (StateOf(block) == kStateFree) {
            Unlist(heap, block);
        } else if (StateOf(block) == kStateUsed) {
            empty = 0;
            AccountFreed(heap, block);
        }
    }
    void* owned = info->owned_memory;
    UnlinkRegion(heap, head);
    if (owned && heap->parent_heap) heap->parent_heap->Free(owned, KZ_FILE_HASH, __LINE__);
    return empty;
}

bool LinkIsSound(KZHEAP* heap, KZHEAP_BLOCK* link) {
    char* address = Bytes(link);
    return address >= heap->lowest_address && address + 2 * kUnit <= heap->highest_address &&
           (reinterpret_cast<uintptr_t>(address) & (kUnit - 1)) == 0;
}

}  // namespace

uint64_t UsableBytes(KZHEAP* heap, KZHEAP_BLOCK* block) {
    uint64_t bytes = BlockBytes(block);
    if (StateOf(block) == kStateUsed) return bytes - kUnit - SlackOf(block);
    uint64_t reserved = kUnit + heap->guard_bytes;
    return bytes > reserved ? bytes - reserved : 0;
}

KZHEAP_BLOCK* RegionContaining(KZHEAP* heap, const void* address) {
    KZHEAP_BLOCK* first = heap->first_region;
    if (!first) return nullptr;
    const char* wanted = static_cast<const char*>(address);
    KZHEAP_BLOCK* region = first;
    do {
        if (wanted >= Bytes(FirstBlockOf(region)) && wanted < Bytes(RegionOf(region)->tail)) return region;
        region = RegionOf(region)->next;
    } while (region != first);
    return nullptr;
}

bool HeaderIsSound(KZHEAP* heap, KZHEAP_BLOCK* block) {
    if (reinterpret_cast<uintptr_t>(block) & (kUnit - 1)) return false;
    KZHEAP_BLOCK* region = RegionContaining(heap, block);
    if (!region) return false;
    char* tail = Bytes(RegionOf(region)->tail);
    if (block->size == 0 || Bytes(block) + BlockBytes(block) > tail) return false;
    if (NextOf(block)->back != block->size) return false;
    if (block->back == 0 || Bytes(block) - uint64_t{block->back} * kUnit < Bytes(region)) return false;
    if (PreviousOf(block)->size != block->back) return false;
    if (block->index != static_cast<uint8_t>(heap->registry_index)) return false;
    if (HasSlack(block)) {
        uint32_t slack = SlackOf(block);
        if (StateOf(block) != kStateUsed || slack == 0 || BlockBytes(block) < slack + kUnit) return false;
    }
    if (StateOf(block) == kStateFree && block->size >= 2) {
        FreeLinks* links = LinksOf(block);
        if (!LinkIsSound(heap, links->previous) || !LinkIsSound(heap, links->next)) return false;
        if (LinksOf(links->previous)->next != block || LinksOf(links->next)->previous != block) return false;
    }
    return true;
}

void ReportBadBlock(KZHEAP* heap, const char* what, const void* block) {
    std::fprintf(stderr, "KZHEAP: %s (block %p)\n", what, block);
    plat::TrapIfDebuggerAttached();
}

void Stop(KZHEAP* heap, const char* what) {
    std::fprintf(stderr, "KZHEAP: %s: the heap is corrupt, stopping\n", what);
    plat::TrapIfDebuggerAttached();
    std::abort();
}

void CheckOrStop(KZHEAP* heap) {
    if (!heap->CheckIntegrity()) Stop(heap, "integrity check failed");
}

bool CanTakeFree(KZHEAP* heap, KZHEAP_BLOCK* block) {
    if (!HeaderIsSound(heap, block) || StateOf(block) != kStateFree) {
        ReportBadBlock(heap, "a listed block is not a sound free block", block);
        return false;
    }
    return true;
}

KZHEAP_BLOCK* InsertMerged(KZHEAP* heap, KZHEAP_BLOCK* block, string_crc file, int line, uint32_t tag, bool insert,
                           bool no_backward_merge) {
    for (;;) {
        KZHEAP_BLOCK* next = NextOf(block);
        uint32_t state = StateOf(next);
        if (next->size == 0 || (state != kStateFree && state != kStateBackFiller)) break;
        bool listed = state == kStateFree && next->size >= 2;
        if (state == kStateFree) Unlist(heap, next);
        block->size += next->size;
        FillAbsorbed(heap, next, listed);
        NextOf(block)->back = block->size;
    }
    bool victim_listed = false;  // the block itself is never in a list here
    while (!no_backward_merge && block->back != 0) {
        KZHEAP_BLOCK* previous = PreviousOf(block);
        uint32_t state = StateOf(previous);
        if (state != kStateFree && state != kStateFrontFiller) break;
        bool listed = state == kStateFree && previous->size >= 2;
        if (state == kStateFree) Unlist(heap, previous);
        previous->size += block->size;
        FillAbsorbed(heap, block, victim_listed);
        NextOf(previous)->back = previous->size;
        block = previous;
        victim_listed = listed;
    }
    LabelFree(heap, block, file, line, tag);
    if (insert) CountListed(heap, block);
    return block;
}

void Carve(KZHEAP* heap, KZHEAP_BLOCK* span, char* user, uint64_t size, string_crc file, int line, uint32_t flags,
           bool keep_front, bool keep_back, bool span_listed) {
    char* span_end = Bytes(span) + BlockBytes(span);
    char* end = AlignUp(user + NeededBytes(heap, size), kUnit);
    KZHEAP_BLOCK* used = HeaderOf(user);
    KZHEAP_BLOCK* after = At(span_end);
    auto listed_gap = [&](uint64_t gap_bytes, bool keep) {
        return keep && gap_bytes > uint64_t{heap->guard_bytes} + 2 * kUnit;
    };
    // Carving the front of a bin's head whose remainder stays in that bin (the
    // usual case of a large free run being used up) leaves the ring as it was:
    // the remainder simply takes the span's place.
    bool replace_span = false;
    FreeLinks span_links{};
    if (span_listed) {
        uint64_t back_bytes = static_cast<uint64_t>(span_end - end);
        KZHEAP_BLOCK** bin = nullptr;
        uint64_t* occupancy;
        int bit;
        if (used == span && end != span_end && listed_gap(back_bytes, keep_back))
            bin = BinOf(heap, span, &occupancy, &bit);
        replace_span = bin && *bin == span && BinNumber(back_bytes) == BinNumber(BlockBytes(span));
        if (replace_span) {
            span_links = *LinksOf(span);
            UncountFree(heap, span);
        } else {
            Unlist(heap, span);
        }
    }
    string_crc span_file = span->file;
    int span_line = LineOf(span);
    uint32_t span_tag = span->tag;
    uint32_t span_back = span->back;
    uint8_t tag = static_cast<uint8_t>((flags & KZHEAP_FLAG_TAG_MASK) | ((flags & KZHEAP_FLAG_OBJECT) ? kObjectMark : 0));
    uint8_t index = static_cast<uint8_t>(heap->registry_index);

    KZHEAP_BLOCK* front = used != span ? span : nullptr;
    KZHEAP_BLOCK* back = end != span_end ? At(end) : nullptr;
    if (front) front->size = static_cast<uint32_t>((Bytes(used) - Bytes(front)) / kUnit);
    uint64_t slack = static_cast<uint64_t>(end - user) - size;
    used->back = front ? front->size : span_back;
    used->size = static_cast<uint32_t>((end - Bytes(used)) / kUnit);
    used->file = file;
    used->line_state = LineState(line, kStateUsed, slack > 0);
    used->tag = tag;
    used->index = index;
    if (slack > 0) {
        end[-1] = static_cast<char>(slack);
        if (heap->debug_level >= 2 && slack > 1) std::memset(user + size, kGuardFill, slack - 1);
    }
    if (back) {
        back->back = used->size;
        back->size = static_cast<uint32_t>((span_end - end) / kUnit);
        after->back = back->size;
    } else {
        after->back = used->size;
    }

    auto settle_gap = [&](KZHEAP_BLOCK* gap, bool keep, uint32_t filler_state) {
        if (listed_gap(BlockBytes(gap), keep)) {
            // The span was a whole free run and the new block lies beside the gap:
            // no neighbour of the gap can merge with it, so it is listed as it is.
            LabelFree(heap, gap, span_file, span_line, span_tag);
            if (replace_span) {
                ListReplaceHead(heap, span, gap, span_links);
                CountFree(heap, gap);
            } else {
                CountListed(heap, gap);
            }
            return;
        }
        gap->file = file;
        gap->line_state = LineState(line, filler_state, false);
        gap->tag = tag;
        gap->index = index;
    };
    if (front) settle_gap(front, keep_front, kStateFrontFiller);
    if (back) settle_gap(back, keep_back, kStateBackFiller);

    heap->used_bytes += size + kUnit;
    heap->used_block_count += 1;
    if (heap->free_bytes < heap->lowest_free_bytes) heap->lowest_free_bytes = heap->free_bytes;
    if (heap->used_bytes > heap->peak_used_bytes) heap->peak_used_bytes = heap->used_bytes;
    if (heap->tracking_callback)
        heap->tracking_callback(static_cast<int64_t>(size + kUnit), heap->DefaultAlignment(), flags, file, line);
}

bool AccountFreed(KZHEAP* heap, KZHEAP_BLOCK* block) {
    if (!HeaderIsSound(heap, block) || StateOf(block) != kStateUsed) {
        ReportBadBlock(heap, "a block given back is not a sound used block", block);
        return false;
    }
    uint32_t slack = SlackOf(block);
    if (heap->debug_level >= 3 && slack > 1) {
        if (BlockBytes(block) < slack + kUnit) Stop(heap, "slack larger than its block");
        const unsigned char* guard =
            reinterpret_cast<const unsigned char*>(Bytes(block) + BlockBytes(block) - slack);
        for (uint32_t i = 0; i + 1 < slack; ++i)
            if (guard[i] != kGuardFill) Stop(heap, "bytes written past the end of a block");
    }
    uint64_t usable = UsableBytes(heap, block);
    heap->used_block_count -= 1;
    heap->used_bytes -= usable + kUnit;
    if (heap->tracking_callback)
        heap->tracking_callback(-static_cast<int64_t>(usable + kUnit), heap->DefaultAlignment(),
                                block->tag & KZHEAP_FLAG_TAG_MASK, block->file, LineOf(block));
    return true;
}

}  // namespace kzheap

// ---- Construction ----

namespace {

// Stress runs raise every heap's checks without a rebuild: KZHEAP_DEBUG_LEVEL
// in the environment is the level each heap starts at (see debug_level).
uint8_t DebugLevelFromEnvironment() {
    static const uint8_t level = [] {
        const char* text = std::getenv("KZHEAP_DEBUG_LEVEL");
        if (!text || !*text) return 0;
        long value = std::strtol(text, nullptr, 10);
        return static_cast<int>(std::clamp(value, 0L, 255L));
    }();
    return level;
}

}  // namespace

KZHEAP::KZHEAP()
    : first_region(nullptr),
      lowest_address(nullptr),
      highest_address(nullptr),
      largest_free_block(nullptr),
      small_bin_occupancy(0),
      large_bin_occupancy(0),
      small_bins{},
      large_bins{},
      fallback_heap(nullptr),
      parent_heap(nullptr),
      minimum_growth(kDefaultMinimumGrowth),
      guard_bytes(0),
      debug_level(DebugLevelFromEnvironment()),
      owns_regions(1),
      split_remainders(0),
      growth_forbidden(0),
      busy(0),
      free_block_count(0),
      used_block_count(0),
      free_bytes(0),
      lowest_free_bytes(0),
      used_bytes(0),
      peak_used_bytes(0),
      total_bytes(0) {}

KZHEAP::~KZHEAP() {
    if (owns_regions) {
        while (first_region) ReleaseRegion(this, first_region);
        peak_used_bytes = 0;
        lowest_address = highest_address = nullptr;
    }
    Unregister();
}

void KZHEAP::ConstructNamed(uint32_t guard, KZHEAPINTERFACE* parent, int unused, const kzwchar* heap_name) {
    SetName(guard, parent, unused, heap_name);
}

void KZHEAP::SetName(uint32_t guard, KZHEAPINTERFACE* parent, int, const kzwchar* heap_name) {
    name = heap_name;
    parent_heap = parent;
    guard_bytes = GuardFromRequest(guard);
    // A guard pattern needs room past each block: stress levels give one.
    if (debug_level >= 2 && guard_bytes < kUnit) guard_bytes = kUnit;
}

uint8_t KZHEAP::GuardFromRequest(uint32_t requested) {
    uint64_t rounded = AlignUp(uint64_t{requested}, kUnit);
    return static_cast<uint8_t>(rounded <= 224 ? rounded : 240);
}

// ---- Allocation and free ----

void* KZHEAP::AllocateBlock(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash, int line) {
    uint32_t effective = EffectiveFlags(flags);
    if (alignment == 0) alignment = KZHeap_AlignmentFromFlags(effective);
    if (size > kMaximumSize || !IsPowerOfTwo(alignment)) return nullptr;
    if (debug_level >= 10) CheckOrStop(this);

    uint64_t needed = NeededBytes(this, size);
    KZHEAP_BLOCK* block = FindFree(this, needed, alignment, effective);
    if (!block) {
        if (!parent_heap) {
            if (fallback_heap && !busy) {
                busy = 1;
                void* elsewhere = fallback_heap->Allocate(size, alignment, flags, file_hash, line);
                busy = 0;
                if (elsewhere) return elsewhere;
            }
        } else if (Grow(this, size, alignment)) {
            block = FindFree(this, needed, alignment, effective);
        }
    }
    if (!block) {
        if (out_of_memory_callback && !busy) {
            busy = 1;
            KZHEAPINTERFACE* other = out_of_memory_callback(this, size, alignment, effective, file_hash, line);
            void* elsewhere =
                (other && other != this) ? other->Allocate(size, alignment, flags, file_hash, line) : nullptr;
            busy = 0;
            if (elsewhere) return elsewhere;
        }
        TrapOnFailure();
        return nullptr;
    }
    if (!CanTakeFree(this, block)) return nullptr;

    bool high = (effective & KZHEAP_FLAG_HIGH) != 0;
    char* user;
    if (high) {
        uint64_t placement_alignment = alignment < kUnit ? kUnit : alignment;
        user = AlignDown(Bytes(block) + BlockBytes(block) - needed, placement_alignment);
    } else {
        user = AlignUp(UserOf(block), alignment);
    }
    // Carving takes the block from its list (reading its links) before the fill.
    Carve(this, block, user, size, file_hash, line, effective, high || split_remainders, !high || split_remainders,
          true);
    if (debug_level >= 1 && !(effective & (KZHEAP_FLAG_NO_DEBUG_FILL | KZHEAP_FLAG_ZERO_BLOCK)))
        std::memset(user, kFreshFill, size);
    return user;
}

void KZHEAP::FreeBlock(void* block, string_crc file_hash, int line) {
    if (!block) return;
    if (fallback_heap && !busy) {
        KZHEAPINTERFACE* owner = KZHeap_FromBlock(block);
        if (owner && owner != this) {
            busy = 1;
            fallback_heap->Free(block, file_hash, line);
            busy = 0;
            return;
        }
    }
    if (debug_level >= 10) CheckOrStop(this);
    KZHEAP_BLOCK* header = HeaderOf(block);
    if (!AccountFreed(this, header)) return;
    if (file_hash == 0) {
        file_hash = header->file;
        line = LineOf(header);
    }
    if (debug_level >= 1) std::memset(block, kFreedFill, BlockBytes(header) - kUnit);
    KZHEAP_BLOCK* merged = InsertMerged(this, header, file_hash, line, header->tag, true, false);

    if (!parent_heap) return;
    KZHEAP_BLOCK* head = PreviousOf(merged);
    if (merged->back == 0 || StateOf(head) != kStateBackFiller || head->file != kRegionHash || head->back != 0) return;
    RegionInfo* info = RegionOf(head);
    if (NextOf(merged) == info->tail && info->owned_memory) ReleaseRegion(this, head);
}

// ---- Regions ----

int KZHEAP::AddRegion(void* memory, uint64_t size, string_crc file_hash, int line, int owned) {
    if (!memory) return 0;
    char* start = static_cast<char*>(memory);
    if (size > UINTPTR_MAX - reinterpret_cast<uintptr_t>(start)) return 0;
    KZHEAP_BLOCK* head = At(AlignUp(start, kUnit));
    KZHEAP_BLOCK* tail = At(AlignDown(start + size, kUnit) - kUnit);
    if (!(Bytes(head) + 80 < Bytes(tail))) return 0;
    if ((Bytes(tail) - Bytes(head)) / kUnit > 0xFFFFFFFFull) return 0;  // a block's size must fit 32 bits
    if (!registry_index) Register();
    uint8_t index = static_cast<uint8_t>(registry_index);

    std::memset(start, 0, Bytes(head) + 80 - start);
    std::memset(tail, 0, kUnit);
    head->back = 0;
    head->size = 3;
    head->file = kRegionHash;
    head->line_state = LineState(0, kStateBackFiller, false);
    head->index = index;
    RegionInfo* info = RegionOf(head);
    info->tail = tail;
    info->owned_memory = owned ? memory : nullptr;

    KZHEAP_BLOCK* block = FirstBlockOf(head);
    block->back = 3;
    block->size = static_cast<uint32_t>((Bytes(tail) - Bytes(block)) / kUnit);
    block->line_state = LineState(0, kStateFree, false);
    block->index = index;
    tail->back = block->size;
    tail->size = 0;
    tail->file = kRegionTailHash;
    tail->line_state = LineState(0, kStateFrontFiller, false);
    tail->index = index;

    LinkRegion(this, head);
    RecomputeAddressRange(this);
    InsertMerged(this, block, file_hash, line, 0, true, false);
    lowest_free_bytes = free_bytes;
    total_bytes += BlockBytes(block);
    return 1;
}

int KZHEAP::RemoveRegionLocked(void* memory) { return RemoveRegion(memory); }

int KZHEAP::RemoveRegion(void* memory) {
    KZHEAP_BLOCK* wanted = At(AlignUp(static_cast<char*>(memory), kUnit));
    KZHEAP_BLOCK* region = first_region;
    if (!region) return 0;
    do {
        if (region == wanted) {
            ReleaseRegion(this, region);
            return 1;
        }
        region = RegionOf(region)->next;
    } while (region != first_region);
    return 0;
}

// ---- Statistics and block queries ----

uint64_t KZHEAP::GetUsedBlockCount() { return used_block_count; }
uint64_t KZHEAP::GetUsedBytes() { return used_bytes; }
uint64_t KZHEAP::GetFreeBlockCount() { return free_block_count; }
uint64_t KZHEAP::GetFreeBytes() { return free_bytes; }
uint64_t KZHEAP::GetPeakUsedBytes() { return peak_used_bytes; }
uint64_t KZHEAP::GetTotalBytes() { return total_bytes; }
uint64_t KZHEAP::GetFreeUnits() { return free_bytes / 32; }

uint64_t KZHEAP::GetBlockSize(KZHEAPLOCK*, void* block) { return GetBlockSize(block); }
uint64_t KZHEAP::GetBlockSize(void* block) { return block ? UsableBytes(this, HeaderOf(block)) : 0; }

uint64_t KZHEAP::GetBlockOverhead(KZHEAPLOCK*, void* block) { return GetBlockOverhead(block); }
uint64_t KZHEAP::GetBlockOverhead(void* block) {
    if (!block) return 0;
    KZHEAP_BLOCK* header = HeaderOf(block);
    uint64_t bytes = BlockBytes(header);
    if (header->back != 0 && StateOf(PreviousOf(header)) == kStateFrontFiller) bytes += BlockBytes(PreviousOf(header));
    KZHEAP_BLOCK* next = NextOf(header);
    if (next->size != 0 && StateOf(next) == kStateBackFiller) bytes += BlockBytes(next);
    return bytes - UsableBytes(this, header);
}

uint64_t KZHEAP::GetHeaderSize(KZHEAPLOCK*, void*) { return kUnit; }
uint64_t KZHEAP::GetHeaderSize(void*) { return kUnit; }

int KZHEAP::IsObjectBlock(KZHEAPLOCK*, void* block) { return IsObjectBlock(block); }
int KZHEAP::IsObjectBlock(void* block) { return block && (HeaderOf(block)->tag & kObjectMark) ? 1 : 0; }

string_crc* KZHEAP::GetBlockFileHash(string_crc* out, KZHEAPLOCK*, void* block) { return GetBlockFileHash(out, block); }
string_crc* KZHEAP::GetBlockFileHash(string_crc* out, void* block) {
    *out = block ? HeaderOf(block)->file : 0;
    return out;
}

int KZHEAP::GetBlockLine(KZHEAPLOCK*, void* block) { return GetBlockLine(block); }
int KZHEAP::GetBlockLine(void* block) { return block ? LineOf(HeaderOf(block)) : 0; }

uint32_t KZHEAP::GetBlockTag(KZHEAPLOCK*, void* block) { return GetBlockTag(block); }
uint32_t KZHEAP::GetBlockTag(void* block) { return block ? HeaderOf(block)->tag & KZHEAP_FLAG_TAG_MASK : 0; }

int KZHEAP::IsFreeBlock(KZHEAPLOCK*, void* block) { return IsFreeBlock(block); }
int KZHEAP::IsFreeBlock(void* block) { return block && StateOf(HeaderOf(block)) == kStateFree ? 1 : 0; }

int KZHEAP::IsValidBlock(void* block) {
    if (!first_region) return fallback_heap ? fallback_heap->IsValidBlockLocked(block) : 0;
    return block && HeaderIsSound(this, HeaderOf(block)) ? 1 : 0;
}

int KZHEAP::ContainsPointer(const void* address) {
    if (!first_region) return fallback_heap ? fallback_heap->ContainsPointerLocked(address) : 0;
    return RegionContaining(this, address) ? 1 : 0;
}

int KZHEAP::GetAddressRange(void** lowest, void** highest) {
    *lowest = lowest_address;
    *highest = highest_address;
    return 1;
}

int KZHEAP::IsRegistered() { return 1; }

KZHEAP* KZHeap_ConstructFixed(void* storage, void* region, uint64_t size, const kzwchar* name) {
    auto* heap = new (storage) KZHEAP();
    heap->ConstructNamed(0, nullptr, 0, name);
    heap->AddMemory(region, size, KZ_FILE_HASH, __LINE__, 0);
    return heap;
}
