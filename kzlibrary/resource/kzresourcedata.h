// The resource data decoder: turns resource bytes that arrive packed or in a
// foreign form into what the handlers take.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;

// The native texture binary: this header, then the levels in the texture's
// memory layout. Every field little-endian.
struct KZTEXTURE_BINARY {
    uint32_t magic;        // KZTEXTURE_BINARY_MAGIC
    uint32_t platform;     // name hash of the platform the layout belongs to
    uint32_t layout_code;  // memory-layout code of the graphics layer
    uint16_t flags;        // KZTEXTURE_BINARY_PLANAR
    uint8_t format;        // DXGI format number
    uint8_t mip_count;
    uint16_t width;
    uint16_t height;
    uint16_t depth;
    uint16_t faces;      // array slices; 6 per cube
    uint64_t data_size;  // bytes of level data after the header
};
static_assert(sizeof(KZTEXTURE_BINARY) == 32);

constexpr uint32_t KZTEXTURE_BINARY_MAGIC = 0x29C70FECu;
constexpr uint32_t KZTEXTURE_BINARY_PLATFORM_WIN64 = 0x78A1367Bu;  // name hash of "WIN64"
// Block words of the level data stored as planes (word 0 of every block, then word 1, ...).
constexpr uint16_t KZTEXTURE_BINARY_PLANAR = 0x0001;
// Levels tightly packed, face by face, level 0 first; rows of 4×4 blocks for
// block-compressed formats. The layout the software device uses.
constexpr uint32_t KZTEXTURE_BINARY_LAYOUT_LINEAR = 0;

// Whether the decoder would change the bytes.
bool KZResourceData_IsEncoded(const void* bytes, uint64_t size);

// Decodes in rounds; each replacement buffer comes from the heap (null: the
// global heap) and is owned, and an owned input is freed once replaced. 1 on
// success; on failure 0, and the buffer description still describes the last
// buffer completed. A negative mip drop count drops nothing.
int KZResourceData_Decode(void** bytes, uint64_t* size, KZHEAPINTERFACE* heap, uint8_t* owned, int32_t mip_drop_count,
                          int make_native);
