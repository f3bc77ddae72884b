// Block layout and list operations of KZHEAP shared by its two source files.
// Everything here runs with the heap's lock held.
#pragma once

#include <cstring>

#include "kzlibrary/heap/kzgeneralheap.h"

struct KZHEAP_BLOCK {
    uint32_t back;        // units to the previous header; 0 only for a region head
    uint32_t size;        // units including this header; 0 only for a region tail
    string_crc file;      // allocating file, or REGION / REGION_TAIL
    uint16_t line_state;  // line (13 bits), slack present (bit 13), state (bits 14-15)
    uint8_t tag;          // tag (7 bits), object mark (bit 7)
    uint8_t index;        // registry index of the owning heap
};
static_assert(sizeof(KZHEAP_BLOCK) == 16);

namespace kzheap {

constexpr uint64_t kUnit = 16;
constexpr uint32_t kStateFree = 0;
constexpr uint32_t kStateFrontFiller = 1;  // also a region tail
constexpr uint32_t kStateBackFiller = 2;   // also a region head
constexpr uint32_t kStateUsed = 3;
constexpr uint16_t kSlackBit = 1u << 13;
constexpr uint16_t kLineMask = 0x1FFF;
constexpr uint8_t kObjectMark = 0x80;
constexpr string_crc kRegionHash = 0xFF9A36F0u;      // "REGION"
constexpr string_crc kRegionTailHash = 0xE9531E86u;  // "REGION_TAIL"
constexpr unsigned char kFreshFill = 0x8E;
constexpr unsigned char kFreedFill = 0x86;
constexpr unsigned char kGuardFill = 0x87;

struct FreeLinks {
    KZHEAP_BLOCK* previous;
    KZHEAP_BLOCK* next;
};

// Follows a region head's header.
struct RegionInfo {
    KZHEAP_BLOCK* previous;
    KZHEAP_BLOCK* next;
    KZHEAP_BLOCK* tail;
    void* owned_memory;  // as given by the parent, to give it back; null when not owned
};

inline char* Bytes(KZHEAP_BLOCK* block) { return reinterpret_cast<char*>(block); }
inline KZHEAP_BLOCK* At(char* address) { return reinterpret_cast<KZHEAP_BLOCK*>(address); }
inline KZHEAP_BLOCK* HeaderOf(const void* user) { return At(const_cast<char*>(static_cast<const char*>(user))) - 1; }
inline char* UserOf(KZHEAP_BLOCK* block) { return Bytes(block) + kUnit; }
inline uint64_t BlockBytes(const KZHEAP_BLOCK* block) { return uint64_t{block->size} * kUnit; }
inline KZHEAP_BLOCK* NextOf(KZHEAP_BLOCK* block) { return At(Bytes(block) + BlockBytes(block)); }
inline KZHEAP_BLOCK* PreviousOf(KZHEAP_BLOCK* block) { return At(Bytes(block) - uint64_t{block->back} * kUnit); }
inline uint32_t StateOf(const KZHEAP_BLOCK* block) { return block->line_state >> 14; }
inline int LineOf(const KZHEAP_BLOCK* block) { return block->line_state & kLineMask; }
inline bool HasSlack(const KZHEAP_BLOCK* block) { return (block->line_state & kSlackBit) != 0; }
inline uint32_t SlackOf(KZHEAP_BLOCK* block) {
    return HasSlack(block) ? static_cast<unsigned char>(Bytes(block)[BlockBytes(block) - 1]) : 0;
}
inline FreeLinks* LinksOf(KZHEAP_BLOCK* block) { return reinterpret_cast<FreeLinks*>(Bytes(block) + kUnit); }
inline RegionInfo* RegionOf(KZHEAP_BLOCK* head) { return reinterpret_cast<RegionInfo*>(Bytes(head) + kUnit); }
inline KZHEAP_BLOCK* FirstBlockOf(KZHEAP_BLOCK* head) { return At(Bytes(head) + 3 * kUnit); }
inline uint16_t LineState(int line, uint32_t state, bool slack) {
    return static_cast<uint16_t>((static_cast<uint32_t>(line) & kLineMask) | (slack ? kSlackBit : 0) | (state << 14));
}
inline uint64_t AlignUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
inline char* AlignUp(char* address, uint64_t alignment) {
    return reinterpret_cast<char*>(AlignUp(reinterpret_cast<uintptr_t>(address), alignment));
}
inline char* AlignDown(char* address, uint64_t alignment) {
    return reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(address) & ~(alignment - 1));
}
inline bool IsPowerOfTwo(uint64_t value) { return value != 0 && (value & (value - 1)) == 0; }
inline int FloorLog2(uint64_t value) { return 63 - __builtin_clzll(value); }

// The bytes a caller may use in a block.
uint64_t UsableBytes(KZHEAP* heap, KZHEAP_BLOCK* block);

// The region holding the address between its head's end and its tail, or null.
KZHEAP_BLOCK* RegionContaining(KZHEAP* heap, const void* address);
// The header check of a block given from outside (or found in the lists).
bool HeaderIsSound(KZHEAP* heap, KZHEAP_BLOCK* block);

// The check before a free block is taken out of its list. False, after the
// debugger trap, when the block is not a sound free block.
bool CanTakeFree(KZHEAP* heap, KZHEAP_BLOCK* block);
// Merges the block with its free neighbours (and the fillers that belong to
// it), labels the result as free and, with insert, lists and counts it.
KZHEAP_BLOCK* InsertMerged(KZHEAP* heap, KZHEAP_BLOCK* block, string_crc file, int line, uint32_t tag, bool insert,
                           bool no_backward_merge);
// Carves a used block at the user address out of the free span whose header is
// given. A listed span (checked with CanTakeFree) is taken from its list first.
void Carve(KZHEAP* heap, KZHEAP_BLOCK* span, char* user, uint64_t size, string_crc file, int line, uint32_t flags,
           bool keep_front, bool keep_back, bool span_listed = false);
// Accounts a used block as freed. False, after the debugger trap, when the block
// is not a sound used block; a broken guard pattern (debug level 3+) stops the process.
bool AccountFreed(KZHEAP* heap, KZHEAP_BLOCK* block);
// Bytes a request occupies before rounding: the size plus the guard, at least 1.
inline uint64_t NeededBytes(KZHEAP* heap, uint64_t size) {
    uint64_t needed = size + heap->guard_bytes;
    return needed ? needed : 1;
}
// The full integrity check of debug level 10 and up: stops the process on failure.
void CheckOrStop(KZHEAP* heap);
// Reports heap corruption and stops the process.
[[noreturn]] void Stop(KZHEAP* heap, const char* what);
// A failed header or state check: the debugger is asked to look; the caller
// refuses the operation.
void ReportBadBlock(KZHEAP* heap, const char* what, const void* block);

}  // namespace kzheap
