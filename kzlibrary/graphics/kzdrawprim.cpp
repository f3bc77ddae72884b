#include "kzlibrary/graphics/kzdrawprim.h"

#include <atomic>
#include <cstring>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kzvertexstream.h"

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

bool IsMultisampled(const KZTEXTURE* texture) {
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
    if (IsMultisampled(texture)) return static_cast<int32_t>(BySampleCount(samples, 7, 13, 2, 4));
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
