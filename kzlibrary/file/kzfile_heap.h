// Blocks and name hashes for the file module's own use.
#pragma once

#include "kzlibrary/heap/kzheap.h"

// From the given heap, or from the global heap when there is none.
inline void* KZFileHeap_Allocate(KZHEAPINTERFACE* heap, uint64_t size, uint32_t flags, string_crc file_hash,
                                 int line) {
    return heap ? KZHeap_AllocateFrom(size, heap, flags, file_hash, line, 0, 0)
                : KZHeap_AllocateTagged(size, flags, file_hash, line, 0, 0);
}

#define KZ_FILE_ALLOCATE(heap, size) KZFileHeap_Allocate((heap), (size), 0, KZ_FILE_HASH, __LINE__)

// A heap copy of the first length bytes of a text, terminated; null when memory ran out.
char* KZFile_CopyText(KZHEAPINTERFACE* heap, const char* text, uint64_t length);

// The name hash of the first length bytes of a text (a prefix with its colon).
string_crc KZFile_NameHash(const char* text, uint64_t length);
