// The effect-pass command on the render thread: the binding's constants, the
// pass's shaders, slots and input layout, its parameters (textures and
// sampler states of its sampler slots) and its render state.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <vector>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/effect/kzeffectshader.h"
#include "kzlibrary/graphics/kzbindingrecord.h"
#include "kzlibrary/graphics/kzdevicestate.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylistexec.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzrenderstate.h"
#include "kzlibrary/graphics/kzstateobjects.h"
#include "kzlibrary/graphics/kztexture.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

uint32_t RoundUp16(uint32_t size) { return (size + 15u) & ~15u; }

// ------------------------------------------------------------ constants

uint32_t DeviceObject(const KZEFFECT_BINDING* binding)
{
    return uint32_t(reinterpret_cast<uintptr_t>(binding->device_object));
}

void ReleaseConstantBuffer(void* device_object)
{
    if (rhi::Device* device = KZGraphics_GetDevice()) device->Release(uint32_t(reinterpret_cast<uintptr_t>(device_object)));
}

// A dynamic constant buffer holding the constants (zero padded to 16 bytes).
uint32_t MakeConstantBuffer(rhi::Device& device, const unsigned char* constants, uint32_t size)
{
    rhi::BufferDesc desc;
    desc.byte_width = RoundUp16(size);
    desc.usage = rhi::kUsageDynamic;
    desc.bind_flags = rhi::kBindConstantBuffer;
    desc.cpu_access_flags = rhi::kCpuAccessWrite;
    std::vector<unsigned char> initial(desc.byte_width, 0);
    std::memcpy(initial.data(), constants, size);
    const rhi::SubresourceData data{initial.data(), 0, 0};
    rhi::Resource buffer = rhi::Resource::kNull;
    device.CreateBuffer(desc, &data, &buffer);
    return rhi::HandleValue(buffer);
}

// The binding's constant buffer: made from the block on first use, then
// uploaded only when the command says the block is new.
uint32_t PrepareConstants(rhi::Device& device, KZEFFECT_BINDING* binding, const unsigned char* block, bool upload)
{
    uint32_t offset = 0, size = 0;
    KZEffect_GetConstantLayout(binding->effect, &offset, &size);
    uint32_t buffer = DeviceObject(binding);
    if (!size || !block) return buffer;
    if (!buffer) {
        // Bindings hand their buffer back through the effect system when released.
        static const bool registered = (KZEffect_SetDeviceObjectRelease(&ReleaseConstantBuffer), true);
        (void)registered;
        buffer = MakeConstantBuffer(device, block + offset, size);
        binding->device_object = reinterpret_cast<void*>(uintptr_t{buffer});
    } else if (upload) {
        KZDevice_UploadBuffer(buffer, block + offset, size);
    }
    return buffer;
}

// ------------------------------------------------------------ pass record

// Parameter kinds: the stage and what is bound (sampler, view, constant
// buffer, unordered view).
enum BindingType { kSampler, kView, kConstants, kUnordered };
struct KindEntry {
    uint8_t stage;
    uint8_t type;
};
constexpr KindEntry kKinds[20] = {
    {0, kSampler}, {0, kView}, {0, kConstants}, {2, kSampler}, {2, kView}, {2, kConstants},
    {1, kSampler}, {1, kView}, {1, kConstants}, {3, kSampler}, {3, kView}, {3, kConstants},
    {4, kSampler}, {4, kView}, {4, kConstants}, {4, kUnordered}, {5, kSampler}, {5, kView},
    {5, kConstants}, {5, kUnordered},
};

void AddSlot(KZPASS_SLOTS* slots, uint8_t* pixel_views, uint8_t* compute_views, const KindEntry& kind,
             uint32_t slot)
{
    switch (kind.type) {
        case kSampler:
            if (slot < rhi::kSamplerSlots) slots->samplers[kind.stage] |= uint16_t(1u << slot);
            break;
        case kView:
            if (slot < KZDEVICESTATE_TRACKED_VIEWS) slots->shader_resources[kind.stage] |= uint64_t{1} << slot;
            break;
        case kConstants:
            if (slot < rhi::kConstantBufferSlots) slots->constant_buffers[kind.stage] |= uint16_t(1u << slot);
            break;
        default:
            if (slot < rhi::kUnorderedAccessSlots) *(kind.stage == 4 ? pixel_views : compute_views) |= uint8_t(1u << slot);
            break;
    }
}

// The executor's pass record of an effect pass: its device shaders (made on
// first use), the slots their code and the pass's parameters use, its
// outputs and the input layout for the declaration.
KZDISPLAYLIST_PASS MakePass(KZEFFECT_PASS* pass, const KZVERTEXDECLARATION* declaration)
{
    KZDISPLAYLIST_PASS out{};
    for (uint32_t stage = 0; stage < KZDEVICESTATE_STAGES; ++stage) {
        if (!(pass->stage_mask & (1u << stage))) continue;
        KZEFFECT_SHADER& shader = pass->stages[stage];
        out.shaders[stage] = KZEffectShader_Create(&shader, stage);
        const KZEFFECT_SHADER_DEVICE* side = KZEffectShader_GetDevice(&shader);
        if (!out.shaders[stage] || !side) continue;
        out.slots.stages |= uint8_t(1u << stage);
        out.shader_flags[stage] = side->flags;
        out.slots.constant_buffers[stage] = side->constant_slots;
        out.slots.samplers[stage] = side->sampler_slots;
        out.slots.shader_resources[stage] = side->resource_slots;
    }
    for (uint16_t i = 0; i < pass->binding_count; ++i) {
        const KZEFFECT_BINDING_ENTRY& entry = pass->bindings[i];
        if (entry.kind < std::size(kKinds) && (out.slots.stages & (1u << kKinds[entry.kind].stage)))
            AddSlot(&out.slots, &out.pixel_view_mask, &out.compute_view_mask, kKinds[entry.kind],
                    entry.shader_register);
    }
    const uint32_t targets = pass->stages[rhi::kStagePixel].render_target_mask & 0xFF;
    out.pixel_output_count = out.shaders[rhi::kStagePixel] ? uint32_t(32 - std::countl_zero(targets)) : 0;
    if (out.shaders[rhi::kStageVertex])
        out.input_layout = KZEffectShader_GetInputLayout(&pass->stages[rhi::kStageVertex], declaration);
    return out;
}

// ------------------------------------------------------------ parameters

constexpr uint32_t kEffectShaderWritableBinds = rhi::kBindRenderTarget | rhi::kBindDepthStencil | rhi::kBindUnorderedAccess;
constexpr uint32_t kEffectKeepCounter = 0xFFFFFFFFu;

// The binding record of a sampler slot: the settings the effect declares come
// from the slot's states, every other one from the texture (a slot without a
// texture samples the default texture of its declared kind).
bool SlotRecord(const KZEFFECT_SAMPLER_SLOT* slot, KZBINDING_RECORD* record)
{
    const KZEFFECT_TEXTURE_SLOT* sampler = slot->sampler;
    KZTEXTURE* texture = slot->texture;
    if (!texture && sampler) texture = KZTexture_GetDefault((sampler->packed >> 1) & 0x1F);
    if (!texture) return false;
    *record = texture->sampler_defaults;
    record->lod_bias = 0.0f;  // the texture's own bias is added when the sampler is made
    record->cached_sampler = 0;
    record->cached_view = 0;
    record->view_override = nullptr;
    record->texture = texture;
    const uint16_t declared = sampler ? sampler->state_mask : 0;
    for (uint32_t number = 0; number < KZSAMPLERPROPERTY_COUNT; ++number)
        if (declared & (1u << number)) KZBindingRecord_SetProperty(record, number, slot->states[number]);
    return true;
}

constexpr uint32_t kDimension2D = 4, kDimension2DArray = 5;

// A slot declared as an array takes a plain 2-D texture as an array of one
// slice: the shader's declaration and the view must agree.
bool ReadsAsArray(const KZEFFECT_SAMPLER_SLOT* slot, const KZTEXTURE* texture)
{
    return slot->sampler && ((slot->sampler->packed >> 1) & 0x1F) == kDimension2DArray && texture &&
           texture->GetKind() == KZTEXTURE_KIND_2D;
}

uint32_t ShaderResourceView(const KZEFFECT_SAMPLER_SLOT* slot, KZBINDING_RECORD* record, KZTEXTURE* texture)
{
    if (!ReadsAsArray(slot, texture)) return KZBindingRecord_GetShaderResourceView(record, texture);
    rhi::ShaderResourceViewDesc desc;
    if (!KZBindingRecord_BuildShaderResourceViewDesc(record, texture, false, &desc)) return 0;
    desc.view_dimension = kDimension2DArray;
    desc.args[2] = 0;
    desc.args[3] = 1;
    return KZTexture_GetShaderResourceView(texture, &desc);
}

uint32_t UnorderedView(const KZEFFECT_SAMPLER_SLOT* slot, const KZBINDING_RECORD* record, KZTEXTURE* texture)
{
    rhi::UnorderedAccessViewDesc desc;
    if (!texture || !KZBindingRecord_BuildUnorderedViewDesc(record, texture, &desc)) return 0;
    if (ReadsAsArray(slot, texture) && desc.view_dimension == kDimension2D) {
        desc.view_dimension = kDimension2DArray;
        desc.args[1] = 0;
        desc.args[2] = 1;
    }
    return KZTexture_GetUnorderedAccessView(texture, &desc);
}

void BindParameter(const KZEFFECT_BINDING_ENTRY& entry, const unsigned char* block, KZPASS_SLOTS* supplied)
{
    if (entry.kind >= std::size(kKinds)) return;
    const KindEntry kind = kKinds[entry.kind];
    const auto* slot = reinterpret_cast<const KZEFFECT_SAMPLER_SLOT*>(block + entry.slot);
    KZBINDING_RECORD record;
    const bool bound = SlotRecord(slot, &record);
    KZTEXTURE* texture = bound ? record.texture : nullptr;
    const uint32_t stage = kind.stage, reg = entry.shader_register;
    uint8_t ignored = 0;
    AddSlot(supplied, &ignored, &ignored, kind, reg);
    switch (kind.type) {
        case kSampler: KZDeviceState_WantSampler(stage, reg, bound ? KZBindingRecord_GetSampler(&record) : 0); break;
        case kView:
            KZDeviceState_WantShaderResource(stage, reg, bound ? ShaderResourceView(slot, &record, texture) : 0,
                                             texture && (texture->GetBindFlags() & kEffectShaderWritableBinds), texture);
            break;
        case kConstants:
            // The effect's own constants were bound with the pass: a listed
            // buffer at their register names them, not a slot of the block.
            if (reg == KZEFFECTSHADER_CONSTANT_SLOT) break;
            KZDeviceState_WantConstantBuffer(stage, reg, texture ? uint32_t(texture->device_object) : 0);
            break;
        default: KZDeviceState_SetUnorderedView(stage, reg, UnorderedView(slot, &record, texture), kEffectKeepCounter); break;
    }
}


}  // namespace

void KZDeviceState_BindParameters(const unsigned char* block, const KZEFFECT_PASS* pass)
{
    if (!pass) return;
    // The effect constants at their slot come with the pass, never from the list.
    const KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    KZPASS_SLOTS supplied{};
    for (uint32_t stage = 0; stage < KZDEVICESTATE_STAGES; ++stage)
        supplied.constant_buffers[stage] =
            uint16_t(cache->pass.constant_buffers[stage] & (1u << KZEFFECTSHADER_CONSTANT_SLOT));
    if (block)
        for (uint16_t i = 0; i < pass->binding_count; ++i) BindParameter(pass->bindings[i], block, &supplied);
    KZDeviceState_RestoreListBindings(&supplied);
}

// ------------------------------------------------------------ render state

namespace {

// The blend factor: the four floats when any was set, else the packed colour.
void SetBlendFactor(const uint32_t* states, KZSTATE_RECORDS* records)
{
    if (states[73] || states[74] || states[75] || states[76]) {
        for (uint32_t number = 73; number <= 76; ++number) KZRenderState_Set(records, number, states[number]);
    } else {
        KZRenderState_Set(records, 72, states[72]);
    }
}

// Pass areas are also read by the render thread while a commit fills in
// their objects: slots are filled once, from empty, and equal states give
// equal objects, so racing makers store the same handles.
void StoreIfEmpty(uint32_t* slot, uint32_t object)
{
    uint32_t empty = 0;
    std::atomic_ref<uint32_t>(*slot).compare_exchange_strong(empty, object);
}
uint32_t Load(uint32_t* slot) { return std::atomic_ref<uint32_t>(*slot).load(std::memory_order_relaxed); }

void MakeStateObjects(const uint32_t* states, uint32_t* objects)
{
    KZSTATE_RECORDS records{};
    for (uint32_t number = 0; number < KZRENDERSTATE_COUNT; ++number)
        if (number < 72 || number > 76) KZRenderState_Set(&records, number, states[number]);
    SetBlendFactor(states, &records);
    KZRENDERSTATE_OBJECTS made;
    KZStateRecords_MakeObjects(&records, &made);
    StoreIfEmpty(&objects[KZEFFECT_DEVICE_STATE_BLEND], made.blend);
    StoreIfEmpty(&objects[KZEFFECT_DEVICE_STATE_DEPTH_STENCIL], made.depth_stencil);
    StoreIfEmpty(&objects[KZEFFECT_DEVICE_STATE_RASTERIZER], made.rasterizer[0]);
    StoreIfEmpty(&objects[KZEFFECT_DEVICE_STATE_SPARE], made.rasterizer[1]);
}

// At commit, on the recording thread: the render thread then finds the
// objects in the data it reads.
void MakeAreaStateObjects(KZEFFECT_PASS_DATA* area) { MakeStateObjects(area->states, area->device_states); }
const bool kStateMakerSet = (KZDisplayList_SetEffectStateMaker(&MakeAreaStateObjects), true);

}  // namespace

void KZDisplayList_ApplyPassRenderState(const uint32_t* states, uint32_t* objects)
{
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device || !states || !objects) return;
    if (!Load(&objects[0]) || !Load(&objects[1]) || !Load(&objects[2]) || !Load(&objects[3]))
        MakeStateObjects(states, objects);
    KZSTATE_RECORDS factor{};
    SetBlendFactor(states, &factor);
    rhi::Context& context = device->GetImmediateContext();
    KZDeviceState_SetBlendState(context, Load(&objects[KZEFFECT_DEVICE_STATE_BLEND]), factor.blend.factor, 0xFFFFFFFFu);
    KZDeviceState_SetDepthStencilState(context, Load(&objects[KZEFFECT_DEVICE_STATE_DEPTH_STENCIL]), states[97] & 0xFF);
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    KZDisplayList_ApplyTargets(cache->target_block, states[89] != 0, states[90] && states[91],
                               states[93] && (states[96] & 0xFF));
    const bool multisampled = KZDisplayList_TargetsAreMultisampled();
    KZDeviceState_SetRasterizerState(
        context, Load(&objects[multisampled ? KZEFFECT_DEVICE_STATE_SPARE : KZEFFECT_DEVICE_STATE_RASTERIZER]));
}

void KZDisplayList_ApplyEffectPass(const uint8_t* command)
{
    rhi::Device* device = KZGraphics_GetDevice();
    auto* binding = KZDisplayList_GetPointer<KZEFFECT_BINDING>(command, 8);
    auto* pass = const_cast<KZEFFECT_PASS*>(KZDisplayList_GetPointer<const KZEFFECT_PASS>(command, 16));
    // The render thread owns the block now: it keeps the pass's state objects in it.
    auto* block = KZDisplayList_GetPointer<unsigned char>(command, 24);
    const auto* declaration = KZDisplayList_GetPointer<const KZVERTEXDECLARATION>(command, 32);
    if (!device || !binding || !pass || !binding->effect) return;
    const uint32_t constants = PrepareConstants(*device, binding, block, KZDisplayList_Get<uint32_t>(command, 40) != 0);
    const KZDISPLAYLIST_PASS record = MakePass(pass, declaration);
    KZDisplayList_ApplyPass(&record);
    for (uint32_t stage = 0; stage < KZDEVICESTATE_STAGES; ++stage)
        if (record.shaders[stage] && (record.shader_flags[stage] & KZEFFECTSHADER_READS_EFFECT_CONSTANTS))
            KZDeviceState_WantConstantBuffer(stage, KZEFFECTSHADER_CONSTANT_SLOT, constants);
    KZDeviceState_BindParameters(block, pass);
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    cache->render_state = nullptr;
    if (!record.shaders[rhi::kStageVertex] || !block) return;
    auto* data = reinterpret_cast<KZEFFECT_PASS_DATA*>(block + pass->state_offset);
    KZDisplayList_ApplyPassRenderState(data->states, data->device_states);
    cache->render_state = data->states;
}
