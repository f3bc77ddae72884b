// Shared pieces of the zlib wrappers.
#pragma once

#include <zlib.h>

#include <cstring>

#include "kzlibrary/file/kzfile_heap.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace kzzlib {

constexpr uint64_t kMemoryStartSize = 0x100000;
constexpr uint64_t kChunkSize = 0x10000;
constexpr uInt kMaxCall = 0x80000000u;
// Deflate never shrinks data by more than about 1:1032; a container stating a
// larger size than that of its compressed bytes is corrupt or hostile.
constexpr uint64_t kMaxDeflateRatio = 1032;
inline const unsigned char kGzipHeader[10] = {0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 0xFF};

inline uint32_t ReadBigEndian32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

inline void WriteBigEndian32(uint8_t* p, uint64_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

inline void WriteLittleEndian32(uint8_t* p, uint64_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline voidpf HeapZalloc(voidpf opaque, uInt items, uInt size) {
    return KZFileHeap_Allocate(static_cast<KZHEAPINTERFACE*>(opaque), uint64_t{items} * size, 0, KZ_FILE_HASH,
                               __LINE__);
}

inline void HeapZfree(voidpf, voidpf block) { KZHeap_Free(block); }

inline voidpf ArenaZalloc(voidpf opaque, uInt items, uInt size) {
    auto* arena = static_cast<KZZLIB_ARENA*>(opaque);
    uintptr_t next = (reinterpret_cast<uintptr_t>(arena->next) + 7) & ~uintptr_t{7};
    uint64_t bytes = uint64_t{items} * size;
    if (next > reinterpret_cast<uintptr_t>(arena->end) || bytes > reinterpret_cast<uintptr_t>(arena->end) - next) {
        return nullptr;
    }
    arena->next = reinterpret_cast<unsigned char*>(next + bytes);
    return reinterpret_cast<voidpf>(next);
}

inline void ArenaZfree(voidpf, voidpf) {}

inline void UseArena(z_stream* stream, KZZLIB_ARENA* arena, unsigned char* memory, uint64_t size) {
    arena->next = memory;
    arena->end = memory + size;
    stream->zalloc = ArenaZalloc;
    stream->zfree = ArenaZfree;
    stream->opaque = arena;
}

inline void UseHeap(z_stream* stream, KZHEAPINTERFACE* heap) {
    stream->zalloc = HeapZalloc;
    stream->zfree = HeapZfree;
    stream->opaque = heap;
}

}  // namespace kzzlib
