// Mip chains built on the CPU for 8-bit four-channel images that arrive with
// only their top level.
#pragma once

#include <cstdint>

// One (slice, mip) surface of an image; null data: the surface is missing.
struct KZMIP_SURFACE {
    uint8_t* data = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t row_pitch = 0;
};

// The view of an image the chain builder needs: surfaces slice by slice,
// mip_count of them per slice.
struct KZMIP_IMAGE {
    uint32_t format = 0;  // DXGI format number
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    uint32_t array_size = 1;
    uint32_t mip_count = 1;
    KZMIP_SURFACE* surfaces = nullptr;
};

// Request flags of the loader.
constexpr uint32_t KZMIP_FLAG_NO_GENERATION = 0x80;
constexpr uint32_t KZMIP_FLAG_GAMMA_MASK = 0x6;

// Whether the chain builder handles a format (the 8-bit RGBA/BGRA family).
bool KZDdsImage_CanGenerateMips(uint32_t format);
// Fills levels 1.. of every slice from the level above. 1 when done (also
// with one level only), 0 when the image is not handled or a surface is
// missing or too small for the level below it.
int32_t KZDdsImage_GenerateMips(KZMIP_IMAGE* image, uint32_t request_flags);
