#include "kzlibrary/graphics/kzdrawprim.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffectdraw.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/thread/kzticks.h"
#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kzvertexstream.h"
#include "kzlibrary/scene/kzprepareddraw.h"

namespace {

struct DrawPrimState {
    uint8_t coloured_elements[3][KZVERTEXELEMENT_SIZE];
    uint8_t lit_elements[3][KZVERTEXELEMENT_SIZE];
    KZVERTEXDECLARATION coloured;
    KZVERTEXDECLARATION lit;
    std::atomic<uint64_t> bytes_drawn{0};
    std::atomic<int> init_count{0};
};

DrawPrimState g_prim;

void ResetCounters() { g_prim.bytes_drawn.store(0); }
void EndOfFrame() {}

uint32_t BySampleCount(uint32_t count, uint32_t two, uint32_t four, uint32_t eight, uint32_t other) {
    return count == 2 ? two : count == 4 ? four : count == 8 ? eight : other;
}

bool IsDepthWithStencil(int32_t format) { return format == 20 || format == 45 || format == 118; }

bool HasSignedOrIntegerChannel(int32_t format) {
    const KZTEXEL_DXGI_PROPERTIES* info = KZFormat_GetInfo(static_cast<uint32_t>(format));
    if (!info) return false;
    for (uint8_t kind : info->channel_types)
        if (kind == 4 || kind == 5) return true;
    return false;
}

bool IsCube(const KZTEXTURE* texture) {
    const uint32_t kind = texture->GetKind();
    return kind == KZTEXTURE_KIND_CUBE || kind == KZTEXTURE_KIND_CUBE_ARRAY;
}

bool DrawIsMultisampled(const KZTEXTURE* texture) {
    return texture->GetSampleCount() > 1 || texture->sample_quality != 0;
}

// The choices both forms share before their last step; -1 when none applies.
int32_t ChooseByTexture(const PRIM_MATERIAL& material, bool depth_formats_qualify, const float* first_row) {
    const KZTEXTURE* texture = material.texture;
    const uint32_t samples = texture->GetSampleCount();
    const bool array = texture->array_size > 1;
    const bool depth = IsDepthWithStencil(texture->format);
    if ((!depth || depth_formats_qualify) && HasSignedOrIntegerChannel(texture->format) && !IsCube(texture) &&
        !array) {
        const float zeros[4] = {};
        if (!(depth && first_row && std::memcmp(first_row, zeros, sizeof zeros) != 0))
            return static_cast<int32_t>(BySampleCount(samples, 11, 10, 14, 3));
        return static_cast<int32_t>(BySampleCount(samples, 7, 13, 2, 4));
    }
    if (DrawIsMultisampled(texture)) return static_cast<int32_t>(BySampleCount(samples, 7, 13, 2, 4));
    if (texture->GetKind() == KZTEXTURE_KIND_2D_ARRAY || (IsCube(texture) && (material.flags & PRIM_MATERIAL_PREFER_PLAIN)))
        return 1;
    return -1;
}

}  // namespace

uint32_t PRIM_MATERIAL::ChooseEffect(int use_vertex_colours) const {
    if (!texture) return 8;
    const int32_t chosen = ChooseByTexture(*this, false, nullptr);
    if (chosen >= 0) return static_cast<uint32_t>(chosen);
    if (use_vertex_colours) return 5;
    if (flags & PRIM_MATERIAL_PREFER_PLAIN) return 8;
    if (IsCube(texture)) return 12;
    return texture->array_size > 1 ? 6 : 8;
}

uint32_t PRIM_MATERIAL::ChooseEffectWithColorMatrix(const float* matrix_rows, const float* offset) const {
    if (!texture) return 8;
    const int32_t chosen = ChooseByTexture(*this, true, matrix_rows);
    if (chosen >= 0) return static_cast<uint32_t>(chosen);
    if ((flags & PRIM_MATERIAL_PREFER_PLAIN) || (!matrix_rows && !offset)) return 0;
    if (IsCube(texture)) return 15;
    return texture->array_size > 1 ? 10 : 0;
}

void DrawPrim_Init() {
    if (g_prim.init_count.fetch_add(1) != 0) return;
    KZVertexElement_Init(g_prim.coloured_elements[0], KZStringCrcConst("POSITION"), 1, 0, 3, 32);
    KZVertexElement_Init(g_prim.coloured_elements[1], KZStringCrcConst("COLOR"), 1, 0, 4, 8);
    KZVertexElement_Init(g_prim.coloured_elements[2], KZStringCrcConst("TEXCOORD"), 1, 0, 2, 32);
    KZVertexDeclaration_Init(&g_prim.coloured, &g_prim.coloured_elements[0][0], 3, 1);
    KZVertexElement_Init(g_prim.lit_elements[0], KZStringCrcConst("POSITION"), 1, 0, 3, 32);
    KZVertexElement_Init(g_prim.lit_elements[1], KZStringCrcConst("NORMAL"), 1, 0, 3, 32);
    KZVertexElement_Init(g_prim.lit_elements[2], KZStringCrcConst("TEXCOORD"), 1, 0, 2, 32);
    KZVertexDeclaration_Init(&g_prim.lit, &g_prim.lit_elements[0][0], 3, 1);
    KZScreen_AddFrameCallback(ResetCounters, 1);
    KZScreen_AddSecondaryFrameCallback(EndOfFrame, 1);
}

const KZVERTEXDECLARATION* DrawPrim_GetColouredTexturedDeclaration() { return &g_prim.coloured; }
const KZVERTEXDECLARATION* DrawPrim_GetLitTexturedDeclaration() { return &g_prim.lit; }
uint64_t DrawPrim_GetBytesDrawn() { return g_prim.bytes_drawn.load(); }

const void* AttributeList_Find(const void* list, string_crc name_hash) {
    if (!list) return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(list);
    uint32_t count;
    std::memcpy(&count, bytes, sizeof count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = bytes + 8 + 48 * uint64_t{i};
        string_crc hash;
        std::memcpy(&hash, entry + 28, sizeof hash);
        if (hash == name_hash) return entry + 8;
    }
    return nullptr;
}

// ---------------------------------------------------------------- immediate batches

namespace {

struct Batch {
    KZDISPLAYLIST_COMMON* list = nullptr;
    KZEFFECT_BINDING* effect = nullptr;
    const KZVERTEXDECLARATION* declaration = nullptr;
    uint64_t begin_ticks = 0;
    int32_t passes = 0;
    uint8_t* memory = nullptr;
    uint32_t stride = 0;
    int32_t kind = 0;
};

Batch g_batch;

int32_t CountPasses(KZDISPLAYLIST_COMMON* list) {
    return g_batch.effect ? KZEffectBinding_CountPasses(g_batch.effect, list) : 1;
}

// One effect command per pass, so each draw after it runs with that pass.
void ApplyPass(int32_t pass) {
    if (g_batch.effect) KZEffectBinding_ApplyPass(g_batch.effect, g_batch.list, pass);
}

// Effects with a "ViewProjection" parameter draw the world through the list's
// scene view; the others draw their vertices as placed.
void UseSceneView(KZDISPLAYLIST_COMMON* list, KZEFFECT_BINDING* effect) {
    if (effect) {
        KZEffectBinding_SetParameterMatricesByName(effect, KZStringCrcConst("ViewProjection"), 0, 1,
                                                   &list->scene_view.view_projection.m[0][0]);
    }
}

void RecordEffect(KZDISPLAYLIST_COMMON* list, KZEFFECT_BINDING* effect) {
    UseSceneView(list, effect);
    g_batch.list = list;
    g_batch.effect = effect;
    g_batch.begin_ticks = KZSystem_GetTicks();
    g_batch.passes = CountPasses(list);
}

void UseConstantsAndDeclaration(KZDISPLAYLIST_COMMON* list, const KZVERTEXDECLARATION* declaration,
                                KZDISPLAYLIST_MATRIXBLOCK* constants) {
    if (!constants) constants = list->UploadMatrices3x4(nullptr, 1);
    if (constants) list->SetMatrices(constants);
    list->SetDeclaration(const_cast<KZVERTEXDECLARATION*>(declaration));
}

// One draw of prepared or batch vertices (and indices) with the current pass.
// Vertices inside the list stay put (in_list); the caller's are copied in.
void DrawVertices(KZDISPLAYLIST_COMMON* list, int32_t kind, const uint8_t* vertices, uint32_t count, uint32_t stride,
                  const void* indices, uint32_t index_count, uint32_t index_size, int in_list) {
    if (index_count == 0) {
        KZDisplayList_DrawUserPrimitives(list, kind, count, vertices, stride, in_list, 1);
    } else if (index_size == 16) {
        KZDisplayList_DrawUserIndexed16(list, uint8_t(kind), count, vertices, stride, in_list,
                                        static_cast<const uint16_t*>(indices), index_count, 0, 1);
    } else if (index_size == 32) {
        KZDisplayList_DrawUserIndexed32(list, uint8_t(kind), count, vertices, stride, in_list,
                                        static_cast<const uint32_t*>(indices), index_count, 0, 1);
    }
}

}  // namespace

uint8_t* DrawPrim_Start(int32_t kind, const KZVERTEXDECLARATION* declaration, KZDISPLAYLIST_MATRIXBLOCK* constants) {
    KZDISPLAYLIST_COMMON* list = g_batch.list;
    if (!list || !declaration) return nullptr;
    if (g_batch.memory && g_batch.passes > 1) list->CommitInline(g_batch.memory);
    UseConstantsAndDeclaration(list, declaration, constants);
    g_batch.declaration = declaration;
    g_batch.stride = declaration->stride;
    g_batch.kind = g_batch.passes > 0 ? kind : 0;
    if (g_batch.passes > 1) {
        g_batch.memory = list->ReserveInline(16);
    } else {
        if (g_batch.passes == 1) ApplyPass(0);
        g_batch.memory = list->BeginPrimitive(g_batch.kind, g_batch.stride);
    }
    return g_batch.memory;
}

uint8_t* DrawPrim_Begin(int32_t kind, const KZVERTEXDECLARATION* declaration, KZEFFECT_BINDING* effect,
                        KZDISPLAYLIST_MATRIXBLOCK* constants) {
    KZDISPLAYLIST_COMMON* list = KZScreen_GetDisplayList();
    if (!list) return nullptr;
    RecordEffect(list, effect);
    return DrawPrim_Start(kind, declaration, constants);
}

uint64_t DrawPrim_End(uint32_t count) {
    if (!g_batch.memory || !g_batch.list) return 0;
    KZDISPLAYLIST_COMMON* list = g_batch.list;
    g_prim.bytes_drawn.fetch_add(uint64_t{count} * g_batch.stride);
    if (g_batch.passes > 1) {
        list->CommitInline(g_batch.memory + uint64_t{count} * g_batch.stride);
        for (int32_t pass = 0; count > 0 && pass < g_batch.passes; ++pass) {
            ApplyPass(pass);
            DrawVertices(list, g_batch.kind, g_batch.memory, count, g_batch.stride, nullptr, 0, 0, 1);
        }
    } else {
        list->EndPrimitive(count);
    }
    g_batch.memory = nullptr;
    return KZSystem_GetTicks() - g_batch.begin_ticks;
}

uint8_t* DrawPrim_Restart(uint32_t count, int32_t kind) {
    if (count == 0 && g_batch.memory) return g_batch.memory;
    const KZVERTEXDECLARATION* declaration = g_batch.declaration;
    DrawPrim_End(count);
    g_batch.begin_ticks = KZSystem_GetTicks();
    return DrawPrim_Start(kind, declaration, nullptr);
}

void DrawPrim_Draw(int32_t kind, const KZVERTEXDECLARATION* declaration, KZEFFECT_BINDING* effect,
                   KZDISPLAYLIST_MATRIXBLOCK* constants, const void* vertices, uint32_t vertex_count,
                   uint32_t vertex_offset, const void* indices, uint32_t index_count, uint32_t index_offset,
                   uint32_t index_size) {
    KZDISPLAYLIST_COMMON* list = KZScreen_GetDisplayList();
    if (!list || !declaration || !vertices) return;
    RecordEffect(list, effect);
    UseConstantsAndDeclaration(list, declaration, constants);
    const uint32_t stride = declaration->stride;
    const auto* first_vertex = static_cast<const uint8_t*>(vertices) + uint64_t{vertex_offset} * stride;
    const uint32_t index_bytes = index_size / 8;
    const void* first_index =
        indices ? static_cast<const uint8_t*>(indices) + uint64_t{index_offset} * index_bytes : nullptr;
    for (int32_t pass = 0; pass < g_batch.passes; ++pass) {
        ApplyPass(pass);
        DrawVertices(list, kind, first_vertex, vertex_count, stride, first_index, first_index ? index_count : 0,
                     index_size, 0);
    }
    g_prim.bytes_drawn.fetch_add(uint64_t{vertex_count} * stride);
}

void DrawPrim_DrawIndexed16(int32_t kind, const KZVERTEXDECLARATION* declaration, KZEFFECT_BINDING* effect,
                            KZDISPLAYLIST_MATRIXBLOCK* constants, const void* vertices, uint32_t vertex_count,
                            uint32_t vertex_offset, const uint16_t* indices, uint32_t index_count,
                            uint32_t index_offset) {
    DrawPrim_Draw(kind, declaration, effect, constants, vertices, vertex_count, vertex_offset, indices, index_count,
                  index_offset, 16);
}

uint8_t* DrawPrim_BeginTextured(int32_t kind, KZEFFECT_BINDING* effect, const float* world) {
    KZDISPLAYLIST_COMMON* list = KZScreen_GetDisplayList();
    if (!list) return nullptr;
    KZDISPLAYLIST_MATRIXBLOCK* constants = nullptr;
    if (world) {
        float matrix[1][16];
        std::memcpy(matrix[0], world, sizeof matrix[0]);
        constants = list->UploadMatrices3x4(matrix, 1);
    }
    return DrawPrim_Begin(kind, &g_prim.coloured, effect, constants);
}

void DrawPrim_DrawPrepared(const KZPREPARED_DRAW* draw, KZEFFECT_BINDING* effect) {
    KZDISPLAYLIST_COMMON* list = KZScreen_GetDisplayList();
    if (!list || !draw) return;
    RecordEffect(list, effect);
    for (int32_t pass = 0; pass < g_batch.passes; ++pass) {
        ApplyPass(pass);
        if (draw->index_count == 0) {
            list->Draw(draw->kind, draw->vertex_count, draw->first_vertex, draw->instance_count, 0);
        } else {
            list->DrawIndexed(draw->kind, draw->index_count, draw->first_index, draw->base_vertex,
                              draw->instance_count, 0);
        }
    }
}

// ---------------------------------------------------------------- reusable batches

namespace {

const uint8_t* FindElement(const KZVERTEXDECLARATION* declaration, string_crc semantic) {
    for (uint32_t i = 0; i < declaration->element_count; ++i) {
        const uint8_t* element = declaration->elements + uint64_t{i} * KZVERTEXELEMENT_SIZE;
        string_crc name;
        std::memcpy(&name, element, sizeof name);
        if (name == semantic) return element;
    }
    return nullptr;
}

void WriteComponent(uint8_t* to, uint32_t bits, float value) {
    if (bits == 32) {
        std::memcpy(to, &value, sizeof value);
    } else if (bits == 8) {
        *to = static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
}

}  // namespace

uint8_t* PRIM_BATCH::Begin(int32_t kind, uint32_t new_count) {
    if (flags & OPEN) {
        if (flags & ENDED_FLAGS) {
            DrawPrim_End(count);
            memory = nullptr;
        } else {
            memory = DrawPrim_Restart(count, kind);
        }
    }
    count = new_count;
    if (!declaration) declaration = DrawPrim_GetColouredTexturedDeclaration();
    if (!memory) {
        KZDISPLAYLIST_COMMON* list = KZScreen_GetDisplayList();
        KZDISPLAYLIST_MATRIXBLOCK* batch_constants = constants;
        if (!batch_constants && list) {
            const float(*rows)[16] = reinterpret_cast<const float(*)[16]>(matrix);
            batch_constants = list->UploadMatrices3x4(rows, 1);
        }
        memory = DrawPrim_Begin(kind, declaration, effect, batch_constants);
    }
    flags = (flags | OPEN) & ~ENDED_FLAGS;
    return memory;
}

void PRIM_BATCH::End() {
    if (flags & OPEN) {
        DrawPrim_End(count);
        memory = nullptr;
        count = 0;
    }
    flags = (flags & ~OPEN) | ENDED_FLAGS;
}

void PRIM_BATCH::SetAttribute(uint32_t first_vertex, string_crc semantic, const float* source, uint32_t vertex_count,
                              uint32_t source_stride) {
    if (!memory || !declaration || !source) return;
    const uint8_t* element = FindElement(declaration, semantic);
    if (!element) return;
    const uint32_t components = element[KZVERTEXELEMENT_FORMAT_OFFSET];
    const uint32_t bits = element[KZVERTEXELEMENT_FORMAT_OFFSET + 1];
    const uint32_t offset = KZVertexElement_GetOffset(element);
    for (uint32_t v = 0; v < vertex_count; ++v) {
        uint8_t* to = memory + uint64_t{first_vertex + v} * declaration->stride + offset;
        const float* from = source + uint64_t{v} * source_stride;
        for (uint32_t c = 0; c < components; ++c) WriteComponent(to + c * (bits / 8), bits, from[c]);
    }
}
