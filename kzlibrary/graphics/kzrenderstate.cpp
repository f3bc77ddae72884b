#include "kzlibrary/graphics/kzrenderstate.h"

#include <cstring>

namespace {

constexpr KZRENDERSTATE_PROPERTY Field(uint32_t group, uint32_t type, uint16_t offset, uint8_t shift, uint8_t bits)
{
    return {group, 1, type, offset, shift, bits};
}

// Blend numbers 0-71 come in runs of eight, one per target word.
constexpr KZRENDERSTATE_PROPERTY BlendTargetField(uint32_t number)
{
    struct Run {
        uint32_t type;
        uint8_t shift, bits;
    };
    constexpr Run runs[9] = {
        {KZRENDERSTATE_TYPE_BOOLEAN, 0, 1},                                // blend enable
        {KZRENDERSTATE_TYPE_ENUMERATION, KZBLEND_OP_SHIFT, 3},             // colour operation
        {KZRENDERSTATE_TYPE_ENUMERATION, KZBLEND_ALPHA_OP_SHIFT, 3},       // alpha operation
        {KZRENDERSTATE_TYPE_BYTE, KZBLEND_WRITE_MASK_SHIFT, 4},            // write mask
        {KZRENDERSTATE_TYPE_ENUMERATION, KZBLEND_DEST_SHIFT, 5},           // destination factor
        {KZRENDERSTATE_TYPE_ENUMERATION, KZBLEND_ALPHA_DEST_SHIFT, 5},     // alpha destination factor
        {KZRENDERSTATE_TYPE_BOOLEAN, 1, 1},                                // separate alpha
        {KZRENDERSTATE_TYPE_ENUMERATION, KZBLEND_SOURCE_SHIFT, 5},         // source factor
        {KZRENDERSTATE_TYPE_ENUMERATION, KZBLEND_ALPHA_SOURCE_SHIFT, 5},   // alpha source factor
    };
    const Run& run = runs[number / 8];
    return Field(KZRENDERSTATE_GROUP_BLEND, run.type, uint16_t(offsetof(KZBLEND_RECORD, targets) + 4 * (number % 8)),
                 run.shift, run.bits);
}

constexpr KZRENDERSTATE_PROPERTY MakeProperty(uint32_t number)
{
    constexpr uint32_t B = KZRENDERSTATE_GROUP_BLEND, D = KZRENDERSTATE_GROUP_DEPTHSTENCIL,
                       R = KZRENDERSTATE_GROUP_RASTERIZER;
    constexpr uint32_t RAW = KZRENDERSTATE_TYPE_RAW, BYTE = KZRENDERSTATE_TYPE_BYTE,
                       BOOL = KZRENDERSTATE_TYPE_BOOLEAN, ENUM = KZRENDERSTATE_TYPE_ENUMERATION;
    if (number < 72) return BlendTargetField(number);
    if (number == 72) return Field(B, KZRENDERSTATE_TYPE_COLOR, offsetof(KZBLEND_RECORD, factor), 0, 32);
    if (number <= 76) return Field(B, RAW, uint16_t(offsetof(KZBLEND_RECORD, factor) + 4 * (number - 73)), 0, 32);
    if (number == 77) return Field(B, BOOL, 0, 1, 1);
    if (number == 78) return Field(B, BOOL, 0, 0, 1);
    if (number == 79) return Field(B, BYTE, 0, KZBLEND_WRITE_MASK_SHIFT, 4);
    switch (number) {
        case 80: return Field(R, ENUM, 0, 8, 4);    // fill mode
        case 81: return Field(R, ENUM, 0, 12, 4);   // cull mode
        case 82: return Field(R, BOOL, 0, 0, 1);
        case 83: return Field(R, RAW, offsetof(KZRASTERIZER_RECORD, depth_bias), 0, 32);
        case 84: return Field(R, RAW, offsetof(KZRASTERIZER_RECORD, depth_bias_clamp), 0, 32);
        case 85: return Field(R, RAW, offsetof(KZRASTERIZER_RECORD, slope_scaled_depth_bias), 0, 32);
        case 86: return Field(R, RAW, 0, 1, 1);     // depth clip
        case 87: return Field(R, RAW, 0, 2, 1);     // scissor
        case 88: return Field(R, RAW, 0, 3, 1);     // antialiased lines
        case 89: return Field(R, BOOL, 0, 4, 1);    // sRGB writes
        case 90: return Field(D, BOOL, 0, 0, 1);    // depth test
        case 91: return Field(D, BOOL, 0, 1, 1);    // depth write
        case 92: return Field(D, ENUM, 0, KZDEPTH_FUNCTION_SHIFT, 4);
        case 93: return Field(D, BOOL, 0, 3, 1);    // stencil
        case 94: return Field(D, BOOL, 0, 2, 1);    // two-sided stencil
        case 95: return Field(D, BYTE, 0, 8, 8);    // read mask
        case 96: return Field(D, BYTE, 0, 16, 8);   // write mask
        case 97: return Field(D, BYTE, 0, 24, 8);   // reference
        default: break;
    }
    // 98-101 front face, 102-105 back face: fail, depth-fail, pass, function.
    uint32_t face = number < 102 ? 4 : 8;
    return Field(D, ENUM, uint16_t(face), uint8_t(8 * ((number - 98) % 4)), 8);
}

struct PropertyTable {
    KZRENDERSTATE_PROPERTY entries[KZRENDERSTATE_COUNT];
    constexpr PropertyTable() : entries()
    {
        for (uint32_t number = 0; number < KZRENDERSTATE_COUNT; ++number) entries[number] = MakeProperty(number);
    }
};
constexpr PropertyTable kProperties;

uint32_t Mask(uint8_t bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

uint32_t ReadWord(const void* record, uint32_t offset)
{
    uint32_t word;
    std::memcpy(&word, static_cast<const uint8_t*>(record) + offset, 4);
    return word;
}

// Stores a field; true when its value changed. One-bit fields take any
// non-zero value as 1.
bool WriteField(void* record, uint32_t offset, uint8_t shift, uint8_t bits, uint32_t value)
{
    uint32_t mask = Mask(bits);
    uint32_t field = bits == 1 ? (value != 0) : (value & mask);
    uint32_t word = ReadWord(record, offset);
    uint32_t old = (word >> shift) & mask;
    if (old == field) return false;
    word = (word & ~(mask << shift)) | (field << shift);
    std::memcpy(static_cast<uint8_t*>(record) + offset, &word, 4);
    return true;
}

uint32_t ReadField(const void* record, uint32_t offset, uint8_t shift, uint8_t bits)
{
    return (ReadWord(record, offset) >> shift) & Mask(bits);
}

// Four floats from a packed colour, red in the lowest byte.
bool WriteColor(float out[4], uint32_t rgba8)
{
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        float channel = float((rgba8 >> (8 * i)) & 0xFF) / 255.0f;
        changed |= std::memcmp(&out[i], &channel, 4) != 0;
        out[i] = channel;
    }
    return changed;
}

uint32_t ReadColor(const float in[4])
{
    uint32_t rgba8 = 0;
    for (int i = 0; i < 4; ++i) {
        float scaled = in[i] * 255.0f + 0.5f;
        uint32_t channel = !(scaled > 0.0f) ? 0 : scaled >= 255.0f ? 255 : uint32_t(scaled);
        rgba8 |= channel << (8 * i);
    }
    return rgba8;
}

const void* GroupRecord(const KZSTATE_RECORDS* records, uint32_t group)
{
    switch (group) {
        case KZRENDERSTATE_GROUP_BLEND: return &records->blend;
        case KZRENDERSTATE_GROUP_DEPTHSTENCIL: return &records->depth_stencil;
        default: return &records->rasterizer;
    }
}

void DropCachedStates(KZSTATE_RECORDS* records, uint32_t group)
{
    switch (group) {
        case KZRENDERSTATE_GROUP_BLEND: records->blend.cached_state = 0; break;
        case KZRENDERSTATE_GROUP_DEPTHSTENCIL: records->depth_stencil.cached_state = 0; break;
        default: records->rasterizer.cached_state[0] = records->rasterizer.cached_state[1] = 0; break;
    }
}

// Where each sampler property lives in the binding record.
struct SamplerField {
    uint16_t offset;
    uint8_t shift, bits;
};
constexpr uint16_t kSamplerWord = offsetof(KZBINDING_RECORD, sampler);
constexpr uint16_t kRangeWord = offsetof(KZBINDING_RECORD, range);
constexpr SamplerField kSamplerFields[KZSAMPLERPROPERTY_COUNT] = {
    {kSamplerWord, KZSAMPLER_ADDRESS_U_SHIFT, 3},
    {kSamplerWord, KZSAMPLER_ADDRESS_V_SHIFT, 3},
    {kSamplerWord, KZSAMPLER_ADDRESS_W_SHIFT, 3},
    {offsetof(KZBINDING_RECORD, border_color), 0, 32},  // packed colour, handled apart
    {kSamplerWord, KZSAMPLER_MAG_FILTER_SHIFT, 2},
    {kSamplerWord, KZSAMPLER_MIN_FILTER_SHIFT, 2},
    {kSamplerWord, KZSAMPLER_MIP_FILTER_SHIFT, 2},
    {offsetof(KZBINDING_RECORD, lod_bias), 0, 32},
    {kSamplerWord, KZSAMPLER_FIRST_MIP_SHIFT, 7},
    {offsetof(KZBINDING_RECORD, min_lod), 0, 32},
    {kRangeWord, KZSAMPLER_LAST_MIP_SHIFT, 8},
    {offsetof(KZBINDING_RECORD, max_lod), 0, 32},
    {kSamplerWord, KZSAMPLER_ANISOTROPY_SHIFT, 5},
    {kSamplerWord, KZSAMPLER_COMPARISON_SHIFT, 4},
    {kSamplerWord, KZSAMPLER_SRGB_SHIFT, 1},
    {kRangeWord, KZSAMPLER_FIRST_SLICE_SHIFT, 20},
};
constexpr uint32_t kBorderColorProperty = 3;

}  // namespace

const KZRENDERSTATE_PROPERTY* KZRenderState_GetProperty(uint32_t number)
{
    return number < KZRENDERSTATE_COUNT ? &kProperties.entries[number] : nullptr;
}

uint32_t KZRenderState_Get(const KZSTATE_RECORDS* records, uint32_t number)
{
    const KZRENDERSTATE_PROPERTY* property = KZRenderState_GetProperty(number);
    if (!records || !property) return 0;
    if (property->type == KZRENDERSTATE_TYPE_COLOR) return ReadColor(records->blend.factor);
    return ReadField(GroupRecord(records, property->group), property->offset, property->shift, property->bits);
}

bool KZRenderState_Set(KZSTATE_RECORDS* records, uint32_t number, uint32_t value)
{
    const KZRENDERSTATE_PROPERTY* property = KZRenderState_GetProperty(number);
    if (!records || !property) return false;
    if (property->type == KZRENDERSTATE_TYPE_COLOR) return WriteColor(records->blend.factor, value);
    void* record = const_cast<void*>(GroupRecord(records, property->group));
    if (!WriteField(record, property->offset, property->shift, property->bits, value)) return false;
    DropCachedStates(records, property->group);
    return true;
}

uint32_t KZBindingRecord_GetProperty(const KZBINDING_RECORD* record, uint32_t number)
{
    if (!record || number >= KZSAMPLERPROPERTY_COUNT) return 0;
    if (number == kBorderColorProperty) return ReadColor(record->border_color);
    const SamplerField& field = kSamplerFields[number];
    return ReadField(record, field.offset, field.shift, field.bits);
}

bool KZBindingRecord_SetProperty(KZBINDING_RECORD* record, uint32_t number, uint32_t value)
{
    if (!record || number >= KZSAMPLERPROPERTY_COUNT) return false;
    bool changed;
    if (number == kBorderColorProperty) {
        changed = WriteColor(record->border_color, value);
    } else {
        const SamplerField& field = kSamplerFields[number];
        changed = WriteField(record, field.offset, field.shift, field.bits, value);
    }
    if (changed) record->cached_sampler = record->cached_view = 0;
    return changed;
}

uint32_t KZTopology_VertexCount(uint32_t topology, uint32_t primitives)
{
    // No primitive needs no vertex (the first-plus-per rule would underflow).
    if (primitives == 0) return 0;
    uint32_t first = 1, per = 1;
    switch (topology) {
        case 1: first = 1, per = 1; break;     // point list
        case 2: first = 2, per = 2; break;     // line list
        case 3: first = 2, per = 1; break;     // line strip
        case 4: first = 3, per = 3; break;     // triangle list
        case 5: first = 3, per = 1; break;     // triangle strip
        case 6: first = 3, per = 1; break;     // triangle fan
        case 10: first = 4, per = 4; break;    // line list with adjacency
        case 11: first = 4, per = 1; break;    // line strip with adjacency
        case 12: first = 6, per = 6; break;    // triangle list with adjacency
        case 13: first = 4, per = 2; break;    // triangle strip with adjacency
        case 19: first = 4, per = 4; break;    // quad list
        default: break;
    }
    return first + per * (primitives - 1);
}
