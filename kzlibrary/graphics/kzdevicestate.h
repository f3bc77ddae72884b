// The render thread's cache of everything bound on the device. Commands write
// the bindings they want here; every draw and dispatch flushes the cache first,
// so a binding reaches the device only when it changed, and slots go out in
// runs of consecutive slots (one call per run).
#pragma once

#include <cstdint>

namespace plat::rhi {
class Context;
}

// Stage number meaning "all six stages" in the binding operations.
constexpr uint32_t KZDEVICESTATE_ALL_STAGES = 6;
constexpr uint32_t KZDEVICESTATE_STAGES = 6;
constexpr uint32_t KZDEVICESTATE_TRACKED_VIEWS = 64;

// Cache flags beyond the per-stage dirty bits 0-5.
enum : uint16_t
{
    KZDEVICESTATE_COMPUTE_VIEWS_CHANGED = 0x40,
    KZDEVICESTATE_TARGETS_CHANGED = 0x80,
    KZDEVICESTATE_TARGETS_REMADE = 0x100,
};

// The slots an effect pass uses, per stage, and the stages it has shaders for.
struct KZPASS_SLOTS
{
    uint16_t constant_buffers[KZDEVICESTATE_STAGES];
    uint16_t samplers[KZDEVICESTATE_STAGES];
    uint64_t shader_resources[KZDEVICESTATE_STAGES];
    uint8_t stages;
};

struct KZDEVICESTATE_STAGE
{
    uint32_t shader;
    uint32_t constant_buffers[14];
    uint32_t samplers[16];
    uint32_t shader_resources[KZDEVICESTATE_TRACKED_VIEWS];
    const void* resource_sources[KZDEVICESTATE_TRACKED_VIEWS];
    uint16_t dirty_constant_buffers;
    uint16_t dirty_samplers;
    uint64_t dirty_shader_resources;
    uint64_t may_alias;  // slots whose texture can also be written as a target
    // The values display-list commands set last; a pass's parameters replace
    // the wanted values only, so slots a later pass takes from the list get
    // these back.
    uint32_t list_constant_buffers[14];
    uint32_t list_samplers[16];
    uint32_t list_resources[KZDEVICESTATE_TRACKED_VIEWS];
    const void* list_sources[KZDEVICESTATE_TRACKED_VIEWS];
    uint64_t list_may_alias;
};

struct KZDEVICE_STATE_CACHE
{
    uint16_t flags;
    KZDEVICESTATE_STAGE stages[KZDEVICESTATE_STAGES];
    uint32_t pixel_views[8];
    uint32_t pixel_view_counts[8];
    uint32_t compute_views[8];
    uint32_t compute_view_counts[8];
    uint8_t compute_view_mask;
    uint8_t compute_view_mask_sent;

    uint8_t target_block[184];
    uint32_t render_targets[8];
    uint32_t depth_view;
    uint8_t srgb;
    uint8_t depth_writable;
    uint8_t stencil_writable;
    uint8_t pixel_output_count;
    uint8_t pixel_view_mask;

    KZPASS_SLOTS pass;

    uint32_t vertex_buffers[32];
    uint32_t vertex_strides[32];
    uint32_t vertex_offsets[32];
    uint32_t index_buffer;
    uint32_t topology;
    uint32_t input_layout;

    uint32_t blend_state;
    float blend_factor[4];
    uint32_t sample_mask;
    uint32_t depth_stencil_state;
    uint32_t stencil_ref;
    uint32_t rasterizer_state;
    float viewport[6];
    // The render state of the current effect pass (its numbered values), or
    // null when the pass has no vertex shader.
    const uint32_t* render_state;
};

// The one cache of the render thread.
KZDEVICE_STATE_CACHE* KZDeviceState_Get();
// Forgets everything (all zero) with both writable flags set.
void KZDeviceState_Clear();

void KZDeviceState_SetConstantBuffer(uint32_t stage, uint32_t slot, uint32_t buffer);
void KZDeviceState_SetSampler(uint32_t stage, uint32_t slot, uint32_t sampler);
void KZDeviceState_SetShaderResource(uint32_t stage, uint32_t slot, uint32_t view, bool may_alias_output,
                                     const void* source);
// The same as wanted values only, for values a pass's parameters supply.
void KZDeviceState_WantConstantBuffer(uint32_t stage, uint32_t slot, uint32_t buffer);
void KZDeviceState_WantSampler(uint32_t stage, uint32_t slot, uint32_t sampler);
void KZDeviceState_WantShaderResource(uint32_t stage, uint32_t slot, uint32_t view, bool may_alias_output,
                                      const void* source);
// Every slot the current pass uses that its parameters did not supply takes
// the list binding again (marked dirty only where that differs).
void KZDeviceState_RestoreListBindings(const KZPASS_SLOTS* supplied);
// Pixel (stage 4) or compute (stage 5) unordered views; other stages have none.
void KZDeviceState_SetUnorderedView(uint32_t stage, uint32_t slot, uint32_t view, uint32_t initial_count);
// The slots and output counts of the pass that draws next.
void KZDeviceState_SetPass(const KZPASS_SLOTS* slots, uint32_t pixel_output_count, uint32_t pixel_view_mask);

void KZDeviceState_Flush(plat::rhi::Context& context);

void KZDeviceState_SetVertexBuffer(plat::rhi::Context& context, uint32_t slot, uint32_t buffer, uint32_t stride,
                                   uint32_t offset);
void KZDeviceState_SetBlendState(plat::rhi::Context& context, uint32_t state, const float* factor,
                                 uint32_t sample_mask);
void KZDeviceState_SetDepthStencilState(plat::rhi::Context& context, uint32_t state, uint32_t stencil_ref);
void KZDeviceState_SetRasterizerState(plat::rhi::Context& context, uint32_t state);

// Shaders and the input layout go to the device as soon as they differ from
// the cached ones; a new shader marks its stage dirty.
void KZDeviceState_SetShader(plat::rhi::Context& context, uint32_t stage, uint32_t shader);
void KZDeviceState_SetInputLayout(plat::rhi::Context& context, uint32_t layout);

// Inline data: copied into the shared rings (vertices 262,144 bytes, indices
// 65,536 bytes) and bound at the copy; data larger than a ring goes whole
// into a buffer of its own.
constexpr uint32_t KZDEVICESTATE_VERTEX_RING_BYTES = 262144;
constexpr uint32_t KZDEVICESTATE_INDEX_RING_BYTES = 65536;
void KZDeviceState_SetInlineVertices(plat::rhi::Context& context, uint32_t slot, const void* bytes, uint32_t size,
                                     uint32_t stride);
void KZDeviceState_SetInlineIndices(plat::rhi::Context& context, const void* bytes, uint32_t size, uint32_t format);
// Matrices for every stage: a size-class constant buffer bound at constant slot 13.
constexpr uint32_t KZDEVICESTATE_MATRIX_SLOT = 13;
void KZDeviceState_BindMatrixConstants(const void* bytes, uint32_t size);

// A dynamic constant buffer of the size class of size (rounded up to 16)
// holding the bytes; 0 without a device.
uint32_t KZDevice_GetConstantBuffer(const void* bytes, uint32_t size);

// The alpha form of a colour blend factor (factors 0-19; others answer 0).
uint32_t KZDevice_BlendAlphaEquivalent(uint32_t factor);
// Writes bytes into a dynamic buffer through a write-discard mapping; nothing
// for a null buffer or a failed map, and never past the buffer's end.
void KZDevice_UploadBuffer(uint32_t buffer, const void* bytes, uint32_t size);
