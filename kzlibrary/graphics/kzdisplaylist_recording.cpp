// Recording operations: they write commands and keep enough recording-side
// state to skip commands that would change nothing.
#include <algorithm>
#include <cstring>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/graphics/kzdisplaylistpool.h"
#include "kzlibrary/graphics/kzvertexstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/report/kzdebugmessage.h"

namespace {

constexpr uint32_t kAllStages = 63;
constexpr uint32_t kSlotElementConstants = 10;
constexpr uint32_t kSlotConstantBank = 11;
constexpr uint32_t kSlotMatrices = 13;
constexpr uint32_t kMatrixBytes = 48;
constexpr uint32_t kTopologyTriangleList = 4;
constexpr int32_t kTypeFan = 6;
constexpr int32_t kTypeQuads = 19;
constexpr uint32_t kFanTriangles = 256;
constexpr uint32_t kQuadCapacity = 2048;
constexpr uint32_t kFanBufferBytes = 3072;
constexpr uint32_t kQuadBufferBytes = 49152;

// Render states the clear effect takes (depth clear, stencil clear, stencil value).
constexpr uint32_t kStateClearDepth = 91;
constexpr uint32_t kStateClearStencil = 93;
constexpr uint32_t kStateStencilValue = 97;

// Target-block offsets.
constexpr uint32_t kBlockEmitQueued = 0;
constexpr uint32_t kBlockFlags = 2;
constexpr uint32_t kBlockDirty = 4;
constexpr uint32_t kBlockWidth = 6;
constexpr uint32_t kBlockHeight = 8;
constexpr uint32_t kBlockViewport = 12;
constexpr uint32_t kBlockSlots = 40;
constexpr uint32_t kSlotBytes = 16;
constexpr uint16_t kCustomViewport = 0x1;
constexpr uint16_t kAllSlotsDirty = 0x1FF;

const KZDISPLAYLIST_TEXTURE_LINK* g_texture_link = &KZDisplayList_EngineTextureLink;
const KZDISPLAYLIST_CLEAR_EFFECT* g_clear_effect = nullptr;
KZDISPLAYLIST_VIEWPORT_EMITTER g_viewport_emitter = KZDisplayList_EmitViewport;
KZDISPLAYLIST_BACKBUFFER_SOURCE g_backbuffer_source = nullptr;
uint32_t g_fan_buffer = 0;
uint32_t g_quad_buffer = 0;
KZTEXTURE* g_shared_element_buffer = nullptr;
KZTEXTURE* g_shared_bank_buffer = nullptr;
bool g_module_started = false;

constexpr KZCLEAR_DESCRIPTOR kDefaultClear = {0x610u, 1.0f, {0, 0}, {{0, 0, 0, 0}}};
constexpr float kPositionDefault[4] = {0, 0, 0, 1};
constexpr float kTexcoordDefault[4] = {1, 1, 0, 0};

template <class T>
T BlockGet(const uint8_t* block, uint32_t offset) {
    return KZDisplayList_Get<T>(block, offset);
}
template <class T>
void BlockPut(uint8_t* block, uint32_t offset, T value) {
    KZDisplayList_Put<T>(block, offset, value);
}
template <class Byte>
Byte* SlotEntry(Byte* block, int32_t slot) {
    return block + kBlockSlots + kSlotBytes * slot;
}

void NoteUse(KZTEXTURE* texture, int32_t stamp) {
    if (texture && g_texture_link && g_texture_link->note_use) g_texture_link->note_use(texture, stamp);
}

void TextureSize(const KZTEXTURE* texture, uint32_t mip, uint32_t* width, uint32_t* height) {
    uint32_t w = 0, h = 0;
    if (g_texture_link && g_texture_link->get_size) g_texture_link->get_size(texture, &w, &h);
    *width = std::max<uint32_t>(1, mip < 32 ? w >> mip : 0);
    *height = std::max<uint32_t>(1, mip < 32 ? h >> mip : 0);
}

void QueueEmitTargets(KZDISPLAYLIST_COMMON* list) {
    uint8_t* block = list->target_block;
    if (block[kBlockEmitQueued]) return;
    block[kBlockEmitQueued] = 1;
    list->QueuePreDraw([](KZDISPLAYLIST_COMMON* l, void* b) { KZDisplayList_EmitTargets(l, b); }, block);
}

bool SameFloats(const float* a, const float* b) { return std::memcmp(a, b, 4 * sizeof(float)) == 0; }

// Copies the element constants of a declaration: the constant value of
// "POSITION0" and "TEXCOORD0" when the element carries one, else the defaults.
void ReadElementConstants(KZDISPLAYLIST_COMMON* list, const KZVERTEXDECLARATION* declaration) {
    float position[4], texcoord[4];
    std::memcpy(position, kPositionDefault, sizeof position);
    std::memcpy(texcoord, kTexcoordDefault, sizeof texcoord);
    for (uint32_t i = 0; declaration && i < declaration->element_count; ++i) {
        const uint8_t* element = declaration->elements + i * KZVERTEXELEMENT_SIZE;
        const uint32_t name = KZDisplayList_Get<uint32_t>(element, 0);
        const bool constant = (KZDisplayList_Get<uint32_t>(element, 8) & KZVERTEXELEMENT_FLAG_CONSTANT) != 0;
        if (name == KZStringCrcConst("POSITION0")) {
            const uint32_t offsets[4] = {16, 20, 24, 32};
            for (int c = 0; c < 4; ++c)
                position[c] = constant ? KZDisplayList_Get<float>(element, offsets[c]) : kPositionDefault[c];
        } else if (name == KZStringCrcConst("TEXCOORD0")) {
            const uint32_t offsets[4] = {32, 36, 16, 20};
            for (int c = 0; c < 4; ++c)
                texcoord[c] = constant ? KZDisplayList_Get<float>(element, offsets[c]) : kTexcoordDefault[c];
        }
    }
    if (!SameFloats(position, list->element_constants[0]) || !SameFloats(texcoord, list->element_constants[1])) {
        std::memcpy(list->element_constants[0], position, sizeof position);
        std::memcpy(list->element_constants[1], texcoord, sizeof texcoord);
        list->element_constants_dirty = 1;
    }
}

// Binds a copy of the bytes at the top through a shared constant buffer.
void WriteConstantsAtTop(KZDISPLAYLIST_COMMON* list, KZTEXTURE* buffer, uint32_t slot, const void* bytes,
                         uint32_t size) {
    uint8_t* copy = list->AllocateTop(size, 16);
    if (!copy) return;
    std::memcpy(copy, bytes, size);
    list->WriteTextureCommand(buffer, slot, kAllStages, copy);
}

void WriteDefaultSamplerRecord(uint8_t* record) {
    KZDisplayList_Put<uint32_t>(record, 0, 0x80B6EAu);
    KZDisplayList_Put<uint32_t>(record, 4, 255u);
    KZDisplayList_Put<float>(record, 12, -3.4028235e38f);
    KZDisplayList_Put<float>(record, 16, 3.4028235e38f);
}

}  // namespace

void KZDisplayList_SetTextureLink(const KZDISPLAYLIST_TEXTURE_LINK* link) {
    const KZDISPLAYLIST_TEXTURE_LINK* next = link ? link : &KZDisplayList_EngineTextureLink;
    // The shared buffers are records of the link that made them: another
    // link would read them as its own. The next module start makes new ones.
    if (next != g_texture_link && g_module_started) {
        if (g_texture_link->destroy_constant_buffer) {
            if (g_shared_bank_buffer) g_texture_link->destroy_constant_buffer(g_shared_bank_buffer);
            if (g_shared_element_buffer) g_texture_link->destroy_constant_buffer(g_shared_element_buffer);
        }
        g_shared_bank_buffer = nullptr;
        g_shared_element_buffer = nullptr;
        g_module_started = false;
    }
    g_texture_link = next;
}
void KZDisplayList_SetClearEffect(const KZDISPLAYLIST_CLEAR_EFFECT* effect) { g_clear_effect = effect; }
void KZDisplayList_SetViewportEmitter(KZDISPLAYLIST_VIEWPORT_EMITTER emitter) {
    g_viewport_emitter = emitter ? emitter : KZDisplayList_EmitViewport;
}
void KZDisplayList_SetBackBufferSource(KZDISPLAYLIST_BACKBUFFER_SOURCE source) { g_backbuffer_source = source; }
void KZDisplayList_SetSharedIndexBuffers(uint32_t fan_buffer, uint32_t quad_buffer) {
    g_fan_buffer = fan_buffer;
    g_quad_buffer = quad_buffer;
}

void KZDisplayList_InitModule() {
    if (g_module_started) return;
    g_module_started = true;
    g_viewport_emitter = KZDisplayList_EmitViewport;
    if (g_texture_link && g_texture_link->create_constant_buffer) {
        g_shared_bank_buffer = g_texture_link->create_constant_buffer(KZDISPLAYLIST_CONSTANT_SLOTS);
        g_shared_element_buffer = g_texture_link->create_constant_buffer(2);
    }
}

// ---------------------------------------------------------------- state

void KZDISPLAYLIST_COMMON::ResetRecordingState() {
    pending_declaration = nullptr;
    pending_streams = nullptr;
    pending_index_buffer = nullptr;
    pending_matrices = nullptr;
    current_declaration = nullptr;
    current_streams = nullptr;
    current_index_buffer = nullptr;
    current_matrices = nullptr;
    stream_base = nullptr;
    stream_counter = 0;
    predraw_count = 0;
    immediate = {};
    view_adjustment = 0;
    view_adjustment_slot = -1;
    flush_needed = 1;
    drawn = 0;
    std::memset(own_target_block, 0, sizeof own_target_block);
    target_block = own_target_block;
}

uint16_t KZDISPLAYLIST_COMMON::TargetFlags() const { return BlockGet<uint16_t>(target_block, kBlockFlags); }
uint16_t KZDISPLAYLIST_COMMON::TargetDirtyMask() const { return BlockGet<uint16_t>(target_block, kBlockDirty); }

void KZDISPLAYLIST_COMMON::QueuePreDraw(KZDISPLAYLIST_PREDRAW_CALLBACK function, void* argument) {
    flush_needed = 1;
    for (int32_t i = 0; i < predraw_count; ++i) {
        if (predraw[i].function == function) {
            predraw[i].argument = argument;
            return;
        }
    }
    if (predraw_count >= static_cast<int32_t>(KZDISPLAYLIST_PREDRAW_CAPACITY)) return;
    predraw[predraw_count++] = {function, argument};
}

void KZDISPLAYLIST_COMMON::FlushState() {
    const int32_t count = predraw_count;
    KZDISPLAYLIST_PREDRAW queued[KZDISPLAYLIST_PREDRAW_CAPACITY];
    std::copy(predraw, predraw + count, queued);
    predraw_count = 0;
    for (int32_t i = 0; i < count; ++i) queued[i].function(this, queued[i].argument);

    if (pending_declaration != current_declaration) {
        current_declaration = pending_declaration;
        current_streams = nullptr;
        current_index_buffer = nullptr;
        ReadElementConstants(this, current_declaration);
    }
    if (pending_streams != current_streams) WriteStreamSetCommands(pending_streams);
    if (pending_index_buffer != current_index_buffer) WriteIndexCommand(pending_index_buffer);
    if (pending_matrices != current_matrices) {
        current_matrices = pending_matrices;
        KZDISPLAYLIST_MATRIXBLOCK* block = current_matrices;
        if (block && block->constant_buffer) {
            WriteTextureCommand(block->constant_buffer, kSlotMatrices, kAllStages, block->data);
        } else if (block && block->count > 0) {
            if (uint8_t* command = WriteCommand(KZDL_OP_MATRICES, KZDL_SIZE_MATRICES, 0)) {
                KZDisplayList_PutPointer(command, 8, block->data);
                KZDisplayList_Put<int32_t>(command, 16, block->count);
            }
        }
    }
    if (element_constants_dirty) {
        element_constants_dirty = 0;
        WriteConstantsAtTop(this, g_shared_element_buffer, kSlotElementConstants, element_constants,
                            sizeof element_constants);
    }
    if (constant_bank_dirty) {
        constant_bank_dirty = 0;
        WriteConstantsAtTop(this, g_shared_bank_buffer, kSlotConstantBank, constant_bank, sizeof constant_bank);
    }
    flush_needed = predraw_count > 0;
}

// ---------------------------------------------------------------- targets

void KZDisplayList_EmitViewport(KZDISPLAYLIST_COMMON* list, const int32_t* viewport) {
    uint8_t* command = list->WriteCommand(KZDL_OP_VIEWPORT, KZDL_SIZE_VIEWPORT, 0);
    if (command) std::memcpy(command + 4, viewport, 24);
}

void KZDisplayList_EmitTargets(KZDISPLAYLIST_COMMON* list, void* block_pointer) {
    auto* block = static_cast<uint8_t*>(block_pointer);
    block[kBlockEmitQueued] = 0;
    uint32_t width = 0, height = 0, bound = 0;
    for (int32_t slot = 0; slot < 8; ++slot) {
        const uint8_t* entry = SlotEntry(block, slot);
        auto* texture = KZDisplayList_GetPointer<KZTEXTURE>(entry, 8);
        if (!texture) continue;
        if (bound++ == 0) TextureSize(texture, entry[2], &width, &height);
    }
    if (bound == 0) {
        const uint8_t* depth = SlotEntry(block, KZDISPLAYLIST_DEPTH_SLOT);
        if (auto* texture = KZDisplayList_GetPointer<KZTEXTURE>(depth, 8)) TextureSize(texture, depth[2], &width, &height);
    }
    uint16_t flags = BlockGet<uint16_t>(block, kBlockFlags);
    if (!(flags & kCustomViewport)) {
        const int32_t whole[4] = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
        std::memcpy(block + kBlockViewport, whole, sizeof whole);
        BlockPut<float>(block, kBlockViewport + 16, 0.0f);
        BlockPut<float>(block, kBlockViewport + 20, 1.0f);
    }
    BlockPut<uint16_t>(block, kBlockWidth, static_cast<uint16_t>(width));
    BlockPut<uint16_t>(block, kBlockHeight, static_cast<uint16_t>(height));
    flags = static_cast<uint16_t>((flags & kCustomViewport) | (bound << 1));
    BlockPut<uint16_t>(block, kBlockFlags, flags);
    const uint16_t dirty = BlockGet<uint16_t>(block, kBlockDirty);
    if (dirty & kAllSlotsDirty) {
        BlockPut<uint16_t>(block, kBlockDirty, static_cast<uint16_t>(dirty & ~kAllSlotsDirty));
        if (uint8_t* command = list->WriteCommand(KZDL_OP_TARGETS, KZDL_SIZE_TARGETS, 0))
            std::memcpy(command + 8, block, KZDISPLAYLIST_TARGET_BLOCK_SIZE);
    }
    int32_t viewport[6];
    std::memcpy(viewport, block + kBlockViewport, sizeof viewport);
    g_viewport_emitter(list, viewport);
}

void KZDISPLAYLIST_COMMON::SetViewport(const int32_t* viewport) {
    uint16_t flags = BlockGet<uint16_t>(target_block, kBlockFlags);
    if (viewport) {
        std::memcpy(target_block + kBlockViewport, viewport, 24);
        flags |= kCustomViewport;
    } else {
        flags &= static_cast<uint16_t>(~kCustomViewport);
    }
    BlockPut<uint16_t>(target_block, kBlockFlags, flags);
    QueueEmitTargets(this);
}

void KZDISPLAYLIST_COMMON::SetStateBlock(uint8_t* block, int in_place) {
    if (in_place) {
        target_block = block;
    } else {
        if (block != own_target_block) std::memcpy(own_target_block, block, sizeof own_target_block);
        target_block = own_target_block;
    }
    target_block[kBlockEmitQueued] = 0;
    BlockPut<uint16_t>(target_block, kBlockDirty, kAllSlotsDirty);
    QueueEmitTargets(this);
}

void KZDISPLAYLIST_COMMON::SetTexture(int32_t slot, KZTEXTURE* texture, uint8_t depth_slice, uint8_t array_slice,
                                      uint8_t mip_level) {
    if (slot < 0 || slot > static_cast<int32_t>(KZDISPLAYLIST_DEPTH_SLOT)) return;
    NoteUse(texture, stamp);
    uint8_t* entry = SlotEntry(target_block, slot);
    const uint16_t flags = BlockGet<uint16_t>(target_block, kBlockFlags);
    if (KZDisplayList_GetPointer<KZTEXTURE>(entry, 8) == texture && entry[0] == depth_slice &&
        entry[1] == array_slice && entry[2] == mip_level && !(flags & kCustomViewport))
        return;
    QueueEmitTargets(this);
    BlockPut<uint16_t>(target_block, kBlockFlags, static_cast<uint16_t>(flags & ~kCustomViewport));
    BlockPut<uint16_t>(target_block, kBlockDirty,
                       static_cast<uint16_t>(BlockGet<uint16_t>(target_block, kBlockDirty) | (1u << slot)));
    entry[0] = depth_slice;
    entry[1] = array_slice;
    entry[2] = mip_level;
    KZDisplayList_PutPointer(entry, 8, texture);
}

KZTEXTURE* KZDISPLAYLIST_COMMON::GetTexture(int32_t slot, uint8_t* depth_slice, uint8_t* array_slice,
                                            uint8_t* mip_level) const {
    if (slot < 0 || slot > static_cast<int32_t>(KZDISPLAYLIST_DEPTH_SLOT)) return nullptr;
    const uint8_t* entry = SlotEntry(target_block, slot);
    if (depth_slice) *depth_slice = entry[0];
    if (array_slice) *array_slice = entry[1];
    if (mip_level) *mip_level = entry[2];
    return KZDisplayList_GetPointer<KZTEXTURE>(entry, 8);
}

void KZDISPLAYLIST_COMMON::SetSingleTexture(KZTEXTURE* colour, KZTEXTURE* depth, uint8_t depth_slice,
                                            uint8_t array_slice, uint8_t mip_level) {
    SetTexture(0, colour, depth_slice, array_slice, mip_level);
    for (int32_t slot = 1; slot < 8; ++slot) SetTexture(slot, nullptr, 0, 0, 0);
    SetTexture(KZDISPLAYLIST_DEPTH_SLOT, depth, depth_slice, array_slice, mip_level);
}

void KZDISPLAYLIST_COMMON::BindBackBuffer() {
    KZTEXTURE* colour = nullptr;
    KZTEXTURE* depth = nullptr;
    if (g_backbuffer_source) g_backbuffer_source(&colour, &depth);
    SetSingleTexture(colour, depth, 0, 0, 0);
    QueueEmitTargets(this);
}

// ---------------------------------------------------------------- clears

void KZDISPLAYLIST_COMMON::Clear(const KZCLEAR_DESCRIPTOR* descriptor) {
    if (!descriptor) descriptor = &kDefaultClear;
    const uint32_t flags = descriptor->flags;
    const uint32_t colour_count = std::min<uint32_t>((flags & KZCLEAR_COUNT_MASK) >> KZCLEAR_COUNT_SHIFT, 4);
    const bool depth = flags & KZCLEAR_DEPTH;
    const bool stencil = flags & KZCLEAR_STENCIL;
    if (!colour_count && !depth && !stencil) return;
    drawn = 1;
    if (flush_needed) FlushState();
    if (colour_count) {
        if (uint8_t* command = WriteCommand(KZDL_OP_CLEAR, KZDL_SIZE_CLEAR, 0))
            std::memcpy(command + 16, descriptor, sizeof *descriptor);
        return;
    }
    // Depth or stencil alone: the clear effect draws over the target, so the
    // clear keeps to the viewport.
    if (!g_clear_effect) {
        KZReport_Printf(KZREPORT_CHANNEL_DEBUG, u"Depth-only clear without the clear effect: nothing cleared\n");
        return;
    }
    g_clear_effect->set_parameter(g_clear_effect->effect, KZStringCrcConst("Depth"), descriptor->depth);
    g_clear_effect->set_render_state(g_clear_effect->effect, kStateClearDepth, depth ? 1u : 0u);
    g_clear_effect->set_render_state(g_clear_effect->effect, kStateClearStencil, stencil ? 1u : 0u);
    g_clear_effect->set_render_state(g_clear_effect->effect, kStateStencilValue, (flags >> KZCLEAR_STENCIL_SHIFT) & 0xFFu);
    g_clear_effect->draw(g_clear_effect->effect, this);
}

namespace {

uint32_t ClearFlags(uint32_t first_slot, uint32_t count, int clear_depth, uint32_t stencil, int clear_stencil) {
    return (first_slot & KZCLEAR_FIRST_SLOT_MASK) | ((std::min<uint32_t>(count, 4) << KZCLEAR_COUNT_SHIFT) & KZCLEAR_COUNT_MASK) |
           (clear_depth ? KZCLEAR_DEPTH : 0u) | (clear_stencil ? KZCLEAR_STENCIL : 0u) |
           ((stencil & 0xFFu) << KZCLEAR_STENCIL_SHIFT);
}

}  // namespace

void KZDISPLAYLIST_COMMON::ClearColorDepth(float depth, int clear_depth, uint32_t stencil, int clear_stencil,
                                           uint32_t rgba, int clear_colour) {
    KZCLEAR_DESCRIPTOR descriptor{};
    descriptor.flags = ClearFlags(0, clear_colour ? 1 : 0, clear_depth, stencil, clear_stencil);
    descriptor.depth = depth;
    for (int c = 0; c < 4; ++c) descriptor.colours[0][c] = static_cast<float>((rgba >> (8 * c)) & 0xFFu) / 255.0f;
    Clear(&descriptor);
}

void KZDISPLAYLIST_COMMON::ClearTargets(float depth, int clear_depth, uint32_t stencil, int clear_stencil,
                                        const float (*colours)[4], uint32_t first_slot, uint32_t count) {
    KZCLEAR_DESCRIPTOR descriptor{};
    if (!colours) count = 0;
    count = std::min<uint32_t>(count, 4);
    descriptor.flags = ClearFlags(first_slot, count, clear_depth, stencil, clear_stencil);
    descriptor.depth = depth;
    for (uint32_t i = 0; i < count; ++i) std::memcpy(descriptor.colours[i], colours[i], sizeof descriptor.colours[i]);
    Clear(&descriptor);
}

// ---------------------------------------------------------------- constants

void KZDISPLAYLIST_COMMON::SetShaderConstant(uint32_t slot, float x, float y, float z, float w) {
    if (slot >= KZDISPLAYLIST_CONSTANT_SLOTS) return;
    const float value[4] = {x, y, z, w};
    if (SameFloats(value, constant_bank[slot])) return;
    std::memcpy(constant_bank[slot], value, sizeof value);
    constant_bank_dirty = 1;
    flush_needed = 1;
}

namespace {

// Column c of a row-major 4x4 matrix as one constant slot.
void SetColumn(KZDISPLAYLIST_COMMON* list, uint32_t slot, const float* m, int c) {
    list->SetShaderConstant(slot, m[c], m[4 + c], m[8 + c], m[12 + c]);
}

}  // namespace

void KZDISPLAYLIST_COMMON::SetMatrixAt0(const float* m) {
    for (int c = 0; c < 4; ++c) SetColumn(this, c, m, c);
}
void KZDISPLAYLIST_COMMON::SetMatrixAt4(const float* m) {
    for (int c = 0; c < 4; ++c) SetColumn(this, 4 + c, m, c);
}
void KZDISPLAYLIST_COMMON::SetMatrixAt8(const float* m) {
    for (int c = 0; c < 4; ++c) SetColumn(this, 8 + c, m, c);
}
void KZDISPLAYLIST_COMMON::SetMatrix3x4At12(const float* m) {
    for (int c = 0; c < 3; ++c) SetColumn(this, 12 + c, m, c);
}
void KZDISPLAYLIST_COMMON::SetMatrix3x4At15(const float* m) {
    for (int c = 0; c < 3; ++c) SetColumn(this, 15 + c, m, c);
}
void KZDISPLAYLIST_COMMON::SetVectorAt18(const float* v) { SetShaderConstant(18, v[0], v[1], v[2], v[3]); }

void KZDisplayList_SetSceneView(KZDISPLAYLIST_COMMON* list, const KZSCENEVIEW* view) {
    if (!list || !view) return;
    list->scene_view = *view;
    KZSCENEVIEW& copy = list->scene_view;
    copy.UpdateAll();
    list->SetMatrixAt0(&copy.view_projection.m[0][0]);
    list->SetMatrixAt4(&copy.projection.m[0][0]);
    list->SetMatrixAt8(&copy.view.m[0][0]);
    list->SetMatrix3x4At12(&copy.camera.m[0][0]);
    list->SetMatrix3x4At15(&copy.inverse_projection.m[0][0]);
    list->SetVectorAt18(copy.camera.m[3]);
    uint32_t rect[6];
    copy.GetViewportRect(rect);
    list->SetShaderConstant(KZDISPLAYLIST_SLOT_VIEWPORT, float(int32_t(rect[0])), float(int32_t(rect[1])),
                            float(int32_t(rect[2])), float(int32_t(rect[3])));
    int32_t viewport[6];
    std::memcpy(viewport, rect, sizeof viewport);
    list->SetViewport(copy.full_target ? nullptr : viewport);
}

// ---------------------------------------------------------------- bindings

void KZDISPLAYLIST_COMMON::SetDeclaration(KZVERTEXDECLARATION* declaration) {
    if (declaration == pending_declaration) return;
    pending_declaration = declaration;
    flush_needed = 1;
}
void KZDISPLAYLIST_COMMON::SetVertexStreams(KZVERTEXSTREAMSET* streams) {
    if (streams == pending_streams) return;
    pending_streams = streams;
    flush_needed = 1;
}
void KZDISPLAYLIST_COMMON::SetIndexBuffer(KZINDEXBUFFER* index_buffer) {
    if (index_buffer == pending_index_buffer) return;
    pending_index_buffer = index_buffer;
    flush_needed = 1;
}
void KZDISPLAYLIST_COMMON::SetMatrices(KZDISPLAYLIST_MATRIXBLOCK* block) {
    if (block == pending_matrices) return;
    pending_matrices = block;
    flush_needed = 1;
}
void KZDISPLAYLIST_COMMON::ResetBindings() {
    pending_declaration = current_declaration = nullptr;
    pending_streams = current_streams = nullptr;
    pending_index_buffer = current_index_buffer = nullptr;
    pending_matrices = current_matrices = nullptr;
    stream_base = nullptr;
    stream_counter = 0;
    flush_needed = 1;
}

KZDISPLAYLIST_MATRIXBLOCK* KZDISPLAYLIST_COMMON::AllocateConstants(int32_t count, uint32_t minimum_bytes) {
    if (count < 0) return nullptr;
    const uint64_t data_bytes =
        (std::max<uint64_t>(minimum_bytes, uint64_t{kMatrixBytes} * static_cast<uint64_t>(count)) + 7) & ~uint64_t{7};
    uint8_t* data = AllocateTop(data_bytes + sizeof(KZDISPLAYLIST_MATRIXBLOCK), 16);
    if (!data) return nullptr;
    auto* block = reinterpret_cast<KZDISPLAYLIST_MATRIXBLOCK*>(data + data_bytes);
    *block = {stamp, count, reinterpret_cast<float*>(data), nullptr};
    // Large blocks go through a buffer of their own rather than the shared ring.
    if (count > 15)
        if (auto* list = KZ_Cast<KZDISPLAYLIST>(this))
            block->constant_buffer = list->GetConstantBuffer(kMatrixBytes * static_cast<uint32_t>(count));
    return block;
}

namespace {

constexpr float kIdentity3x4[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

}  // namespace

KZDISPLAYLIST_MATRIXBLOCK* KZDISPLAYLIST_COMMON::UploadMatrices3x4(const float (*matrices)[16], int32_t count) {
    KZDISPLAYLIST_MATRIXBLOCK* block = AllocateConstants(count, 0);
    if (!block) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        float* out = block->data + 12 * i;
        if (!matrices) {
            std::memcpy(out, kIdentity3x4, sizeof kIdentity3x4);
            continue;
        }
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 4; ++r) out[4 * c + r] = matrices[i][4 * r + c];
    }
    return block;
}

KZDISPLAYLIST_MATRIXBLOCK* KZDISPLAYLIST_COMMON::AllocateMatrices(const float* matrices, int32_t count,
                                                                 int reference) {
    if (reference) {
        auto* block = reinterpret_cast<KZDISPLAYLIST_MATRIXBLOCK*>(AllocateTop(sizeof(KZDISPLAYLIST_MATRIXBLOCK), 8));
        if (block) *block = {stamp, count, const_cast<float*>(matrices), nullptr};
        return block;
    }
    KZDISPLAYLIST_MATRIXBLOCK* block = AllocateConstants(count, 0);
    if (!block) return nullptr;
    for (int32_t i = 0; i < count; ++i)
        std::memcpy(block->data + 12 * i, matrices ? matrices + 12 * i : kIdentity3x4, kMatrixBytes);
    return block;
}

void KZDISPLAYLIST_COMMON::WriteTextureCommand(KZTEXTURE* buffer, uint32_t slot, uint32_t stage_mask,
                                               const void* data) {
    stage_mask &= kAllStages;
    if (!stage_mask) return;
    void* device_buffer = nullptr;
    uint32_t byte_size = 0;
    if (buffer) {
        NoteUse(buffer, stamp);
        int upload = 1;
        if (g_texture_link && g_texture_link->constant_buffer)
            device_buffer = g_texture_link->constant_buffer(buffer, data, stamp, &byte_size, &upload);
        if (!upload) data = nullptr;
    } else {
        data = nullptr;
    }
    uint8_t* command = WriteCommand(KZDL_OP_CONSTANT_BUFFER, KZDL_SIZE_CONSTANT_BUFFER, static_cast<uint8_t>(slot));
    if (!command) return;
    command[4] = static_cast<uint8_t>(stage_mask);
    KZDisplayList_PutPointer(command, 8, device_buffer);
    KZDisplayList_PutPointer(command, 16, data);
    KZDisplayList_Put<uint32_t>(command, 24, byte_size);
}

void KZDISPLAYLIST_COMMON::BindSampler(KZTEXTURE* texture, uint32_t slot, uint32_t stage_mask) {
    stage_mask &= kAllStages;
    if (!stage_mask) return;
    NoteUse(texture, stamp);
    uint8_t* command = WriteCommand(KZDL_OP_SAMPLER, KZDL_SIZE_SAMPLER, static_cast<uint8_t>(slot));
    if (!command) return;
    command[4] = static_cast<uint8_t>(stage_mask);
    if (texture && g_texture_link && g_texture_link->sampler_record)
        g_texture_link->sampler_record(texture, command + 8);
    else
        WriteDefaultSamplerRecord(command + 8);
}

void KZDISPLAYLIST_COMMON::BindTexture(KZTEXTURE* texture, uint32_t slot, uint32_t stage_mask,
                                       const void* texel_data) {
    stage_mask &= kAllStages;
    if (!stage_mask) return;
    NoteUse(texture, stamp);
    uint8_t* command = WriteCommand(KZDL_OP_TEXTURE, KZDL_SIZE_TEXTURE, static_cast<uint8_t>(slot));
    if (!command) return;
    command[4] = static_cast<uint8_t>(stage_mask);
    if (texture && g_texture_link && g_texture_link->texture_record) {
        int upload = 1;
        g_texture_link->texture_record(texture, texel_data, stamp, command + 8, &upload);
        KZDisplayList_PutPointer(command, 80, upload ? texel_data : nullptr);
    } else {
        WriteDefaultSamplerRecord(command + 8);
    }
}

void KZDISPLAYLIST_COMMON::BindMatrix(const float* matrix3x4) {
    uint8_t* command = WriteCommand(KZDL_OP_MATRIX, KZDL_SIZE_MATRIX, 0);
    if (command) std::memcpy(command + 4, matrix3x4, kMatrixBytes);
}

// ---------------------------------------------------------------- draws

void KZDISPLAYLIST_COMMON::Draw(uint8_t topology, uint32_t vertex_count, uint32_t first_vertex,
                                uint32_t instance_count, uint32_t first_instance) {
    drawn = 1;
    if (flush_needed) FlushState();
    if (instance_count != 1) {
        uint8_t* command = WriteCommand(KZDL_OP_DRAW_INSTANCED, KZDL_SIZE_DRAW_INSTANCED, topology);
        if (!command) return;
        KZDisplayList_Put<uint32_t>(command, 4, vertex_count);
        KZDisplayList_Put<uint32_t>(command, 8, instance_count);
        KZDisplayList_Put<uint32_t>(command, 12, first_vertex);
        KZDisplayList_Put<uint32_t>(command, 16, first_instance);
        return;
    }
    uint8_t* command = WriteCommand(KZDL_OP_DRAW, KZDL_SIZE_DRAW, topology);
    if (!command) return;
    KZDisplayList_Put<uint32_t>(command, 4, vertex_count);
    KZDisplayList_Put<uint32_t>(command, 8, first_vertex);
}

void KZDISPLAYLIST_COMMON::DrawIndexed(uint8_t topology, uint32_t index_count, uint32_t first_index,
                                       int32_t base_vertex, uint32_t instance_count, uint32_t first_instance) {
    drawn = 1;
    if (flush_needed) FlushState();
    if (instance_count != 1) {
        uint8_t* command = WriteCommand(KZDL_OP_DRAW_INDEXED_INSTANCED, KZDL_SIZE_DRAW_INDEXED_INSTANCED, topology);
        if (!command) return;
        KZDisplayList_Put<uint32_t>(command, 4, index_count);
        KZDisplayList_Put<uint32_t>(command, 8, instance_count);
        KZDisplayList_Put<uint32_t>(command, 12, first_index);
        KZDisplayList_Put<int32_t>(command, 16, base_vertex);
        KZDisplayList_Put<uint32_t>(command, 20, first_instance);
        return;
    }
    uint8_t* command = WriteCommand(KZDL_OP_DRAW_INDEXED, KZDL_SIZE_DRAW_INDEXED, topology);
    if (!command) return;
    KZDisplayList_Put<uint32_t>(command, 4, index_count);
    KZDisplayList_Put<uint32_t>(command, 8, first_index);
    KZDisplayList_Put<int32_t>(command, 12, base_vertex);
}

void KZDISPLAYLIST_COMMON::Dispatch(uint32_t x, uint32_t y, uint32_t z) {
    drawn = 1;
    if (flush_needed) FlushState();
    uint8_t* command = WriteCommand(KZDL_OP_DISPATCH, KZDL_SIZE_DISPATCH, 0);
    if (!command) return;
    KZDisplayList_Put<uint32_t>(command, 4, x);
    KZDisplayList_Put<uint32_t>(command, 8, y);
    KZDisplayList_Put<uint32_t>(command, 12, z);
}

namespace {

void WriteVertexData(KZDISPLAYLIST_COMMON* list, uint32_t stride, uint32_t bytes, const uint8_t* data) {
    uint8_t* command = list->WriteCommand(KZDL_OP_VERTEX_DATA, KZDL_SIZE_VERTEX_DATA, 0);
    if (!command) return;
    KZDisplayList_Put<uint32_t>(command, 4, stride);
    KZDisplayList_Put<uint32_t>(command, 8, bytes);
    KZDisplayList_PutPointer(command, 16, data);
}

// The executor binds the command's device buffer handle, as it does for an
// index buffer of the list's own.
bool WriteSharedIndexBuffer(KZDISPLAYLIST_COMMON* list, uint32_t buffer, uint32_t bytes) {
    if (!buffer) return false;
    uint8_t* command = list->WriteCommand(KZDL_OP_INDEX_BUFFER, KZDL_SIZE_INDEX_BUFFER, KZDL_INDEX_FORMAT_32);
    if (!command) return false;
    KZDisplayList_Put<uint32_t>(command, 8, bytes);
    KZDisplayList_Put<uint64_t>(command, 24, buffer);
    return true;
}

// Clears the bound streams, flushes, and writes the user's vertices (copied to
// the top unless they persist); false when they did not fit.
bool StartUserDraw(KZDISPLAYLIST_COMMON* list, const void* vertices, uint32_t vertex_count, uint32_t stride,
                   int persistent, const uint8_t** data) {
    list->pending_streams = nullptr;
    list->pending_index_buffer = nullptr;
    list->drawn = 1;
    if (list->flush_needed) list->FlushState();
    *data = static_cast<const uint8_t*>(vertices);
    if (!vertices) return true;
    const uint64_t bytes = uint64_t{vertex_count} * stride;
    if (bytes > UINT32_MAX) return false;
    if (!persistent) {
        uint8_t* copy = list->AllocateTop(bytes, 4);
        if (!copy) return false;
        std::memcpy(copy, vertices, bytes);
        *data = copy;
    }
    WriteVertexData(list, stride, static_cast<uint32_t>(bytes), *data);
    return true;
}

}  // namespace

void KZDISPLAYLIST_COMMON::DrawUserVertices(int32_t type, uint32_t vertex_count, const uint8_t* vertices,
                                            uint32_t stride, uint32_t instance_count) {
    if (type == kTypeFan) {
        if (vertex_count < 3) return;
        // The shared fan buffer holds 256 triangles; a longer fan goes in pieces,
        // each a copy of the centre vertex followed by the next run of the rim.
        // Vertices bound elsewhere cannot be copied: such a fan stops at 256.
        const uint32_t triangles = vertices ? vertex_count - 2 : std::min(vertex_count - 2, kFanTriangles);
        for (uint32_t done = 0; done < triangles;) {
            const uint32_t piece = std::min(triangles - done, kFanTriangles);
            if (done > 0) {
                uint8_t* copy = AllocateTop(uint64_t{piece + 2} * stride, 4);
                if (!copy) return;
                std::memcpy(copy, vertices, stride);
                std::memcpy(copy + stride, vertices + uint64_t{done + 1} * stride, uint64_t{piece + 1} * stride);
                WriteVertexData(this, stride, (piece + 2) * stride, copy);
            }
            if (!WriteSharedIndexBuffer(this, g_fan_buffer, kFanBufferBytes)) return;
            DrawIndexed(kTopologyTriangleList, piece * 3, 0, 0, instance_count, 0);
            done += piece;
        }
        return;
    }
    if (type == kTypeQuads) {
        // The shared quad buffer holds 2,048 quads; further quads use a base vertex.
        const uint32_t quads = vertex_count / 4;
        if (!WriteSharedIndexBuffer(this, g_quad_buffer, kQuadBufferBytes)) return;
        for (uint32_t done = 0; done < quads;) {
            const uint32_t piece = std::min(quads - done, kQuadCapacity);
            DrawIndexed(kTopologyTriangleList, piece * 6, 0, static_cast<int32_t>(done * 4), instance_count, 0);
            done += piece;
        }
        return;
    }
    Draw(static_cast<uint8_t>(type), vertex_count, 0, instance_count, 0);
}

void KZDisplayList_DrawUserPrimitives(KZDISPLAYLIST_COMMON* list, int32_t type, uint32_t vertex_count,
                                      const void* vertices, uint32_t stride, int persistent,
                                      uint32_t instance_count) {
    const uint8_t* data = nullptr;
    if (!StartUserDraw(list, vertices, vertex_count, stride, persistent, &data)) return;
    list->DrawUserVertices(type, vertex_count, data, stride, instance_count);
}

namespace {

void DrawUserIndexed(KZDISPLAYLIST_COMMON* list, uint8_t topology, uint32_t vertex_count, const void* vertices,
                     uint32_t stride, int vertices_persistent, const void* indices, uint32_t index_count,
                     uint32_t index_size, int indices_persistent, uint32_t instance_count) {
    const uint8_t* data = nullptr;
    if (!StartUserDraw(list, vertices, vertex_count, stride, vertices_persistent, &data)) return;
    const uint64_t index_bytes = uint64_t{index_count} * index_size;
    if (index_bytes > UINT32_MAX) return;
    const void* index_data = indices;
    if (!indices_persistent && indices) {
        uint8_t* copy = list->AllocateTop(index_bytes, 4);
        if (!copy) return;
        std::memcpy(copy, indices, index_bytes);
        index_data = copy;
    }
    uint8_t* command = list->WriteCommand(KZDL_OP_INDEX_DATA, KZDL_SIZE_INDEX_DATA,
                                          index_size == 2 ? KZDL_INDEX_FORMAT_16 : KZDL_INDEX_FORMAT_32);
    if (!command) return;
    KZDisplayList_Put<uint32_t>(command, 4, static_cast<uint32_t>(index_bytes));
    KZDisplayList_PutPointer(command, 8, index_data);
    list->DrawIndexed(topology, index_count, 0, 0, instance_count, 0);
}

}  // namespace

void KZDisplayList_DrawUserIndexed16(KZDISPLAYLIST_COMMON* list, uint8_t topology, uint32_t vertex_count,
                                     const void* vertices, uint32_t stride, int vertices_persistent,
                                     const uint16_t* indices, uint32_t index_count, int indices_persistent,
                                     uint32_t instance_count) {
    DrawUserIndexed(list, topology, vertex_count, vertices, stride, vertices_persistent, indices, index_count, 2,
                    indices_persistent, instance_count);
}

void KZDisplayList_DrawUserIndexed32(KZDISPLAYLIST_COMMON* list, uint8_t topology, uint32_t vertex_count,
                                     const void* vertices, uint32_t stride, int vertices_persistent,
                                     const uint32_t* indices, uint32_t index_count, int indices_persistent,
                                     uint32_t instance_count) {
    DrawUserIndexed(list, topology, vertex_count, vertices, stride, vertices_persistent, indices, index_count, 4,
                    indices_persistent, instance_count);
}

// ---------------------------------------------------------------- inline data

namespace {

uint8_t* AlignUp(uint8_t* address, uint32_t alignment) {
    if (alignment <= 1) return address;
    const uintptr_t a = alignment;
    return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(address) + a - 1) & ~(a - 1));
}

// Moves the cursor past inline data with a Jump, unless the data ended inside
// the room the Jump itself would take.
void JumpPast(KZDISPLAYLIST_COMMON* list, uint8_t* reserved_end, uint8_t* end) {
    if (reserved_end >= end) return;
    if (end > list->top) {
        list->overflowed = 1;
        return;
    }
    uint8_t* command = list->WriteCommand(KZDL_OP_JUMP, KZDL_SIZE_JUMP, 0);
    if (!command) return;
    KZDisplayList_PutPointer(command, 8, end);
    list->cursor = end;
}

}  // namespace

uint8_t* KZDISPLAYLIST_COMMON::ReserveInline(uint32_t alignment) {
    immediate.reserved_end = AlignUp(cursor + KZDL_SIZE_JUMP, alignment);
    return immediate.reserved_end;
}

void KZDISPLAYLIST_COMMON::CommitInline(uint8_t* end) { JumpPast(this, immediate.reserved_end, AlignUp(end, 4)); }

uint8_t* KZDISPLAYLIST_COMMON::BeginPrimitive(int32_t type, uint32_t stride) {
    immediate.type = type;
    immediate.stride = stride;
    immediate.data_start = AlignUp(cursor + KZDL_SIZE_JUMP, 4);
    immediate.reserved_end = immediate.data_start;
    return immediate.data_start;
}

void KZDISPLAYLIST_COMMON::EndPrimitive(uint32_t vertex_count) {
    if (immediate.type == 0) vertex_count = 0;
    uint8_t* data = immediate.data_start;
    const uint32_t stride = immediate.stride;
    const int32_t type = immediate.type;
    const uint64_t bytes = uint64_t{stride} * vertex_count;
    if (data && bytes <= static_cast<uint64_t>(top - data)) {
        JumpPast(this, immediate.reserved_end, AlignUp(data + bytes, 4));
    } else if (data && vertex_count) {
        overflowed = 1;
        vertex_count = 0;
    }
    immediate.type = 0;
    immediate.stride = 0;
    immediate.data_start = nullptr;
    if (vertex_count == 0 || overflowed) return;
    immediate.last_data = data;
    immediate.last_bytes = static_cast<uint32_t>(bytes);
    immediate.last_count = vertex_count;
    pending_streams = nullptr;
    pending_index_buffer = nullptr;
    drawn = 1;
    if (flush_needed) FlushState();
    WriteVertexData(this, stride, static_cast<uint32_t>(bytes), data);
    DrawUserVertices(type, vertex_count, data, stride, 1);
}

// ---------------------------------------------------------------- pooled constant buffers

KZDISPLAYLIST::~KZDISPLAYLIST() {
    ReturnConstantBuffers();
    for (int32_t c = 0; c < class_count; ++c) {
        while (KZDISPLAYLIST_CONSTANT_BUFFER_NODE* node = classes[c].free) {
            classes[c].free = node->next;
            if (g_texture_link && g_texture_link->destroy_constant_buffer)
                g_texture_link->destroy_constant_buffer(node->texture);
            KZHeap_Free(node);
        }
    }
    KZHeap_Free(classes);
}

KZTEXTURE* KZDISPLAYLIST::GetConstantBuffer(uint32_t byte_size) {
    const uint32_t size = (byte_size + 15) & ~15u;
    KZDISPLAYLIST_CONSTANT_BUFFER_CLASS* found = nullptr;
    for (int32_t c = 0; c < class_count && !found; ++c)
        if (classes[c].size == size) found = &classes[c];
    if (!found) {
        auto* grown = static_cast<KZDISPLAYLIST_CONSTANT_BUFFER_CLASS*>(
            KZHeap_AllocateFrom(sizeof(KZDISPLAYLIST_CONSTANT_BUFFER_CLASS) * (class_count + 1u), KZDisplayList_GetHeap(),
                                0, KZ_FILE_HASH, __LINE__, 0, 0));
        if (!grown) return nullptr;
        if (class_count) std::memcpy(grown, classes, sizeof(KZDISPLAYLIST_CONSTANT_BUFFER_CLASS) * class_count);
        KZHeap_Free(classes);
        classes = grown;
        found = &classes[class_count++];
        *found = {size, nullptr, nullptr};
    }
    KZDISPLAYLIST_CONSTANT_BUFFER_NODE* node = found->free;
    if (node) {
        found->free = node->next;
    } else {
        if (!g_texture_link || !g_texture_link->create_constant_buffer) return nullptr;
        node = static_cast<KZDISPLAYLIST_CONSTANT_BUFFER_NODE*>(
            KZHeap_AllocateFrom(sizeof *node, KZDisplayList_GetHeap(), 0, KZ_FILE_HASH, __LINE__, 0, 0));
        if (!node) return nullptr;
        *node = {nullptr, size, g_texture_link->create_constant_buffer(size / 16)};
        if (!node->texture) {
            KZHeap_Free(node);
            return nullptr;
        }
    }
    node->next = found->in_use;
    found->in_use = node;
    return node->texture;
}

void KZDISPLAYLIST::ReturnConstantBuffers() {
    for (int32_t c = 0; c < class_count; ++c) {
        while (KZDISPLAYLIST_CONSTANT_BUFFER_NODE* node = classes[c].in_use) {
            classes[c].in_use = node->next;
            node->next = classes[c].free;
            classes[c].free = node;
        }
    }
}
