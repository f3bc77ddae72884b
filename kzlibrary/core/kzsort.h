// In-place Shell sort (not stable) and a small sorted set built on it.
// Direction 0 sorts ascending, 1 descending; any other value leaves the array
// as it is.
#pragma once

#include "kzlibrary/core/kztypes.h"

using KZSORT_COMPARE = int (*)(const void* a, const void* b);
using KZSORT_COMPARE_WITH_CONTEXT = int (*)(const void* a, const void* b, void* context);

// Elements of element_size bytes; compare receives their addresses.
void KZSort_Shell(void* array, int count, int element_size, KZSORT_COMPARE compare, int direction);
void KZSort_ShellWithContext(void* array, int count, int element_size, void* context,
                             KZSORT_COMPARE_WITH_CONTEXT compare, int direction);
// Arrays of pointers; compare receives the pointers themselves.
void KZSort_ShellPointers(void** array, int count, KZSORT_COMPARE compare, int direction);
void KZSort_ShellPointersWithContext(void** array, int count, void* context, KZSORT_COMPARE_WITH_CONTEXT compare,
                                     int direction);
// Orders pointers by address: -1, 0 or 1.
int KZSort_ComparePointers(const void* a, const void* b);

// Up to 32 values kept ascending.
struct KZSORTEDSET32 {
    uint32_t count;
    uint32_t values[32];
};

// 1 when the value is in the set afterwards, 0 when the set was full.
int KZSortedSet32_Add(KZSORTEDSET32* set, uint32_t value);
// 1 when the set holds the value.
int KZSortedSet32_Contains(const KZSORTEDSET32* set, uint32_t value);
// 1 when the value was held and is gone; the others keep their order.
int KZSortedSet32_Remove(KZSORTEDSET32* set, uint32_t value);
