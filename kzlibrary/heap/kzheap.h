// Allocation from the engine's heaps.
//
// Every allocation names its origin: the name hash of the allocating source
// file and the line. Use the KZ_ALLOCATE family, which fills both in.
#pragma once

#include "kzlibrary/core/kzstringcrc_const.h"

class KZHEAPINTERFACE;

// Allocation flag bits (see KZHEAPINTERFACE for their meaning).
constexpr uint32_t KZHEAP_FLAG_TAG_MASK = 0x0000007Fu;
constexpr uint32_t KZHEAP_FLAG_NO_PLACEMENT = 0x00008000u;
constexpr uint32_t KZHEAP_FLAG_HIGH = 0x00010000u;
constexpr uint32_t KZHEAP_FLAG_LOW = 0x00020000u;
constexpr uint32_t KZHEAP_FLAG_ZERO_BLOCK = 0x00040000u;
constexpr uint32_t KZHEAP_FLAG_ZERO = 0x00080000u;
constexpr uint32_t KZHEAP_FLAG_NO_DEBUG_FILL = 0x00100000u;
constexpr uint32_t KZHEAP_FLAG_OBJECT = 0x00200000u;
constexpr uint32_t KZHEAP_FLAG_ALIGN_MASK = 0x1F000000u;

// From the global heap; alignment 0 means the heap's default.
void* KZHeap_Allocate(uint64_t size, string_crc file_hash, int line, uint32_t alignment, int object_flag);
void* KZHeap_AllocateTagged(uint64_t size, uint32_t flags, string_crc file_hash, int line, uint32_t alignment,
                            int object_flag);
void* KZHeap_AllocateFrom(uint64_t size, KZHEAPINTERFACE* heap, uint32_t flags, string_crc file_hash, int line,
                          uint32_t alignment, int object_flag);
// Returns a block to the heap that owns it; null is ignored, and so is a block
// whose heap could not be registered.
void KZHeap_Free(void* block);
void KZHeap_FreeTagged(void* block, string_crc file_hash, int line);

// The process-wide general heap, created on first use; it takes its memory
// from the system heap as it grows.
KZHEAPINTERFACE* KZHeap_GetGlobalHeap();
// The heap for the memory of graphics resources (video-memory sections of
// packages), created on first use; it grows from the system heap.
KZHEAPINTERFACE* KZHeap_GetGraphicsHeap();

// Copies at most capacity - 1 characters into storage from the heap (the global
// heap when null) and terminates the copy; null when capacity is 0 or the text
// is null or no storage was given.
kzwchar* KZString_DuplicateWide(const kzwchar* text, uint64_t capacity, KZHEAPINTERFACE* heap);
char* KZString_DuplicateNarrow(const char* text, uint64_t capacity, KZHEAPINTERFACE* heap);

// The name hash of the including source file, computed by the compiler.
consteval string_crc KZFileHash(const char* file) { return KZStringCrcConst(file); }
#define KZ_FILE_HASH (KZFileHash(__FILE_NAME__))

#define KZ_ALLOCATE(size) KZHeap_Allocate((size), KZ_FILE_HASH, __LINE__, 0, 0)
#define KZ_ALLOCATE_ALIGNED(size, alignment) KZHeap_Allocate((size), KZ_FILE_HASH, __LINE__, (alignment), 0)
#define KZ_ALLOCATE_TAGGED(size, flags) KZHeap_AllocateTagged((size), (flags), KZ_FILE_HASH, __LINE__, 0, 0)

// Constructs one object in storage from the global heap (allocated with the object flag).
#define KZ_NEW(TYPE) new (KZHeap_Allocate(sizeof(TYPE), KZ_FILE_HASH, __LINE__, alignof(TYPE), 1)) TYPE
