#include "kzlibrary/graphics/kzdisplaylistexec.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "kzlibrary/graphics/kzbindingrecord.h"
#include "kzlibrary/graphics/kzdevicestate.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_commands.h"
#include "kzlibrary/graphics/kzdisplaylist_copies.h"
#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kzstaterecords.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kzvertexstream.h"
#include "kzlibrary/thread/kzticks.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

KZDISPLAYLIST_EXEC_STATE g_exec = {1, 0, 1, 0, nullptr, 0};
void* g_render_thread_globals[3];

constexpr uint32_t kMaxCommands = 2147483647u;
constexpr uint32_t kExecBlockFlags = 2;
constexpr uint32_t kExecBlockWidth = 6;
constexpr uint32_t kExecBlockHeight = 8;
constexpr uint32_t kExecBlockSlots = 40;
constexpr uint32_t kExecSlotBytes = 16;
constexpr uint32_t kDepthSlot = 8;
constexpr uint32_t kTargetBlockBytes = 184;
constexpr uint32_t kClearDepthBit = 1u << 9;
constexpr uint32_t kClearStencilBit = 1u << 10;
constexpr uint32_t kExecMatrixBytes = 48;  // one 3x4 matrix

rhi::Device* Device() { return KZGraphics_GetDevice(); }

template <class Handle>
Handle HandleAt(const uint8_t* command, uint32_t offset) {
    return static_cast<Handle>(static_cast<uint32_t>(KZDisplayList_Get<uint64_t>(command, offset)));
}

const uint8_t* ExecSlotEntry(const uint8_t* block, uint32_t slot) { return block + kExecBlockSlots + kExecSlotBytes * slot; }
KZTEXTURE* SlotTexture(const uint8_t* block, uint32_t slot) {
    return KZDisplayList_GetPointer<KZTEXTURE>(ExecSlotEntry(block, slot), 8);
}
uint32_t ColourCount(const uint8_t* block) {
    return std::min<uint32_t>((KZDisplayList_Get<uint16_t>(block, kExecBlockFlags) >> 1) & 0xFF, 8);
}

bool HasStencil(uint32_t format) { return format == 20 || format == 45 || format == 118; }

rhi::RenderTargetViewDesc RenderTargetDesc(const KZTEXTURE* texture, const uint8_t* entry, bool srgb) {
    rhi::RenderTargetViewDesc desc{};
    const uint32_t format = static_cast<uint32_t>(texture->format);
    desc.format = srgb ? KZFormat_GetSrgb(format) : format;
    const uint32_t depth_slice = entry[0], first_slice = entry[1], mip = entry[2];
    const uint32_t remaining = texture->array_size > first_slice ? texture->array_size - first_slice : 1;
    switch (texture->GetKind()) {
    case KZTEXTURE_KIND_1D: desc.view_dimension = 2; desc.args[0] = mip; break;
    case KZTEXTURE_KIND_1D_ARRAY: desc.view_dimension = 3; desc.args[0] = mip; desc.args[1] = first_slice;
        desc.args[2] = remaining; break;
    case KZTEXTURE_KIND_2D: desc.view_dimension = 4; desc.args[0] = mip; break;
    case KZTEXTURE_KIND_2D_ARRAY:
    case KZTEXTURE_KIND_CUBE:
    case KZTEXTURE_KIND_CUBE_ARRAY: desc.view_dimension = 5; desc.args[0] = mip; desc.args[1] = first_slice;
        desc.args[2] = remaining; break;
    case KZTEXTURE_KIND_2D_MS: desc.view_dimension = 6; break;
    case KZTEXTURE_KIND_2D_MS_ARRAY: desc.view_dimension = 7; desc.args[0] = first_slice;
        desc.args[1] = remaining; break;
    case KZTEXTURE_KIND_3D: desc.view_dimension = 8; desc.args[0] = mip; desc.args[1] = depth_slice;
        desc.args[2] = texture->depth; break;
    default: desc.view_dimension = 1; desc.args[1] = texture->width; break;
    }
    return desc;
}

rhi::DepthStencilViewDesc DepthStencilDesc(const KZTEXTURE* texture, const uint8_t* entry, bool depth_writable,
                                           bool stencil_writable) {
    rhi::DepthStencilViewDesc desc{};
    desc.format = static_cast<uint32_t>(texture->format);
    const uint32_t first_slice = entry[1], mip = entry[2];
    const uint32_t remaining = texture->array_size > first_slice ? texture->array_size - first_slice : 1;
    switch (texture->GetKind()) {
    case KZTEXTURE_KIND_1D: desc.view_dimension = 1; desc.args[0] = mip; break;
    case KZTEXTURE_KIND_1D_ARRAY: desc.view_dimension = 2; desc.args[0] = mip; desc.args[1] = first_slice;
        desc.args[2] = remaining; break;
    case KZTEXTURE_KIND_2D_ARRAY:
    case KZTEXTURE_KIND_CUBE:
    case KZTEXTURE_KIND_CUBE_ARRAY: desc.view_dimension = 4; desc.args[0] = mip; desc.args[1] = first_slice;
        desc.args[2] = remaining; break;
    case KZTEXTURE_KIND_2D_MS: desc.view_dimension = 5; break;
    case KZTEXTURE_KIND_2D_MS_ARRAY: desc.view_dimension = 6; desc.args[0] = first_slice;
        desc.args[1] = remaining; break;
    default: desc.view_dimension = 3; desc.args[0] = mip; break;
    }
    rhi::Device* device = Device();
    if (device && device->GetFeatureLevel() >= rhi::kFeatureLevel11_0) {
        if (!depth_writable) desc.flags |= 1;
        if (!stencil_writable && HasStencil(desc.format)) desc.flags |= 2;
    }
    return desc;
}

void ApplyColourViews(const uint8_t* block, uint16_t mark) {
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    const uint32_t count = ColourCount(block);
    for (uint32_t slot = 0; slot < count; ++slot) {
        KZTEXTURE* texture = SlotTexture(block, slot);
        uint32_t view = 0;
        if (texture) {
            const rhi::RenderTargetViewDesc desc = RenderTargetDesc(texture, ExecSlotEntry(block, slot), cache->srgb != 0);
            view = KZTexture_GetRenderTargetView(texture, &desc);
        }
        if (view == cache->render_targets[slot]) continue;
        cache->render_targets[slot] = view;
        cache->flags |= mark;
    }
}

void ApplyDepthView(const uint8_t* block) {
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    KZTEXTURE* texture = SlotTexture(block, kDepthSlot);
    uint32_t view = 0;
    if (texture) {
        const rhi::DepthStencilViewDesc desc = DepthStencilDesc(texture, ExecSlotEntry(block, kDepthSlot),
                                                                cache->depth_writable != 0,
                                                                cache->stencil_writable != 0);
        view = KZTexture_GetDepthStencilView(texture, &desc);
    }
    if (view == cache->depth_view) return;
    cache->depth_view = view;
    cache->flags |= KZDEVICESTATE_TARGETS_CHANGED;
}

// Unbinds everything the device context can hold and forgets the cache.
void ResetDeviceBindings() {
    KZDeviceState_Clear();
    rhi::Device* device = Device();
    if (!device) return;
    rhi::Context& context = device->GetImmediateContext();
    const bool level11 = device->GetFeatureLevel() >= rhi::kFeatureLevel11_0;
    const bool above10 = device->GetFeatureLevel() > rhi::kFeatureLevel10_0;
    context.IASetIndexBuffer(rhi::Resource::kNull, 42, 0);
    rhi::Resource buffers[32] = {};
    uint32_t zeros[32] = {};
    context.IASetVertexBuffers(0, above10 ? 32 : 16, buffers, zeros, zeros);
    rhi::ShaderResourceView views[rhi::kShaderResourceSlots] = {};
    for (uint32_t stage = 0; stage < KZDEVICESTATE_STAGES; ++stage) {
        if (!level11 && (stage == rhi::kStageHull || stage == rhi::kStageDomain)) continue;
        context.SetConstantBuffers(static_cast<rhi::Stage>(stage), 0, rhi::kConstantBufferSlots, buffers);
        context.SetShaderResources(static_cast<rhi::Stage>(stage), 0, rhi::kShaderResourceSlots, views);
    }
    if (level11) {
        rhi::UnorderedAccessView unordered[rhi::kUnorderedAccessSlots] = {};
        context.CSSetUnorderedAccessViews(0, rhi::kUnorderedAccessSlots, unordered, nullptr);
    }
    context.OMSetBlendState(rhi::BlendState::kNull, nullptr, 0xFFFFFFFFu);
    context.OMSetDepthStencilState(rhi::DepthStencilState::kNull, 0);
    context.RSSetState(rhi::RasterizerState::kNull);
    context.ClearState();
}

void ExecVertexBuffer(rhi::Context& context, const uint8_t* command) {
    auto* stream = KZDisplayList_GetPointer<KZVERTEXSTREAM>(command, 8);
    if (!stream) return;
    if (!stream->device_buffer) KZVertexStream_CreateBuffer(stream, 1);
    const uint32_t buffer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stream->device_buffer));
    if (stream->flags & KZVERTEXSTREAM_CHANGED) {
        stream->flags &= ~KZVERTEXSTREAM_CHANGED;
        if (!(stream->flags & KZVERTEXSTREAM_STATIC) && buffer) KZDevice_UploadBuffer(buffer, stream->data, stream->size);
    }
    KZDeviceState_SetVertexBuffer(context, KZDisplayList_CommandArgument(command), buffer, stream->stride,
                                  KZDisplayList_Get<uint32_t>(command, 4));
}

void ExecIndexBuffer(rhi::Context& context, const uint8_t* command) {
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    const auto buffer = HandleAt<rhi::Resource>(command, 24);
    if (rhi::HandleValue(buffer) == cache->index_buffer) return;
    cache->index_buffer = rhi::HandleValue(buffer);
    context.IASetIndexBuffer(buffer, KZDisplayList_CommandArgument(command), KZDisplayList_Get<uint32_t>(command, 4));
}

void ExecStreamOutTargets(rhi::Context& context, const uint8_t* command) {
    const uint32_t count = std::min<uint32_t>(KZDisplayList_Get<uint32_t>(command, 4), 4);
    const auto* buffers = KZDisplayList_GetPointer<const rhi::Resource>(command, 8);
    const auto* offsets = KZDisplayList_GetPointer<const uint32_t>(command, 16);
    if (count && (!buffers || !offsets)) return;
    context.SOSetTargets(count, buffers, offsets);
}

// Each stage of the command's stage mask, lowest first.
template <class Bind>
void ForEachStage(const uint8_t* command, Bind bind) {
    const uint32_t stages = command[4] & 0x3F;
    for (uint32_t stage = 0; stage < KZDEVICESTATE_STAGES; ++stage)
        if (stages & (1u << stage)) bind(stage);
}

// The upload happens once: the data pointer is cleared so later passes of a
// repeat bind the buffer without uploading again.
void ExecConstantBuffer(uint8_t* command) {
    const uint32_t buffer = static_cast<uint32_t>(KZDisplayList_Get<uint64_t>(command, 8));
    const void* data = KZDisplayList_GetPointer<const void>(command, 16);
    const uint32_t size = KZDisplayList_Get<uint32_t>(command, 24);
    if (buffer && data && size) {
        KZDevice_UploadBuffer(buffer, data, size);
        KZDisplayList_PutPointer(command, 16, nullptr);
    }
    const uint32_t slot = KZDisplayList_CommandArgument(command);
    ForEachStage(command, [&](uint32_t stage) { KZDeviceState_SetConstantBuffer(stage, slot, buffer); });
}

void ExecRawUnorderedView(const uint8_t* command) {
    const uint32_t view = static_cast<uint32_t>(KZDisplayList_Get<uint64_t>(command, 16));
    const uint32_t count = static_cast<uint32_t>(KZDisplayList_Get<int32_t>(command, 8));
    const uint32_t slot = KZDisplayList_CommandArgument(command);
    ForEachStage(command, [&](uint32_t stage) { KZDeviceState_SetUnorderedView(stage, slot, view, count); });
}

constexpr uint32_t kRecordOffset = 8;
constexpr uint32_t kTexelDataOffset = 80;
constexpr uint32_t kShaderWritableBinds = rhi::kBindRenderTarget | rhi::kBindDepthStencil | rhi::kBindUnorderedAccess;
constexpr uint32_t kKeepCounter = 0xFFFFFFFFu;

// Commands sit at 4-byte boundaries: the record is worked on as a copy and
// what it cached is written back, so later passes of a repeat reuse it.
KZBINDING_RECORD ReadRecord(const uint8_t* command) {
    KZBINDING_RECORD record;
    std::memcpy(&record, command + kRecordOffset, sizeof record);
    return record;
}
void WriteBackCached(uint8_t* command, const KZBINDING_RECORD& record) {
    std::memcpy(command + kRecordOffset + offsetof(KZBINDING_RECORD, cached_sampler), &record.cached_sampler,
                2 * sizeof(uint64_t));
}

void ExecSampler(uint8_t* command) {
    KZBINDING_RECORD record = ReadRecord(command);
    const uint32_t sampler = KZBindingRecord_GetSampler(&record);
    WriteBackCached(command, record);
    const uint32_t slot = KZDisplayList_CommandArgument(command);
    ForEachStage(command, [&](uint32_t stage) { KZDeviceState_SetSampler(stage, slot, sampler); });
}

// Every level of every slice, packed as the texture's own memory is.
void UploadTexels(rhi::Context& context, KZTEXTURE* texture, const uint8_t* texels) {
    if (!texture->device_object) return;
    const auto resource = static_cast<rhi::Resource>(texture->device_object);
    const uint32_t mips = std::max<uint32_t>(texture->GetMipCount(), 1);
    const uint32_t slices = std::max<uint32_t>(texture->array_size, 1);
    for (uint32_t slice = 0; slice < slices; ++slice)
        for (uint32_t mip = 0; mip < mips; ++mip)
            context.UpdateSubresource(resource, slice * mips + mip, nullptr,
                                      texels + texture->GetSubresourceOffset(slice, mip), texture->GetRowPitch(mip),
                                      texture->GetSlicePitch(mip));
}

void ExecTexture(rhi::Context& context, uint8_t* command) {
    KZBINDING_RECORD record = ReadRecord(command);
    KZTEXTURE* texture = record.texture;
    // The view first: making it makes the texture's device object too.
    const uint32_t view = KZBindingRecord_GetShaderResourceView(&record, texture);
    WriteBackCached(command, record);
    const auto* texels = KZDisplayList_GetPointer<const uint8_t>(command, kTexelDataOffset);
    if (texels && texture) {
        UploadTexels(context, texture, texels);
        KZDisplayList_PutPointer(command, kTexelDataOffset, nullptr);
    }
    const bool may_alias = texture && (texture->GetBindFlags() & kShaderWritableBinds) != 0;
    const uint32_t slot = KZDisplayList_CommandArgument(command);
    ForEachStage(command, [&](uint32_t stage) { KZDeviceState_SetShaderResource(stage, slot, view, may_alias, texture); });
}

void ExecUnorderedView(const uint8_t* command) {
    const KZBINDING_RECORD record = ReadRecord(command);
    rhi::UnorderedAccessViewDesc desc;
    uint32_t view = 0;
    if (KZBindingRecord_BuildUnorderedViewDesc(&record, record.texture, &desc))
        view = KZTexture_GetUnorderedAccessView(record.texture, &desc);
    const uint32_t slot = KZDisplayList_CommandArgument(command);
    ForEachStage(command, [&](uint32_t stage) { KZDeviceState_SetUnorderedView(stage, slot, view, kKeepCounter); });
}

// Draws and dispatches: flush the cache, set the topology, time the call.
void ExecWork(rhi::Context& context, const uint8_t* command, uint8_t opcode) {
    KZDeviceState_Flush(context);
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    const bool draw = opcode != KZDL_OP_DISPATCH && opcode != KZDL_OP_DISPATCH_INDIRECT;
    if (draw && cache->topology != KZDisplayList_CommandArgument(command)) {
        cache->topology = KZDisplayList_CommandArgument(command);
        context.IASetPrimitiveTopology(cache->topology);
    }
    auto u32 = [command](uint32_t offset) { return KZDisplayList_Get<uint32_t>(command, offset); };
    auto i32 = [command](uint32_t offset) { return KZDisplayList_Get<int32_t>(command, offset); };
    const auto args = HandleAt<rhi::Resource>(command, 8);
    if (opcode == KZDL_OP_DISPATCH && (u32(4) == 0 || u32(8) == 0 || u32(12) == 0)) return;
    const uint64_t start = KZSystem_GetTicks();
    switch (opcode) {
    case KZDL_OP_DRAW: context.Draw(u32(4), u32(8)); break;
    case KZDL_OP_DRAW_INDEXED: context.DrawIndexed(u32(4), u32(8), i32(12)); break;
    case KZDL_OP_DRAW_INDEXED_INSTANCED: context.DrawIndexedInstanced(u32(4), u32(8), u32(12), i32(16), u32(20)); break;
    case KZDL_OP_DRAW_INSTANCED: context.DrawInstanced(u32(4), u32(8), u32(12), u32(16)); break;
    case KZDL_OP_DRAW_AUTO: context.DrawAuto(); break;
    case KZDL_OP_DISPATCH: context.Dispatch(u32(4), u32(8), u32(12)); break;
    case KZDL_OP_DISPATCH_INDIRECT: context.DispatchIndirect(args, u32(16)); break;
    case KZDL_OP_DRAW_INDEXED_INSTANCED_INDIRECT: context.DrawIndexedInstancedIndirect(args, u32(16)); break;
    default: context.DrawInstancedIndirect(args, u32(16)); break;
    }
    g_exec.draw_ticks += KZSystem_GetTicks() - start;
}

// Commands that need the device; skipped without one.
void ExecDeviceCommand(rhi::Context& context, uint8_t* command, uint8_t opcode) {
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    switch (opcode) {
    case KZDL_OP_CLEAR: KZDisplayList_ExecClear(command + 16); break;
    case KZDL_OP_TARGETS:
        KZDisplayList_ApplyTargets(command + 8, cache->srgb, cache->depth_writable, cache->stencil_writable);
        break;
    case KZDL_OP_VERTEX_BUFFER: ExecVertexBuffer(context, command); break;
    case KZDL_OP_VERTEX_DATA:
        KZDeviceState_SetInlineVertices(context, KZDisplayList_CommandArgument(command),
                                        KZDisplayList_GetPointer<const void>(command, 16),
                                        KZDisplayList_Get<uint32_t>(command, 8), KZDisplayList_Get<uint32_t>(command, 4));
        break;
    case KZDL_OP_INDEX_BUFFER: ExecIndexBuffer(context, command); break;
    case KZDL_OP_INDEX_DATA:
        KZDeviceState_SetInlineIndices(context, KZDisplayList_GetPointer<const void>(command, 8),
                                       KZDisplayList_Get<uint32_t>(command, 4), KZDisplayList_CommandArgument(command));
        break;
    case KZDL_OP_MATRICES: {
        const int32_t count = KZDisplayList_Get<int32_t>(command, 16);
        // More matrices than one constant buffer holds (64 KiB) are refused, not wrapped.
        if (count > 0 && count <= int32_t(65536 / kExecMatrixBytes))
            KZDeviceState_BindMatrixConstants(KZDisplayList_GetPointer<const void>(command, 8),
                                              static_cast<uint32_t>(count) * kExecMatrixBytes);
        break;
    }
    case KZDL_OP_MATRIX: KZDeviceState_BindMatrixConstants(command + 4, kExecMatrixBytes); break;
    case KZDL_OP_STREAM_OUT_TARGETS: ExecStreamOutTargets(context, command); break;
    case KZDL_OP_VIEWPORT: {
        int32_t viewport[6];
        std::memcpy(viewport, command + 4, sizeof viewport);
        KZDisplayList_ApplyViewport(viewport);
        break;
    }
    case KZDL_OP_CONSTANT_BUFFER: ExecConstantBuffer(command); break;
    case KZDL_OP_SAMPLER: ExecSampler(command); break;
    case KZDL_OP_TEXTURE: ExecTexture(context, command); break;
    case KZDL_OP_UNORDERED_VIEW: ExecUnorderedView(command); break;
    case KZDL_OP_UNORDERED_VIEW_RAW: ExecRawUnorderedView(command); break;
    case KZDL_OP_EFFECT_PASS: KZDisplayList_ApplyEffectPass(command); break;
    case KZDL_OP_COPY_REGION: KZDisplayList_ExecCopyRegion(KZDisplayList_GetPointer<KZCOPY_DESCRIPTOR>(command, 8)); break;
    default:
        if (opcode >= KZDL_OP_DRAW && opcode < KZDL_OP_COUNT) ExecWork(context, command, opcode);
        break;
    }
}

void RepeatBegin(const uint8_t* next, uint32_t passes) {
    g_exec.repeat_start = next;
    g_exec.pass_bit = 1;
    g_exec.remaining_passes = passes >= 32 ? 0xFFFFFFFFu : (1u << passes) - 1;
    g_exec.pass_mask = g_exec.stored_pass_mask;
}

// The next command after a RepeatEnd: the repeat start while passes remain.
const uint8_t* RepeatEnd(const uint8_t* next) {
    g_exec.pass_bit <<= 1;
    if (g_exec.pass_bit & g_exec.remaining_passes) return g_exec.repeat_start;
    g_exec.remaining_passes = 0;
    g_exec.pass_bit = 1;
    g_exec.pass_mask = 1;
    return next;
}

void PassMask(uint32_t mask) {
    g_exec.stored_pass_mask = mask;
    if (g_exec.remaining_passes) g_exec.pass_mask = mask;
}

// The walk; limit (when set) is the end of the recorded commands.
const uint8_t* Walk(const uint8_t* first, const uint8_t* limit) {
    if (!g_exec.remaining_passes) {
        g_exec.pass_bit = 1;
        g_exec.pass_mask = 1;
    }
    rhi::Device* device = Device();
    auto* command = const_cast<uint8_t*>(first);
    for (uint32_t executed = 0; executed < kMaxCommands; ++executed) {
        if (!command || (limit && command + 4 > limit)) return nullptr;
        const uint16_t size = KZDisplayList_CommandSize(command);
        const uint8_t opcode = KZDisplayList_CommandOpcode(command);
        // A size below the header would never advance: treat it as the end.
        if (size < 4 && opcode != KZDL_OP_END && opcode != KZDL_OP_END0) return nullptr;
        uint8_t* next = command + size;
        if (opcode > KZDL_OP_PASS_MASK && !(g_exec.pass_bit & g_exec.pass_mask)) {
            command = next;
            continue;
        }
        switch (opcode) {
        case KZDL_OP_END0:
        case KZDL_OP_END:
            KZDisplayList_EndExecution();
            g_exec.remaining_passes = 0;
            return nullptr;
        case KZDL_OP_NOP: break;
        case KZDL_OP_JUMP: next = KZDisplayList_GetPointer<uint8_t>(command, 8); break;
        case KZDL_OP_REPEAT_BEGIN: RepeatBegin(next, KZDisplayList_CommandArgument(command)); break;
        case KZDL_OP_REPEAT_END: next = const_cast<uint8_t*>(RepeatEnd(next)); break;
        case KZDL_OP_PASS_MASK: PassMask(KZDisplayList_Get<uint32_t>(command, 4)); break;
        case KZDL_OP_RESET_DEVICE: KZDisplayList_ResetDevice(); break;
        case KZDL_OP_CALL:
            if (auto* function = KZDisplayList_GetPointer<void(void*)>(command, 8))
                function(KZDisplayList_GetPointer<void>(command, 16));
            break;
        case KZDL_OP_SET_GLOBAL:
            if (KZDisplayList_CommandArgument(command) < 3)
                g_render_thread_globals[KZDisplayList_CommandArgument(command)] = KZDisplayList_GetPointer<void>(command, 8);
            break;
        default:
            if (device && opcode < KZDL_OP_COUNT) ExecDeviceCommand(device->GetImmediateContext(), command, opcode);
            break;
        }
        command = next;
    }
    return command;
}

}  // namespace

KZDISPLAYLIST_EXEC_STATE* KZDisplayList_GetExecState() { return &g_exec; }

void* KZDisplayList_GetRenderThreadGlobal(uint32_t index) { return index < 3 ? g_render_thread_globals[index] : nullptr; }

const uint8_t* KZDisplayList_Execute(const uint8_t* first_command) { return Walk(first_command, nullptr); }

void KZDisplayList_ExecuteList(KZDISPLAYLIST* list) {
    if (!list || list->HasOverflowed()) return;
    // A list whose walk was cut short by the end of its commands leaves no repeat behind.
    Walk(list->buffer_start, list->cursor);
    g_exec.remaining_passes = 0;
}

void KZDisplayList_ResetDevice() { ResetDeviceBindings(); }

void KZDisplayList_EndExecution() { ResetDeviceBindings(); }

void KZDisplayList_ApplyTargets(const uint8_t* block, uint32_t srgb, uint32_t depth_writable,
                                uint32_t stencil_writable) {
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    bool colours_changed = false, depth_changed = false;
    if (block != cache->target_block) {
        const uint32_t count = ColourCount(block);
        colours_changed = count != ColourCount(cache->target_block) ||
                          std::memcmp(block + kExecBlockSlots, cache->target_block + kExecBlockSlots, count * kExecSlotBytes) != 0;
        depth_changed = std::memcmp(ExecSlotEntry(block, kDepthSlot), ExecSlotEntry(cache->target_block, kDepthSlot),
                                    kExecSlotBytes) != 0;
        std::memcpy(cache->target_block, block, kTargetBlockBytes);
    }
    const bool srgb_changed = (srgb != 0) != (cache->srgb != 0);
    const bool writable_changed = (depth_writable != 0) != (cache->depth_writable != 0) ||
                                  (stencil_writable != 0) != (cache->stencil_writable != 0);
    cache->srgb = srgb != 0;
    cache->depth_writable = depth_writable != 0;
    cache->stencil_writable = stencil_writable != 0;
    if (colours_changed || srgb_changed)
        ApplyColourViews(cache->target_block,
                         colours_changed ? KZDEVICESTATE_TARGETS_CHANGED : KZDEVICESTATE_TARGETS_REMADE);
    if (depth_changed || writable_changed) ApplyDepthView(cache->target_block);
}

void KZDisplayList_ExecClear(const uint8_t* descriptor) {
    rhi::Device* device = Device();
    if (!device) return;
    rhi::Context& context = device->GetImmediateContext();
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    const uint32_t flags = KZDisplayList_Get<uint32_t>(descriptor, 0);
    const uint32_t first = flags & 0xF;
    const uint32_t count = std::min<uint32_t>((flags >> 4) & 0x1F, 4);
    for (uint32_t i = 0; i < count && first + i < 8; ++i) {
        if (!cache->render_targets[first + i]) continue;
        float colour[4];
        std::memcpy(colour, descriptor + 16 + 16 * i, sizeof colour);
        context.ClearRenderTargetView(static_cast<rhi::RenderTargetView>(cache->render_targets[first + i]), colour);
    }
    const bool depth = (flags & kClearDepthBit) != 0, stencil = (flags & kClearStencilBit) != 0;
    if (!(depth || stencil) || !cache->depth_view) return;
    const uint32_t old_depth = cache->depth_writable, old_stencil = cache->stencil_writable;
    KZDisplayList_ApplyTargets(cache->target_block, cache->srgb, depth, stencil);
    context.ClearDepthStencilView(static_cast<rhi::DepthStencilView>(cache->depth_view),
                                  (depth ? uint32_t{rhi::kClearDepth} : 0u) | (stencil ? uint32_t{rhi::kClearStencil} : 0u),
                                  KZDisplayList_Get<float>(descriptor, 4), static_cast<uint8_t>(flags >> 11));
    KZDisplayList_ApplyTargets(cache->target_block, cache->srgb, old_depth, old_stencil);
}

void KZDisplayList_ApplyViewport(const int32_t* viewport) {
    rhi::Device* device = Device();
    if (!device) return;
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    const int64_t width = KZDisplayList_Get<uint16_t>(cache->target_block, kExecBlockWidth);
    const int64_t height = KZDisplayList_Get<uint16_t>(cache->target_block, kExecBlockHeight);
    // 64-bit sums: a huge width must clip, never wrap round.
    int64_t left = std::clamp<int64_t>(viewport[0], 0, width);
    int64_t top = std::clamp<int64_t>(viewport[1], 0, height);
    int64_t right = std::clamp<int64_t>(left + viewport[2], 0, width);
    int64_t bottom = std::clamp<int64_t>(top + viewport[3], 0, height);
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    float wanted[6] = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                       static_cast<float>(bottom - top), 0, 0};
    std::memcpy(&wanted[4], &viewport[4], 2 * sizeof(float));
    if (std::memcmp(wanted, cache->viewport, sizeof wanted) == 0) return;
    std::memcpy(cache->viewport, wanted, sizeof wanted);
    const rhi::Viewport set = {wanted[0], wanted[1], wanted[2], wanted[3], wanted[4], wanted[5]};
    device->GetImmediateContext().RSSetViewports(1, &set);
}

void KZDisplayList_ApplyPass(const KZDISPLAYLIST_PASS* pass) {
    rhi::Device* device = Device();
    if (!device || !pass) return;
    rhi::Context& context = device->GetImmediateContext();
    KZDeviceState_SetPass(&pass->slots, pass->pixel_output_count, pass->pixel_view_mask);
    for (uint32_t stage = 0; stage < KZDEVICESTATE_STAGES; ++stage)
        KZDeviceState_SetShader(context, stage, pass->shaders[stage]);
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    if (cache->compute_view_mask != pass->compute_view_mask) {
        cache->compute_view_mask = pass->compute_view_mask;
        cache->flags |= KZDEVICESTATE_COMPUTE_VIEWS_CHANGED;
    }
    if (pass->shaders[rhi::kStageVertex]) KZDeviceState_SetInputLayout(context, pass->input_layout);
}

bool KZDisplayList_TargetsAreMultisampled() {
    const uint8_t* block = KZDeviceState_Get()->target_block;
    const KZTEXTURE* texture = ColourCount(block) ? SlotTexture(block, 0) : nullptr;
    if (!texture) texture = SlotTexture(block, kDepthSlot);
    if (!texture) return false;
    const uint32_t kind = texture->GetKind();
    return kind == KZTEXTURE_KIND_2D_MS || kind == KZTEXTURE_KIND_2D_MS_ARRAY;
}
