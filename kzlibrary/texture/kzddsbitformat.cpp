// Bit-packed pixel formats: up to four channels anywhere in a texel of up to
// 64 bits, built from the format table or from a DDS legacy description.
#include <bit>
#include <cmath>
#include <cstring>

#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/math/kzpackedfloat.h"
#include "kzlibrary/math/kzsmallfloat.h"
#include "kzlibrary/texture/kzdds.h"
#include "kzlibrary/texture/kztexelrounding.h"
#include "kzlibrary/texture/kzddspixelformat.h"

namespace {

int64_t UnsignedMax(const KZDDS_BIT_CHANNEL& c)
{
    return c.bits >= 63 ? INT64_MAX : (int64_t(1) << c.bits) - 1;
}

int64_t SignedMax(const KZDDS_BIT_CHANNEL& c)
{
    return c.bits == 0 ? 0 : (int64_t(1) << (c.bits - 1)) - 1;
}

// The largest stored value of a normalised channel; a zero maximum divides by 1.
float NormalMax(const KZDDS_BIT_CHANNEL& c)
{
    const int64_t max = c.codec == KZDDS_CODEC_SNORM ? SignedMax(c) : UnsignedMax(c);
    return max == 0 ? 1.0f : static_cast<float>(max);
}

int64_t SignExtendBits(uint64_t value, uint32_t bits)
{
    if (bits == 0 || bits >= 64)
        return static_cast<int64_t>(value);
    const uint64_t sign = uint64_t(1) << (bits - 1);
    return static_cast<int64_t>((value ^ sign) - sign);
}

struct SMALL_FLOAT
{
    uint32_t mantissa, exponent;
};

SMALL_FLOAT SmallFloatOf(uint8_t codec)
{
    switch (codec)
    {
        case KZDDS_CODEC_FLOAT_7E3: return {7, 3};
        case KZDDS_CODEC_FLOAT_6E4: return {6, 4};
        case KZDDS_CODEC_FLOAT_5E5: return {5, 5};
        default: return {6, 5};
    }
}

bool IsFloatCodec(uint8_t codec)
{
    return codec >= KZDDS_CODEC_FLOAT32;
}

// The channel's bits of a float, not yet shifted into place.
uint64_t EncodeFloat(const KZDDS_BIT_CHANNEL& c, float x)
{
    const int64_t low = -(SignedMax(c) + 1);
    switch (c.codec)
    {
        case KZDDS_CODEC_UNORM: return KZTexel_ClampTruncate(NormalMax(c) * x + 0.5f, 0, UnsignedMax(c));
        case KZDDS_CODEC_SNORM: return KZTexel_ClampRound(NormalMax(c) * x, low, SignedMax(c));
        case KZDDS_CODEC_UINT: return KZTexel_ClampTruncate(x + 0.5f, 0, UnsignedMax(c));
        case KZDDS_CODEC_SINT: return KZTexel_ClampRound(x, low, SignedMax(c));
        case KZDDS_CODEC_UINT32:
            return std::isnan(x) ? 0 : KZTexel_ClampTruncate(std::round(x), INT64_MIN, INT64_MAX);
        case KZDDS_CODEC_SINT32: return KZTexel_ClampRound(x, INT64_MIN, INT64_MAX);
        case KZDDS_CODEC_FLOAT32: return std::bit_cast<uint32_t>(x);
        case KZDDS_CODEC_HALF: return KZMath_FloatToHalf(x);
        case KZDDS_CODEC_XR_BIAS: return KZTexel_ClampRound((x - 0.5f) * 512.0f, 0, 1023);
        default:
        {
            const SMALL_FLOAT f = SmallFloatOf(c.codec);
            return KZMath_PackSmallFloat(x, c.bits, f.mantissa, f.exponent);
        }
    }
}

float DecodeFloat(const KZDDS_BIT_CHANNEL& c, uint64_t v)
{
    switch (c.codec)
    {
        case KZDDS_CODEC_UNORM: return static_cast<float>(v) / NormalMax(c);
        case KZDDS_CODEC_SNORM: return static_cast<float>(SignExtendBits(v, c.bits)) / NormalMax(c);
        case KZDDS_CODEC_UINT:
        case KZDDS_CODEC_UINT32: return static_cast<float>(v);
        case KZDDS_CODEC_SINT:
        case KZDDS_CODEC_SINT32: return static_cast<float>(SignExtendBits(v, c.bits));
        case KZDDS_CODEC_FLOAT32: return std::bit_cast<float>(static_cast<uint32_t>(v));
        case KZDDS_CODEC_HALF: return KZMath_HalfToFloat(static_cast<uint16_t>(v));
        case KZDDS_CODEC_XR_BIAS: return static_cast<float>(v) / 512.0f + 0.5f;
        default:
        {
            const SMALL_FLOAT f = SmallFloatOf(c.codec);
            return KZMath_UnpackSmallFloat(static_cast<uint32_t>(v), c.bits, f.mantissa, f.exponent);
        }
    }
}

// Byte codecs. Normalised channels scale exactly in integers; the other
// kinds go through their float codecs (floats as 0-1 values, integers as
// the values themselves), so packed colours of float and integer formats
// carry their texels instead of zeros.
uint64_t EncodeByte(const KZDDS_BIT_CHANNEL& c, uint8_t b)
{
    if (c.codec == KZDDS_CODEC_UNORM)
        return (static_cast<uint64_t>(UnsignedMax(c)) * b + 127) / 255;
    if (c.codec == KZDDS_CODEC_SNORM || IsFloatCodec(c.codec))
        return EncodeFloat(c, b / 255.0f);
    return EncodeFloat(c, b);
}

int64_t DecodeByte(const KZDDS_BIT_CHANNEL& c, uint64_t v)
{
    if (c.codec == KZDDS_CODEC_UNORM)
        return UnsignedMax(c) == 0 ? 0 : static_cast<int64_t>(v * 255 / static_cast<uint64_t>(UnsignedMax(c)));
    const float value = DecodeFloat(c, v);
    if (c.codec == KZDDS_CODEC_SNORM || IsFloatCodec(c.codec))
        return KZTexel_ClampTruncate(value * 255.0f, 0, 255);
    return KZTexel_ClampTruncate(value, 0, 255);
}

uint64_t Place(const KZDDS_BIT_CHANNEL& c, uint64_t bits)
{
    return c.shift >= 64 ? 0 : (bits & c.mask) << c.shift;
}

uint64_t Extract(const KZDDS_BIT_CHANNEL& c, uint64_t texel)
{
    return c.shift >= 64 ? 0 : (texel >> c.shift) & c.mask;
}

uint64_t MaskOf(uint32_t bits)
{
    return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
}

}  // namespace

// Only the bytes that hold the texel are touched, so the last texel of a
// buffer never reads past its end.
uint64_t KZDDS_BIT_FORMAT::LoadTexel(const void* source, uint32_t index) const
{
    const uint64_t position = uint64_t(index) * bits_per_texel;
    const uint32_t shift = position & 7;
    unsigned __int128 value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(source) + (position >> 3), (shift + bits_per_texel + 7) / 8);
    return static_cast<uint64_t>(value >> shift) & texel_mask;
}

void KZDDS_BIT_FORMAT::StoreTexel(uint64_t texel, void* destination, uint32_t index) const
{
    const uint64_t position = uint64_t(index) * bits_per_texel;
    const uint32_t shift = position & 7;
    const size_t bytes = (shift + bits_per_texel + 7) / 8;
    uint8_t* at = static_cast<uint8_t*>(destination) + (position >> 3);
    unsigned __int128 value = 0;
    std::memcpy(&value, at, bytes);
    value &= ~(static_cast<unsigned __int128>(texel_mask) << shift);
    value |= static_cast<unsigned __int128>(texel & texel_mask) << shift;
    std::memcpy(at, &value, bytes);
}

void KZDDS_BIT_FORMAT::WriteColor(uint32_t color, void* destination, uint32_t index) const
{
    uint8_t bytes[4];
    for (int c = 0; c < 4; ++c)
        bytes[c] = static_cast<uint8_t>(color >> (8 * c));
    if (luminance)
        bytes[0] = bytes[1] = bytes[2] = static_cast<uint8_t>((bytes[0] + bytes[1] + bytes[2]) / 3);
    uint64_t texel = 0;
    for (int c = 0; c < 4; ++c)
        if (channels[c].bits)
            texel |= Place(channels[c], EncodeByte(channels[c], bytes[c]));
    StoreTexel(texel, destination, index);
}

uint32_t KZDDS_BIT_FORMAT::ReadColor(const void* source, uint32_t index) const
{
    const uint64_t texel = LoadTexel(source, index);
    int64_t bytes[4] = {0, 0, 0, 255};
    for (int c = 0; c < 4; ++c)
        if (channels[c].bits)
            bytes[c] = DecodeByte(channels[c], Extract(channels[c], texel));
    if (luminance)
    {
        const int64_t grey = std::max(bytes[0], std::max(bytes[1], bytes[2]));
        bytes[0] = bytes[1] = bytes[2] = grey;
    }
    uint32_t color = 0;
    for (int c = 0; c < 4; ++c)
        color |= static_cast<uint32_t>(bytes[c] & 0xFF) << (8 * c);
    return color;
}

void KZDDS_BIT_FORMAT::WriteVector(const float* vector, void* destination, uint32_t index) const
{
    float v[4] = {vector[0], vector[1], vector[2], vector[3]};
    if (luminance)
        v[0] = v[1] = v[2] = (v[0] + v[1] + v[2]) / 3.0f;
    for (int c = 0; srgb && c < 3; ++c)
        v[c] = KZMath_SrgbEncode(v[c]);
    uint64_t texel = 0;
    for (int c = 0; c < 4; ++c)
        if (channels[c].bits)
            texel |= Place(channels[c], EncodeFloat(channels[c], v[c]));
    StoreTexel(texel, destination, index);
}

void KZDDS_BIT_FORMAT::ReadVector(float* vector, const void* source, uint32_t index) const
{
    const uint64_t texel = LoadTexel(source, index);
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int c = 0; c < 4; ++c)
        if (channels[c].bits)
            v[c] = DecodeFloat(channels[c], Extract(channels[c], texel));
    if (luminance)
        v[0] = v[1] = v[2] = std::max(v[0], std::max(v[1], v[2]));
    for (int c = 0; srgb && c < 3; ++c)
        v[c] = KZMath_SrgbDecode(v[c]);
    std::memcpy(vector, v, sizeof(v));
}

namespace {

uint32_t MainFormatOf(uint32_t format)
{
    switch (format)
    {
        case 19: case 21: case 22: return 20;
        case 44: case 46: case 47: return 45;
        case 119: case 120: return 118;
        default: return format;
    }
}

bool RefusedFormat(uint32_t format)
{
    return KZFormat_IsBlockCompressed(format) || (format >= 67 && format <= 69) || (format >= 94 && format <= 110);
}

// The codec of a channel kind, or -1 when it cannot be handled bitwise.
int CodecOf(uint32_t format, uint8_t kind, uint32_t bits, bool raw)
{
    if (raw && (kind == KZTEXEL_TYPE_UNORM || kind == KZTEXEL_TYPE_UNORM_SRGB))
        kind = KZTEXEL_TYPE_UINT;
    if (raw && kind == KZTEXEL_TYPE_SNORM)
        kind = KZTEXEL_TYPE_SINT;
    const bool small_float_format = format == 116 || format == 117;
    switch (kind)
    {
        case KZTEXEL_TYPE_TYPELESS: return bits == 32 ? KZDDS_CODEC_UINT32 : KZDDS_CODEC_UNORM;
        case KZTEXEL_TYPE_FLOAT:
            if (bits == 32) return KZDDS_CODEC_FLOAT32;
            if (bits == 16) return KZDDS_CODEC_HALF;
            if (!small_float_format) return -1;
            [[fallthrough]];
        case KZTEXEL_TYPE_UFLOAT:
            if (format == 116) return KZDDS_CODEC_FLOAT_7E3;
            if (format == 117) return KZDDS_CODEC_FLOAT_6E4;
            if (bits == 10) return KZDDS_CODEC_FLOAT_5E5;
            if (bits == 11) return KZDDS_CODEC_FLOAT_6E5;
            return -1;
        case KZTEXEL_TYPE_UINT: return bits == 32 ? KZDDS_CODEC_UINT32 : KZDDS_CODEC_UINT;
        case KZTEXEL_TYPE_SINT: return bits == 32 ? KZDDS_CODEC_SINT32 : KZDDS_CODEC_SINT;
        case KZTEXEL_TYPE_SNORM: return KZDDS_CODEC_SNORM;
        case KZTEXEL_TYPE_XR_BIAS: return KZDDS_CODEC_XR_BIAS;
        case KZTEXEL_TYPE_UNORM:
        case KZTEXEL_TYPE_UNORM_SRGB: return KZDDS_CODEC_UNORM;
        default: return -1;  // shared exponent, video
    }
}

bool IsNormalCodec(uint8_t codec)
{
    return codec == KZDDS_CODEC_UNORM || codec == KZDDS_CODEC_SNORM;
}

void FinishBitFormat(KZDDS_BIT_FORMAT* f, uint32_t bits_per_texel, bool srgb_variant, bool srgb_kind, bool raw)
{
    f->bits_per_texel = static_cast<uint8_t>(bits_per_texel);
    f->texel_mask = MaskOf(bits_per_texel);
    f->channel_count = 0;
    for (const KZDDS_BIT_CHANNEL& c : f->channels)
        f->channel_count += c.bits ? 1 : 0;
    const bool normal = !raw && IsNormalCodec(f->channels[0].codec) && f->channels[0].bits != 0;
    f->srgb = !raw && (srgb_kind || (srgb_variant && normal));
    f->SetScales(normal, 1.0f);
}

}  // namespace

int KZDDS_BIT_FORMAT::Init(uint32_t requested, uint32_t flags)
{
    *this = KZDDS_BIT_FORMAT();
    if (RefusedFormat(requested))
        return 0;
    uint32_t format = MainFormatOf(requested);
    const KZTEXEL_DXGI_PROPERTIES* row = KZFormat_GetInfo(format);
    if (row && row->type == 0)
        row = KZFormat_GetInfo(format = row->linear_format);
    if (!row || row->bits_per_element == 0 || row->bits_per_element > 64 || RefusedFormat(format))
        return 0;
    const bool raw = (flags & KZDDS_PIXEL_RAW) != 0;
    uint32_t shift = 0;
    for (int c = 0; c < 4; ++c)
    {
        const uint32_t bits = row->channel_bits[c];
        if (bits == 0)
            continue;
        const uint8_t kind = row->channel_types[c] ? row->channel_types[c] : row->type;
        const int codec = CodecOf(format, kind, bits, raw);
        if (codec < 0 || shift + bits > 64)
        {
            *this = KZDDS_BIT_FORMAT();
            return 0;
        }
        KZDDS_BIT_CHANNEL& channel = channels[c];
        channel.bits = static_cast<uint8_t>(bits);
        channel.shift = static_cast<uint8_t>(shift);
        channel.codec = static_cast<uint8_t>(codec);
        channel.mask = MaskOf(bits);
        channel.is_signed = kind == KZTEXEL_TYPE_SINT || kind == KZTEXEL_TYPE_SHAREDEXP || kind == KZTEXEL_TYPE_SNORM;
        shift += bits;
    }
    const bool blue_first = (format >= 85 && format <= 88) || (format >= 90 && format <= 93) || format == 115;
    if (blue_first)
        std::swap(channels[0], channels[2]);
    luminance = format >= 111 && format <= 114;
    FinishBitFormat(this, row->bits_per_element, (flags & KZDDS_PIXEL_SRGB) != 0,
                    row->type == KZTEXEL_TYPE_UNORM_SRGB, raw);
    return 1;
}

namespace {

constexpr uint32_t kLegacyAlpha = 0x2, kLegacyFourCC = 0x4, kLegacyRgb = 0x40,
                   kLegacyLuminance = 0x20000, kLegacyBumpLuminance = 0x40000, kLegacyBumpDuDv = 0x80000;

uint32_t LegacyBitsPerTexel(const KZDDS_PIXELFORMAT& legacy)
{
    if (legacy.rgb_bit_count)
        return legacy.rgb_bit_count;
    const uint32_t all = legacy.r_mask | legacy.g_mask | legacy.b_mask | legacy.a_mask;
    const uint32_t highest = 32 - std::countl_zero(all);
    if (highest < 8)
        return highest == 0 ? 0 : std::bit_ceil(highest);
    return (highest + 7) & ~7u;
}

// A mask of one run of ones gives its channel; false for a broken run.
bool ChannelFromMask(uint32_t mask, uint8_t codec, KZDDS_BIT_CHANNEL* channel)
{
    *channel = KZDDS_BIT_CHANNEL();
    if (mask == 0)
        return true;
    const uint32_t shift = std::countr_zero(mask);
    const uint32_t run = mask >> shift;
    if ((run & (run + 1)) != 0)
        return false;
    channel->bits = static_cast<uint8_t>(std::popcount(run));
    channel->shift = static_cast<uint8_t>(shift);
    channel->codec = codec;
    channel->mask = MaskOf(channel->bits);
    channel->is_signed = codec == KZDDS_CODEC_SNORM || codec == KZDDS_CODEC_SINT;
    return true;
}

}  // namespace

int KZDDS_BitFormat_FromLegacy(KZDDS_BIT_FORMAT* object, const KZDDS_PIXELFORMAT* legacy, uint32_t flags)
{
    if (!object || !legacy)
        return 0;
    *object = KZDDS_BIT_FORMAT();
    if (legacy->flags & kLegacyFourCC)
    {
        const uint32_t format = KZDDS_FormatFromLegacyCode(legacy->fourcc);
        return format ? object->Init(format, flags) : 0;
    }
    const uint32_t bits_per_texel = LegacyBitsPerTexel(*legacy);
    if (bits_per_texel == 0 || bits_per_texel > 64)
        return 0;
    const bool raw = (flags & KZDDS_PIXEL_RAW) != 0;
    const bool bump = (legacy->flags & (kLegacyBumpDuDv | kLegacyBumpLuminance)) != 0;
    const uint8_t colour_codec = bump ? (raw ? KZDDS_CODEC_SINT : KZDDS_CODEC_SNORM)
                                      : (raw ? KZDDS_CODEC_UINT : KZDDS_CODEC_UNORM);
    const uint8_t alpha_codec = raw ? KZDDS_CODEC_UINT : KZDDS_CODEC_UNORM;
    const uint32_t masks[4] = {legacy->r_mask, legacy->g_mask, legacy->b_mask, legacy->a_mask};
    for (int c = 0; c < 4; ++c)
        if (!ChannelFromMask(masks[c], c < 3 ? colour_codec : alpha_codec, &object->channels[c]))
        {
            *object = KZDDS_BIT_FORMAT();
            return 0;
        }
    const int colour_masks = (masks[0] != 0) + (masks[1] != 0) + (masks[2] != 0);
    const uint32_t kinds = kLegacyAlpha | kLegacyRgb | kLegacyLuminance | kLegacyBumpDuDv | kLegacyBumpLuminance;
    object->luminance = (legacy->flags & kLegacyLuminance) || (colour_masks == 1 && !(legacy->flags & kinds));
    // Writers are known to store the 10:10:10:2 masks exchanged: red and blue
    // are swapped back for either order.
    const bool ten_bit = (masks[1] == 0x000FFC00u && masks[3] == 0xC0000000u) &&
                         ((masks[0] == 0x3FF00000u && masks[2] == 0x000003FFu) ||
                          (masks[0] == 0x000003FFu && masks[2] == 0x3FF00000u));
    if (bits_per_texel == 32 && (legacy->flags & kLegacyRgb) && ten_bit)
        std::swap(object->channels[0], object->channels[2]);
    FinishBitFormat(object, bits_per_texel, (flags & KZDDS_PIXEL_SRGB) != 0, false, raw);
    return 1;
}
