// Block-compressed surfaces convert through the block-compression module's
// codecs: its KZDDS_BC, placed in the surface's converter storage, reaches
// the caller's texels through the caller's pixel format.
#if __has_include("kzlibrary/texture/kzblockcompress.h")

#include <new>

#include "kzlibrary/texture/kzblockcompress.h"
#include "kzlibrary/texture/kzddssurface.h"

namespace {

const KZDDS_PIXEL_FORMAT* AsFormat(const void* format)
{
    return static_cast<const KZDDS_PIXEL_FORMAT*>(format);
}

uint32_t ReadColor(const void* format, const void* row, uint32_t index)
{
    return AsFormat(format)->ReadColor(row, index);
}

void WriteColor(const void* format, uint32_t color, void* row, uint32_t index)
{
    AsFormat(format)->WriteColor(color, row, index);
}

void ReadVector(const void* format, float vector[4], const void* row, uint32_t index)
{
    AsFormat(format)->ReadVector(vector, row, index);
}

void WriteVector(const void* format, const float vector[4], void* row, uint32_t index)
{
    AsFormat(format)->WriteVector(vector, row, index);
}

KZBC_SURFACE BlocksOf(const KZDDS_SURFACE& surface)
{
    KZBC_SURFACE blocks;
    blocks.width = surface.width;
    blocks.height = surface.height;
    blocks.depth = surface.depth;
    blocks.row_pitch = surface.row_pitch;
    blocks.slice_pitch = surface.slice_pitch;
    blocks.data = surface.data;
    return blocks;
}

class KZDDS_BC_SURFACE_CONVERTER : public KZDDS_CONVERTER {
    KZ_CLASS("KZDDS_BC_SURFACE_CONVERTER", KZDDS_CONVERTER)

    int Encode(KZDDS_SURFACE* surface, const void* source, const KZDDS_PIXEL_FORMAT* source_format,
               uint64_t source_row_pitch, uint64_t source_slice_pitch) const override
    {
        if (!source_format)
            return 0;
        const KZBC_TEXEL_ACCESS access = {source_format, ReadColor, WriteColor, ReadVector, WriteVector};
        KZBC_TEXELS texels;
        texels.access = &access;
        texels.data = const_cast<void*>(source);
        texels.row_pitch = source_row_pitch;
        texels.slice_pitch = source_slice_pitch;
        return codec.Encode(BlocksOf(*surface), texels);
    }

    int Decode(const KZDDS_SURFACE* surface, void* destination, const KZDDS_PIXEL_FORMAT* destination_format,
               uint64_t destination_row_pitch, uint64_t destination_slice_pitch) const override
    {
        if (!destination_format)
            return 0;
        const KZBC_TEXEL_ACCESS access = {destination_format, ReadColor, WriteColor, ReadVector, WriteVector};
        KZBC_TEXELS texels;
        texels.access = &access;
        texels.data = destination;
        texels.row_pitch = destination_row_pitch;
        texels.slice_pitch = destination_slice_pitch;
        return codec.Decode(BlocksOf(*surface), texels);
    }

    KZDDS_BC codec;
};
static_assert(sizeof(KZDDS_BC_SURFACE_CONVERTER) <= KZDDS_BLOCK_CONVERTER_STORAGE);
static_assert(alignof(KZDDS_BC_SURFACE_CONVERTER) <= 16);

KZDDS_CONVERTER* SelectBlockConverter(void* storage, uint32_t format, uint32_t request_flags)
{
    auto* converter = new (storage) KZDDS_BC_SURFACE_CONVERTER();
    return converter->codec.Select(format, request_flags) ? converter : nullptr;
}

// The selector is a constant-initialised atomic: installing it from a static
// initialiser is safe in any order.
[[maybe_unused]] const bool g_installed = (KZDDS_SetBlockConverterSelector(SelectBlockConverter), true);

}  // namespace

#endif
