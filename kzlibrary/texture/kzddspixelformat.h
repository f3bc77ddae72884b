// Pixel formats: how one texel of a format is stored, converted to and from
// the two working forms of CPU texel work, a packed colour (red in the low
// byte, then green, blue, alpha) and four floats. Block-compressed formats
// have none; their converters decode and encode whole blocks.
//
// The objects are stateless and shared; the tables of ready-made objects are
// built once, on first use, and never change.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"

struct KZDDS_PIXELFORMAT;

// Lookup flags (the same bits as the surface request flags).
enum : uint32_t
{
    KZDDS_PIXEL_SRGB = 0x4,  // sRGB for every normalised 8- and 16-bit channel
    KZDDS_PIXEL_RAW = 0x8,   // normalised kinds read as integers
};

class KZDDS_PIXEL_FORMAT : public KZBASECLASS {
    KZ_CLASS("KZDDS_PIXEL_FORMAT", KZBASECLASS)

    virtual void WriteColor(uint32_t color, void* destination, uint32_t index) const = 0;
    virtual uint32_t ReadColor(const void* source, uint32_t index) const = 0;
    virtual void WriteVector(const float* vector, void* destination, uint32_t index) const = 0;
    virtual void ReadVector(float* vector, const void* source, uint32_t index) const = 0;

    // Scales for a channel whose largest value is maximum (1 = unscaled).
    void SetScales(bool is_normalized, float maximum);

    uint8_t bits_per_texel = 0;
    uint8_t channel_count = 0;
    bool normalized = false;
    bool srgb = false;
    float to_byte_scale = 1.0f;
    float from_byte_scale = 1.0f;
    float value_scale = 1.0f;
    float inverse_value_scale = 1.0f;
};

// Texels of n equal channels, red first; the base stores and reads nothing.
class KZDDS_BYTE_FORMAT : public KZDDS_PIXEL_FORMAT {
    KZ_CLASS("KZDDS_BYTE_FORMAT", KZDDS_PIXEL_FORMAT)
    void WriteColor(uint32_t color, void* destination, uint32_t index) const override;
    uint32_t ReadColor(const void* source, uint32_t index) const override;
    void WriteVector(const float* vector, void* destination, uint32_t index) const override;
    void ReadVector(float* vector, const void* source, uint32_t index) const override;
};

#define KZDDS_DECLARE_BYTE_FORMAT(NAME)                                                 \
    class NAME : public KZDDS_BYTE_FORMAT {                                             \
        KZ_CLASS(#NAME, KZDDS_BYTE_FORMAT)                                              \
        void WriteColor(uint32_t color, void* destination, uint32_t index) const override; \
        uint32_t ReadColor(const void* source, uint32_t index) const override;         \
        void WriteVector(const float* vector, void* destination, uint32_t index) const override; \
        void ReadVector(float* vector, const void* source, uint32_t index) const override; \
    };

// Four bytes R, G, B, A (the packed colour itself).
KZDDS_DECLARE_BYTE_FORMAT(KZDDS_PIXEL_FORMAT_COLOR)
// Four floats.
KZDDS_DECLARE_BYTE_FORMAT(KZDDS_PIXEL_FORMAT_VECTOR4)
KZDDS_DECLARE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_U8)
KZDDS_DECLARE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_S8)
KZDDS_DECLARE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_U16)
KZDDS_DECLARE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_S16)
KZDDS_DECLARE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_U32)
KZDDS_DECLARE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_S32)
KZDDS_DECLARE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_F32)
KZDDS_DECLARE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_F16)
#undef KZDDS_DECLARE_BYTE_FORMAT

// Four bytes B, G, R, A, each channel quantised to its own number of levels
// (the 5:6:5 preparation of block compression).
class KZDDS_BYTE_FORMAT_U8X4 : public KZDDS_BYTE_FORMAT {
    KZ_CLASS("KZDDS_BYTE_FORMAT_U8X4", KZDDS_BYTE_FORMAT)
    void WriteColor(uint32_t color, void* destination, uint32_t index) const override;
    uint32_t ReadColor(const void* source, uint32_t index) const override;
    void WriteVector(const float* vector, void* destination, uint32_t index) const override;
    void ReadVector(float* vector, const void* source, uint32_t index) const override;

    uint8_t levels[4] = {255, 255, 255, 255};  // blue, green, red, alpha
};

// Codec kinds of a bit-format channel.
enum : uint8_t
{
    KZDDS_CODEC_UNORM = 0,
    KZDDS_CODEC_SNORM = 1,
    KZDDS_CODEC_UINT = 2,
    KZDDS_CODEC_SINT = 3,
    KZDDS_CODEC_UINT32 = 4,
    KZDDS_CODEC_SINT32 = 5,
    KZDDS_CODEC_FLOAT32 = 6,
    KZDDS_CODEC_HALF = 7,
    KZDDS_CODEC_FLOAT_7E3 = 8,
    KZDDS_CODEC_FLOAT_6E4 = 9,
    KZDDS_CODEC_FLOAT_5E5 = 10,
    KZDDS_CODEC_FLOAT_6E5 = 11,
    KZDDS_CODEC_XR_BIAS = 12,
};

struct KZDDS_BIT_CHANNEL
{
    uint8_t bits = 0;  // 0 = absent
    uint8_t shift = 0;
    uint8_t is_signed = 0;
    uint8_t codec = KZDDS_CODEC_UNORM;
    uint64_t mask = 0;
};

// Up to 64 bits of packed channels.
class KZDDS_BIT_FORMAT : public KZDDS_PIXEL_FORMAT {
    KZ_CLASS("KZDDS_BIT_FORMAT", KZDDS_PIXEL_FORMAT)
    void WriteColor(uint32_t color, void* destination, uint32_t index) const override;
    uint32_t ReadColor(const void* source, uint32_t index) const override;
    void WriteVector(const float* vector, void* destination, uint32_t index) const override;
    void ReadVector(float* vector, const void* source, uint32_t index) const override;

    // 1 when the format (a format number) can be handled bitwise.
    int Init(uint32_t format, uint32_t flags);

    KZDDS_BIT_CHANNEL channels[4];
    uint64_t texel_mask = 0;
    bool luminance = false;

private:
    uint64_t LoadTexel(const void* source, uint32_t index) const;
    void StoreTexel(uint64_t texel, void* destination, uint32_t index) const;
};

// 1 when a DDS legacy pixel-format description can be handled; object then
// reads and writes its texels.
int KZDDS_BitFormat_FromLegacy(KZDDS_BIT_FORMAT* object, const KZDDS_PIXELFORMAT* legacy, uint32_t flags);

// The shared object of a format number (byte formats first, then bit
// formats), or null.
const KZDDS_PIXEL_FORMAT* KZDDS_PixelFormat_Get(uint32_t format, uint32_t flags);
// The object of an engine FourCC ("UST3", "SRT3", "8565", "4565") or of a
// legacy code mapped to its format number, or null.
const KZDDS_PIXEL_FORMAT* KZDDS_PixelFormat_GetByFourCC(uint32_t code, uint32_t flags);

// The format number a legacy Direct3D 9 number or FourCC stands for, 0 when
// none.
uint32_t KZDDS_FormatFromLegacyCode(uint32_t code);
