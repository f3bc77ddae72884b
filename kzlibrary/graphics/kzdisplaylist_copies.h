// Moving pixels between textures inside a frame: plain copies and resolves
// recorded as CopyRegion commands, copies of a target slot, mip chains and
// GPU block compression; and the row copies uploads and read-backs use.
#pragma once

#include <cstdint>

class KZTEXTURE;
class KZDISPLAYLIST_COMMON;

// A region: x, y, z, width, height, depth (in blocks for block-compressed formats).
struct KZCOPY_BOX {
    uint32_t x, y, z, width, height, depth;
};

// What a CopyRegion command points to. Lives in the list's buffer (copied to
// its top when the caller's lies elsewhere) until the list has run.
struct KZCOPY_DESCRIPTOR {
    KZTEXTURE* source;
    KZCOPY_BOX source_box;
    uint32_t reserved0;
    uint32_t source_slice;
    uint8_t source_mip;
    uint8_t source_box_given;
    uint8_t reserved1[6];
    KZTEXTURE* destination;
    KZCOPY_BOX destination_box;
    uint32_t reserved2;
    uint32_t destination_slice;
    uint8_t destination_mip;
    uint8_t destination_box_given;
    uint8_t reserved3[6];
};
static_assert(sizeof(KZCOPY_DESCRIPTOR) == 96, "the command's descriptor layout");

// A rectangle of a copy of a target slot: x, y, width, height.
struct KZCOPY_RECT {
    int32_t x, y, width, height;
};

// Size of a mip level along one axis, in blocks of 4 for the block-compressed
// formats and in texels otherwise: max(1, ((size >> mip) + block - 1) / block).
uint32_t KZTexture_GetLevelExtent(uint32_t format, uint32_t size, uint32_t mip);

// Copies rows of min(row bytes) bytes; one copy of everything when both
// pitches match and a slice is exactly rows x row bytes.
void KZMemory_Copy2D(void* destination, uint32_t destination_row_bytes, uint32_t destination_slice_bytes,
                     const void* source, uint32_t source_row_bytes, uint32_t source_slice_bytes, uint32_t rows,
                     uint32_t slices);

// The render thread's half of a CopyRegion command.
void KZDisplayList_ExecCopyRegion(const KZCOPY_DESCRIPTOR* descriptor);

// Builds levels first..last of slices first..last of the texture from their
// predecessors (nothing for a one-level texture), through the effect given or
// the shared mip effect; recorded into the frame's current display list,
// which is the list given. Nothing when the effect has no pass in the list.
void KZDisplayList_BuildMipChain(KZDISPLAYLIST_COMMON* list, KZTEXTURE* texture, void* effect, int32_t first_slice,
                                 int32_t last_slice, int32_t first_level, int32_t last_level);

// The compression technique for a destination format ("BC1".."BC5", "_HQ"
// in high quality for BC1-BC3), or null for formats that are not compressed.
const char* KZTexture_GetCompressionTechnique(uint32_t format, bool high_quality);
// Compresses source into destination on the GPU, through the intermediate
// (format 17 for 8-byte blocks, 3 for 16-byte blocks) when one is given;
// false when nothing was compressed: another destination format is copied
// level by level instead, and a volume source, an empty range, a wrong
// intermediate or a missing effect compress nothing.
bool KZDisplayList_CompressTexture(KZDISPLAYLIST_COMMON* list, KZTEXTURE* destination, KZTEXTURE* source,
                                   KZTEXTURE* intermediate, bool high_quality, int32_t first_mip, int32_t last_mip,
                                   int32_t first_slice, int32_t last_slice);
