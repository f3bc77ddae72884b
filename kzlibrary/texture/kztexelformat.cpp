#include "kzlibrary/texture/kztexelformat.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "kzlibrary/math/kzsmallfloat.h"

extern const KZTEXEL_DXGI_PROPERTIES kDxgiProperties[KZTEXEL_DXGI_FORMAT_COUNT];
extern const uint8_t kDxgiPackedIds[KZTEXEL_DXGI_FORMAT_COUNT];

const KZTEXEL_FORMAT_KEY KZTEXEL_KEY_RGBA_FLOAT = {0, 0, KZTEXEL_KIND_RGBA_FLOAT, 0, {}, {}, {}};
const KZTEXEL_FORMAT_KEY KZTEXEL_KEY_RGBA8 = {0, 0, KZTEXEL_KIND_RGBA8, 0, {}, {}, {}};
const KZTEXEL_FORMAT_KEY KZTEXEL_KEY_RGBA8_SRGB = {0, 0, KZTEXEL_KIND_RGBA8 | KZTEXEL_KEY_SRGB, 0, {}, {}, {}};

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr uint32_t kPackedIdCount = 90;

// ---------------------------------------------------------------------------
// Building descriptors

enum class Range : uint8_t
{
    UnsignedNormalized,
    SignedNormalized,
    UnsignedInteger,
    SignedInteger,
    Unbounded,
};

void SetLaneRange(KZTEXEL_FORMAT& format, int lane, Range range, uint32_t bits)
{
    float scale = 1.0f, minimum = -kInfinity, maximum = kInfinity;
    switch (range)
    {
    case Range::UnsignedNormalized:
        scale = static_cast<float>(std::ldexp(1.0, static_cast<int>(bits)) - 1.0);
        minimum = 0.0f;
        maximum = 1.0f;
        break;
    case Range::SignedNormalized:
        // A 1-bit signed field has no positive value: scale 1 keeps -1 and 0.
        scale = bits > 1 ? static_cast<float>(std::ldexp(1.0, static_cast<int>(bits) - 1) - 1.0) : 1.0f;
        minimum = -1.0f;
        maximum = 1.0f;
        break;
    case Range::UnsignedInteger:
        minimum = 0.0f;
        maximum = static_cast<float>(std::ldexp(1.0, static_cast<int>(bits)) - 1.0);
        break;
    case Range::SignedInteger:
        minimum = static_cast<float>(-std::ldexp(1.0, static_cast<int>(bits) - 1));
        maximum = static_cast<float>(std::ldexp(1.0, static_cast<int>(bits) - 1) - 1.0);
        break;
    case Range::Unbounded:
        break;
    }
    format.scale[lane] = scale;
    format.reciprocal_scale[lane] = 1.0f / scale;
    format.bias[lane] = 0.0f;
    format.minimum[lane] = minimum;
    format.maximum[lane] = maximum;
}

void SetFloatChannel(KZTEXEL_CHANNEL& channel, uint32_t bits, uint8_t mantissa, uint8_t exponent, int8_t bias)
{
    if (bits == 32)
    {
        channel.kind = KZTEXEL_CHANNEL_RAW;
        return;
    }
    channel.kind = KZTEXEL_CHANNEL_SMALL_FLOAT;
    channel.mantissa_bits = mantissa;
    channel.exponent_bits = exponent;
    channel.exponent_bias = bias;
}

void SetSmallFloatByWidth(KZTEXEL_CHANNEL& channel, uint32_t bits)
{
    const uint8_t mantissa = bits == 16 ? 10 : bits == 11 ? 6 : 5;
    SetFloatChannel(channel, bits, mantissa, 5, 15);
}

void Finish(KZTEXEL_FORMAT& format)
{
    format.flags = KZTEXEL_FORMAT_CLAMP | KZTEXEL_FORMAT_SCALE;
    for (int lane = 0; lane < 4; ++lane)
        if (format.order[lane] >= KZTEXEL_LANE_ZERO)
            SetLaneRange(format, lane, Range::Unbounded, 0);
}

// Lanes follow channels in order; missing G, B read 0 and A reads 1.
void SetPlainOrder(KZTEXEL_FORMAT& format)
{
    for (int lane = 0; lane < 4; ++lane)
    {
        if (lane < format.channel_count)
            format.order[lane] = static_cast<uint8_t>(lane);
        else
            format.order[lane] = lane == 3 ? KZTEXEL_LANE_ONE : KZTEXEL_LANE_ZERO;
    }
}

uint8_t UnitCodeForBytes(uint32_t bytes, bool dxgi)
{
    const uint8_t code = bytes >= 8 ? 3 : bytes >= 4 ? 2 : bytes >= 2 ? 1 : 0;
    return dxgi && code != 0 ? static_cast<uint8_t>(code + 3) : code;
}

// Fields of a legacy descriptor: kinds of the channel, its bits and where it lies.
struct FIELD
{
    uint8_t kind;  // 'u' unsigned normalised, 's' signed normalised, 'h' half, 'f' float, 'd' depth float
    uint8_t bits;
    uint8_t bit_position;
    uint8_t unit_bytes;
    uint8_t byte_position;
    uint8_t align_divisor = 1;
};

// order: for R, G, B, A a field letter 'a'-'d' or the constants '0' and '1'.
bool MakeLegacy(KZTEXEL_FORMAT* out, uint32_t bits_per_element, const char* order,
                std::initializer_list<FIELD> fields)
{
    KZTEXEL_FORMAT format;
    format.bits_per_element = bits_per_element;
    format.channel_count = static_cast<uint8_t>(fields.size());
    uint32_t widest_unit = 1;
    int index = 0;
    for (const FIELD& field : fields)
    {
        KZTEXEL_CHANNEL& channel = format.channels[index++];
        channel.bits = field.bits;
        channel.bit_position = field.bit_position;
        channel.unit_bytes = field.unit_bytes;
        channel.byte_position = field.byte_position;
        channel.align_divisor = field.align_divisor;
        channel.is_signed = field.kind == 's' ? 1 : 0;
        channel.kind = field.kind == 's' ? KZTEXEL_CHANNEL_SIGNED : KZTEXEL_CHANNEL_UNSIGNED;
        if (field.kind == 'h' || field.kind == 'f')
            SetSmallFloatByWidth(channel, field.bits);
        else if (field.kind == 'd')
            SetFloatChannel(channel, field.bits, 20, 4, 7);
        if (field.unit_bytes > widest_unit)
            widest_unit = field.unit_bytes;
    }
    format.unit_code = UnitCodeForBytes(widest_unit, false);
    for (int lane = 0; lane < 4; ++lane)
    {
        const char source = order[lane];
        if (source == '0' || source == '1')
        {
            format.order[lane] = source == '0' ? KZTEXEL_LANE_ZERO : KZTEXEL_LANE_ONE;
            SetLaneRange(format, lane, Range::Unbounded, 0);
            continue;
        }
        const uint8_t field_index = static_cast<uint8_t>(source - 'a');
        format.order[lane] = field_index;
        const FIELD& field = fields.begin()[field_index];
        const Range range = field.kind == 'u'   ? Range::UnsignedNormalized
                            : field.kind == 's' ? Range::SignedNormalized
                                                : Range::Unbounded;
        SetLaneRange(format, lane, range, field.bits);
    }
    format.flags = KZTEXEL_FORMAT_CLAMP | KZTEXEL_FORMAT_SCALE;
    *out = format;
    return true;
}

bool MakeBlockOnly(KZTEXEL_FORMAT* out, uint32_t bits_per_element)
{
    KZTEXEL_FORMAT format;
    format.bits_per_element = bits_per_element;
    format.unit_code = 1;
    *out = format;
    return true;
}

constexpr uint32_t CC(const char (&s)[5])
{
    return KZTexelFormat_FourCC(s[0], s[1], s[2], s[3]);
}

FIELD U(uint8_t bits, uint8_t at, uint8_t unit = 4) { return {'u', bits, at, unit, 0}; }
FIELD S(uint8_t bits, uint8_t at, uint8_t unit = 4) { return {'s', bits, at, unit, 0}; }
FIELD Byte(uint8_t kind, uint8_t byte) { return {kind, 8, 0, 1, byte}; }
FIELD Word(uint8_t kind, uint8_t byte) { return {kind, 16, 0, 2, byte}; }
FIELD Dword(uint8_t kind, uint8_t byte) { return {kind, 32, 0, 4, byte}; }
FIELD Pair(uint8_t byte) { return {'u', 8, 0, 1, byte, 4}; }

}  // namespace

bool KZTexelFormat_FromLegacyCode(uint32_t code, KZTEXEL_FORMAT* out)
{
    switch (code)
    {
    case 20: return MakeLegacy(out, 24, "cba1", {Byte('u', 0), Byte('u', 1), Byte('u', 2)});  // R8G8B8
    case 21: case 22: case CC("MET1"):  // A8R8G8B8, X8R8G8B8
        return MakeLegacy(out, 32, "cbad", {U(8, 0), U(8, 8), U(8, 16), U(8, 24)});
    case 23: return MakeLegacy(out, 16, "cba1", {U(5, 0, 2), U(6, 5, 2), U(5, 11, 2)});
    case 24: case 25: return MakeLegacy(out, 16, "cbad", {U(5, 0, 2), U(5, 5, 2), U(5, 10, 2), U(1, 15, 2)});
    case 26: case 30: return MakeLegacy(out, 16, "cbad", {U(4, 0, 2), U(4, 4, 2), U(4, 8, 2), U(4, 12, 2)});
    case 27: return MakeLegacy(out, 8, "cba1", {U(2, 0, 1), U(3, 2, 1), U(3, 5, 1)});
    case 28: return MakeLegacy(out, 8, "111a", {Byte('u', 0)});
    case 29: return MakeLegacy(out, 16, "cbad", {U(2, 0, 2), U(3, 2, 2), U(3, 5, 2), U(8, 8, 2)});
    case 31: return MakeLegacy(out, 32, "abcd", {U(10, 0), U(10, 10), U(10, 20), U(2, 30)});
    case 32: case 33: return MakeLegacy(out, 32, "abcd", {U(8, 0), U(8, 8), U(8, 16), U(8, 24)});
    case 34: return MakeLegacy(out, 32, "ab01", {U(16, 0), U(16, 16)});
    case 35: return MakeLegacy(out, 32, "cbad", {U(10, 0), U(10, 10), U(10, 20), U(2, 30)});
    case 36: return MakeLegacy(out, 64, "abcd", {Word('u', 0), Word('u', 2), Word('u', 4), Word('u', 6)});
    case 40: case 51: return MakeLegacy(out, 16, "aaab", {Byte('u', 0), Byte('u', 1)});  // A8P8, A8L8
    case 41: case 50: return MakeLegacy(out, 8, "aaa1", {Byte('u', 0)});                 // P8, L8
    case 52: return MakeLegacy(out, 8, "aaab", {U(4, 0, 1), U(4, 4, 1)});
    case 60: case 117: return MakeLegacy(out, 16, "ab00", {Byte('s', 0), Byte('s', 1)});  // V8U8, CxV8U8
    case 61: return MakeLegacy(out, 16, "abc1", {S(5, 0, 2), S(5, 5, 2), U(6, 10, 2)});
    case 62: return MakeLegacy(out, 32, "abcd", {Byte('s', 0), Byte('s', 1), Byte('u', 2), Byte('u', 3)});
    case 63: return MakeLegacy(out, 32, "abcd", {Byte('s', 0), Byte('s', 1), Byte('s', 2), Byte('s', 3)});
    case 64: return MakeLegacy(out, 32, "ab01", {Word('s', 0), Word('s', 2)});
    case 67: return MakeLegacy(out, 32, "abcd", {S(10, 0), S(10, 10), S(10, 20), U(2, 30)});
    case 70: case 80: return MakeLegacy(out, 16, "a001", {Word('u', 0)});  // D16_LOCKABLE, D16
    case 71: return MakeLegacy(out, 32, "a001", {Dword('u', 0)});
    case 73: return MakeLegacy(out, 16, "ab01", {U(1, 0, 2), U(15, 1, 2)});
    case 75: case 77: return MakeLegacy(out, 32, "ab01", {U(8, 0), U(24, 8)});  // D24S8, D24X8
    case 79: return MakeLegacy(out, 32, "abc1", {U(4, 0), U(4, 4), U(24, 8)});
    case 83: return MakeLegacy(out, 32, "ab01", {U(8, 0), {'d', 24, 8, 4, 0}});
    case 81: case 101: return MakeLegacy(out, 16, "aaa1", {Word('u', 0)});  // L16, INDEX16
    case 102: return MakeLegacy(out, 32, "aaa1", {Dword('u', 0)});
    case 110: return MakeLegacy(out, 64, "abcd", {Word('s', 0), Word('s', 2), Word('s', 4), Word('s', 6)});
    case 111: return MakeLegacy(out, 16, "a000", {Word('h', 0)});
    case 112: return MakeLegacy(out, 32, "ab00", {Word('h', 0), Word('h', 2)});
    case 113: return MakeLegacy(out, 64, "abcd", {Word('h', 0), Word('h', 2), Word('h', 4), Word('h', 6)});
    case 82: case 114: return MakeLegacy(out, 32, "a000", {Dword('f', 0)});  // D32F_LOCKABLE, R32F
    case 115: return MakeLegacy(out, 64, "ab00", {Dword('f', 0), Dword('f', 4)});
    case 116: return MakeLegacy(out, 128, "abcd", {Dword('f', 0), Dword('f', 4), Dword('f', 8), Dword('f', 12)});
    case CC("HLF3"): return MakeLegacy(out, 48, "abc1", {Word('h', 0), Word('h', 2), Word('h', 4)});
    case CC("FLT3"): return MakeLegacy(out, 96, "abc1", {Dword('f', 0), Dword('f', 4), Dword('f', 8)});
    case CC("SBT3"): return MakeLegacy(out, 24, "abc1", {Byte('s', 0), Byte('s', 1), Byte('s', 2)});
    case CC("SRT3"): return MakeLegacy(out, 48, "abc1", {Word('s', 0), Word('s', 2), Word('s', 4)});
    case CC("UST3"): return MakeLegacy(out, 48, "abc1", {Word('u', 0), Word('u', 2), Word('u', 4)});
    case CC("G8R8"): return MakeLegacy(out, 16, "ab01", {Byte('u', 0), Byte('u', 1)});
    // Two texels share one 4-byte pair: luma (or green) of the texel's own
    // word, the two shared bytes of the pair (published byte layouts).
    case CC("YUY2"): return MakeLegacy(out, 16, "abc1", {Byte('u', 0), Pair(1), Pair(3)});
    case CC("UYVY"): return MakeLegacy(out, 16, "abc1", {Byte('u', 1), Pair(0), Pair(2)});
    case CC("GRGB"): return MakeLegacy(out, 16, "bac1", {Byte('u', 1), Pair(0), Pair(2)});
    case CC("RGBG"): return MakeLegacy(out, 16, "bac1", {Byte('u', 0), Pair(1), Pair(3)});
    case CC("DXT1"): case CC("CTX1"): case CC("ATI1"): case CC("DX3A"): case CC("DX5A"): case CC("DX3L"):
    case CC("DX5L"): case CC("LUM4"): case CC("IDX4"):
        return MakeBlockOnly(out, 4);
    case CC("DXT2"): case CC("DXT3"): case CC("DXT4"): case CC("DXT5"): case CC("DXN "): case CC("ATI2"):
    case CC("BC6S"): case CC("BC6U"): case CC("BC7 "): case CC("DX1A"): case CC("DX1L"): case CC("DX1N"):
        return MakeBlockOnly(out, 8);
    case CC("LUM1"): case CC("IDX1"): return MakeBlockOnly(out, 1);
    case CC("LUM2"): case CC("IDX2"): return MakeBlockOnly(out, 2);
    default: return false;
    }
}

namespace {

bool UsesLegacyDescriptor(uint32_t dxgi_format)
{
    switch (dxgi_format)
    {
    case 65: case 68: case 69: case 85: case 86: case 87: case 88:
    case 90: case 91: case 92: case 93: case 107: case 115:
        return true;
    default:
        return false;
    }
}

bool IsBlockCompressed(uint32_t dxgi_format)
{
    return (dxgi_format >= 70 && dxgi_format <= 84) || (dxgi_format >= 94 && dxgi_format <= 99);
}

// Smallest unit (8 to 64 bits) in which no channel straddles a unit boundary.
uint32_t UnitBitsFor(const uint8_t widths[4])
{
    for (uint32_t unit = 8; unit < 64; unit *= 2)
    {
        uint32_t sum = 0;
        bool fits = true;
        for (int k = 0; k < 4 && widths[k] != 0; ++k)
        {
            if (sum % unit + widths[k] > unit)
                fits = false;
            sum += widths[k];
        }
        if (fits)
            return unit;
    }
    return 64;
}

Range RangeOfType(uint8_t type)
{
    switch (type)
    {
    case KZTEXEL_TYPE_SNORM: return Range::SignedNormalized;
    case KZTEXEL_TYPE_UINT: case KZTEXEL_TYPE_SHAREDEXP: return Range::UnsignedInteger;
    case KZTEXEL_TYPE_SINT: return Range::SignedInteger;
    case KZTEXEL_TYPE_FLOAT: case KZTEXEL_TYPE_UFLOAT: return Range::Unbounded;
    default: return Range::UnsignedNormalized;
    }
}

void BuildDxgi(uint32_t code, KZTEXEL_FORMAT& format)
{
    const KZTEXEL_DXGI_PROPERTIES& row = kDxgiProperties[code];
    format = KZTEXEL_FORMAT{};
    if (UsesLegacyDescriptor(code) && KZTexelFormat_FromLegacyCode(row.legacy_code, &format))
        return;
    format.bits_per_element = row.bits_per_element;
    if (IsBlockCompressed(code) || row.type == KZTEXEL_TYPE_PLANAR || row.bits_per_element % 8 != 0 || code == 0)
    {
        format.unit_code = 1;
        return;
    }
    const uint32_t unit_bits = UnitBitsFor(row.channel_bits);
    format.unit_code = UnitCodeForBytes(unit_bits / 8, true);
    uint32_t sum = 0;
    for (int k = 0; k < 4 && row.channel_bits[k] != 0; ++k)
    {
        const uint8_t bits = row.channel_bits[k];
        const uint8_t type = row.channel_types[k];
        KZTEXEL_CHANNEL& channel = format.channels[k];
        channel.bits = bits;
        channel.unit_bytes = static_cast<uint8_t>(unit_bits / 8);
        channel.bit_position = static_cast<uint8_t>(sum % unit_bits);
        channel.byte_position = static_cast<uint8_t>(sum / unit_bits * unit_bits / 8);
        channel.is_signed = (type == KZTEXEL_TYPE_FLOAT || type == KZTEXEL_TYPE_SINT || type == KZTEXEL_TYPE_SNORM);
        channel.kind = channel.is_signed ? KZTEXEL_CHANNEL_SIGNED : KZTEXEL_CHANNEL_UNSIGNED;
        if (type == KZTEXEL_TYPE_FLOAT || type == KZTEXEL_TYPE_UFLOAT)
        {
            if (code == 116)
                SetFloatChannel(channel, bits, 7, 3, 3);
            else if (code == 117)
                SetFloatChannel(channel, bits, 6, 4, 7);
            else
                SetSmallFloatByWidth(channel, bits);
        }
        sum += bits;
        format.channel_count = static_cast<uint8_t>(k + 1);
    }
    SetPlainOrder(format);
    if (code == 67)
    {
        format.special = KZTEXEL_SPECIAL_SHARED_EXPONENT;
        format.order[3] = KZTEXEL_LANE_ONE;  // the exponent is no lane of its own
    }
    Finish(format);
    for (int lane = 0; lane < 4; ++lane)
    {
        if (format.order[lane] >= KZTEXEL_LANE_ZERO)
            continue;
        const uint8_t type = row.channel_types[format.order[lane]];
        SetLaneRange(format, lane, RangeOfType(type), format.channels[format.order[lane]].bits);
        if (type == KZTEXEL_TYPE_XR_BIAS)
        {
            // Published extended-range mapping: value = (raw - 0x180) / 510.
            format.scale[lane] = 510.0f;
            format.reciprocal_scale[lane] = 1.0f / 510.0f;
            format.bias[lane] = -384.0f / 510.0f;
            format.minimum[lane] = -384.0f / 510.0f;
            format.maximum[lane] = 639.0f / 510.0f;
        }
    }
    if (format.special == KZTEXEL_SPECIAL_SHARED_EXPONENT)
        for (int lane = 0; lane < 3; ++lane)
            SetLaneRange(format, lane, Range::Unbounded, 0);
}

const KZTEXEL_FORMAT* DxgiDescriptor(uint32_t code)
{
    static const KZTEXEL_FORMAT* const table = [] {
        static KZTEXEL_FORMAT formats[KZTEXEL_DXGI_FORMAT_COUNT];
        for (uint32_t code = 0; code < KZTEXEL_DXGI_FORMAT_COUNT; ++code)
            BuildDxgi(code, formats[code]);
        return formats;
    }();
    return code < KZTEXEL_DXGI_FORMAT_COUNT ? &table[code] : nullptr;
}

// Generic packed layouts: channel count, kind (0 unsigned, 1 signed, 2 float),
// widths, unit (0-3: one 8/16/32/64-bit unit; 7: one unit per channel).
struct PACKED_ROW
{
    uint8_t count, kind, widths[4], unit;
};

PACKED_ROW PackedRow(uint32_t id)
{
    if (id >= 5 && id <= 36)
    {
        static const uint8_t family_width[8] = {8, 8, 16, 16, 32, 32, 16, 32};
        static const uint8_t family_kind[8] = {0, 1, 0, 1, 0, 1, 2, 2};
        const uint32_t family = (id - 5) / 4;
        const uint8_t count = static_cast<uint8_t>((id - 5) % 4 + 1);
        const uint8_t w = family_width[family];
        PACKED_ROW row{count, family_kind[family], {w, count > 1 ? w : uint8_t(0), count > 2 ? w : uint8_t(0),
                                                    count > 3 ? w : uint8_t(0)}, 7};
        return row;
    }
    static const PACKED_ROW rows[] = {
        {3, 0, {2, 2, 2, 0}, 0}, {3, 1, {2, 2, 2, 0}, 0}, {2, 0, {4, 4, 0, 0}, 0}, {2, 1, {4, 4, 0, 0}, 0},  // 37-40
        {4, 0, {4, 4, 4, 4}, 1}, {4, 1, {4, 4, 4, 4}, 1}, {3, 0, {5, 5, 5, 0}, 1}, {3, 1, {5, 5, 5, 0}, 1},  // 41-44
        {4, 0, {6, 6, 6, 6}, 2}, {4, 1, {6, 6, 6, 6}, 2}, {3, 0, {10, 10, 10, 0}, 2}, {3, 1, {10, 10, 10, 0}, 2},
        {3, 0, {20, 20, 20, 0}, 3}, {3, 0, {21, 21, 21, 0}, 3}, {3, 1, {20, 20, 20, 0}, 3}, {3, 1, {21, 21, 21, 0}, 3},
        {3, 0, {3, 3, 2, 0}, 0}, {3, 0, {3, 2, 3, 0}, 0}, {3, 0, {2, 3, 3, 0}, 0}, {4, 0, {2, 2, 2, 2}, 0},  // 53-56
        {3, 1, {3, 3, 2, 0}, 0}, {3, 1, {3, 2, 3, 0}, 0}, {3, 1, {2, 3, 3, 0}, 0}, {4, 1, {2, 2, 2, 2}, 0},  // 57-60
        {3, 0, {5, 5, 6, 0}, 1}, {3, 0, {5, 6, 5, 0}, 1}, {3, 0, {6, 5, 5, 0}, 1}, {4, 0, {5, 5, 5, 1}, 1},  // 61-64
        {3, 1, {5, 5, 6, 0}, 1}, {3, 1, {5, 6, 5, 0}, 1}, {3, 1, {6, 5, 5, 0}, 1}, {4, 1, {5, 5, 5, 1}, 1},  // 65-68
        {3, 0, {10, 11, 11, 0}, 2}, {3, 0, {11, 10, 11, 0}, 2}, {3, 0, {11, 11, 10, 0}, 2}, {4, 0, {10, 10, 10, 2}, 2},
        {3, 1, {10, 11, 11, 0}, 2}, {3, 1, {11, 10, 11, 0}, 2}, {3, 1, {11, 11, 10, 0}, 2}, {4, 1, {10, 10, 10, 2}, 2},
        {3, 0, {21, 22, 22, 0}, 3}, {3, 0, {22, 21, 22, 0}, 3}, {3, 0, {22, 22, 21, 0}, 3}, {4, 0, {21, 21, 21, 1}, 3},
        {4, 0, {20, 20, 20, 4}, 3},  // 81
        {3, 1, {21, 22, 22, 0}, 3}, {3, 1, {22, 21, 22, 0}, 3}, {3, 1, {22, 22, 21, 0}, 3}, {4, 1, {21, 21, 21, 1}, 3},
        {4, 1, {20, 20, 20, 4}, 3},  // 86
        {3, 2, {10, 11, 11, 0}, 2}, {3, 2, {11, 10, 11, 0}, 2}, {3, 2, {11, 11, 10, 0}, 2},  // 87-89
    };
    static_assert(sizeof(rows) / sizeof(rows[0]) == kPackedIdCount - 37);
    return rows[id - 37];
}

void BuildPacked(uint32_t id, bool normalized, KZTEXEL_FORMAT& format)
{
    format = KZTEXEL_FORMAT{};
    if (id < 5 || id >= kPackedIdCount)
        return;
    const PACKED_ROW row = PackedRow(id);
    const uint32_t unit_bytes = row.unit == 7 ? 0 : 1u << row.unit;
    format.unit_code = row.unit == 7 ? UnitCodeForBytes(row.widths[0] / 8, false) : row.unit;
    format.channel_count = row.count;
    uint32_t sum = 0;
    for (int k = 0; k < row.count; ++k)
    {
        KZTEXEL_CHANNEL& channel = format.channels[k];
        channel.bits = row.widths[k];
        channel.is_signed = row.kind != 0;
        channel.kind = row.kind == 1 ? KZTEXEL_CHANNEL_SIGNED : KZTEXEL_CHANNEL_UNSIGNED;
        if (row.kind == 2)
        {
            channel.is_signed = channel.bits >= 16;
            SetSmallFloatByWidth(channel, channel.bits);
        }
        if (unit_bytes == 0)
        {
            channel.unit_bytes = static_cast<uint8_t>(channel.bits / 8);
            channel.byte_position = static_cast<uint8_t>(sum / 8);
        }
        else
        {
            channel.unit_bytes = static_cast<uint8_t>(unit_bytes);
            channel.bit_position = static_cast<uint8_t>(sum);
        }
        sum += channel.bits;
    }
    format.bits_per_element = unit_bytes == 0 ? sum : unit_bytes * 8;
    SetPlainOrder(format);
    Finish(format);
    for (int lane = 0; lane < row.count; ++lane)
    {
        Range range = Range::Unbounded;
        if (row.kind != 2)
            range = row.kind == 1 ? (normalized ? Range::SignedNormalized : Range::SignedInteger)
                                  : (normalized ? Range::UnsignedNormalized : Range::UnsignedInteger);
        SetLaneRange(format, lane, range, row.widths[lane]);
    }
}

uint32_t ResolvePackedAlias(uint32_t id)
{
    static const uint8_t aliases[5] = {0, 36, 32, 8, 76};
    return id < 5 ? aliases[id] : id;
}

const KZTEXEL_FORMAT* PackedDescriptor(uint32_t code)
{
    static const KZTEXEL_FORMAT* const tables = [] {
        static KZTEXEL_FORMAT formats[2][kPackedIdCount];
        for (uint32_t id = 0; id < kPackedIdCount; ++id)
        {
            BuildPacked(id, true, formats[0][id]);
            BuildPacked(id, false, formats[1][id]);
        }
        return &formats[0][0];
    }();
    const uint32_t id = ResolvePackedAlias(code & ~KZTEXEL_PACKED_NOT_NORMALIZED);
    if (id == 0 || id >= kPackedIdCount)
        return nullptr;
    const bool normalized = (code & KZTEXEL_PACKED_NOT_NORMALIZED) == 0;
    return &tables[(normalized ? 0 : kPackedIdCount) + id];
}

// The built-in RGBA formats: four bytes in one 32-bit unit (scaled and
// clamped), or four 32-bit floats taken as they are.
KZTEXEL_FORMAT BuildBuiltInRgba(bool floats)
{
    KZTEXEL_FORMAT format;
    format.bits_per_element = floats ? 128 : 32;
    format.channel_count = 4;
    format.unit_code = 2;
    for (int k = 0; k < 4; ++k)
    {
        KZTEXEL_CHANNEL& channel = format.channels[k];
        channel.bits = floats ? 32 : 8;
        channel.kind = floats ? KZTEXEL_CHANNEL_RAW : KZTEXEL_CHANNEL_UNSIGNED;
        channel.unit_bytes = 4;
        channel.byte_position = static_cast<uint8_t>(floats ? 4 * k : 0);
        channel.bit_position = static_cast<uint8_t>(floats ? 0 : 8 * k);
        SetLaneRange(format, k, floats ? Range::Unbounded : Range::UnsignedNormalized, 8);
    }
    SetPlainOrder(format);
    Finish(format);
    return format;
}

const KZTEXEL_FORMAT kRgba8Format = BuildBuiltInRgba(false);
const KZTEXEL_FORMAT kRgbaFloatFormat = BuildBuiltInRgba(true);

}  // namespace

const KZTEXEL_DXGI_PROPERTIES* KZTexelFormat_GetDxgiProperties(uint32_t dxgi_format)
{
    return dxgi_format < KZTEXEL_DXGI_FORMAT_COUNT ? &kDxgiProperties[dxgi_format] : nullptr;
}

const KZTEXEL_FORMAT* KZTexelFormat_GetDescriptor(const KZTEXEL_FORMAT_KEY& key, KZTEXEL_FORMAT* scratch)
{
    switch (key.kind_flags & KZTEXEL_KIND_MASK)
    {
    case KZTEXEL_KIND_RGBA8: return &kRgba8Format;
    case KZTEXEL_KIND_RGBA_FLOAT: return &kRgbaFloatFormat;
    case KZTEXEL_KIND_NONE: return nullptr;
    case KZTEXEL_KIND_PACKED: return PackedDescriptor(key.code);
    case KZTEXEL_KIND_LEGACY:
        return scratch != nullptr && KZTexelFormat_FromLegacyCode(key.code, scratch) ? scratch : nullptr;
    default: return DxgiDescriptor(key.code & 0xFF);
    }
}

// Every unit a channel reads or writes must lie inside its element (or the
// 4-byte pair of a two-texel format): conversions then stay within the run.
bool KZTexelFormat_IsConvertible(const KZTEXEL_FORMAT& format)
{
    if (format.channel_count == 0 || format.channel_count > 4 || format.bits_per_element % 8 != 0)
        return false;
    const uint32_t element_bytes = format.bits_per_element / 8;
    for (int k = 0; k < format.channel_count; ++k)
    {
        const KZTEXEL_CHANNEL& channel = format.channels[k];
        const uint32_t span = channel.align_divisor == 4 ? 4 : element_bytes;
        if (channel.align_divisor == 4 && element_bytes != 2)
            return false;
        if (channel.bits == 0 || channel.byte_position + channel.unit_bytes > span || channel.bit_position + channel.bits > 8 * channel.unit_bytes)
            return false;
    }
    return true;
}

KZTEXEL_FORMAT_KEY KZTexelFormat_DxgiKey(uint32_t dxgi_format, uint32_t flags)
{
    KZTEXEL_FORMAT_KEY key;
    key.kind_flags = KZTEXEL_KIND_DXGI | flags;
    key.code = dxgi_format;
    return key;
}

KZTEXEL_FORMAT_KEY KZTexelFormat_LegacyKey(uint32_t d3d9_code_or_fourcc)
{
    KZTEXEL_FORMAT_KEY key;
    key.kind_flags = KZTEXEL_KIND_LEGACY;
    key.code = d3d9_code_or_fourcc;
    return key;
}

KZTEXEL_FORMAT_KEY KZTexelFormat_PackedKey(uint32_t packed_id, bool normalized)
{
    KZTEXEL_FORMAT_KEY key;
    key.kind_flags = KZTEXEL_KIND_PACKED;
    key.code = packed_id | (normalized ? 0u : KZTEXEL_PACKED_NOT_NORMALIZED);
    return key;
}

uint32_t KZTexelFormat_GetBitsPerElement(const KZTEXEL_FORMAT_KEY& key)
{
    KZTEXEL_FORMAT scratch;
    const KZTEXEL_FORMAT* format = KZTexelFormat_GetDescriptor(key, &scratch);
    return format != nullptr ? format->bits_per_element : 0;
}

uint32_t KZTexelFormat_GetElementAlignment(const KZTEXEL_FORMAT_KEY& key)
{
    const uint32_t bytes = (KZTexelFormat_GetBitsPerElement(key) + 3) >> 3;
    return bytes < 4 ? bytes : 4;
}

uint32_t KZTexelFormat_GetPackedId(const KZTEXEL_FORMAT_KEY& key)
{
    switch (key.kind_flags & KZTEXEL_KIND_MASK)
    {
    case KZTEXEL_KIND_PACKED:
    {
        const uint32_t id = key.code & ~KZTEXEL_PACKED_NOT_NORMALIZED;
        return id < kPackedIdCount ? id : 0;
    }
    case KZTEXEL_KIND_RGBA8: return 8;
    case KZTEXEL_KIND_RGBA_FLOAT: return 36;
    case KZTEXEL_KIND_NONE: case KZTEXEL_KIND_LEGACY: return 0;
    default: return kDxgiPackedIds[(key.code & 0xFF) < KZTEXEL_DXGI_FORMAT_COUNT ? (key.code & 0xFF) : 0];
    }
}

bool KZTexelFormat_IsNormalized(const KZTEXEL_FORMAT_KEY& key)
{
    switch (key.kind_flags & KZTEXEL_KIND_MASK)
    {
    case KZTEXEL_KIND_PACKED: return (key.code & KZTEXEL_PACKED_NOT_NORMALIZED) == 0;
    case KZTEXEL_KIND_RGBA8: return true;
    case KZTEXEL_KIND_RGBA_FLOAT: case KZTEXEL_KIND_NONE: case KZTEXEL_KIND_LEGACY: return false;
    default:
    {
        const KZTEXEL_DXGI_PROPERTIES* row = KZTexelFormat_GetDxgiProperties(key.code & 0xFF);
        return row != nullptr && (row->type == KZTEXEL_TYPE_UNORM || row->type == KZTEXEL_TYPE_SNORM ||
                                  row->type == KZTEXEL_TYPE_UNORM_SRGB);
    }
    }
}

// ---------------------------------------------------------------------------
// Element access

namespace {

uint64_t ReadUnit(const uint8_t* at, uint32_t bytes)
{
    uint64_t value = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(at[i]) << (8 * i);
    return value;
}

void WriteUnit(uint8_t* at, uint32_t bytes, uint64_t value)
{
    for (uint32_t i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t FieldMask(uint32_t bits)
{
    return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
}

// Where a channel's unit lies for the element at offset bytes past the run base.
size_t UnitOffset(const KZTEXEL_CHANNEL& channel, size_t element_offset)
{
    return element_offset - element_offset % channel.align_divisor + channel.byte_position;
}

float ReadChannel(const KZTEXEL_CHANNEL& channel, const uint8_t* run, size_t element_offset)
{
    const uint64_t unit = ReadUnit(run + UnitOffset(channel, element_offset), channel.unit_bytes);
    const uint64_t raw = (unit >> channel.bit_position) & FieldMask(channel.bits);
    switch (channel.kind)
    {
    case KZTEXEL_CHANNEL_SIGNED:
    {
        const uint64_t sign = uint64_t(1) << (channel.bits - 1);
        return static_cast<float>(static_cast<int64_t>((raw ^ sign)) - static_cast<int64_t>(sign));
    }
    case KZTEXEL_CHANNEL_SMALL_FLOAT:
        return KZMath_SmallFloatToFloat(static_cast<uint32_t>(raw), channel.bits, channel.mantissa_bits,
                                        channel.exponent_bits, channel.exponent_bias);
    case KZTEXEL_CHANNEL_RAW: return std::bit_cast<float>(static_cast<uint32_t>(raw) | channel.raw_mask);
    default: return static_cast<float>(raw);
    }
}

// Integers saturate to the field's range; NaN stores 0.
uint64_t ToUnsignedField(double value, uint32_t bits)
{
    const double top = std::ldexp(1.0, static_cast<int>(bits)) - 1.0;
    const double rounded = std::trunc(value + 0.5);
    if (!(rounded > 0.0))
        return 0;
    return rounded >= top ? static_cast<uint64_t>(top) : static_cast<uint64_t>(rounded);
}

uint64_t ToSignedField(double value, uint32_t bits)
{
    const double top = std::ldexp(1.0, static_cast<int>(bits) - 1) - 1.0;
    const double bottom = -top - 1.0;
    double rounded = std::nearbyint(value);  // ties to even
    if (std::isnan(rounded))
        rounded = 0.0;
    rounded = rounded < bottom ? bottom : rounded > top ? top : rounded;
    return static_cast<uint64_t>(static_cast<int64_t>(rounded)) & FieldMask(bits);
}

void WriteChannel(const KZTEXEL_CHANNEL& channel, float value, uint8_t* run, size_t element_offset)
{
    uint64_t raw;
    switch (channel.kind)
    {
    case KZTEXEL_CHANNEL_SIGNED: raw = ToSignedField(value, channel.bits); break;
    case KZTEXEL_CHANNEL_SMALL_FLOAT:
        raw = KZMath_FloatToSmallFloat(value, channel.bits, channel.mantissa_bits, channel.exponent_bits,
                                       channel.exponent_bias);
        break;
    case KZTEXEL_CHANNEL_RAW: raw = std::bit_cast<uint32_t>(value); break;
    default: raw = ToUnsignedField(value, channel.bits); break;
    }
    uint8_t* at = run + UnitOffset(channel, element_offset);
    const uint64_t mask = FieldMask(channel.bits) << channel.bit_position;
    const uint64_t unit = ReadUnit(at, channel.unit_bytes);
    WriteUnit(at, channel.unit_bytes, (unit & ~mask) | ((raw << channel.bit_position) & mask));
}

float SrgbToLinear(float c)
{
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float c)
{
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

void ClampToFormat(const KZTEXEL_FORMAT& format, float v[4])
{
    for (int lane = 0; lane < 4; ++lane)
    {
        if (v[lane] < format.minimum[lane])
            v[lane] = format.minimum[lane];
        if (v[lane] > format.maximum[lane])
            v[lane] = format.maximum[lane];
    }
}

// R9G9B9E5: value = mantissa × 2^(exponent - 15 - 9).
constexpr int kSharedExponentBias = 15;
constexpr int kSharedMantissaBits = 9;

void DecodeSharedExponent(const float raw[4], float rgba[4])
{
    const int exponent = static_cast<int>(raw[3]) - kSharedExponentBias - kSharedMantissaBits;
    for (int lane = 0; lane < 3; ++lane)
        rgba[lane] = std::ldexp(raw[lane], exponent);
    rgba[3] = 1.0f;
}

void EncodeSharedExponent(const float rgba[4], float raw[4])
{
    const double max_value = std::ldexp(511.0 / 512.0, 31 - kSharedExponentBias);
    double clamped[3];
    double largest = 0.0;
    for (int lane = 0; lane < 3; ++lane)
    {
        double v = rgba[lane];
        v = v > 0.0 ? (v < max_value ? v : max_value) : 0.0;  // also NaN → 0
        clamped[lane] = v;
        largest = v > largest ? v : largest;
    }
    int exponent = -kSharedExponentBias - 1;
    if (largest > 0.0)
    {
        int binary = 0;
        std::frexp(largest, &binary);
        exponent = binary - 1;
    }
    int field = (exponent < -kSharedExponentBias - 1 ? -kSharedExponentBias - 1 : exponent) + 1 + kSharedExponentBias;
    double unit = std::ldexp(1.0, field - kSharedExponentBias - kSharedMantissaBits);
    if (std::floor(largest / unit + 0.5) >= 512.0)
    {
        ++field;
        unit *= 2.0;
    }
    for (int lane = 0; lane < 3; ++lane)
        raw[lane] = static_cast<float>(std::floor(clamped[lane] / unit + 0.5));
    raw[3] = static_cast<float>(field);
}

void DecodeAt(const KZTEXEL_FORMAT& format, const KZTEXEL_FORMAT_KEY& key, const uint8_t* run,
              size_t element_offset, float rgba[4])
{
    float raw[4] = {};
    for (int k = 0; k < format.channel_count; ++k)
        raw[k] = ReadChannel(format.channels[k], run, element_offset);
    if (format.special == KZTEXEL_SPECIAL_SHARED_EXPONENT)
    {
        DecodeSharedExponent(raw, rgba);
    }
    else
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            const uint8_t source = format.order[lane];
            rgba[lane] = source < 4 ? raw[source] : source == KZTEXEL_LANE_ONE ? 1.0f : 0.0f;
        }
        if (format.flags & KZTEXEL_FORMAT_SCALE)
            for (int lane = 0; lane < 4; ++lane)
                rgba[lane] = rgba[lane] * format.reciprocal_scale[lane] + format.bias[lane];
    }
    if (key.kind_flags & KZTEXEL_KEY_SRGB)
        for (int lane = 0; lane < 3; ++lane)
            rgba[lane] = SrgbToLinear(rgba[lane]);
    if (format.flags & KZTEXEL_FORMAT_CLAMP)
        ClampToFormat(format, rgba);
    if (key.kind_flags & KZTEXEL_KEY_REMAP)
        for (int lane = 0; lane < 4; ++lane)
            rgba[lane] = (rgba[lane] - key.remap_bias[lane]) * key.decode_scale[lane];
}

void EncodeAt(const KZTEXEL_FORMAT& format, const KZTEXEL_FORMAT_KEY& key, const float input[4], uint8_t* run,
              size_t element_offset)
{
    float v[4] = {input[0], input[1], input[2], input[3]};
    if (key.kind_flags & KZTEXEL_KEY_REMAP)
        for (int lane = 0; lane < 4; ++lane)
            v[lane] = (v[lane] - key.remap_bias[lane]) * key.encode_scale[lane];
    if (format.flags & KZTEXEL_FORMAT_CLAMP)
        ClampToFormat(format, v);
    if (key.kind_flags & KZTEXEL_KEY_SRGB)
        for (int lane = 0; lane < 3; ++lane)
            v[lane] = LinearToSrgb(v[lane]);
    float raw[4] = {};
    if (format.special == KZTEXEL_SPECIAL_SHARED_EXPONENT)
    {
        EncodeSharedExponent(v, raw);
    }
    else
    {
        if (format.flags & KZTEXEL_FORMAT_SCALE)
            for (int lane = 0; lane < 4; ++lane)
                v[lane] = (v[lane] - format.bias[lane]) * format.scale[lane];
        for (int lane = 0; lane < 4; ++lane)
            if (format.order[lane] < 4)
                raw[format.order[lane]] = v[lane];
    }
    for (int k = 0; k < format.channel_count; ++k)
        WriteChannel(format.channels[k], raw[k], run, element_offset);
}

}  // namespace

void KZTexelFormat_Decode(const KZTEXEL_FORMAT& format, const KZTEXEL_FORMAT_KEY& key, const uint8_t* element,
                          float rgba[4])
{
    DecodeAt(format, key, element, 0, rgba);
}

void KZTexelFormat_Encode(const KZTEXEL_FORMAT& format, const KZTEXEL_FORMAT_KEY& key, const float rgba[4],
                          uint8_t* element)
{
    EncodeAt(format, key, rgba, element, 0);
}

// ---------------------------------------------------------------------------
// Runs of elements

namespace {

struct SRGB_TABLES
{
    float to_linear[256];
    uint8_t from_linear_high[2048];   // v > 37/255, index trunc(v × 2047 + 0.5)
    uint8_t from_linear_low[65536];   // 0 ≤ v ≤ 37/255, index trunc(v × 65535 + 0.5)
};

uint8_t RoundedSrgbByte(double linear)
{
    return static_cast<uint8_t>(std::lround(255.0 * LinearToSrgb(static_cast<float>(linear))));
}

const SRGB_TABLES& SrgbTables()
{
    static const SRGB_TABLES* const tables = [] {
        static SRGB_TABLES t;
        for (int i = 0; i < 256; ++i)
            t.to_linear[i] = SrgbToLinear(static_cast<float>(i) / 255.0f);
        for (int i = 0; i < 2048; ++i)
            t.from_linear_high[i] = RoundedSrgbByte(i / 2047.0);
        for (int i = 0; i < 65536; ++i)
            t.from_linear_low[i] = RoundedSrgbByte(i / 65535.0);
        return &t;
    }();
    return *tables;
}

uint8_t UnormByte(float v)
{
    const float scaled = std::trunc(v * 255.0f + 0.5f);
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

uint8_t SrgbByte(const SRGB_TABLES& tables, float v)
{
    if (v > 37.0f / 255.0f)
    {
        if (v >= 0.9999f)
            return 255;
        return tables.from_linear_high[static_cast<int>(std::trunc(v * 2047.0f + 0.5f))];
    }
    if (!(v >= 0.0f))
        return 0;
    return tables.from_linear_low[static_cast<int>(std::trunc(v * 65535.0f + 0.5f))];
}

struct RUN
{
    const KZTEXEL_FORMAT* format;
    const KZTEXEL_FORMAT_KEY* key;
    size_t offset;  // bytes past the run base of the first element
    size_t stride;
};

bool HasPairedChannels(const KZTEXEL_FORMAT& format)
{
    for (int k = 0; k < format.channel_count; ++k)
        if (format.channels[k].align_divisor != 1)
            return true;
    return false;
}

bool IsPlainRgba8Copy(const KZTEXEL_FORMAT_KEY& source, const KZTEXEL_FORMAT_KEY& destination)
{
    const uint32_t kind = source.kind_flags & KZTEXEL_KIND_MASK;
    return kind == KZTEXEL_KIND_DXGI && source.code == 28 &&
           (source.kind_flags & (KZTEXEL_KEY_REMAP | KZTEXEL_KEY_NO_COPY)) == 0 &&
           (source.kind_flags & KZTEXEL_KEY_SRGB) == (destination.kind_flags & KZTEXEL_KEY_SRGB);
}

bool IsPlainKind(const KZTEXEL_FORMAT_KEY& key, uint32_t kind)
{
    return (key.kind_flags & KZTEXEL_KIND_MASK) == kind && (key.kind_flags & KZTEXEL_KEY_REMAP) == 0;
}

void ConvertRun(const RUN& source, const RUN& destination, uint32_t count, const uint8_t* in, uint8_t* out)
{
    const KZTEXEL_FORMAT_KEY& skey = *source.key;
    const KZTEXEL_FORMAT_KEY& dkey = *destination.key;
    size_t s = source.offset, d = destination.offset;
    if (IsPlainKind(dkey, KZTEXEL_KIND_RGBA8) && IsPlainRgba8Copy(skey, dkey))
    {
        for (uint32_t i = 0; i < count; ++i, s += source.stride, d += destination.stride)
            std::memcpy(out + d, in + s, 4);
        return;
    }
    if (IsPlainKind(dkey, KZTEXEL_KIND_RGBA8))
    {
        const bool srgb = (dkey.kind_flags & KZTEXEL_KEY_SRGB) != 0;
        const SRGB_TABLES& tables = SrgbTables();
        for (uint32_t i = 0; i < count; ++i, s += source.stride, d += destination.stride)
        {
            float v[4];
            DecodeAt(*source.format, skey, in, s, v);
            for (int lane = 0; lane < 3; ++lane)
                out[d + lane] = srgb ? SrgbByte(tables, v[lane]) : UnormByte(v[lane]);
            out[d + 3] = UnormByte(v[3]);
        }
        return;
    }
    if (IsPlainKind(skey, KZTEXEL_KIND_RGBA8))
    {
        const bool srgb = (skey.kind_flags & KZTEXEL_KEY_SRGB) != 0;
        const SRGB_TABLES& tables = SrgbTables();
        for (uint32_t i = 0; i < count; ++i, s += source.stride, d += destination.stride)
        {
            float v[4];
            for (int lane = 0; lane < 4; ++lane)
                v[lane] = srgb && lane < 3 ? tables.to_linear[in[s + lane]] : in[s + lane] / 255.0f;
            EncodeAt(*destination.format, dkey, v, out, d);
        }
        return;
    }
    const bool from_floats = IsPlainKind(skey, KZTEXEL_KIND_RGBA_FLOAT);
    const bool to_floats = IsPlainKind(dkey, KZTEXEL_KIND_RGBA_FLOAT);
    for (uint32_t i = 0; i < count; ++i, s += source.stride, d += destination.stride)
    {
        float v[4];
        if (from_floats)
            std::memcpy(v, in + s, sizeof v);
        else
            DecodeAt(*source.format, skey, in, s, v);
        if (to_floats)
            std::memcpy(out + d, v, sizeof v);
        else
            EncodeAt(*destination.format, dkey, v, out, d);
    }
}

}  // namespace

bool KZTexelFormat_Convert(const KZTEXEL_FORMAT_KEY& source_key, const KZTEXEL_FORMAT_KEY& destination_key,
                           uint32_t count, const void* source, uint32_t source_bit_offset,
                           uint32_t source_bit_stride, void* destination, uint32_t destination_bit_offset,
                           uint32_t destination_bit_stride)
{
    KZTEXEL_FORMAT source_scratch, destination_scratch;
    const KZTEXEL_FORMAT* source_format = KZTexelFormat_GetDescriptor(source_key, &source_scratch);
    const KZTEXEL_FORMAT* destination_format = KZTexelFormat_GetDescriptor(destination_key, &destination_scratch);
    if (source_format == nullptr || destination_format == nullptr || !KZTexelFormat_IsConvertible(*source_format) ||
        !KZTexelFormat_IsConvertible(*destination_format))
        return false;
    if ((source_bit_offset | source_bit_stride | destination_bit_offset | destination_bit_stride) % 8 != 0)
        return false;
    if (count == 0)
        return true;
    if (source == nullptr || destination == nullptr)
        return false;
    const bool fill = source_bit_stride == 0 && destination_bit_stride == 0;
    auto in_offset = [](uint32_t bit_offset, const KZTEXEL_FORMAT_KEY& key) {
        return bit_offset / 8 + static_cast<size_t>((key.kind_flags >> KZTEXEL_KEY_OFFSET_SHIFT) & KZTEXEL_KEY_OFFSET_MASK);
    };
    // Paired formats share bytes between two neighbouring texels: only whole,
    // tightly packed pairs can be read or written without touching foreign bytes.
    for (const KZTEXEL_FORMAT* format : {source_format, destination_format})
    {
        const uint32_t stride = format == source_format ? source_bit_stride : destination_bit_stride;
        if (HasPairedChannels(*format) && (fill || stride != format->bits_per_element || count % 2 != 0))
            return false;
    }
    auto key_offset = [](const KZTEXEL_FORMAT_KEY& key) {
        return static_cast<size_t>((key.kind_flags >> KZTEXEL_KEY_OFFSET_SHIFT) & KZTEXEL_KEY_OFFSET_MASK);
    };
    if (HasPairedChannels(*source_format) && in_offset(source_bit_offset, source_key) % 4 != 0)
        return false;
    if (HasPairedChannels(*destination_format) && in_offset(destination_bit_offset, destination_key) % 4 != 0)
        return false;
    RUN in{source_format, &source_key, source_bit_offset / 8 + key_offset(source_key), source_bit_stride / 8u};
    RUN out{destination_format, &destination_key, destination_bit_offset / 8 + key_offset(destination_key),
            fill ? destination_format->bits_per_element / 8u : destination_bit_stride / 8u};
    ConvertRun(in, out, count, static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination));
    return true;
}
