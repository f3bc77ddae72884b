#include "kzlibrary/text/kztext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/text/kzfont.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/scene/kzscene.h"
#include "kzlibrary/text/kztextlayout.h"
#include "kzlibrary/text/kztextrenderer.h"
#include "kzlibrary/text/kztextreveal.h"

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void ColourBytes(uint32_t colour, uint8_t bytes[4]) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(colour >> (8 * i));
}

}  // namespace

// ---------------------------------------------------------------------------
// KZTEXT

KZTEXT::KZTEXT() {
    material_pair[0] = material_pair[1] = 0;
    ResetPrintState();
    tag_delimiter = 0;
    effect_values[0] = effect_values[1] = effect_values[2] = effect_values[3] = 0;
    text_style = 0;
    minimum_scale = run_parameter = line_spacing = 0;
    shadow_style = 0;
    layout_after_case = 0;
    vertical = 0;
    effect_kind = 0;
    effect_progress = 0;
    measured_width = 0;
    first_visible_line = 0;
    layout_word = 0;
    style_word = 0;
    scene_words[0] = scene_words[1] = 0;
}

KZTEXT::~KZTEXT() {
    // The reveal effects must not reach a text that is gone.
    if (KZTextEffect_GetCurrentText() == this) KZTextEffect_Publish(nullptr, 1.0f, 0.0f);
}

void KZTEXT::ResetPrintState() {
    pen[0] = pen[1] = 0;
    pen[2] = pen[3] = 1.0f;
    std::memcpy(transform, kIdentity, sizeof transform);
    rect_left = rect_right = rect_top = rect_bottom = 0;
    colour_slot = 0;
    colour = 0xFFFFFFFFu;
    horizontal_alignment = 0;
    layout_mode = 0;
    shadow_offset_x = shadow_offset_y = 0;
    shadow_values[0] = shadow_values[1] = 0;
    shadow_colour = 0xFF000000u;
    shadow_on = 0;
    case_mode = 0;
    font = nullptr;
    measure_only = 0;
    palette_id = 0;
    flags = 0;
    font_style_id = 0;
    effect_parameters_set = 0;
}

int KZTEXT::HandleTag(string_crc, int32_t, float, float) { return 0; }
void KZTEXT::SaveState() {}
void KZTEXT::RestoreState() {}

void KZTEXT::Print(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack) {
    if (pack) pack->cursor = 0;
    PrintList(text_id, pack);
}

float KZTEXT::Measure(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack) {
    if (pack) pack->cursor = 0;
    MeasureList(text_id, pack);
    return measured_width;
}

void KZTEXT::PrintString(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    if (pack) pack->cursor = 0;
    PrintStringList(format, pack);
}

float KZTEXT::MeasureString(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    if (pack) pack->cursor = 0;
    MeasureStringList(format, pack);
    return measured_width;
}

void KZTEXT::LayOutFormatted(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    if (!format || !*format) return;
    kzwchar window[FormatCapacity];
    KZTEXT_STRINGBUFFER buffer(this, window, FormatCapacity);
    buffer.FormatList(format, pack);
    buffer.Flush();
}

void KZTEXT::MeasureFormatted(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    const uint8_t was_measuring = measure_only;
    measure_only = 1;
    LayOutFormatted(format, pack);
    measure_only = was_measuring;
}

namespace {

void StartAtTheCorner(KZTEXT* text) {
    text->pen[0] = text->rect_left;
    text->pen[1] = text->rect_top;
    text->measured_width = 0;
}

}  // namespace

void KZTEXT::PrintList(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack) {
    StartAtTheCorner(this);
    const kzwchar* found = KZLocalize_Get()->FindText(text_id);
    if (!found || !*found) return;
    if (flags & KZTEXT_FLAG::CentreVertically) {
        MeasureList(text_id, pack);
        float height = pen[1] - rect_top;
        if (!(height > 0)) height = (font ? KZFont_GetLineHeight(font) : 0.0f) + line_spacing;
        // Centred in the box wherever its top edge lies; a text taller than
        // the box starts at the top.
        const float room = rect_bottom - rect_top;
        pen[0] = rect_left;
        pen[1] = rect_top + (room - std::min(height, room)) * 0.5f;
        if (pack) pack->cursor = 0;
    }
    LayOutFormatted(found, pack);
}

void KZTEXT::MeasureList(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack) {
    StartAtTheCorner(this);
    MeasureFormatted(KZLocalize_Get()->FindText(text_id), pack);
}

void KZTEXT::MeasureStringList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    StartAtTheCorner(this);
    MeasureFormatted(format, pack);
}

void KZTEXT::PrintStringList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    StartAtTheCorner(this);
    LayOutFormatted(format, pack);
}

// ---------------------------------------------------------------------------
// KZUITEXT

KZUITEXT::KZUITEXT() {
    state = {case_mode, colour, colour_slot, 1.0f, saved_case_mode, saved_colour, saved_colour_slot, saved_font_scale};
}

int KZUITEXT::Init() {
    ResetPrintState();
    return 0;
}

void KZUITEXT::SaveState() {
    state = {case_mode,       colour,       colour_slot,       font ? font->scale : 1.0f,
             saved_case_mode, saved_colour, saved_colour_slot, saved_font_scale};
}

void KZUITEXT::RestoreState() {
    case_mode = state.case_mode;
    colour = state.colour;
    colour_slot = state.colour_slot;
    if (font) font->scale = state.font_scale;
    saved_case_mode = state.saved_case_mode;
    saved_colour = state.saved_colour;
    saved_colour_slot = state.saved_colour_slot;
    saved_font_scale = state.saved_font_scale;
}

void KZUITEXT::SelectColourSlot(uint32_t slot) {
    saved_colour = colour;
    saved_colour_slot = colour_slot;
    colour_slot = slot;
}

namespace {

template <class RECORD>
void SortById(int32_t count, RECORD* records) {
    std::sort(records, records + count, [](const RECORD& a, const RECORD& b) { return a.id < b.id; });
}

template <class RECORD>
RECORD* SearchById(int32_t count, RECORD* records, uint32_t id) {
    if (!records) return nullptr;
    int32_t low = 0, high = count;
    while (low < high) {
        const int32_t mid = (low + high) / 2;
        if (records[mid].id == id) return &records[mid];
        if (id > records[mid].id)
            low = mid + 1;
        else
            high = mid;
    }
    return nullptr;
}

void* FindLoaded(string_crc context, string_crc name, string_crc type) {
    return KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, context, name, type, nullptr, nullptr);
}

KZTEXTURE* FindTexture(string_crc context, string_crc name) {
    if (!name) return nullptr;
    void* found = context ? FindLoaded(context, name, KZUITEXT_TEXTURE_TYPE) : nullptr;
    return static_cast<KZTEXTURE*>(found ? found : FindLoaded(0, name, KZUITEXT_TEXTURE_TYPE));
}

void FillStyle(KZUITEXT_FONT_STYLE* style, float size_scale) {
    std::memset(style->metrics, 0, offsetof(KZUITEXT_FONT_STYLE, unused) - offsetof(KZUITEXT_FONT_STYLE, metrics));
    auto* scene = static_cast<KZSCENE*>(FindLoaded(style->context_name, style->font_name, KZUITEXT_FONT_TYPE));
    if (!scene || scene->font_count <= 0 || !scene->fonts) return;
    KZFONT* font = &scene->fonts[0];
    const float k = style->size * size_scale;
    style->metrics[0] = font->line_height * k;
    style->metrics[1] = font->ascent * k;
    style->metrics[2] = -font->descent * k;
    style->metrics[3] = font->baseline * k;
    const float height = std::fabs(KZFont_GetAscent(font)) + std::fabs(KZFont_GetDescent(font));
    const float inverse = height > 0 ? 1.0f / height : 0.0f;
    style->inverse_height = style->inverse_height_copy = inverse;
    style->descent_complement = 1.0f - std::fabs(KZFont_GetDescent(font)) * inverse;
    style->font = font;
}

}  // namespace

void KZUITEXT::SetIconTable(int32_t count, KZUITEXT_ICON* records, bool sort) {
    icon_count = records ? std::max(count, 0) : 0;
    icons = records;
    if (sort) SortById(icon_count, icons);
    for (int32_t i = 0; i < icon_count; ++i) {
        KZUITEXT_ICON& icon = icons[i];
        icon.texture = FindTexture(icon.context_name, icon.texture_name);
        KZTEXTURE* alternative = FindTexture(icon.context_name, icon.alternative_texture_name);
        icon.alternative_texture = alternative ? alternative : icon.texture;
    }
}

void KZUITEXT::SetFontStyleTable(int32_t count, KZUITEXT_FONT_STYLE* records, float scale, bool sort) {
    font_style_count = records ? std::max(count, 0) : 0;
    font_styles = records;
    size_scale = scale;
    if (sort) SortById(font_style_count, font_styles);
    for (int32_t i = 0; i < font_style_count; ++i) FillStyle(&font_styles[i], scale);
}

const KZUITEXT_ICON* KZUITEXT::FindIcon(uint32_t icon_id) const { return SearchById(icon_count, icons, icon_id); }

const KZUITEXT_FONT_STYLE* KZUITEXT::FindFontStyle(uint32_t style_id) const {
    return SearchById(font_style_count, font_styles, style_id);
}

int KZUITEXT::ApplyFont() {
    const KZUITEXT_FONT_STYLE* style = FindFontStyle(font_style_id);
    if (!style || !style->font) return 0;
    font = style->font;
    font->scale = style->size * size_scale;
    if (KZTEXT_RENDERER* renderer = KZText_GetRenderer())
        for (void* material : {font->normal_material, font->alternative_material}) {
            if (!material) continue;
            renderer->SetMaterialFloats(material, KZTEXT_MATERIAL::StyleMetrics, style->metrics, 4);
            renderer->SetMaterialFloats(material, KZTEXT_MATERIAL::MaterialVector, material_vector, 4);
        }
    return 1;
}

void KZUITEXT::PrintList(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack) {
    if (flags & KZTEXT_FLAG::Italic) transform[4] = italic_shear;
    if (font) {
        const bool baseline_relative = (flags & KZTEXT_FLAG::BaselineRelative) != 0;
        font->baseline_mode = baseline_relative ? 1 : 0;
        const float shift = baseline_relative ? -KZFont_GetBaseline(font) : 0.0f;
        const uint32_t depth = (flags & KZTEXT_FLAG::DepthAlways) ? 8 : 4;
        KZText_SetupPrintMaterial(this, font->normal_material, depth, shift);
        KZText_SetupPrintMaterial(this, font->alternative_material, depth, shift);
    }
    KZTEXT::PrintList(text_id, pack);
}

void KZUITEXT::CopyFrom(const KZTEXT& other) {
    if (&other == this) return;
    const float own_pen[4] = {pen[0], pen[1], pen[2], pen[3]};
    const kzwchar own_delimiter = tag_delimiter;
    static_cast<KZTEXT&>(*this) = other;
    std::memcpy(pen, own_pen, sizeof pen);
    tag_delimiter = own_delimiter;
    font = nullptr;
    measure_only = 0;
    layout_word = 0;
}

int KZUITEXT::DrawIcon(uint32_t icon_id, int32_t pass, float scale) {
    const KZUITEXT_ICON* icon = FindIcon(icon_id);
    if (!icon) return 0;
    KZTEXT_RENDERER* renderer = KZText_GetRenderer();
    KZTEXTURE* texture = nullptr;
    if (pass == KZTEXT_PASS_DRAW && !measure_only)
        texture = (flags & KZTEXT_FLAG::AlternativeIcons) ? icon->alternative_texture : icon->texture;
    const float b = font ? KZFont_GetBaseline(font) : 0.0f;
    const float c = b * icon->scale;
    const float w = c * scale;
    float texture_width = 0, texture_height = 0;
    if (texture && renderer && renderer->GetTextureSize(texture, &texture_width, &texture_height) &&
        texture_width > 0 && texture_height > 0) {
        const uint32_t tint = icon->tinted ? colour : (0x00FFFFFFu | (colour & 0xFF000000u));
        float placed[16];
        std::memcpy(placed, transform, sizeof placed);
        for (int k = 0; k < 3; ++k)
            placed[12 + k] += pen[0] * transform[k] + pen[1] * transform[4 + k] + pen[2] * transform[8 + k];
        float matrix[12];
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 3; ++k) matrix[row * 3 + k] = placed[row * 4 + k];
        uint8_t tint_bytes[4];
        ColourBytes(tint, tint_bytes);
        if (KZText_ApplyAnimationToMatrix(this, matrix, tint_bytes))
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 3; ++k) placed[row * 4 + k] = matrix[row * 3 + k];

        void* material = renderer->GetIconMaterial();
        renderer->SetMaterialState(material, KZTEXT_MATERIAL::StateDepthFunction,
                                   (flags & KZTEXT_FLAG::DepthAlways) ? 8 : 4);
        renderer->SetMaterialTexture(material, KZTEXT_MATERIAL::IconTexture, texture);
        renderer->SetupTextEffect(material, effect_parameters_set ? effect_values : nullptr, transform);
        renderer->SetMaterialTechnique(material, KZTEXT_MATERIAL::IconTechnique);
        KZText_SetupFontMaterial(material, flags & KZTEXT_FLAG::StencilTest, flags & KZTEXT_FLAG::StencilReferenceZero);
        renderer->SetMaterialFloats(material, KZTEXT_MATERIAL::MaterialVector, material_vector, 4);
        const float font_scale = font ? font->scale : 1.0f;
        const float pair[2] = {material_pair[0] * font_scale, material_pair[1] * font_scale};
        renderer->SetMaterialFloats(material, KZTEXT_MATERIAL::MaterialPair, pair, 2);

        const float left = w * icon->horizontal_offset;
        const float top = c * icon->vertical_offset - ((flags & KZTEXT_FLAG::BaselineRelative) ? b : 0.0f);
        const float inset_u = 0.25f / texture_width, inset_v = 0.25f / texture_height;
        const float u0 = icon->left + inset_u, u1 = icon->right - inset_u;
        const float v0 = icon->top + inset_v, v1 = icon->bottom - inset_v;
        const KZTEXT_ICON_VERTEX quad[4] = {{left, top, pen[2], tint, u0, v0},
                                            {left + w, top, pen[2], tint, u1, v0},
                                            {left, top + c, pen[2], tint, u0, v1},
                                            {left + w, top + c, pen[2], tint, u1, v1}};
        renderer->DrawIconQuad(material, placed, quad);
    }
    pen[0] += w;
    return 1;
}

// ---------------------------------------------------------------------------
// Materials

void KZText_SetEffectParameters(KZTEXT* text, const float* values) {
    if (!text) return;
    if (!values) {
        text->effect_parameters_set = 0;
        return;
    }
    std::memcpy(text->effect_values, values, sizeof text->effect_values);
    text->effect_parameters_set = 1;
}

void KZText_SetupFontMaterial(void* material, bool flag_a, bool flag_b) {
    KZTEXT_RENDERER* renderer = KZText_GetRenderer();
    if (!renderer || !material) return;
    using namespace KZTEXT_MATERIAL;
    renderer->SetMaterialState(material, StateStencilEnable, 1);
    renderer->SetMaterialState(material, StateStencilFunction, flag_a ? 7 : 8);
    renderer->SetMaterialState(material, StateStencilPass, 3);
    renderer->SetMaterialState(material, StateStencilWriteMask, 127);
    if (flag_a) renderer->SetMaterialState(material, StateStencilReadMask, 128);
    renderer->SetMaterialState(material, StateStencilReference, flag_b ? 0 : 64);
}

void KZText_SetupPrintMaterial(const KZTEXT* text, void* material, uint32_t depth_function, float baseline_shift) {
    KZTEXT_RENDERER* renderer = KZText_GetRenderer();
    if (!renderer || !material || !text) return;
    if (text->effect_parameters_set) {
        const float values[4] = {text->effect_values[0], baseline_shift + text->effect_values[1],
                                 text->effect_values[2], text->effect_values[3]};
        renderer->SetupTextEffect(material, values, text->transform);
    } else {
        renderer->SetupTextEffect(material, nullptr, text->transform);
    }
    renderer->SetMaterialFloats(material, KZTEXT_MATERIAL::MaterialPair, text->material_pair, 2);
    KZText_SetupFontMaterial(material, text->flags & KZTEXT_FLAG::StencilTest,
                             text->flags & KZTEXT_FLAG::StencilReferenceZero);
    renderer->SetMaterialState(material, KZTEXT_MATERIAL::StateDepthFunction, depth_function);
}

namespace {
KZTEXT_LAYOUT_ANIMATION g_layout_animation = nullptr;
}  // namespace

void KZText_SetLayoutAnimation(KZTEXT_LAYOUT_ANIMATION animation) { g_layout_animation = animation; }

bool KZText_AnimateMatrix(float matrix[12], uint8_t colour[4]) {
    return g_layout_animation ? g_layout_animation(matrix, colour) : true;
}

bool KZText_ApplyAnimationToMatrix(const KZTEXT*, float matrix[12], uint8_t colour[4]) {
    // Animated on copies: an invisible result must leave the caller's values alone.
    float animated[12];
    uint8_t tint[4];
    std::memcpy(animated, matrix, sizeof animated);
    std::memcpy(tint, colour, sizeof tint);
    if (!KZText_AnimateMatrix(animated, tint)) return false;
    std::memcpy(matrix, animated, sizeof animated);
    std::memcpy(colour, tint, sizeof tint);
    return true;
}

void GameText_PrintWithHandlers(KZTEXT* text, uint32_t text_id) {
    if (!text) return;
    const KZFORMAT_ARGUMENT entry{GameText_GetParameterAnchor(), KZLocalize_DispatchParameter, 8,
                                  KZFORMAT_VALUE_OTHER};
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
    text->Print(text_id, &pack);
}
