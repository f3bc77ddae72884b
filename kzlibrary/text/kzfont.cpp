#include "kzlibrary/text/kzfont.h"

#include <algorithm>
#include <cstring>

#include "kzlibrary/core/kzunicode_tables.h"
#include "kzlibrary/text/kztextrenderer.h"

namespace {

KZTEXT_RENDERER* g_renderer = nullptr;

// Render-target texture flags under which glyphs keep the normal material.
constexpr uint32_t kTargetAlternativeFlags = 0x3E000;

bool IsWordSpace(kzwchar c) { return c == 0x20 || c == 0xA0 || c == 0x3000; }

kzwchar MapCase(const uint16_t* table, kzwchar c) { return table ? table[c] : c; }

// Walks a run: for each character its glyph and the character after it,
// both case-mapped; stops at count or at a zero character.
template <class VISIT>
void ForEachGlyph(const KZFONT* font, const kzwchar* characters, uint32_t case_mode, int32_t count, VISIT visit) {
    if (!font || !characters) return;
    const uint16_t* table = KZFont_GetCaseTable(case_mode);
    for (int32_t i = 0; i < count && characters[i]; ++i) {
        const kzwchar c = MapCase(table, characters[i]);
        const kzwchar next = i + 1 < count ? MapCase(table, characters[i + 1]) : 0;
        const KZFONT_GLYPH* glyph = KZFont_FindGlyph(font, c);
        if (glyph) visit(c, glyph, next);
    }
}

const KZFONT_DRAW_ENTRY* EntryOf(const KZFONT_GLYPH_SET& set, uint16_t index) {
    return set.entries && index < set.entry_count ? &set.entries[index] : nullptr;
}

float LargestExtent(const KZFONT* font, const kzwchar* characters, uint32_t case_mode, int32_t count, bool top) {
    float largest = 0;
    bool any = false;
    ForEachGlyph(font, characters, case_mode, count, [&](kzwchar, const KZFONT_GLYPH* glyph, kzwchar) {
        const KZFONT_DRAW_ENTRY* entry = EntryOf(font->normal_set, glyph->normal_entry);
        if (!entry || !entry->vertex_count) return;
        const float extent = top ? glyph->top : glyph->bottom;
        largest = any ? std::max(largest, extent) : extent;
        any = true;
    });
    return any ? largest * font->scale : 0;
}

}  // namespace

void KZText_SetRenderer(KZTEXT_RENDERER* renderer) { g_renderer = renderer; }
KZTEXT_RENDERER* KZText_GetRenderer() { return g_renderer; }

void KZFont_Init(KZFONT* font) {
    std::memset(font, 0, sizeof *font);
    font->scale = 1.0f;
}

float KZFont_GetAscent(const KZFONT* font) { return font->ascent * font->scale; }
float KZFont_GetDescent(const KZFONT* font) { return font->descent * font->scale; }
float KZFont_GetBaseline(const KZFONT* font) { return font->baseline * font->scale; }
float KZFont_GetLineHeight(const KZFONT* font) { return font->line_height * font->scale; }
float KZFont_GetScaledWidth(const KZFONT* font) { return font->width * font->scale; }
float KZFont_GetScaledHeight(const KZFONT* font) { return font->height * font->scale; }
void KZFont_SetScale(KZFONT* font, float scale) { font->scale = scale; }

const uint16_t* KZFont_GetCaseTable(uint32_t case_mode) {
    return case_mode == 1 ? kzUpperCaseTable : case_mode == 2 ? kzLowerCaseTable : nullptr;
}

const KZFONT_GLYPH* KZFont_FindGlyph(const KZFONT* font, kzwchar character) {
    if (!font->glyphs || !font->glyph_count) return nullptr;
    const uint32_t biased = static_cast<uint16_t>(character + font->character_bias);
    uint32_t index = font->character_map && biased < font->character_map_size ? font->character_map[biased] : 0;
    if (index >= font->glyph_count) index = 0;
    return &font->glyphs[index];
}

float KZFont_GetKerning(const KZFONT* font, const KZFONT_GLYPH* glyph, kzwchar following) {
    if (!font->kerning || !glyph->kerning_count) return 0;
    // The list is counted in 8-byte units although each pair takes 16.
    const uint64_t begin = uint64_t{glyph->first_kerning} * 8;
    const uint64_t end = std::min<uint64_t>(begin + uint64_t{glyph->kerning_count} * 8, font->kerning_bytes);
    for (uint64_t at = begin; at + sizeof(KZFONT_KERNING) <= end; at += sizeof(KZFONT_KERNING)) {
        KZFONT_KERNING pair;
        std::memcpy(&pair, font->kerning + at, sizeof pair);
        if (pair.following == following) return pair.amount;
    }
    return 0;
}

float KZFont_MeasureRun(const KZFONT* font, const kzwchar* characters, uint32_t case_mode, int32_t count,
                        float tracking) {
    float width = 0;
    ForEachGlyph(font, characters, case_mode, count, [&](kzwchar, const KZFONT_GLYPH* glyph, kzwchar next) {
        width += glyph->advance + KZFont_GetKerning(font, glyph, next) + tracking;
    });
    return font ? width * font->scale : 0;
}

float KZFont_MeasureRunTop(const KZFONT* font, const kzwchar* characters, uint32_t case_mode, int32_t count) {
    return LargestExtent(font, characters, case_mode, count, true);
}

float KZFont_MeasureRunBottom(const KZFONT* font, const kzwchar* characters, uint32_t case_mode, int32_t count) {
    return LargestExtent(font, characters, case_mode, count, false);
}

namespace {

struct RUN_MATERIAL {
    void* material;
    const KZFONT_GLYPH_SET* set;
    bool normal;
};

RUN_MATERIAL ChooseMaterial(KZFONT* font, KZTEXT_RENDERER* renderer, float softness) {
    if (softness > 0 && font->normal_material) {
        renderer->SetMaterialFloats(font->normal_material, KZTEXT_MATERIAL::Softness, &softness, 1);
        return {font->normal_material, &font->normal_set, true};
    }
    uint32_t target_flags = 0;
    const bool plain_target = renderer->GetTargetFlags(&target_flags) && !(target_flags & kTargetAlternativeFlags);
    if (font->alternative_material && font->alternative_set.entries && !plain_target)
        return {font->alternative_material, &font->alternative_set, false};
    const float zero = 0;
    if (font->normal_material) renderer->SetMaterialFloats(font->normal_material, KZTEXT_MATERIAL::Softness, &zero, 1);
    return {font->normal_material, &font->normal_set, true};
}

// The glyph matrix: the transform's axes times the font scale, the
// translation moved by the pen along the (unscaled) axes.
void BuildGlyphMatrix(const KZFONT* font, const float pen[4], const float transform[16], float matrix[12]) {
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 3; ++k) matrix[axis * 3 + k] = transform[axis * 4 + k] * font->scale;
    for (int k = 0; k < 3; ++k)
        matrix[9 + k] = transform[12 + k] + pen[0] * transform[k] + pen[1] * transform[4 + k] + pen[2] * transform[8 + k];
    if (font->baseline_mode == 0)
        for (int k = 0; k < 3; ++k) matrix[9 + k] += font->baseline * font->scale * transform[4 + k];
}

}  // namespace

float KZFont_DrawRun(KZFONT* font, const kzwchar* characters, int32_t count, const float pen[4],
                     const float transform[16], uint32_t case_mode, const uint8_t* colour, float tracking,
                     float word_spacing, float softness, KZFONT_GLYPH_CALLBACK callback, void* user_data) {
    if (!font || !characters) return 0;
    KZTEXT_RENDERER* renderer = g_renderer;
    RUN_MATERIAL use{};
    float base[12];
    BuildGlyphMatrix(font, pen, transform, base);
    if (renderer) {
        use = ChooseMaterial(font, renderer, softness);
        if (colour && use.material) renderer->SetMaterialColour(use.material, KZTEXT_MATERIAL::Colour, colour);
        renderer->BindText(use.material, use.set);
    }
    const bool visible = !colour || colour[3] != 0;
    float offset = 0;
    int32_t bound_page = -1;
    ForEachGlyph(font, characters, case_mode, count, [&](kzwchar c, const KZFONT_GLYPH* glyph, kzwchar next) {
        const KZFONT_DRAW_ENTRY* entry =
            renderer ? EntryOf(*use.set, use.normal ? glyph->normal_entry : glyph->alternative_entry) : nullptr;
        if (entry && entry->vertex_count && visible) {
            if (use.normal && glyph->page != bound_page && glyph->page < font->page_count && font->pages) {
                renderer->BindTexture(font->pages[glyph->page]);
                bound_page = glyph->page;
            }
            float matrix[12];
            std::memcpy(matrix, base, sizeof matrix);
            for (int k = 0; k < 3; ++k) matrix[9 + k] += offset * base[k];
            if (callback) callback(user_data, offset * font->scale, matrix, use.material, colour, glyph->advance);
            renderer->DrawGlyph(matrix, entry->topology, entry->vertex_count, entry->first_vertex);
        }
        offset += glyph->advance + KZFont_GetKerning(font, glyph, next) + tracking;
        if (IsWordSpace(c)) offset += word_spacing;
    });
    if (renderer) renderer->ClearTextBindings();
    return offset * font->scale;
}
