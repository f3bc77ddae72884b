#include "kzlibrary/graphics/kzdevicestate.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

KZDEVICE_STATE_CACHE g_cache;

constexpr uint8_t kAlphaEquivalent[20] = {0, 1, 2, 5, 6, 5, 6, 7, 8, 7, 8, 11, 12, 13, 14, 15, 18, 19, 18, 19};

template <class Operation>
void ForStages(uint32_t stage, Operation operation) {
    if (stage == KZDEVICESTATE_ALL_STAGES) {
        for (uint32_t s = 0; s < KZDEVICESTATE_STAGES; ++s) operation(g_cache.stages[s], s);
    } else if (stage < KZDEVICESTATE_STAGES) {
        operation(g_cache.stages[stage], stage);
    }
}

// Sends the slots of mask in runs of consecutive slots, one call per run.
template <class Send>
void SendRuns(uint64_t mask, Send send) {
    while (mask) {
        const uint32_t first = static_cast<uint32_t>(std::countr_zero(mask));
        const uint32_t length = static_cast<uint32_t>(std::countr_one(mask >> first));
        send(first, length);
        mask = length + first >= 64 ? 0 : mask & ~(((uint64_t{1} << length) - 1) << first);
    }
}

template <class Visit>
void ForEachBit(uint64_t mask, Visit visit) {
    for (; mask; mask &= mask - 1) visit(static_cast<uint32_t>(std::countr_zero(mask)));
}

void FlushTargets(rhi::Context& context) {
    const uint32_t colour_count = ((g_cache.target_block[2] | g_cache.target_block[3] << 8) >> 1) & 0xFF;
    const uint32_t count = std::min<uint32_t>({g_cache.pixel_output_count, colour_count, 8});
    rhi::RenderTargetView views[8];
    for (uint32_t i = 0; i < count; ++i) views[i] = static_cast<rhi::RenderTargetView>(g_cache.render_targets[i]);
    const auto depth = static_cast<rhi::DepthStencilView>(g_cache.depth_view);
    // Pixel unordered views take the output slots after the targets, up to
    // the highest one wanted.
    uint32_t end = 0;
    for (uint32_t i = 0; i < 8; ++i)
        if (g_cache.pixel_views[i]) end = i + 1;
    if (end <= count) {
        context.OMSetRenderTargets(count, views, depth);
        return;
    }
    rhi::UnorderedAccessView unordered[8];
    for (uint32_t i = count; i < end; ++i)
        unordered[i - count] = static_cast<rhi::UnorderedAccessView>(g_cache.pixel_views[i]);
    context.OMSetRenderTargetsAndUnorderedAccessViews(count, views, depth, count, end - count, unordered,
                                                      g_cache.pixel_view_counts + count);
}

uint32_t SlotCount(uint32_t mask) { return mask ? 32u - static_cast<uint32_t>(std::countl_zero(mask)) : 0u; }

// Clear bits inside the range are sent as nulls, and slots set last time but
// not now are unbound by sending the longer of the two ranges.
void FlushComputeViews(rhi::Context& context) {
    const uint32_t count = std::max(SlotCount(g_cache.compute_view_mask), SlotCount(g_cache.compute_view_mask_sent));
    if (count) {
        rhi::UnorderedAccessView views[8];
        uint32_t counts[8];
        for (uint32_t i = 0; i < count; ++i) {
            const bool wanted = (g_cache.compute_view_mask >> i) & 1;
            views[i] = static_cast<rhi::UnorderedAccessView>(wanted ? g_cache.compute_views[i] : 0);
            counts[i] = wanted ? g_cache.compute_view_counts[i] : UINT32_MAX;
        }
        context.CSSetUnorderedAccessViews(0, count, views, counts);
    }
    g_cache.compute_view_mask_sent = g_cache.compute_view_mask;
}

void FlushStage(rhi::Context& context, uint32_t stage_number) {
    KZDEVICESTATE_STAGE& stage = g_cache.stages[stage_number];
    const auto stage_id = static_cast<rhi::Stage>(stage_number);
    const uint64_t buffers = stage.dirty_constant_buffers & g_cache.pass.constant_buffers[stage_number];
    stage.dirty_constant_buffers = static_cast<uint16_t>(stage.dirty_constant_buffers & ~buffers);
    SendRuns(buffers, [&](uint32_t first, uint32_t length) {
        rhi::Resource run[14];
        for (uint32_t i = 0; i < length; ++i) run[i] = static_cast<rhi::Resource>(stage.constant_buffers[first + i]);
        context.SetConstantBuffers(stage_id, first, length, run);
    });
    const uint64_t samplers = stage.dirty_samplers & g_cache.pass.samplers[stage_number];
    stage.dirty_samplers = static_cast<uint16_t>(stage.dirty_samplers & ~samplers);
    SendRuns(samplers, [&](uint32_t first, uint32_t length) {
        rhi::SamplerState run[16];
        for (uint32_t i = 0; i < length; ++i) run[i] = static_cast<rhi::SamplerState>(stage.samplers[first + i]);
        context.SetSamplers(stage_id, first, length, run);
    });
    const uint64_t views = stage.dirty_shader_resources & g_cache.pass.shader_resources[stage_number];
    stage.dirty_shader_resources &= ~views;
    SendRuns(views, [&](uint32_t first, uint32_t length) {
        rhi::ShaderResourceView run[KZDEVICESTATE_TRACKED_VIEWS];
        for (uint32_t i = 0; i < length; ++i)
            run[i] = static_cast<rhi::ShaderResourceView>(stage.shader_resources[first + i]);
        context.SetShaderResources(stage_id, first, length, run);
    });
}

// Device buffers the render thread shares between lists. Their handles belong
// to the device they were made on: a change of device forgets them.
struct SharedBuffers {
    unsigned generation = ~0u;
    uint32_t vertex_ring = 0;
    uint32_t vertex_position = 0;
    const void* vertex_source = nullptr;
    uint32_t index_ring = 0;
    uint32_t index_position = 0;
    // Data larger than a ring, in a buffer of its own until the next such data.
    uint32_t vertex_oversized = 0;
    uint32_t index_oversized = 0;
    std::vector<uint32_t> size_classes;  // constant buffers by size / 16
    uint32_t fan_indices = 0;
    uint32_t quad_indices = 0;
};
SharedBuffers g_shared;

SharedBuffers& Shared() {
    const unsigned generation = KZGraphics_GetDeviceGeneration();
    if (g_shared.generation != generation) {
        g_shared = SharedBuffers{};
        g_shared.generation = generation;
    }
    return g_shared;
}

uint32_t CreateDynamicBuffer(rhi::Device& device, uint32_t bytes, uint32_t bind, const void* initial) {
    rhi::BufferDesc desc;
    desc.byte_width = bytes;
    desc.usage = rhi::kUsageDynamic;
    desc.bind_flags = bind;
    desc.cpu_access_flags = rhi::kCpuAccessWrite;
    const rhi::SubresourceData data{initial, 0, 0};
    rhi::Resource buffer = rhi::Resource::kNull;
    if (device.CreateBuffer(desc, initial ? &data : nullptr, &buffer) != rhi::Status::kOk) return 0;
    return rhi::HandleValue(buffer);
}

// Copies bytes into a ring made on first use, without overwriting earlier
// copies until it wraps; false when nothing was copied. Data larger than the
// ring would be cut and then drawn with its full count: it gets a buffer of
// its own instead, released when the next one is made (the draws using it
// have been issued by then).
bool WriteRing(rhi::Context& context, uint32_t* ring, uint32_t* position, uint32_t* oversized, uint32_t capacity,
               uint32_t bind, const void* bytes, uint32_t size, uint32_t* buffer, uint32_t* offset) {
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device || !bytes || !size) return false;
    if (size > capacity) {
        if (*oversized) device->Release(*oversized);
        *oversized = CreateDynamicBuffer(*device, size, bind, bytes);
        *buffer = *oversized;
        *offset = 0;
        return *oversized != 0;
    }
    if (!*ring) *ring = CreateDynamicBuffer(*device, capacity, bind, nullptr);
    if (!*ring) return false;
    rhi::MapType type = rhi::kMapWriteNoOverwrite;
    if (*position + size > capacity) {
        *position = 0;
        type = rhi::kMapWriteDiscard;
    }
    const auto resource = static_cast<rhi::Resource>(*ring);
    rhi::MappedSubresource mapped;
    if (context.Map(resource, 0, type, 0, &mapped) != rhi::Status::kOk || !mapped.data) return false;
    std::memcpy(static_cast<uint8_t*>(mapped.data) + *position, bytes, size);
    context.Unmap(resource, 0);
    *buffer = *ring;
    *offset = *position;
    *position += size;
    return true;
}

// An immutable index buffer of 32-bit indices, made once per device.
template <class Fill>
uint32_t SharedIndexBuffer(uint32_t SharedBuffers::*member, uint32_t count, Fill fill) {
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device) return 0;
    uint32_t& buffer = Shared().*member;
    if (buffer) return buffer;
    std::vector<uint32_t> indices(count);
    fill(indices.data());
    rhi::BufferDesc desc;
    desc.byte_width = count * uint32_t(sizeof(uint32_t));
    desc.usage = rhi::kUsageImmutable;
    desc.bind_flags = rhi::kBindIndexBuffer;
    const rhi::SubresourceData data{indices.data(), 0, 0};
    rhi::Resource made = rhi::Resource::kNull;
    if (device->CreateBuffer(desc, &data, &made) == rhi::Status::kOk) buffer = rhi::HandleValue(made);
    return buffer;
}

}  // namespace

uint32_t KZDevice_GetFanIndexBuffer() {
    return SharedIndexBuffer(&SharedBuffers::fan_indices, KZDEVICE_FAN_TRIANGLES * 3, [](uint32_t* out) {
        for (uint32_t i = 0; i < KZDEVICE_FAN_TRIANGLES; ++i) {
            *out++ = 0;
            *out++ = i + 1;
            *out++ = i + 2;
        }
    });
}

uint32_t KZDevice_GetQuadIndexBuffer() {
    return SharedIndexBuffer(&SharedBuffers::quad_indices, KZDEVICE_QUADS * 6, [](uint32_t* out) {
        for (uint32_t q = 0; q < KZDEVICE_QUADS; ++q) {
            const uint32_t corner = 4 * q;
            for (uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u}) *out++ = corner + offset;
        }
    });
}

KZDEVICE_STATE_CACHE* KZDeviceState_Get() { return &g_cache; }

void KZDeviceState_SetShader(rhi::Context& context, uint32_t stage, uint32_t shader) {
    if (stage >= KZDEVICESTATE_STAGES || g_cache.stages[stage].shader == shader) return;
    g_cache.stages[stage].shader = shader;
    context.SetShader(static_cast<rhi::Stage>(stage), static_cast<rhi::Shader>(shader));
    g_cache.flags = static_cast<uint16_t>(g_cache.flags | 1u << stage);
}

void KZDeviceState_SetInputLayout(rhi::Context& context, uint32_t layout) {
    if (g_cache.input_layout == layout) return;
    g_cache.input_layout = layout;
    context.IASetInputLayout(static_cast<rhi::InputLayout>(layout));
}

void KZDeviceState_SetInlineVertices(rhi::Context& context, uint32_t slot, const void* bytes, uint32_t size,
                                     uint32_t stride) {
    if (slot >= 32) return;
    SharedBuffers& shared = Shared();
    if (shared.vertex_ring && g_cache.vertex_buffers[slot] == shared.vertex_ring &&
        g_cache.vertex_strides[slot] == stride && shared.vertex_source == bytes)
        return;
    uint32_t buffer = 0, offset = 0;
    if (!WriteRing(context, &shared.vertex_ring, &shared.vertex_position, &shared.vertex_oversized,
                   KZDEVICESTATE_VERTEX_RING_BYTES, rhi::kBindVertexBuffer, bytes, size, &buffer, &offset))
        return;
    shared.vertex_source = bytes;
    g_cache.vertex_buffers[slot] = buffer;
    g_cache.vertex_strides[slot] = stride;
    g_cache.vertex_offsets[slot] = offset;
    const auto resource = static_cast<rhi::Resource>(buffer);
    context.IASetVertexBuffers(slot, 1, &resource, &stride, &offset);
}

void KZDeviceState_SetInlineIndices(rhi::Context& context, const void* bytes, uint32_t size, uint32_t format) {
    SharedBuffers& shared = Shared();
    uint32_t buffer = 0, offset = 0;
    if (!WriteRing(context, &shared.index_ring, &shared.index_position, &shared.index_oversized,
                   KZDEVICESTATE_INDEX_RING_BYTES, rhi::kBindIndexBuffer, bytes, size, &buffer, &offset))
        return;
    // Forgotten, so a later IndexBuffer command binds its buffer again.
    g_cache.index_buffer = 0;
    context.IASetIndexBuffer(static_cast<rhi::Resource>(buffer), format, offset);
}

uint32_t KZDevice_GetConstantBuffer(const void* bytes, uint32_t size) {
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device || !bytes || !size || size > 0xFFFFFFF0u) return 0;
    const uint32_t rounded = (size + 15) & ~15u;
    const uint32_t size_class = rounded / 16;
    SharedBuffers& shared = Shared();
    if (size_class >= shared.size_classes.size())
        shared.size_classes.resize(std::max<size_t>({shared.size_classes.size() * 2, size_class + 1, 64}), 0);
    uint32_t& buffer = shared.size_classes[size_class];
    if (buffer) {
        KZDevice_UploadBuffer(buffer, bytes, size);
        return buffer;
    }
    // The initial data covers the whole rounded size.
    std::vector<uint8_t> initial(rounded, 0);
    std::memcpy(initial.data(), bytes, size);
    buffer = CreateDynamicBuffer(*device, rounded, rhi::kBindConstantBuffer, initial.data());
    return buffer;
}

void KZDeviceState_BindMatrixConstants(const void* bytes, uint32_t size) {
    KZDeviceState_SetConstantBuffer(KZDEVICESTATE_ALL_STAGES, KZDEVICESTATE_MATRIX_SLOT,
                                    KZDevice_GetConstantBuffer(bytes, size));
}

void KZDeviceState_Clear() {
    std::memset(&g_cache, 0, sizeof g_cache);
    g_cache.depth_writable = 1;
    g_cache.stencil_writable = 1;
}

void KZDeviceState_WantConstantBuffer(uint32_t stage, uint32_t slot, uint32_t buffer) {
    if (slot >= 14) return;
    ForStages(stage, [&](KZDEVICESTATE_STAGE& s, uint32_t number) {
        if (s.constant_buffers[slot] == buffer) return;
        s.constant_buffers[slot] = buffer;
        s.dirty_constant_buffers = static_cast<uint16_t>(s.dirty_constant_buffers | 1u << slot);
        g_cache.flags = static_cast<uint16_t>(g_cache.flags | 1u << number);
    });
}

void KZDeviceState_WantSampler(uint32_t stage, uint32_t slot, uint32_t sampler) {
    if (slot >= 16) return;
    ForStages(stage, [&](KZDEVICESTATE_STAGE& s, uint32_t number) {
        if (s.samplers[slot] == sampler) return;
        s.samplers[slot] = sampler;
        s.dirty_samplers = static_cast<uint16_t>(s.dirty_samplers | 1u << slot);
        g_cache.flags = static_cast<uint16_t>(g_cache.flags | 1u << number);
    });
}

void KZDeviceState_WantShaderResource(uint32_t stage, uint32_t slot, uint32_t view, bool may_alias_output,
                                      const void* source) {
    if (slot >= KZDEVICESTATE_TRACKED_VIEWS) return;
    const uint64_t bit = uint64_t{1} << slot;
    ForStages(stage, [&](KZDEVICESTATE_STAGE& s, uint32_t number) {
        s.may_alias = may_alias_output ? s.may_alias | bit : s.may_alias & ~bit;
        if (s.shader_resources[slot] == view && s.resource_sources[slot] == source) return;
        s.shader_resources[slot] = view;
        s.resource_sources[slot] = source;
        s.dirty_shader_resources |= bit;
        g_cache.flags = static_cast<uint16_t>(g_cache.flags | 1u << number);
    });
}

void KZDeviceState_SetConstantBuffer(uint32_t stage, uint32_t slot, uint32_t buffer) {
    if (slot >= 14) return;
    ForStages(stage, [&](KZDEVICESTATE_STAGE& s, uint32_t) { s.list_constant_buffers[slot] = buffer; });
    KZDeviceState_WantConstantBuffer(stage, slot, buffer);
}

void KZDeviceState_SetSampler(uint32_t stage, uint32_t slot, uint32_t sampler) {
    if (slot >= 16) return;
    ForStages(stage, [&](KZDEVICESTATE_STAGE& s, uint32_t) { s.list_samplers[slot] = sampler; });
    KZDeviceState_WantSampler(stage, slot, sampler);
}

void KZDeviceState_SetShaderResource(uint32_t stage, uint32_t slot, uint32_t view, bool may_alias_output,
                                     const void* source) {
    if (slot >= KZDEVICESTATE_TRACKED_VIEWS) return;
    const uint64_t bit = uint64_t{1} << slot;
    ForStages(stage, [&](KZDEVICESTATE_STAGE& s, uint32_t) {
        s.list_resources[slot] = view;
        s.list_sources[slot] = source;
        s.list_may_alias = may_alias_output ? s.list_may_alias | bit : s.list_may_alias & ~bit;
    });
    KZDeviceState_WantShaderResource(stage, slot, view, may_alias_output, source);
}

void KZDeviceState_RestoreListBindings(const KZPASS_SLOTS* supplied) {
    const KZPASS_SLOTS none{};
    if (!supplied) supplied = &none;
    for (uint32_t stage = 0; stage < KZDEVICESTATE_STAGES; ++stage) {
        if (!(g_cache.pass.stages & (1u << stage))) continue;
        const KZDEVICESTATE_STAGE& s = g_cache.stages[stage];
        ForEachBit(g_cache.pass.constant_buffers[stage] & ~supplied->constant_buffers[stage], [&](uint32_t slot) {
            KZDeviceState_WantConstantBuffer(stage, slot, s.list_constant_buffers[slot]);
        });
        ForEachBit(g_cache.pass.samplers[stage] & ~supplied->samplers[stage],
                   [&](uint32_t slot) { KZDeviceState_WantSampler(stage, slot, s.list_samplers[slot]); });
        ForEachBit(g_cache.pass.shader_resources[stage] & ~supplied->shader_resources[stage], [&](uint32_t slot) {
            KZDeviceState_WantShaderResource(stage, slot, s.list_resources[slot], (s.list_may_alias >> slot) & 1,
                                             s.list_sources[slot]);
        });
    }
}

void KZDeviceState_SetUnorderedView(uint32_t stage, uint32_t slot, uint32_t view, uint32_t initial_count) {
    if (slot >= 8) return;
    auto update = [&](uint32_t* views, uint32_t* counts, uint16_t flag) {
        if (views[slot] == view && counts[slot] == initial_count) return;
        views[slot] = view;
        counts[slot] = initial_count;
        g_cache.flags = static_cast<uint16_t>(g_cache.flags | flag);
    };
    if (stage == rhi::kStagePixel || stage == KZDEVICESTATE_ALL_STAGES)
        update(g_cache.pixel_views, g_cache.pixel_view_counts, KZDEVICESTATE_TARGETS_CHANGED);
    if (stage == rhi::kStageCompute || stage == KZDEVICESTATE_ALL_STAGES) {
        update(g_cache.compute_views, g_cache.compute_view_counts, KZDEVICESTATE_COMPUTE_VIEWS_CHANGED);
        const uint8_t bit = static_cast<uint8_t>(1u << slot);
        const uint8_t mask = view ? g_cache.compute_view_mask | bit : g_cache.compute_view_mask & ~bit;
        if (mask != g_cache.compute_view_mask) g_cache.flags |= KZDEVICESTATE_COMPUTE_VIEWS_CHANGED;
        g_cache.compute_view_mask = mask;
    }
}

void KZDeviceState_SetPass(const KZPASS_SLOTS* slots, uint32_t pixel_output_count, uint32_t pixel_view_mask) {
    g_cache.pass = slots ? *slots : KZPASS_SLOTS{};
    if (pixel_output_count != g_cache.pixel_output_count || pixel_view_mask != g_cache.pixel_view_mask)
        g_cache.flags |= KZDEVICESTATE_TARGETS_CHANGED;
    g_cache.pixel_output_count = static_cast<uint8_t>(pixel_output_count);
    g_cache.pixel_view_mask = static_cast<uint8_t>(pixel_view_mask);
}

void KZDeviceState_Flush(rhi::Context& context) {
    if (g_cache.flags & (KZDEVICESTATE_TARGETS_CHANGED | KZDEVICESTATE_TARGETS_REMADE)) FlushTargets(context);
    if (g_cache.flags & KZDEVICESTATE_COMPUTE_VIEWS_CHANGED) FlushComputeViews(context);
    // Dirty stages the pass has no shader for stay dirty until a pass uses them.
    const uint16_t processed = static_cast<uint16_t>(g_cache.flags & g_cache.pass.stages & 0x3F);
    for (uint32_t stage = 0; stage < KZDEVICESTATE_STAGES; ++stage)
        if (processed & (1u << stage)) FlushStage(context, stage);
    g_cache.flags = static_cast<uint16_t>(g_cache.flags & 0x3F & ~processed);
}

void KZDeviceState_SetVertexBuffer(rhi::Context& context, uint32_t slot, uint32_t buffer, uint32_t stride,
                                   uint32_t offset) {
    if (slot >= 32) return;
    if (g_cache.vertex_buffers[slot] == buffer && g_cache.vertex_strides[slot] == stride &&
        g_cache.vertex_offsets[slot] == offset)
        return;
    g_cache.vertex_buffers[slot] = buffer;
    g_cache.vertex_strides[slot] = stride;
    g_cache.vertex_offsets[slot] = offset;
    const auto resource = static_cast<rhi::Resource>(buffer);
    context.IASetVertexBuffers(slot, 1, &resource, &stride, &offset);
}

void KZDeviceState_SetBlendState(rhi::Context& context, uint32_t state, const float* factor, uint32_t sample_mask) {
    static constexpr float kOnes[4] = {1, 1, 1, 1};
    if (!factor) factor = kOnes;
    if (g_cache.blend_state == state && std::memcmp(g_cache.blend_factor, factor, sizeof g_cache.blend_factor) == 0 &&
        g_cache.sample_mask == sample_mask)
        return;
    g_cache.blend_state = state;
    std::memcpy(g_cache.blend_factor, factor, sizeof g_cache.blend_factor);
    g_cache.sample_mask = sample_mask;
    context.OMSetBlendState(static_cast<rhi::BlendState>(state), factor, sample_mask);
}

void KZDeviceState_SetDepthStencilState(rhi::Context& context, uint32_t state, uint32_t stencil_ref) {
    if (g_cache.depth_stencil_state == state && g_cache.stencil_ref == stencil_ref) return;
    g_cache.depth_stencil_state = state;
    g_cache.stencil_ref = stencil_ref;
    context.OMSetDepthStencilState(static_cast<rhi::DepthStencilState>(state), stencil_ref);
}

void KZDeviceState_SetRasterizerState(rhi::Context& context, uint32_t state) {
    if (g_cache.rasterizer_state == state) return;
    g_cache.rasterizer_state = state;
    context.RSSetState(static_cast<rhi::RasterizerState>(state));
}

uint32_t KZDevice_BlendAlphaEquivalent(uint32_t factor) { return factor < 20 ? kAlphaEquivalent[factor] : 0; }

void KZDevice_UploadBuffer(uint32_t buffer, const void* bytes, uint32_t size) {
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device || !buffer || !bytes) return;
    const auto resource = static_cast<rhi::Resource>(buffer);
    rhi::TextureDesc desc;
    if (!device->GetResourceDesc(resource, &desc)) return;
    rhi::Context& context = device->GetImmediateContext();
    rhi::MappedSubresource mapped;
    if (context.Map(resource, 0, rhi::kMapWriteDiscard, 0, &mapped) != rhi::Status::kOk || !mapped.data) return;
    std::memcpy(mapped.data, bytes, std::min(size, desc.width));
    context.Unmap(resource, 0);
}
