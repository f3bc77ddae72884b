#include "kzlibrary/heap/kzregionallocator.h"

namespace {

uintptr_t RegionAddress(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }
uint64_t RoundUp(uint64_t value, uint64_t to) { return (value + to - 1) & ~(to - 1); }

}  // namespace

void KZREGIONALLOCATOR::Init() { free_runs_ = nullptr; }

bool KZREGIONALLOCATOR::AddRegion(void* memory, uint64_t size) {
    if (!memory || size > UINTPTR_MAX - RegionAddress(memory)) return false;
    uintptr_t start = RoundUp(RegionAddress(memory), kGranule);
    uintptr_t end = (RegionAddress(memory) + size) & ~uintptr_t{kGranule - 1};
    if (end <= start) return false;
    return Free(reinterpret_cast<void*>(start), end - start);
}

void* KZREGIONALLOCATOR::Allocate(uint64_t size, uint64_t* granted_size, uint64_t alignment) {
    if (alignment == 0) alignment = kGranule;
    if ((alignment & (alignment - 1)) != 0 || size == 0 || size > UINT64_MAX / 2) return nullptr;
    if (alignment < kGranule) alignment = kGranule;
    uint64_t needed = RoundUp(size, kGranule);
    for (RUN** link = &free_runs_; *link; link = &(*link)->next) {
        RUN* run = *link;
        uintptr_t start = RegionAddress(run);
        uintptr_t end = start + run->size;
        uintptr_t block = RoundUp(start, alignment);
        if (block < start || block > end || end - block < needed) continue;
        RUN* rest_next = run->next;
        // The aligned block splits the run into the part before and the part after it.
        if (block + needed < end) {
            RUN* after = reinterpret_cast<RUN*>(block + needed);
            after->size = end - (block + needed);
            after->next = rest_next;
            rest_next = after;
        }
        if (block > start) {
            run->size = block - start;
            run->next = rest_next;
        } else {
            *link = rest_next;
        }
        if (granted_size) *granted_size = needed;
        return reinterpret_cast<void*>(block);
    }
    if (granted_size) *granted_size = 0;
    return nullptr;
}

bool KZREGIONALLOCATOR::Free(void* block, uint64_t size) {
    if (!block || size == 0 || (RegionAddress(block) & (kGranule - 1)) != 0) return false;
    uint64_t bytes = RoundUp(size, kGranule);
    uintptr_t start = RegionAddress(block);
    if (bytes > UINTPTR_MAX - start) return false;
    uintptr_t end = start + bytes;
    RUN* previous = nullptr;
    RUN* next = free_runs_;
    while (next && RegionAddress(next) < start) {
        previous = next;
        next = next->next;
    }
    if ((previous && RegionAddress(previous) + previous->size > start) || (next && RegionAddress(next) < end)) return false;
    RUN* run = static_cast<RUN*>(block);
    run->size = bytes;
    run->next = next;
    if (next && RegionAddress(next) == end) {
        run->size += next->size;
        run->next = next->next;
    }
    if (previous && RegionAddress(previous) + previous->size == start) {
        previous->size += run->size;
        previous->next = run->next;
    } else if (previous) {
        previous->next = run;
    } else {
        free_runs_ = run;
    }
    return true;
}

uint64_t KZREGIONALLOCATOR::FreeBytes() const {
    uint64_t total = 0;
    for (RUN* run = free_runs_; run; run = run->next) total += run->size;
    return total;
}
