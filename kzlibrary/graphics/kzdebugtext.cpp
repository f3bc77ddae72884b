#include "kzlibrary/graphics/kzdebugtext.h"

#include <algorithm>
#include <cstring>

#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffectdraw.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzbuiltineffects.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzvertexstream.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/math/kzmath_types.h"
#include "kzlibrary/png/kzpng.h"
#include "kzlibrary/scene/kzsceneview.h"
#include "platform/rhi/plat_rhi.h"

namespace {

constexpr uint32_t kPixelStage = 1u << 4;
constexpr uint32_t kTabCells = 4;
constexpr uint32_t kTabPenUnits = kTabCells * KZDEBUGTEXT_CELL_WIDTH;
constexpr uint32_t kFontBytes = KZDEBUGTEXT_FONT_WIDTH * KZDEBUGTEXT_FONT_HEIGHT;
constexpr uint32_t kBlank = 0x20;

KZDEBUGTEXT_EFFECT g_effect;
int32_t g_font_calls = 0;
KZTEXTURE* g_font_texture = nullptr;
uint8_t* g_font_texels = nullptr;
KZDEBUGTEXT_VIEW_SOURCE g_view_source = nullptr;

// Characters are compared whole (a wide U+010A is not a line feed); only the
// glyph takes the low byte.
uint32_t CharacterAt(const void* text, uint32_t step, uint32_t index) {
    const auto* bytes = static_cast<const uint8_t*>(text) + uint64_t{index} * step;
    if (step == 2) {
        kzwchar wide;
        std::memcpy(&wide, bytes, sizeof wide);
        return wide;
    }
    return *bytes;
}

uint64_t NextTabStop(uint64_t cells) { return (cells / kTabCells + 1) * kTabCells; }

struct Line {
    uint32_t first;
    uint32_t end;  // the line feed or the text's end
    uint32_t characters;
    uint64_t cells;  // wide enough that no text can wrap it
};

Line ReadLine(const void* text, uint32_t step, uint32_t count, uint32_t first) {
    Line line{first, first, 0, 0};
    for (; line.end < count; ++line.end) {
        const uint32_t c = CharacterAt(text, step, line.end);
        if (c == '\n') break;
        ++line.characters;
        line.cells = c == '\t' ? NextTabStop(line.cells) : line.cells + 1;
    }
    return line;
}

uint16_t* EmitCell(uint16_t* out, int32_t pen_x, int32_t pen_y, uint32_t code) {
    out[0] = static_cast<uint16_t>(((pen_x >> 2) << 4) | (code & 0xF));
    out[1] = static_cast<uint16_t>(((pen_y >> 2) << 4) | ((code >> 4) & 0xF));
    return out + 2;
}

int32_t LineStartX(uint32_t flags, int32_t block_width, uint32_t characters) {
    const int32_t spare = block_width - static_cast<int32_t>(KZDEBUGTEXT_CELL_WIDTH * characters);
    int32_t x = 0;
    if (flags & KZDEBUGTEXT_CENTRE_LINES)
        x = spare / 2;
    else if (flags & KZDEBUGTEXT_RIGHT_ALIGN_LINES)
        x = spare;
    if (flags & KZDEBUGTEXT_BACKGROUND_BOX) x -= static_cast<int32_t>(KZDEBUGTEXT_CELL_WIDTH);
    if (flags & KZDEBUGTEXT_CENTRE_BLOCK_X) x -= block_width / 2;
    return x;
}

int32_t FirstLineY(uint32_t flags, uint32_t lines) {
    if (flags & KZDEBUGTEXT_CENTRE_BLOCK_Y) return -8 * static_cast<int32_t>(lines);
    if (flags & KZDEBUGTEXT_RAISE) return -12;
    return 0;
}

// Trailing line feeds draw nothing.
uint32_t TrimmedLength(const void* text, uint32_t step) {
    uint32_t length = 0;
    while (CharacterAt(text, step, length) != 0) ++length;
    while (length > 0 && CharacterAt(text, step, length - 1) == '\n') --length;
    return length;
}

void BuildTransform(KZMATRIX* out, float x, float y, float z, const KZMATRIX* matrix, uint32_t flags) {
    static const KZMATRIX kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    *out = matrix ? *matrix : kIdentity;
    if (flags & KZDEBUGTEXT_BILLBOARD) {
        KZSCENEVIEW* view = g_view_source ? g_view_source() : KZSceneView_GetDefaultView();
        KZMATRIX orientation = kIdentity;
        if (view) {
            view->UpdateCameraFrame();
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) orientation.m[r][c] = view->camera.m[r][c];
        }
        if (matrix) {
            KZMATRIX product{};
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    for (int k = 0; k < 4; ++k) product.m[r][c] += orientation.m[r][k] * matrix->m[k][c];
            orientation = product;
        }
        *out = orientation;
    }
    out->m[3][0] += x;
    out->m[3][1] += y;
    out->m[3][2] += z;
    if (!(flags & KZDEBUGTEXT_KEEP_Y_AXIS))
        for (float& value : out->m[1]) value = -value;
}

void Print(const void* text, uint32_t step, float x, float y, float z, uint32_t colour, uint32_t background,
           const KZMATRIX* matrix, KZDEBUGTEXT_EFFECT* effect, uint32_t flags, uint32_t third) {
    if (!text) return;
    const uint32_t length = TrimmedLength(text, step);
    if (length == 0) return;
    KZMATRIX transform;
    BuildTransform(&transform, x, y, z, matrix, flags);
    if (!(flags & KZDEBUGTEXT_THIRD_COLOUR)) third = background;
    if ((background >> 24) == 0) flags &= ~KZDEBUGTEXT_BACKGROUND_BOX;
    if (!effect) effect = &g_effect;
    effect->render_state_90 = flags & KZDEBUGTEXT_STATE_90;
    effect->texture = g_font_texture;
    effect->SetParameterWord(KZDEBUGTEXT_FOREGROUND, colour);
    effect->SetParameterWord(KZDEBUGTEXT_BACKGROUND, background);
    effect->SetParameterWord(KZDEBUGTEXT_THIRD, third);
    KZDebugText_Draw(text, step, length, &transform, effect, flags);
}

}  // namespace

int KZDEBUGTEXT_EFFECT::SetParameterWord(string_crc name, uint32_t value) {
    switch (name) {
    case KZDEBUGTEXT_FOREGROUND: foreground = value; return 1;
    case KZDEBUGTEXT_BACKGROUND: background = value; return 1;
    case KZDEBUGTEXT_THIRD: third = value; return 1;
    default: return 0;
    }
}

void KZDEBUGTEXT_EFFECT::ApplyPass(KZDISPLAYLIST_COMMON* list) {
    if (!binding || !binding->effect) {
        if (texture) list->BindTexture(texture, 0, kPixelStage, nullptr);
        return;
    }
    KZEffectBinding_SetParameterWords(binding, KZDEBUGTEXT_FOREGROUND, 0, 1, &foreground);
    KZEffectBinding_SetParameterWords(binding, KZDEBUGTEXT_BACKGROUND, 0, 1, &background);
    KZEffectBinding_SetParameterWords(binding, KZDEBUGTEXT_THIRD, 0, 1, &third);
    KZEffectBinding_SetParameterMatricesByName(binding, KZStringCrcConst("ViewProjection"), 0, 1,
                                               &list->scene_view.view_projection.m[0][0]);
    if (texture) KZEffectBinding_SetTextureByName(binding, KZStringCrcConst("Font"), texture);
    list->SetDeclaration(const_cast<KZVERTEXDECLARATION*>(KZDebugText_GetDeclaration()));
    if (KZEffectBinding_CountPasses(binding, list) > 0) KZEffectBinding_ApplyPass(binding, list, 0);
}

namespace {
// The effect module's shutdown frees the effect the binding stands on: the
// binding goes first and is made again when next asked for.
void ReleaseEffectBinding() {
    if (!g_effect.binding) return;
    KZEffectBinding_Release(g_effect.binding);
    delete g_effect.binding;
    g_effect.binding = nullptr;
}
}  // namespace

void KZDebugText_InitEffect() {
    // Built with the other effects when the device starts.
    if (g_effect.binding) return;
    g_effect.binding = KZBuiltinEffects_InitEmbedded("KZDebugText");
    if (g_effect.binding) KZEffect_AddShutdownHook(ReleaseEffectBinding);
}

const KZVERTEXDECLARATION* KZDebugText_GetDeclaration() {
    static uint8_t element[KZVERTEXELEMENT_SIZE];
    static KZVERTEXDECLARATION declaration = [] {
        KZVERTEXDECLARATION made{};
        KZVertexElement_Init(element, KZStringCrcConst("POSITION"), 1, 0, 4, 8);
        KZVertexDeclaration_Init(&made, element, 1, 1);
        return made;
    }();
    return &declaration;
}

KZDEBUGTEXT_EFFECT* KZDebugText_GetEffect() { return &g_effect; }

bool KZDebugText_DecodeFont(uint8_t* texels) {
    constexpr uint64_t kPitch = KZDEBUGTEXT_FONT_WIDTH * 4;
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<uint8_t*>(KZDEBUGTEXT_FONT_PNG), KZDEBUGTEXT_FONT_PNG_SIZE, 0, false, true, 1, false);
    KZPNG_IMAGE image;
    if (!image.Read(&stream, true) || image.GetWidth() != KZDEBUGTEXT_FONT_WIDTH ||
        image.GetHeight() != KZDEBUGTEXT_FONT_HEIGHT)
        return false;
    auto* rgba = static_cast<uint8_t*>(KZ_ALLOCATE(kPitch * KZDEBUGTEXT_FONT_HEIGHT));
    if (!rgba) return false;
    const bool decoded = image.DecodeRgba8(rgba, kPitch);
    if (decoded)
        for (uint32_t i = 0; i < kFontBytes; ++i) texels[i] = rgba[4 * i];
    KZHeap_Free(rgba);
    return decoded;
}

void KZDebugText_InitFont() {
    if (g_font_calls++ > 0) return;
    g_effect.state_word &= ~1u;
    KZDebugText_InitEffect();
    plat::rhi::Device* device = KZGraphics_GetDevice();
    if (device && device->GetFeatureLevel() < KZDEBUGTEXT_VARIANT_FEATURE_LEVEL)
        g_effect.variant = KZDEBUGTEXT_LOW_FEATURE_VARIANT;
    KZTexture_InitModule();
    g_font_texels = static_cast<uint8_t*>(KZ_ALLOCATE(kFontBytes));
    if (!g_font_texels) return;
    std::memset(g_font_texels, 0, kFontBytes);
    // A font that cannot be decoded still gives a (blank) texture to draw with.
    KZDebugText_DecodeFont(g_font_texels);
    // Kept for the life of the process: display lists may refer to it at exit.
    g_font_texture = new KZTEXTURE;
    KZTexture_Create(g_font_texture, KZDEBUGTEXT_FONT_FORMAT, KZDEBUGTEXT_FONT_WIDTH, KZDEBUGTEXT_FONT_HEIGHT, 1, 1, 1,
                     g_font_texels, 5, KZTEXTURE_ROLE_SAMPLED, nullptr, KZ_FILE_HASH, KZ_FILE_HASH, __LINE__);
    g_effect.texture = g_font_texture;
}

KZTEXTURE* KZDebugText_GetFontTexture() { return g_font_texture; }
void KZDebugText_SetFontTexture(KZTEXTURE* texture) { g_font_texture = texture; }
const uint8_t* KZDebugText_GetFontTexels() { return g_font_texels; }

void KZDebugText_SetViewSource(KZDEBUGTEXT_VIEW_SOURCE source) { g_view_source = source; }

void KZDebugText_Print(const char* text, float x, float y, float z, uint32_t colour, uint32_t background,
                       const KZMATRIX* matrix, KZDEBUGTEXT_EFFECT* effect, uint32_t flags, uint32_t third) {
    Print(text, 1, x, y, z, colour, background, matrix, effect, flags, third);
}

void KZDebugText_PrintWide(const kzwchar* text, float x, float y, float z, uint32_t colour, uint32_t background,
                           const KZMATRIX* matrix, KZDEBUGTEXT_EFFECT* effect, uint32_t flags, uint32_t third) {
    Print(text, 2, x, y, z, colour, background, matrix, effect, flags, third);
}

KZDEBUGTEXT_MEASURE KZDebugText_Measure(const void* text, uint32_t step, uint32_t count, uint32_t flags) {
    KZDEBUGTEXT_MEASURE measure{0, 0, 0};
    if (!text || count == 0) return measure;
    const uint32_t margins = (flags & KZDEBUGTEXT_BACKGROUND_BOX) ? 2 : 0;
    uint64_t widest = 0, cells = 0;
    for (uint32_t first = 0;;) {
        const Line line = ReadLine(text, step, count, first);
        ++measure.lines;
        if (line.cells > widest) widest = line.cells;
        cells += line.cells + margins;
        if (line.end >= count) break;
        first = line.end + 1;
    }
    // Saturated: a count this large never fits a display list, so it is
    // never emitted.
    measure.widest = static_cast<uint32_t>(std::min<uint64_t>(widest, UINT32_MAX));
    measure.cells = static_cast<uint32_t>(std::min<uint64_t>(cells, UINT32_MAX));
    return measure;
}

uint16_t* KZDebugText_EmitGlyphs(uint16_t* out, uint32_t step, uint32_t count, uint32_t widest, uint32_t lines,
                                 uint32_t flags, const void* text) {
    if (!text || count == 0) return out;
    const int32_t block_width = static_cast<int32_t>(KZDEBUGTEXT_CELL_WIDTH * widest);
    const bool box = (flags & KZDEBUGTEXT_BACKGROUND_BOX) != 0;
    int32_t pen_y = FirstLineY(flags, lines);
    for (uint32_t first = 0;; pen_y += KZDEBUGTEXT_LINE_HEIGHT) {
        const Line line = ReadLine(text, step, count, first);
        int32_t pen_x = LineStartX(flags, block_width, line.characters);
        if (box) {
            out = EmitCell(out, pen_x, pen_y, kBlank);
            pen_x += KZDEBUGTEXT_CELL_WIDTH;
        }
        // Tab stops count from the line's first character, so a line takes
        // exactly the cells it was measured with.
        const int32_t line_x = pen_x;
        for (uint32_t i = line.first; i < line.end; ++i) {
            const uint32_t c = CharacterAt(text, step, i);
            if (c == '\t') {
                const int32_t stop =
                    line_x + static_cast<int32_t>(NextTabStop(static_cast<uint32_t>(pen_x - line_x) / 8) * 8);
                for (; pen_x < stop; pen_x += KZDEBUGTEXT_CELL_WIDTH) out = EmitCell(out, pen_x, pen_y, kBlank);
                continue;
            }
            out = EmitCell(out, pen_x, pen_y, c == 0 ? kBlank : (c & 0xFF));
            pen_x += KZDEBUGTEXT_CELL_WIDTH;
        }
        if (box) out = EmitCell(out, pen_x, pen_y, kBlank);
        if (line.end >= count) break;
        first = line.end + 1;
    }
    return out;
}

void KZDebugText_Draw(const void* text, uint32_t step, uint32_t count, const KZMATRIX* transform,
                      KZDEBUGTEXT_EFFECT* effect, uint32_t flags) {
    KZDISPLAYLIST* list = KZScreen_GetDisplayList();
    if (!list || !text || count == 0) return;
    if (!effect) effect = &g_effect;
    const KZDEBUGTEXT_MEASURE measure = KZDebugText_Measure(text, step, count, flags);
    if (measure.cells == 0) return;
    effect->ApplyPass(list);
    list->SetMatrices(list->UploadMatrices3x4(transform ? reinterpret_cast<const float(*)[16]>(transform->m) : nullptr, 1));
    auto* vertices = reinterpret_cast<uint16_t*>(list->BeginPrimitive(KZDEBUGTEXT_TOPOLOGY_POINTS,
                                                                      KZDEBUGTEXT_VERTEX_STRIDE));
    const uint64_t bytes = uint64_t{measure.cells} * KZDEBUGTEXT_VERTEX_STRIDE;
    // The vertices go straight into the list: never past what it has left.
    auto* start = reinterpret_cast<uint8_t*>(vertices);
    if (!vertices || list->HasOverflowed() || start > list->top ||
        bytes > static_cast<uint64_t>(list->top - start)) {
        list->EndPrimitive(measure.cells);  // marks the list overflowed
        return;
    }
    uint16_t* end = KZDebugText_EmitGlyphs(vertices, step, count, measure.widest, measure.lines, flags, text);
    list->EndPrimitive(static_cast<uint32_t>((end - vertices) / 2));
}
