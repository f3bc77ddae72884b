// Element formats of textures and vertex streams: descriptors for every DXGI
// format, the legacy Direct3D 9 codes and FourCCs, and generic packed formats,
// with conversion of runs of elements between any two of them.
//
// Format codes often come from files: every lookup is bounded and an unknown
// code gives no descriptor (and a failed conversion), never a wild read.
#pragma once

#include <cstdint>

// Kinds in the low three bits of KZTEXEL_FORMAT_KEY::kind_flags.
enum : uint32_t
{
    KZTEXEL_KIND_DXGI = 0,          // also 1 and 7: DXGI format in the code's low byte
    KZTEXEL_KIND_RGBA8 = 2,         // built-in 8-bit RGBA, one 32-bit unit
    KZTEXEL_KIND_RGBA_FLOAT = 3,    // built-in four 32-bit floats
    KZTEXEL_KIND_NONE = 4,
    KZTEXEL_KIND_PACKED = 5,        // generic packed id; top bit set = not normalised
    KZTEXEL_KIND_LEGACY = 6,        // Direct3D 9 format code or FourCC
    KZTEXEL_KIND_MASK = 7,
    KZTEXEL_KEY_REMAP = 0x8,        // apply bias and scales of the key
    KZTEXEL_KEY_NO_COPY = 0x10,     // keep off the 8-bit word-copy path
    KZTEXEL_KEY_SRGB = 0x20,        // colour channels are sRGB-encoded
    KZTEXEL_KEY_OFFSET_SHIFT = 7,   // bits 7-15: byte offset of the first element
    KZTEXEL_KEY_OFFSET_MASK = 0x1FF,
    KZTEXEL_KEY_SEMANTIC_SHIFT = 24,
    KZTEXEL_PACKED_NOT_NORMALIZED = 0x80000000u,
};

struct KZTEXEL_FORMAT_KEY
{
    uint32_t name_hash = 0;      // vertex elements only
    uint32_t semantic_hash = 0;  // vertex elements only
    uint32_t kind_flags = 0;
    uint32_t code = 0;
    float remap_bias[4] = {};
    float decode_scale[4] = {};
    float encode_scale[4] = {};
};
static_assert(sizeof(KZTEXEL_FORMAT_KEY) == 64);

extern const KZTEXEL_FORMAT_KEY KZTEXEL_KEY_RGBA_FLOAT;
extern const KZTEXEL_FORMAT_KEY KZTEXEL_KEY_RGBA8;
extern const KZTEXEL_FORMAT_KEY KZTEXEL_KEY_RGBA8_SRGB;

KZTEXEL_FORMAT_KEY KZTexelFormat_DxgiKey(uint32_t dxgi_format, uint32_t flags = 0);
KZTEXEL_FORMAT_KEY KZTexelFormat_LegacyKey(uint32_t d3d9_code_or_fourcc);
KZTEXEL_FORMAT_KEY KZTexelFormat_PackedKey(uint32_t packed_id, bool normalized);
constexpr uint32_t KZTexelFormat_FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

enum : uint8_t
{
    KZTEXEL_CHANNEL_UNSIGNED = 0,
    KZTEXEL_CHANNEL_SIGNED = 1,
    KZTEXEL_CHANNEL_SMALL_FLOAT = 2,
    KZTEXEL_CHANNEL_RAW = 3,  // the unit's bits OR-ed with raw_mask, read as a float
};

// Lane sources in KZTEXEL_FORMAT::order beside the channel numbers 0-3.
enum : uint8_t
{
    KZTEXEL_LANE_ZERO = 4,
    KZTEXEL_LANE_ONE = 5,
};

enum : uint8_t
{
    KZTEXEL_SPECIAL_NONE = 0,
    KZTEXEL_SPECIAL_SHARED_EXPONENT = 1,  // R9G9B9E5: three mantissas, one exponent
    KZTEXEL_SPECIAL_XR_BIAS = 2,          // 10-bit colour (raw - 384) / 510
};

struct KZTEXEL_CHANNEL
{
    uint8_t kind = KZTEXEL_CHANNEL_UNSIGNED;
    uint8_t is_signed = 0;
    uint8_t bits = 0;
    uint8_t bit_position = 0;   // within its unit
    uint8_t unit_bytes = 0;     // 1, 2, 4 or 8
    uint8_t byte_position = 0;  // of the unit from the (aligned) element start
    uint8_t align_divisor = 1;  // 4: the unit belongs to the 4-byte pair holding the element
    uint8_t mantissa_bits = 0;
    uint8_t exponent_bits = 0;
    int8_t exponent_bias = 0;
    uint32_t raw_mask = 0;
};

struct KZTEXEL_FORMAT
{
    uint32_t flags = 0;  // 0x1 clamp, 0x2 scale and bias
    uint32_t bits_per_element = 0;
    uint8_t channel_count = 0;
    uint8_t unit_code = 0;
    uint8_t special = KZTEXEL_SPECIAL_NONE;
    uint8_t order[4] = {KZTEXEL_LANE_ZERO, KZTEXEL_LANE_ZERO, KZTEXEL_LANE_ZERO, KZTEXEL_LANE_ONE};
    KZTEXEL_CHANNEL channels[4];
    float bias[4] = {};
    float scale[4] = {1, 1, 1, 1};
    float reciprocal_scale[4] = {1, 1, 1, 1};
    float minimum[4] = {};
    float maximum[4] = {};
};

enum : uint32_t
{
    KZTEXEL_FORMAT_CLAMP = 0x1,
    KZTEXEL_FORMAT_SCALE = 0x2,
};

// One row of the per-DXGI-format property table (20 bytes).
struct KZTEXEL_DXGI_PROPERTIES
{
    uint8_t bits_per_element;  // per texel; block formats: per texel of a 4×4 block
    uint8_t channel_bits[4];
    uint8_t unit_bytes;        // 1: each channel its own bytes; 2 or 4: packed words
    uint8_t type;
    uint8_t channel_types[4];
    uint8_t typeless_format;
    uint8_t linear_format;
    uint8_t srgb_format;
    uint8_t reserved[2];
    uint32_t legacy_code;      // Direct3D 9 code or FourCC, 0 = none
};
static_assert(sizeof(KZTEXEL_DXGI_PROPERTIES) == 20);

enum : uint8_t
{
    KZTEXEL_TYPE_TYPELESS = 1,
    KZTEXEL_TYPE_FLOAT = 2,
    KZTEXEL_TYPE_UFLOAT = 3,
    KZTEXEL_TYPE_UINT = 4,
    KZTEXEL_TYPE_SINT = 5,
    KZTEXEL_TYPE_SHAREDEXP = 6,
    KZTEXEL_TYPE_XR_BIAS = 7,
    KZTEXEL_TYPE_UNORM = 8,
    KZTEXEL_TYPE_SNORM = 9,
    KZTEXEL_TYPE_UNORM_SRGB = 10,
    KZTEXEL_TYPE_PLANAR = 11,
};

constexpr uint32_t KZTEXEL_DXGI_FORMAT_COUNT = 121;

// Null for codes outside the table.
const KZTEXEL_DXGI_PROPERTIES* KZTexelFormat_GetDxgiProperties(uint32_t dxgi_format);

// Descriptor of key or null; legacy descriptors are built into scratch.
const KZTEXEL_FORMAT* KZTexelFormat_GetDescriptor(const KZTEXEL_FORMAT_KEY& key, KZTEXEL_FORMAT* scratch);
bool KZTexelFormat_FromLegacyCode(uint32_t code, KZTEXEL_FORMAT* out);

// Whether elements of the descriptor convert one by one (not block-compressed or planar).
bool KZTexelFormat_IsConvertible(const KZTEXEL_FORMAT& format);

// One element at element (already offset) to/from R, G, B, A. For the
// two-texel formats element is the start of the 4-byte pair.
void KZTexelFormat_Decode(const KZTEXEL_FORMAT& format, const KZTEXEL_FORMAT_KEY& key, const uint8_t* element,
                          float rgba[4]);
void KZTexelFormat_Encode(const KZTEXEL_FORMAT& format, const KZTEXEL_FORMAT_KEY& key, const float rgba[4],
                          uint8_t* element);

// Offsets and strides in bits, whole bytes only. Both strides 0: count copies
// of one converted element. False when a key has no convertible descriptor.
bool KZTexelFormat_Convert(const KZTEXEL_FORMAT_KEY& source_key, const KZTEXEL_FORMAT_KEY& destination_key,
                           uint32_t count, const void* source, uint32_t source_bit_offset,
                           uint32_t source_bit_stride, void* destination, uint32_t destination_bit_offset,
                           uint32_t destination_bit_stride);

// The conversion with its fast paths under the name the element code uses.
inline bool KZTexelFormat_ConvertTexels(const KZTEXEL_FORMAT_KEY& source_key, const KZTEXEL_FORMAT_KEY& destination_key,
                                        uint32_t count, const void* source, uint32_t source_bit_offset,
                                        uint32_t source_bit_stride, void* destination, uint32_t destination_bit_offset,
                                        uint32_t destination_bit_stride) {
    return KZTexelFormat_Convert(source_key, destination_key, count, source, source_bit_offset, source_bit_stride,
                                 destination, destination_bit_offset, destination_bit_stride);
}

uint32_t KZTexelFormat_GetBitsPerElement(const KZTEXEL_FORMAT_KEY& key);
uint32_t KZTexelFormat_GetElementAlignment(const KZTEXEL_FORMAT_KEY& key);
uint32_t KZTexelFormat_GetPackedId(const KZTEXEL_FORMAT_KEY& key);
bool KZTexelFormat_IsNormalized(const KZTEXEL_FORMAT_KEY& key);
