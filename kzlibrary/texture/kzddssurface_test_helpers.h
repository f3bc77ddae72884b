// Test helpers: a stand-in block converter for surfaces of BC1 blocks.
#pragma once

#include <cstdint>
#include <new>

#include "kzlibrary/texture/kzddssurface.h"

inline uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | g << 8 | b << 16 | a << 24;
}

// A stand-in block codec for 8-byte blocks: each texel decodes to the block's
// first two bytes and its own place in the block, so a test sees which
// block and texel were read.
class STUB_BLOCK_CONVERTER : public KZDDS_CONVERTER {
    KZ_CLASS("STUB_BLOCK_CONVERTER", KZDDS_CONVERTER)
    int Encode(KZDDS_SURFACE*, const void*, const KZDDS_PIXEL_FORMAT*, uint64_t, uint64_t) const override
    {
        return 0;
    }
    int Decode(const KZDDS_SURFACE* surface, void* destination, const KZDDS_PIXEL_FORMAT* format,
               uint64_t row_pitch, uint64_t slice_pitch) const override
    {
        if (!format)
            return 0;
        ++decodes;
        for (int32_t by = 0; by < surface->GetRowCount(); ++by)
            for (int32_t bx = 0; bx * 4 < surface->width; ++bx)
            {
                const uint8_t* block = surface->GetRow(by, 0) + bx * 8;
                for (int32_t ty = 0; ty < 4 && by * 4 + ty < surface->height; ++ty)
                    for (int32_t tx = 0; tx < 4 && bx * 4 + tx < surface->width; ++tx)
                        format->WriteColor(Rgba(block[0], block[1], tx, ty),
                                           static_cast<uint8_t*>(destination) + (by * 4 + ty) * row_pitch,
                                           bx * 4 + tx);
            }
        (void)slice_pitch;
        return 1;
    }
    static inline int decodes = 0;
};

inline KZDDS_CONVERTER* SelectStubBlockConverter(void* storage, uint32_t format, uint32_t request_flags)
{
    const uint32_t choice = (request_flags >> KZDDS_REQUEST_CONVERTER_SHIFT) & 0xF;
    if (format != 71 || choice == 5)
        return nullptr;
    return new (storage) STUB_BLOCK_CONVERTER();
}
