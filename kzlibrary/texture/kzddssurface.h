// Surfaces: plain descriptions of one image in memory (format, size, pitches,
// data) through which all CPU texel work runs, and the converters that move
// texels between a surface and a caller's buffer.
//
// A surface finds its pixel format and its converter lazily, on first use.
// Block-compressed formats have no pixel format: their converter comes from
// the block-compression module through KZDDS_SetBlockConverterSelector.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/texture/kzddspixelformat.h"

struct KZDDS_PIXELFORMAT;
struct KZDDS_SURFACE;

// Request flags of a surface.
enum : uint32_t
{
    KZDDS_REQUEST_DITHER = 0x1,
    KZDDS_REQUEST_PERCEPTUAL = 0x2,
    KZDDS_REQUEST_SRGB = 0x4,
    KZDDS_REQUEST_RAW = 0x8,
    KZDDS_REQUEST_WRAP_X = 0x10,
    KZDDS_REQUEST_WRAP_Y = 0x20,
    KZDDS_REQUEST_WRAP_Z = 0x40,
    KZDDS_REQUEST_CONVERTER_SHIFT = 24,  // 4 bits: block converter choice
    KZDDS_REQUEST_QUALITY_SHIFT = 28,    // 4 bits: block converter quality
};

// Moves texels between a surface and a buffer described by a pixel format.
class KZDDS_CONVERTER : public KZBASECLASS {
    KZ_CLASS("KZDDS_CONVERTER", KZBASECLASS)
    // Fills the surface from the source; 1, or 0 without a pixel format.
    virtual int Encode(KZDDS_SURFACE* surface, const void* source, const KZDDS_PIXEL_FORMAT* source_format,
                       uint64_t source_row_pitch, uint64_t source_slice_pitch) const = 0;
    // Writes the surface's texels into the destination; 1, or 0 without a
    // pixel format.
    virtual int Decode(const KZDDS_SURFACE* surface, void* destination,
                       const KZDDS_PIXEL_FORMAT* destination_format, uint64_t destination_row_pitch,
                       uint64_t destination_slice_pitch) const = 0;
};

// Texel by texel through four floats.
class KZDDS_CONVERTER_HDR : public KZDDS_CONVERTER {
    KZ_CLASS("KZDDS_CONVERTER_HDR", KZDDS_CONVERTER)
    int Encode(KZDDS_SURFACE* surface, const void* source, const KZDDS_PIXEL_FORMAT* source_format,
               uint64_t source_row_pitch, uint64_t source_slice_pitch) const override;
    int Decode(const KZDDS_SURFACE* surface, void* destination, const KZDDS_PIXEL_FORMAT* destination_format,
               uint64_t destination_row_pitch, uint64_t destination_slice_pitch) const override;
};

// Encodes with Floyd–Steinberg error diffusion.
class KZDDS_CONVERTER_FLOYD_STEINBERG : public KZDDS_CONVERTER_HDR {
    KZ_CLASS("KZDDS_CONVERTER_FLOYD_STEINBERG", KZDDS_CONVERTER_HDR)
    int Encode(KZDDS_SURFACE* surface, const void* source, const KZDDS_PIXEL_FORMAT* source_format,
               uint64_t source_row_pitch, uint64_t source_slice_pitch) const override;
};

const KZDDS_CONVERTER* KZDDS_GetPlainConverter();
const KZDDS_CONVERTER* KZDDS_GetDitheringConverter();

// Room in a surface for its block converter; the selector builds the
// converter there (an object that needs no destruction) or answers null
// when it refuses the format or the request.
constexpr uint32_t KZDDS_BLOCK_CONVERTER_STORAGE = 64;
using KZDDS_BLOCK_CONVERTER_SELECTOR = KZDDS_CONVERTER* (*)(void* storage, uint32_t format, uint32_t request_flags);
// Installs the block-compression module's selector (null: none; block
// formats then have no converter) and answers the one it replaces.
KZDDS_BLOCK_CONVERTER_SELECTOR KZDDS_SetBlockConverterSelector(KZDDS_BLOCK_CONVERTER_SELECTOR selector);

struct KZDDS_SURFACE
{
    KZDDS_SURFACE() = default;
    // Copies re-point what they embed and find their block converter anew.
    KZDDS_SURFACE(const KZDDS_SURFACE& other);
    KZDDS_SURFACE& operator=(const KZDDS_SURFACE& other);

    const KZDDS_PIXEL_FORMAT* GetPixelFormat();
    uint32_t ReadColor(int32_t x, int32_t y, int32_t z);
    void ReadVector(float* destination, int32_t x, int32_t y, int32_t z);
    // Bilinear, coordinates in texels.
    uint32_t Sample(float x, float y, float z);
    void SetBox(int32_t box_width, int32_t box_height, int32_t box_depth, int32_t x, int32_t y, int32_t z);
    int ReadColors(void* destination, uint64_t destination_row_pitch, uint64_t destination_slice_pitch, bool srgb);
    int ReadVectors(void* destination, uint64_t destination_row_pitch, uint64_t destination_slice_pitch, bool srgb);
    int WriteColors(const void* source, uint64_t source_row_pitch, uint64_t source_slice_pitch, bool srgb);
    int WriteVectors(const void* source, uint64_t source_row_pitch, uint64_t source_slice_pitch, bool srgb);
    int Encode(const void* source, const KZDDS_PIXEL_FORMAT* source_format, uint64_t source_row_pitch,
               uint64_t source_slice_pitch);
    int ConvertFrom(const KZDDS_SURFACE& source);

    bool IsBlockCompressed() const { return block_width_shift != 0; }
    // Bytes of one row of texels (of blocks), without padding.
    uint64_t GetRowBytes() const;
    int32_t GetRowCount() const;  // rows of texels (of blocks)
    uint8_t* GetRow(int32_t row, int32_t slice) const { return data + slice * slice_pitch + row * row_pitch; }

    uint32_t format = 0;
    uint32_t legacy_code = 0;
    const KZDDS_PIXELFORMAT* legacy_description = nullptr;
    uint8_t bits_per_element = 0;
    uint8_t block_width_shift = 0;
    uint8_t block_height_shift = 0;
    uint32_t request_flags = 0;
    int32_t width = 0, height = 0, depth = 0;
    uint64_t row_pitch = 0;
    uint64_t slice_pitch = 0;
    uint8_t* data = nullptr;
    const KZDDS_PIXEL_FORMAT* pixel_format = nullptr;
    const KZDDS_CONVERTER* converter = nullptr;
    KZDDS_BIT_FORMAT bit_format;
    alignas(16) unsigned char block_converter[KZDDS_BLOCK_CONVERTER_STORAGE] = {};

private:
    uint32_t SampleSlice(int32_t x0, int32_t x1, uint32_t fx, int32_t y0, int32_t y1, uint32_t fy, int32_t z);
    void CopyFrom(const KZDDS_SURFACE& other);
};

// 1 and a surface over data for a format number; 0 for a format the table
// does not know or a negative size.
int KZDDS_Surface_Init(KZDDS_SURFACE* surface, uint32_t format, int32_t width, int32_t height, int32_t depth,
                       void* data, uint32_t request_flags);
// The same for a FourCC or legacy format code (the engine's "4565" and
// "8565" included).
int KZDDS_Surface_InitByCode(KZDDS_SURFACE* surface, uint32_t code, int32_t width, int32_t height, int32_t depth,
                             void* data, uint32_t request_flags);
// Finds the surface's pixel format and converter.
void KZDDS_Surface_Resolve(KZDDS_SURFACE* surface);
