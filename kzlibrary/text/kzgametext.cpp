#include "kzlibrary/text/kzgametext.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/text/kzfont.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzglyphsets.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/text/kztagnames.h"
#include "kzlibrary/text/kztextrenderer.h"

void GameText_ReadTokenCrc(string_crc* out_hash, const kzwchar** cursor) {
    string_crc hash = 0;
    if (cursor && *cursor) {
        const kzwchar* word = *cursor;
        int length = 0;
        while (word[length] && word[length] != ':' && word[length] != '}') ++length;
        hash = length ? KZString_CrcWide(word, length) : 0;
        *cursor = word[length] ? word + length + 1 : word + length;
    }
    if (out_hash) *out_hash = hash;
}

namespace {

struct NUMBER_WORD {
    string_crc hash;
    int32_t value;
};

// "1".."100" then "-1".."-10".
std::array<NUMBER_WORD, 110> BuildNumberWords() {
    std::array<NUMBER_WORD, 110> words{};
    size_t at = 0;
    auto add = [&](int32_t value) {
        const std::string text = std::to_string(value);
        words[at++] = {KZString_CrcNarrow(text.c_str(), static_cast<int>(text.size())), value};
    };
    for (int32_t value = 1; value <= 100; ++value) add(value);
    for (int32_t value = -1; value >= -10; --value) add(value);
    return words;
}

}  // namespace

int32_t GameText_TokenToInteger(string_crc word) {
    static const std::array<NUMBER_WORD, 110> words = BuildNumberWords();
    for (const NUMBER_WORD& entry : words)
        if (entry.hash == word) return entry.value;
    return 0;
}

void GameText_ProcessWideStringParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessWideStringParameter(buffer, value, cursor);
}
void GameText_ProcessWideCharParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessWideCharParameter(buffer, value, cursor);
}
void GameText_ProcessFloatParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessFloatParameter(buffer, value, cursor);
}
void GameText_ProcessInt32Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessInt32Parameter(buffer, value, cursor);
}
void GameText_ProcessUInt32Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessUInt32Parameter(buffer, value, cursor);
}
void GameText_ProcessInt64Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessInt64Parameter(buffer, value, cursor);
}
void GameText_ProcessUInt64Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessUInt64Parameter(buffer, value, cursor);
}
void GameText_ProcessInt128Parameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    KZString_ProcessInt128Parameter(buffer, value, cursor);
}

void GameText_WriteNamedText(KZSTRINGBUFFER* buffer, const void* record, const kzwchar** cursor) {
    static const string_crc kName = KZString_CrcNarrow("NAME", 4);
    if (KZText_ReadTokenCrc(cursor) != kName || !record || !buffer) return;
    const kzwchar* text = *static_cast<const kzwchar* const*>(record);
    if (text) buffer->AppendWideString(text);
}

// ---------------------------------------------------------------------------
// GAMETEXT

namespace {

struct NAMED_COLOUR {
    string_crc tag;
    uint32_t rgb;  // 0xBBGGRR
};

const std::array<NAMED_COLOUR, 14>& NamedColours() {
    static const std::array<NAMED_COLOUR, 14> colours = {{
        {KZTag_Hash(u"RED"), 0x001AB8u},       {KZTag_Hash(u"GREEN"), 0x229833u},
        {KZTag_Hash(u"BLUE"), 0xFF0000u},      {KZTag_Hash(u"YELLOW"), 0x00C0C0u},
        {KZTag_Hash(u"ORANGE"), 0x007FFFu},    {KZTag_Hash(u"CYAN"), 0xFFFF00u},
        {KZTag_Hash(u"WHITE"), 0xC0C0C0u},     {KZTag_Hash(u"BLACK"), 0x101010u},
        {KZTag_Hash(u"GREY"), 0x808080u},      {KZTag_Hash(u"GOLD"), 0x00BAFFu},
        {KZTag_Hash(u"DARK_GREY"), 0x766A63u}, {KZTag_Hash(u"LIGHT_GREY"), 0x9C887Du},
        {KZTag_Hash(u"DARK_BLUE"), 0x4C342Cu}, {0xEF5CA7B1u, 0x229833u},
    }};
    return colours;
}

constexpr string_crc kPaletteTags[16] = {0x8CE06FF9u, 0x2A97644Du, 0x1B7F7ED0u, 0xBD087564u, 0x78AF4BEAu, 0xDED8405Eu,
                                         0xEF305AC3u, 0x49475177u, 0xBF0F219Eu, 0x19782A2Au, 0x7CA51B5Au, 0xDAD210EEu,
                                         0xEB3A0A73u, 0x4D4D01C7u, 0x88EA3F49u, 0x2E9D34FDu};
constexpr uint32_t kPalette[16] = {0xFF731200u, 0xFF02007Du, 0xFF005009u, 0xFF4B29C3u, 0xFF005FD5u, 0xFF7D005Bu,
                                   0xFF9314FFu, 0xFF695900u, 0xFF007253u, 0xFFE6E6E6u, 0xFFE98F00u, 0xFF9816E2u,
                                   0xFF00D528u, 0xFF5151FFu, 0xFFCDBC00u, 0xFF13FFF7u};

// The colour tags of the game: a drawing pass takes the colour at the
// current alpha on slot 0, remembering the old one for RESTORE_COLOR.
bool FindTagColour(string_crc tag, uint32_t* rgb) {
    for (const NAMED_COLOUR& named : NamedColours())
        if (named.tag == tag) {
            *rgb = named.rgb;
            return true;
        }
    for (int32_t i = 0; i < 16; ++i)
        if (kPaletteTags[i] == tag) {
            *rgb = kPalette[i] & 0x00FFFFFFu;
            return true;
        }
    return false;
}

void TurnOnShadow(KZTEXT* text) {
    text->shadow_offset_x = 2.0f;
    text->shadow_offset_y = 2.0f;
    text->shadow_values[0] = -1.0f;
    text->shadow_values[1] = 0.0f;
    text->shadow_colour = 0xFF000000u;
    text->shadow_on = 1;
}

}  // namespace

uint32_t GameText_GetPaletteColour(int32_t index) { return index >= 0 && index < 16 ? kPalette[index] : 0; }

GAMETEXT::GAMETEXT() {
    SetFontStyleTable(GameText_GetFontStyleCount(), GameText_GetFontStyles(), size_scale, false);
    SetIconTable(GameText_GetIconCount(), GameText_GetIcons(), false);
}

int GAMETEXT::HandleTag(string_crc tag, int32_t draw, float scale, float extra_spacing) {
    if (KZText_HandleSizeTag(this, &saved_font_scale, tag, 1.6666666f, 0.6f)) return 1;
    if (DrawKeyGlyph(tag, draw, scale)) return 1;
    if (KZUITEXT::HandleTag(tag, draw, scale, extra_spacing)) return 1;
    uint32_t rgb = 0;
    const bool shadow = tag == GAMETEXT_SHADOW_TAG;
    if (!shadow && !FindTagColour(tag, &rgb)) return 0;
    if (draw != KZTEXT_PASS_DRAW) return 1;
    if (shadow) {
        TurnOnShadow(this);
    } else {
        SelectColourSlot(0);
        colour = (colour & 0xFF000000u) | rgb;
    }
    return 1;
}

void GAMETEXT::PrintList(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack) {
    if (font) KZUITEXT::PrintList(text_id, pack);
}

int GAMETEXT::ApplyFont() {
    int applied = KZUITEXT::ApplyFont();
    if (!applied) {
        font_style_id = GAMETEXT_DEFAULT_STYLE;
        applied = KZUITEXT::ApplyFont();
    }
    KZTEXTURE* palette = GameText_FindPaletteTexture(palette_id);
    KZTEXT_RENDERER* renderer = KZText_GetRenderer();
    if (font && renderer)
        for (void* material : {font->normal_material, font->alternative_material})
            if (material) renderer->SetMaterialTexture(material, GAMETEXT_PALETTE_PARAMETER, palette);
    return applied;
}

void GAMETEXT::SetFontAndPalette(uint32_t style_id, uint32_t palette) {
    font_style_id = style_id;
    palette_id = palette;
    ApplyFont();
}

int GAMETEXT::DrawKeyGlyph(string_crc tag, int32_t draw, float scale) {
    const int32_t scan = GameText_FindKeyForCode(GameText_GetKeyBindingCode(tag));
    if (scan < 0) return 0;
    const kzwchar label = GameText_GetKeyLabel(scan);
    const bool drawable = GameText_IsDrawableCharacter(label, font);
    const float cap_left = pen[0], cap_top = pen[1];
    if (!DrawIcon(GAMETEXT_KEY_CAP_ICON, draw, scale)) {
        pen[0] = cap_left;
        pen[1] = cap_top;
        return 0;
    }
    if (draw != KZTEXT_PASS_DRAW || measure_only || !font) return 1;
    const float cap_right = pen[0];
    const float width = cap_right - cap_left;
    // The label prints through this text itself: everything it changes is put back.
    SaveState();
    KZTEXT saved_layout = *this;
    colour_slot = 0;
    horizontal_alignment = 2;
    vertical = 0;
    font->scale *= 0.6f;
    if (flags & KZTEXT_FLAG::AlternativeIcons) colour &= 0xFF000000u;
    flags &= ~KZTEXT_FLAG::CentreVertically;
    rect_left = cap_left + width * 0.2f;
    rect_right = cap_right - width * 0.2f;
    const float shift = KZFont_GetAscent(font) * 1.6666666f * 0.39999998f * 0.5f;
    rect_top = cap_top + (font->baseline_mode ? shift : -shift);
    const uint32_t name_text = GameText_GetKeyNameText(scan);
    const uint32_t scan_number = static_cast<uint32_t>(scan);
    KZFORMAT_ARGUMENT argument = drawable ? KZArg(label) : name_text ? KZFORMAT_ARGUMENT{&name_text, KZLocalize_ProcessIdParameter, 4, KZFORMAT_VALUE_UNSIGNED} : KZArg(scan_number);
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &argument};
    Print(drawable ? GAMETEXT_KEY_LABEL_TEXT : name_text ? GAMETEXT_KEY_NAME_TEXT : GAMETEXT_KEY_NUMBER_TEXT, &pack);
    const float font_scale = state.font_scale;
    static_cast<KZTEXT&>(*this) = saved_layout;
    RestoreState();
    font->scale = font_scale;
    pen[0] = cap_right;
    pen[1] = cap_top;
    return 1;
}

// ---------------------------------------------------------------------------
// The shared game text

GAMETEXT* GameText_GetShared() {
    static GAMETEXT shared;
    return &shared;
}

void GameText_Setup(float left, float right, float top, float bottom, uint32_t style_id, uint32_t alignment,
                    uint32_t colour, const float* transform, uint32_t palette) {
    GAMETEXT* text = GameText_GetShared();
    text->Init();
    text->rect_left = left;
    text->rect_right = right;
    text->rect_top = top;
    text->rect_bottom = bottom;
    text->horizontal_alignment = alignment;
    text->colour = colour;
    if (transform) std::memcpy(text->transform, transform, sizeof text->transform);
    text->SetFontAndPalette(style_id ? style_id : GAMETEXT_DEFAULT_STYLE, palette);
    text->shadow_colour = 0;
}

float GameText_MeasureWithHandlers(uint32_t text_id, uint32_t style_id, uint32_t palette) {
    GAMETEXT* text = GameText_GetShared();
    text->font_style_id = style_id;
    text->rect_bottom = 448.0f;
    text->ApplyFont();
    text->palette_id = palette;
    const KZFORMAT_ARGUMENT entry{GameText_GetParameterAnchor(), KZLocalize_DispatchParameter, 8, KZFORMAT_VALUE_OTHER};
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
    const float start = text->rect_left;
    const float end = text->rect_left + text->Measure(text_id, &pack);
    // Both ends through the text's transform: only the horizontal distance counts.
    const float* m = text->transform;
    return std::fabs((end - start) * m[0]);
}

float GameText_SetupSimple(float width, uint32_t style_id, uint32_t text_id) {
    GAMETEXT* text = GameText_GetShared();
    text->Init();
    text->rect_left = 0;
    text->rect_top = 0;
    text->horizontal_alignment = 0;
    text->rect_right = width;
    return GameText_MeasureWithHandlers(text_id, style_id ? style_id : GAMETEXT_DEFAULT_STYLE, 0);
}

// ---------------------------------------------------------------------------
// Names and other people's text

void GameText_AppendUntrusted(KZSTRINGBUFFER* buffer, const kzwchar* text, int32_t max_length) {
    if (!buffer || !text) return;
    for (int32_t i = 0; i < max_length && text[i]; ++i)
        if (text[i] != u'|') buffer->AppendWideChar(text[i]);
}

void GameText_WriteMixedCaseName(KZSTRINGBUFFER* buffer, const void* record, const kzwchar** cursor) {
    static const string_crc kName = KZString_CrcNarrow("NAME", 4);
    if (!buffer || !record || KZText_ReadTokenCrc(cursor) != kName) return;
    const char* name = *static_cast<const char* const*>(record);
    if (!name) return;
    // At most 256 characters of the name, converted from UTF-8.
    kzwchar wide[257] = {};
    KZSTRINGBUFFER converted(wide, 257, 0);
    converted.AppendUtf8(reinterpret_cast<const uint8_t*>(name), 4 * 256, 1);
    const int32_t length = converted.GetLength() < 256 ? converted.GetLength() : 256;
    buffer->AppendWideString(u"|MIXED_CASE|");
    GameText_AppendUntrusted(buffer, wide, length);
    buffer->AppendWideString(u"|RESTORE_CASE|");
}
