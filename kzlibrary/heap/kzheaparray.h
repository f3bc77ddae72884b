// Zeroed arrays of plain records from a heap, for builders that fill tables
// element by element.
#pragma once

#include <algorithm>

#include "kzlibrary/heap/kzheap.h"

// count zeroed elements from the heap (the global heap for null), aligned to
// 16 bytes; null when the heap has no room. Free with KZHeap_Free.
template <class T>
T* KZHeap_AllocateZeroedArray(KZHEAPINTERFACE* heap, uint64_t count) {
    return static_cast<T*>(KZHeap_AllocateFrom(std::max<uint64_t>(count * sizeof(T), 1),
                                               heap ? heap : KZHeap_GetGlobalHeap(), KZHEAP_FLAG_ZERO, KZ_FILE_HASH,
                                               __LINE__, 16, 0));
}
