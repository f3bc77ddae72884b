#include "kzlibrary/graphics/kzstateobjects.h"

#include <cstring>

#include "kzlibrary/graphics/kzbindingrecord.h"
#include "kzlibrary/graphics/kzdevicestate.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzstatecache.h"
#include "kzlibrary/thread/kzcriticalsection.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

enum Kind { kSampler, kBlend, kDepthStencil, kRasterizer, kKinds };

struct ObjectCache {
    KZCRITICALSECTION lock;
    KZSTATECACHE trie;
    unsigned generation;
};

ObjectCache* Caches()
{
    static ObjectCache* caches = [] {
        static ObjectCache made[kKinds] = {};
        for (ObjectCache& cache : made) {
            KZCriticalSection_Init(&cache.lock);
            cache.generation = ~0u;
        }
        return made;
    }();
    return caches;
}

// The object of a description: found by its bytes, made on first use.
template <class Make>
uint32_t GetStateObject(Kind kind, const void* description, uint32_t length, Make make)
{
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device || !description) return 0;
    ObjectCache& cache = Caches()[kind];
    KZSCOPEDLOCK lock(&cache.lock);
    const unsigned generation = KZGraphics_GetDeviceGeneration();
    if (generation != cache.generation) {
        KZStateCache_Free(&cache.trie, nullptr, nullptr);
        cache.generation = generation;
    }
    KZSTATECACHE_NODE* node = KZStateCache_Find(&cache.trie, description, length, true);
    if (!node) return 0;
    if (!node->device_object) node->device_object = make(*device);
    return uint32_t(node->device_object);
}

uint32_t StateField(uint32_t word, uint32_t shift, uint32_t bits) { return (word >> shift) & ((1u << bits) - 1); }

// A blend factor as the device numbers it; 0 is not a factor, so it means ONE
// only where a record was never filled in.
uint32_t Factor(uint32_t word, uint32_t shift) { return StateField(word, shift, 5); }

rhi::RenderTargetBlendDesc DecodeTarget(uint32_t word, uint32_t global_mask)
{
    rhi::RenderTargetBlendDesc target;
    target.blend_enable = word & KZBLEND_TARGET_ENABLE;
    target.src_blend = Factor(word, KZBLEND_SOURCE_SHIFT);
    target.dest_blend = Factor(word, KZBLEND_DEST_SHIFT);
    target.blend_op = StateField(word, KZBLEND_OP_SHIFT, 3);
    if (word & KZBLEND_TARGET_SEPARATE_ALPHA) {
        target.src_blend_alpha = KZDevice_BlendAlphaEquivalent(Factor(word, KZBLEND_ALPHA_SOURCE_SHIFT));
        target.dest_blend_alpha = KZDevice_BlendAlphaEquivalent(Factor(word, KZBLEND_ALPHA_DEST_SHIFT));
        target.blend_op_alpha = StateField(word, KZBLEND_ALPHA_OP_SHIFT, 3);
    } else {
        // Colour-only source factors read the source alpha as ONE.
        const bool colour_source = target.src_blend == 3 || target.src_blend == 5;
        target.src_blend_alpha = colour_source ? 2 : KZDevice_BlendAlphaEquivalent(target.src_blend);
        target.dest_blend_alpha = KZDevice_BlendAlphaEquivalent(target.dest_blend);
        target.blend_op_alpha = target.blend_op;
    }
    target.write_mask = uint8_t(global_mask & StateField(word, KZBLEND_WRITE_MASK_SHIFT, 4));
    return target;
}

void SetFace(rhi::StencilOpDesc* face, const uint8_t* operations)
{
    face->fail_op = operations[0];
    face->depth_fail_op = operations[1];
    face->pass_op = operations[2];
    face->func = operations[3];
}

// The device takes an integer bias: a float beyond its range is clamped
// rather than converted with undefined behaviour.
int32_t IntegerBias(float bias)
{
    if (!(bias == bias)) return 0;
    if (bias >= 2147483648.0f) return INT32_MAX;
    if (bias <= -2147483648.0f) return INT32_MIN;
    return int32_t(bias);
}

}  // namespace

void KZDevice_BuildBlendDesc(const KZBLEND_RECORD* record, rhi::BlendDesc* out)
{
    rhi::BlendDesc desc;
    desc.alpha_to_coverage_enable = record->flags & KZBLEND_ALPHA_TO_COVERAGE;
    desc.independent_blend_enable = (record->flags & KZBLEND_INDEPENDENT) ? 1 : 0;
    const uint32_t global_mask = StateField(record->flags, KZBLEND_WRITE_MASK_SHIFT, 4);
    const uint32_t decoded = desc.independent_blend_enable ? rhi::kRenderTargetSlots : 1;
    for (uint32_t i = 0; i < rhi::kRenderTargetSlots; ++i)
        desc.render_target[i] = i < decoded ? DecodeTarget(record->targets[i], global_mask) : desc.render_target[0];
    *out = desc;
}

void KZDevice_BuildDepthStencilDesc(const KZDEPTHSTENCIL_RECORD* record, rhi::DepthStencilDesc* out)
{
    // Filled in place over zeroes: the padding is part of the cache key.
    std::memset(static_cast<void*>(out), 0, sizeof *out);
    out->depth_enable = record->flags & KZDEPTH_TEST;
    out->depth_write_mask = (record->flags & KZDEPTH_WRITE) ? 1 : 0;
    out->depth_func = StateField(record->flags, KZDEPTH_FUNCTION_SHIFT, 4);
    out->stencil_enable = (record->flags & KZDEPTH_STENCIL) ? 1 : 0;
    out->stencil_read_mask = record->stencil_read_mask;
    out->stencil_write_mask = record->stencil_write_mask;
    const uint8_t* back = (record->flags & KZDEPTH_TWO_SIDED_STENCIL) ? record->back : record->front;
    SetFace(&out->front_face, record->front);
    SetFace(&out->back_face, back);
}

void KZDevice_BuildRasterizerDesc(const KZRASTERIZER_RECORD* record, bool multisampled, rhi::RasterizerDesc* out)
{
    rhi::RasterizerDesc desc;
    desc.fill_mode = record->fill_cull & 0xF;
    desc.cull_mode = record->fill_cull >> 4;
    desc.front_counter_clockwise = record->flags & KZRASTER_FRONT_CCW;
    desc.depth_bias = IntegerBias(record->depth_bias);
    desc.depth_bias_clamp = record->depth_bias_clamp;
    desc.slope_scaled_depth_bias = record->slope_scaled_depth_bias;
    desc.depth_clip_enable = (record->flags & KZRASTER_DEPTH_CLIP) ? 1 : 0;
    desc.scissor_enable = (record->flags & KZRASTER_SCISSOR) ? 1 : 0;
    desc.multisample_enable = multisampled ? 1 : 0;
    desc.antialiased_line_enable = (record->flags & KZRASTER_ANTIALIASED_LINES) ? 1 : 0;
    *out = desc;
}

uint32_t KZDevice_GetBlendState(const KZBLEND_RECORD* record)
{
    if (!record) return 0;
    return GetStateObject(kBlend, record, offsetof(KZBLEND_RECORD, padding), [record](rhi::Device& device) {
        rhi::BlendDesc desc;
        KZDevice_BuildBlendDesc(record, &desc);
        rhi::BlendState state = rhi::BlendState::kNull;
        device.CreateBlendState(desc, &state);
        return rhi::HandleValue(state);
    });
}

uint32_t KZDevice_GetDepthStencilState(const rhi::DepthStencilDesc* description)
{
    return GetStateObject(kDepthStencil, description, sizeof *description, [description](rhi::Device& device) {
        rhi::DepthStencilState state = rhi::DepthStencilState::kNull;
        device.CreateDepthStencilState(*description, &state);
        return rhi::HandleValue(state);
    });
}

uint32_t KZDevice_GetRasterizerState(const rhi::RasterizerDesc* description)
{
    return GetStateObject(kRasterizer, description, sizeof *description, [description](rhi::Device& device) {
        rhi::RasterizerState state = rhi::RasterizerState::kNull;
        device.CreateRasterizerState(*description, &state);
        return rhi::HandleValue(state);
    });
}

uint32_t KZDevice_GetSamplerState(const rhi::SamplerDesc* description)
{
    return GetStateObject(kSampler, description, sizeof *description, [description](rhi::Device& device) {
        rhi::SamplerState state = rhi::SamplerState::kNull;
        device.CreateSamplerState(*description, &state);
        return rhi::HandleValue(state);
    });
}

void KZStateRecords_MakeObjects(const KZSTATE_RECORDS* records, KZRENDERSTATE_OBJECTS* out)
{
    *out = {};
    if (!records) return;
    out->blend = KZDevice_GetBlendState(&records->blend);
    rhi::DepthStencilDesc depth;
    KZDevice_BuildDepthStencilDesc(&records->depth_stencil, &depth);
    out->depth_stencil = KZDevice_GetDepthStencilState(&depth);
    for (uint32_t multisampled = 0; multisampled < 2; ++multisampled) {
        rhi::RasterizerDesc raster;
        KZDevice_BuildRasterizerDesc(&records->rasterizer, multisampled != 0, &raster);
        out->rasterizer[multisampled] = KZDevice_GetRasterizerState(&raster);
    }
}

void KZDevice_ForgetSamplerStates()
{
    ObjectCache& cache = Caches()[kSampler];
    KZSCOPEDLOCK lock(&cache.lock);
    KZStateCache_Free(&cache.trie, nullptr, nullptr);
    cache.generation = ~0u;
}

void KZDevice_ForgetStateObjects()
{
    for (int kind = 0; kind < kKinds; ++kind) {
        ObjectCache& cache = Caches()[kind];
        KZSCOPEDLOCK lock(&cache.lock);
        KZStateCache_Free(&cache.trie, nullptr, nullptr);
        cache.generation = ~0u;
    }
}
