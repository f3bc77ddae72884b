// The packed records that carry sampler and render state from effects and
// display lists to the device: the binding record of a sampled texture and
// the rasterizer, depth-stencil and blend records of an effect pass. Their
// byte layout is part of the display-list command format.
//
// All enumeration values are the device's own numbers (plat_rhi.h). Cached
// device objects are kept as raw handle values (0 = none); they belong to the
// state-object caches and are only forgotten here, never released.
#pragma once

#include <cstddef>
#include <cstdint>

class KZTEXTURE;

// Fields of the packed sampler word (offset 0 of the binding record).
enum : uint32_t
{
    KZSAMPLER_MIP_FILTER_SHIFT = 0,     // 2 bits; 2 = linear, otherwise point
    KZSAMPLER_MIN_FILTER_SHIFT = 2,     // 2 bits
    KZSAMPLER_MAG_FILTER_SHIFT = 4,     // 2 bits
    KZSAMPLER_ADDRESS_U_SHIFT = 6,      // 3 bits each
    KZSAMPLER_ADDRESS_V_SHIFT = 9,
    KZSAMPLER_ADDRESS_W_SHIFT = 12,
    KZSAMPLER_ANISOTROPY_SHIFT = 15,    // 5 bits
    KZSAMPLER_COMPARISON_SHIFT = 20,    // 4 bits; 8 = no comparison
    KZSAMPLER_SRGB_SHIFT = 24,          // 1 bit
    KZSAMPLER_FIRST_MIP_SHIFT = 25,     // 7 bits: most detailed mip
};
// Fields of the second word.
enum : uint32_t
{
    KZSAMPLER_LAST_MIP_SHIFT = 0,       // 8 bits
    KZSAMPLER_FIRST_SLICE_SHIFT = 8,    // 20 bits: first array slice or element
};

struct KZBINDING_RECORD
{
    uint32_t sampler;            // packed sampler word
    uint32_t range;              // last mip, first slice
    float lod_bias;
    float min_lod;
    float max_lod;
    float border_color[4];
    uint8_t reserved[4];
    uint64_t cached_sampler;     // device sampler state
    uint64_t cached_view;        // device shader-resource view
    void* view_override;         // another view kind or a stencil view, or null
    KZTEXTURE* texture;
};
static_assert(sizeof(KZBINDING_RECORD) == 72);
static_assert(offsetof(KZBINDING_RECORD, border_color) == 20 && offsetof(KZBINDING_RECORD, cached_sampler) == 40 &&
              offsetof(KZBINDING_RECORD, texture) == 64);

// Rasterizer record flags (byte 0).
enum : uint8_t
{
    KZRASTER_FRONT_CCW = 0x01,
    KZRASTER_DEPTH_CLIP = 0x02,
    KZRASTER_SCISSOR = 0x04,
    KZRASTER_ANTIALIASED_LINES = 0x08,
    KZRASTER_SRGB_WRITES = 0x10,
};
struct KZRASTERIZER_RECORD
{
    uint8_t flags;
    uint8_t fill_cull;            // fill mode low 4 bits, cull mode high 4 bits
    uint8_t padding[2];
    float depth_bias;             // truncated to an integer for the device
    float depth_bias_clamp;
    float slope_scaled_depth_bias;
    uint64_t cached_state[2];     // for multisampled and single-sampled targets
};
static_assert(sizeof(KZRASTERIZER_RECORD) == 32);

// Depth-stencil record flags (byte 0 of the first word).
enum : uint32_t
{
    KZDEPTH_TEST = 0x01,
    KZDEPTH_WRITE = 0x02,
    KZDEPTH_TWO_SIDED_STENCIL = 0x04,
    KZDEPTH_STENCIL = 0x08,
    KZDEPTH_FUNCTION_SHIFT = 4,   // 4 bits
};
struct KZDEPTHSTENCIL_RECORD
{
    uint8_t flags;
    uint8_t stencil_read_mask;
    uint8_t stencil_write_mask;
    uint8_t stencil_ref;
    uint8_t front[4];             // fail, depth-fail, pass operations, function
    uint8_t back[4];              // used only with two-sided stencil
    uint8_t padding[4];
    uint64_t cached_state;
};
static_assert(sizeof(KZDEPTHSTENCIL_RECORD) == 24);

// Blend record flags and target-word fields.
enum : uint32_t
{
    KZBLEND_ALPHA_TO_COVERAGE = 0x1,
    KZBLEND_INDEPENDENT = 0x2,
    KZBLEND_WRITE_MASK_SHIFT = 2,       // 4 bits, in the flags and in each target word
    KZBLEND_TARGET_ENABLE = 0x1,
    KZBLEND_TARGET_SEPARATE_ALPHA = 0x2,
    KZBLEND_SOURCE_SHIFT = 6,           // 5 bits
    KZBLEND_DEST_SHIFT = 11,            // 5 bits
    KZBLEND_OP_SHIFT = 16,              // 3 bits
    KZBLEND_ALPHA_SOURCE_SHIFT = 19,    // 5 bits
    KZBLEND_ALPHA_DEST_SHIFT = 24,      // 5 bits
    KZBLEND_ALPHA_OP_SHIFT = 29,        // 3 bits
};
// The first 52 bytes (flags, targets, factor) are the record's cache key.
struct KZBLEND_RECORD
{
    uint32_t flags;
    uint32_t targets[8];
    float factor[4];
    uint32_t padding;
    uint64_t cached_state;
};
static_assert(offsetof(KZBLEND_RECORD, padding) == 52 && offsetof(KZBLEND_RECORD, cached_state) == 56);

// The state records of an effect pass, in their order.
struct KZSTATE_RECORDS
{
    KZRASTERIZER_RECORD rasterizer;
    KZDEPTHSTENCIL_RECORD depth_stencil;
    KZBLEND_RECORD blend;
};
