#include "kzlibrary/texture/kzddspixelformat.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/math/kzpackedfloat.h"
#include "kzlibrary/math/kzsmallfloat.h"
#include "kzlibrary/texture/kzdds.h"
#include "kzlibrary/texture/kztexelrounding.h"

namespace {

// An integer conversion without clamping to the channel: only the limits of
// the 64-bit conversion itself are kept, so that no value is undefined.
int64_t TruncateToInteger(float value)
{
    return KZTexel_ClampTruncate(std::trunc(value), INT64_MIN, INT64_MAX);
}

uint8_t ColorByte(uint32_t color, int channel)
{
    return static_cast<uint8_t>(color >> (8 * channel));
}

uint32_t PackColor(const int64_t bytes[4])
{
    uint32_t color = 0;
    for (int c = 0; c < 4; ++c)
        color |= static_cast<uint32_t>(bytes[c] & 0xFF) << (8 * c);
    return color;
}

template <class T>
T Load(const void* source, size_t element)
{
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(source) + element * sizeof(T), sizeof(T));
    return value;
}

template <class T>
void Store(void* destination, size_t element, T value)
{
    std::memcpy(static_cast<uint8_t*>(destination) + element * sizeof(T), &value, sizeof(T));
}

// The per-channel rules of each byte format, over its stored element type.
struct U8_RULES
{
    using T = uint8_t;
    static T FromByte(const KZDDS_PIXEL_FORMAT&, uint8_t b) { return b; }
    static int64_t ToByte(const KZDDS_PIXEL_FORMAT&, T v) { return v; }
    static T FromFloat(const KZDDS_PIXEL_FORMAT& f, float x)
    {
        return static_cast<T>(KZTexel_ClampTruncate(x * f.value_scale + 0.5f, 0, 255));
    }
    static float ToFloat(const KZDDS_PIXEL_FORMAT& f, T v) { return v * f.inverse_value_scale; }
};

struct S8_RULES
{
    using T = int8_t;
    static T FromByte(const KZDDS_PIXEL_FORMAT& f, uint8_t b)
    {
        return static_cast<T>(KZTexel_ClampRound(b * f.from_byte_scale * f.value_scale, -128, 127));
    }
    static int64_t ToByte(const KZDDS_PIXEL_FORMAT& f, T v)
    {
        return KZTexel_ClampTruncate(v * f.inverse_value_scale * 255.0f, 0, 255);
    }
    static T FromFloat(const KZDDS_PIXEL_FORMAT& f, float x)
    {
        return static_cast<T>(KZTexel_ClampRound(x * f.value_scale, -128, 127));
    }
    static float ToFloat(const KZDDS_PIXEL_FORMAT& f, T v) { return v * f.inverse_value_scale; }
};

struct U16_RULES
{
    using T = uint16_t;
    static T FromByte(const KZDDS_PIXEL_FORMAT& f, uint8_t b)
    {
        return static_cast<T>(KZTexel_ClampRound(b * f.from_byte_scale * f.value_scale, 0, 65535));
    }
    static int64_t ToByte(const KZDDS_PIXEL_FORMAT& f, T v)
    {
        return KZTexel_ClampTruncate(v * f.inverse_value_scale * 255.0f, 0, 255);
    }
    static T FromFloat(const KZDDS_PIXEL_FORMAT& f, float x)
    {
        return static_cast<T>(KZTexel_ClampTruncate(x * f.value_scale + 0.5f, 0, 65535));
    }
    static float ToFloat(const KZDDS_PIXEL_FORMAT& f, T v) { return v * f.inverse_value_scale; }
};

struct S16_RULES
{
    using T = int16_t;
    static T FromByte(const KZDDS_PIXEL_FORMAT& f, uint8_t b)
    {
        return static_cast<T>(KZTexel_ClampRound(b * f.from_byte_scale * f.value_scale, -32768, 32767));
    }
    static int64_t ToByte(const KZDDS_PIXEL_FORMAT& f, T v)
    {
        return KZTexel_ClampTruncate(v * f.inverse_value_scale * 255.0f, 0, 255);
    }
    static T FromFloat(const KZDDS_PIXEL_FORMAT& f, float x)
    {
        return static_cast<T>(KZTexel_ClampRound(x * f.value_scale, -32768, 32767));
    }
    static float ToFloat(const KZDDS_PIXEL_FORMAT& f, T v) { return v * f.inverse_value_scale; }
};

template <class Integer>
struct WORD32_RULES
{
    using T = Integer;
    static T FromByte(const KZDDS_PIXEL_FORMAT& f, uint8_t b)
    {
        return static_cast<T>(KZTexel_ClampRound(b * f.from_byte_scale, 0, 255));
    }
    static int64_t ToByte(const KZDDS_PIXEL_FORMAT& f, T v)
    {
        return KZTexel_ClampTruncate(static_cast<float>(v) * f.to_byte_scale, 0, 255);
    }
    static T FromFloat(const KZDDS_PIXEL_FORMAT&, float x)
    {
        return static_cast<T>(static_cast<uint32_t>(TruncateToInteger(x)));
    }
    static float ToFloat(const KZDDS_PIXEL_FORMAT&, T v) { return static_cast<float>(v); }
};

struct F32_RULES
{
    using T = float;
    static T FromByte(const KZDDS_PIXEL_FORMAT& f, uint8_t b) { return b * f.from_byte_scale; }
    static int64_t ToByte(const KZDDS_PIXEL_FORMAT&, T v) { return KZTexel_ClampTruncate(v * 255.0f, 0, 255); }
    static T FromFloat(const KZDDS_PIXEL_FORMAT&, float x) { return x; }
    static float ToFloat(const KZDDS_PIXEL_FORMAT&, T v) { return v; }
};

struct F16_RULES
{
    using T = uint16_t;
    static T FromByte(const KZDDS_PIXEL_FORMAT& f, uint8_t b) { return KZMath_FloatToHalf(b * f.from_byte_scale); }
    static int64_t ToByte(const KZDDS_PIXEL_FORMAT&, T v)
    {
        return KZTexel_ClampTruncate(KZMath_HalfToFloat(v) * 255.0f, 0, 255);
    }
    static T FromFloat(const KZDDS_PIXEL_FORMAT&, float x) { return KZMath_FloatToHalf(x); }
    static float ToFloat(const KZDDS_PIXEL_FORMAT&, T v) { return KZMath_HalfToFloat(v); }
};

int ColourChannels(const KZDDS_PIXEL_FORMAT& f)
{
    return f.channel_count < 3 ? f.channel_count : 3;
}

template <class R>
void WriteColorWith(const KZDDS_PIXEL_FORMAT& f, uint32_t color, void* destination, uint32_t index)
{
    for (int c = 0; c < f.channel_count; ++c)
        Store<typename R::T>(destination, size_t(index) * f.channel_count + c, R::FromByte(f, ColorByte(color, c)));
}

template <class R>
uint32_t ReadColorWith(const KZDDS_PIXEL_FORMAT& f, const void* source, uint32_t index)
{
    int64_t bytes[4] = {0, 0, 0, 255};
    for (int c = 0; c < f.channel_count; ++c)
        bytes[c] = R::ToByte(f, Load<typename R::T>(source, size_t(index) * f.channel_count + c));
    return PackColor(bytes);
}

template <class R>
void WriteVectorWith(const KZDDS_PIXEL_FORMAT& f, const float* vector, void* destination, uint32_t index)
{
    for (int c = 0; c < f.channel_count; ++c)
    {
        const float x = (f.srgb && c < 3) ? KZMath_SrgbEncode(vector[c]) : vector[c];
        Store<typename R::T>(destination, size_t(index) * f.channel_count + c, R::FromFloat(f, x));
    }
}

template <class R>
void ReadVectorWith(const KZDDS_PIXEL_FORMAT& f, float* vector, const void* source, uint32_t index)
{
    vector[0] = vector[1] = vector[2] = 0.0f;
    vector[3] = 1.0f;
    for (int c = 0; c < f.channel_count; ++c)
        vector[c] = R::ToFloat(f, Load<typename R::T>(source, size_t(index) * f.channel_count + c));
    for (int c = 0; f.srgb && c < ColourChannels(f); ++c)
        vector[c] = KZMath_SrgbDecode(vector[c]);
}

int64_t UnitToByte(float x)
{
    return KZTexel_ClampTruncate(x * 255.0f + 0.5f, 0, 255);
}

}  // namespace

void KZDDS_PIXEL_FORMAT::SetScales(bool is_normalized, float maximum)
{
    normalized = is_normalized;
    to_byte_scale = is_normalized ? 255.0f : 1.0f;
    from_byte_scale = is_normalized ? 1.0f / 255.0f : 1.0f;
    value_scale = is_normalized ? maximum : 1.0f;
    inverse_value_scale = 1.0f / value_scale;
}

void KZDDS_BYTE_FORMAT::WriteColor(uint32_t, void*, uint32_t) const {}
uint32_t KZDDS_BYTE_FORMAT::ReadColor(const void*, uint32_t) const { return 0; }
void KZDDS_BYTE_FORMAT::WriteVector(const float*, void*, uint32_t) const {}
void KZDDS_BYTE_FORMAT::ReadVector(float* vector, const void*, uint32_t) const
{
    vector[0] = vector[1] = vector[2] = vector[3] = 0.0f;
}

#define KZDDS_DEFINE_BYTE_FORMAT(NAME, RULES)                                               \
    void NAME::WriteColor(uint32_t color, void* destination, uint32_t index) const          \
    {                                                                                       \
        WriteColorWith<RULES>(*this, color, destination, index);                            \
    }                                                                                       \
    uint32_t NAME::ReadColor(const void* source, uint32_t index) const                      \
    {                                                                                       \
        return ReadColorWith<RULES>(*this, source, index);                                  \
    }                                                                                       \
    void NAME::WriteVector(const float* vector, void* destination, uint32_t index) const    \
    {                                                                                       \
        WriteVectorWith<RULES>(*this, vector, destination, index);                          \
    }                                                                                       \
    void NAME::ReadVector(float* vector, const void* source, uint32_t index) const          \
    {                                                                                       \
        ReadVectorWith<RULES>(*this, vector, source, index);                                \
    }

KZDDS_DEFINE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_U8, U8_RULES)
KZDDS_DEFINE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_S8, S8_RULES)
KZDDS_DEFINE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_U16, U16_RULES)
KZDDS_DEFINE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_S16, S16_RULES)
KZDDS_DEFINE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_U32, WORD32_RULES<uint32_t>)
KZDDS_DEFINE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_S32, WORD32_RULES<int32_t>)
KZDDS_DEFINE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_F32, F32_RULES)
KZDDS_DEFINE_BYTE_FORMAT(KZDDS_BYTE_FORMAT_F16, F16_RULES)
#undef KZDDS_DEFINE_BYTE_FORMAT

// ---- The packed colour and the four-float vector ----

void KZDDS_PIXEL_FORMAT_COLOR::WriteColor(uint32_t color, void* destination, uint32_t index) const
{
    Store<uint32_t>(destination, index, color);
}

uint32_t KZDDS_PIXEL_FORMAT_COLOR::ReadColor(const void* source, uint32_t index) const
{
    return Load<uint32_t>(source, index);
}

void KZDDS_PIXEL_FORMAT_COLOR::WriteVector(const float* vector, void* destination, uint32_t index) const
{
    int64_t bytes[4];
    for (int c = 0; c < 4; ++c)
        bytes[c] = (srgb && c < 3) ? KZMath_SrgbEncodeByte(vector[c]) : UnitToByte(vector[c]);
    Store<uint32_t>(destination, index, PackColor(bytes));
}

void KZDDS_PIXEL_FORMAT_COLOR::ReadVector(float* vector, const void* source, uint32_t index) const
{
    const uint32_t color = Load<uint32_t>(source, index);
    for (int c = 0; c < 4; ++c)
    {
        const uint8_t b = ColorByte(color, c);
        vector[c] = (srgb && c < 3) ? KZMath_SrgbDecodeByte(b) : b / 255.0f;
    }
}

void KZDDS_PIXEL_FORMAT_VECTOR4::WriteColor(uint32_t color, void* destination, uint32_t index) const
{
    for (int c = 0; c < 4; ++c)
        Store<float>(destination, size_t(index) * 4 + c, ColorByte(color, c) / 255.0f);
}

uint32_t KZDDS_PIXEL_FORMAT_VECTOR4::ReadColor(const void* source, uint32_t index) const
{
    int64_t bytes[4];
    for (int c = 0; c < 4; ++c)
        bytes[c] = UnitToByte(Load<float>(source, size_t(index) * 4 + c));
    return PackColor(bytes);
}

void KZDDS_PIXEL_FORMAT_VECTOR4::WriteVector(const float* vector, void* destination, uint32_t index) const
{
    std::memcpy(static_cast<uint8_t*>(destination) + size_t(index) * 16, vector, 16);
}

void KZDDS_PIXEL_FORMAT_VECTOR4::ReadVector(float* vector, const void* source, uint32_t index) const
{
    std::memcpy(vector, static_cast<const uint8_t*>(source) + size_t(index) * 16, 16);
}

// ---- Quantised B, G, R, A ----

namespace {

uint8_t QuantiseChannel(uint8_t value, uint8_t levels)
{
    const int step = static_cast<int>(value * static_cast<float>(levels) / 255.0f + 0.5f) % 256;
    return static_cast<uint8_t>(KZTexel_ClampTruncate(step * 255.0f / levels + 0.5f, 0, 255));
}

constexpr int kBgraOrder[4] = {2, 1, 0, 3};  // memory byte of red, green, blue, alpha

}  // namespace

void KZDDS_BYTE_FORMAT_U8X4::WriteColor(uint32_t color, void* destination, uint32_t index) const
{
    uint8_t* texel = static_cast<uint8_t*>(destination) + size_t(index) * 4;
    for (int c = 0; c < 4; ++c)
        texel[kBgraOrder[c]] = QuantiseChannel(ColorByte(color, c), levels[kBgraOrder[c]]);
}

uint32_t KZDDS_BYTE_FORMAT_U8X4::ReadColor(const void* source, uint32_t index) const
{
    const uint8_t* texel = static_cast<const uint8_t*>(source) + size_t(index) * 4;
    const int64_t bytes[4] = {texel[2], texel[1], texel[0], texel[3]};
    return PackColor(bytes);
}

void KZDDS_BYTE_FORMAT_U8X4::WriteVector(const float* vector, void* destination, uint32_t index) const
{
    int64_t bytes[4];
    for (int c = 0; c < 4; ++c)
        bytes[c] = (normalized && srgb && c < 3) ? KZMath_SrgbEncodeByte(vector[c]) : UnitToByte(vector[c]);
    WriteColor(PackColor(bytes), destination, index);
}

void KZDDS_BYTE_FORMAT_U8X4::ReadVector(float* vector, const void* source, uint32_t index) const
{
    const uint32_t color = ReadColor(source, index);
    for (int c = 0; c < 4; ++c)
    {
        const uint8_t b = ColorByte(color, c);
        if (!normalized)
            vector[c] = b;
        else
            vector[c] = (srgb && c < 3) ? KZMath_SrgbDecodeByte(b) : b / 255.0f;
    }
}
