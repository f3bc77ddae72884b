// The engine's memory routines. Counts are in bytes; none checks for null.
#pragma once

#include "kzlibrary/core/kztypes.h"

// 0 when the n bytes agree, else the difference of the first differing bytes
// (as unsigned bytes, a minus b).
int KZMemory_Compare(const void* a, const void* b, uint64_t n);
void* KZMemory_Set(void* buffer, int byte, uint64_t n);
// For ranges that do not overlap (overlapping ones are still copied as by
// KZMemory_Move).
void* KZMemory_Copy(void* destination, const void* source, uint64_t n);
// Any ranges.
void* KZMemory_Move(void* destination, const void* source, uint64_t n);
// Copies byte by byte from the first byte up, or from the last byte down; for
// overlapping ranges the direction decides what is copied.
void* KZMemory_CopyForward(void* destination, const void* source, uint64_t n);
void* KZMemory_CopyBackward(void* destination, const void* source, uint64_t n);
void KZMemory_Swap(void* a, void* b, uint64_t n);
