// Fonts of scene descriptions: the glyph tables a description gives, in the
// font's own arrays.
#include <algorithm>
#include <cstring>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheaparray.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/text/kzfont.h"

namespace {

string_crc NameHash(const char* text) { return text ? KZString_CrcNarrow(text, KZCRC_MAX_TEXT_LENGTH) : 0; }

// The characters as 16-bit codes (each byte one character).
std::vector<uint16_t> Characters(const JSON_VALUE_NODE* node) {
    const char* text = node->GetStringByKey(KZStringCrcConst("Characters"), "");
    std::vector<uint16_t> codes;
    for (const char* at = text; *at; ++at) codes.push_back(static_cast<uint8_t>(*at));
    return codes;
}

// Glyph 1 + i for the i-th character; characters named twice keep the first.
bool BuildCharacterMap(KZFONT* font, const std::vector<uint16_t>& codes, KZHEAPINTERFACE* heap) {
    if (codes.empty()) return true;
    const uint16_t lowest = *std::min_element(codes.begin(), codes.end());
    const uint16_t highest = *std::max_element(codes.begin(), codes.end());
    auto* map = KZHeap_AllocateZeroedArray<uint16_t>(heap, highest - lowest + 1u);
    if (!map) return false;
    for (size_t i = codes.size(); i-- > 0;) map[codes[i] - lowest] = static_cast<uint16_t>(i + 1);
    font->character_map = map;
    font->character_map_size = highest - lowest + 1u;
    // The lookup adds the bias to a character, wrapping at 16 bits.
    font->character_bias = static_cast<uint16_t>(0x10000u - lowest);
    return true;
}

struct PAIR {
    uint16_t glyph;
    uint16_t following;
    float amount;
};

// Each glyph's pairs lie together; a glyph counts them in 8-byte units.
bool BuildKerning(KZFONT* font, KZFONT_GLYPH* glyphs, const std::vector<uint16_t>& codes,
                  const JSON_VALUE_NODE* list, KZHEAPINTERFACE* heap) {
    const int32_t count = list && list->GetType() == JSON_VALUE_NODE::ARRAY ? list->GetChildCount() : 0;
    if (!count) return true;
    std::vector<PAIR> pairs;
    for (int32_t i = 0; i < count; ++i) {
        const JSON_VALUE_NODE* entry = list->GetChild(i);
        float values[4];
        const float zeros[4] = {};
        entry->GetVector4(values, zeros);
        // Characters are 16-bit codes; anything else names no character.
        if (!(values[0] >= 0 && values[0] <= 0xFFFF && values[1] >= 0 && values[1] <= 0xFFFF)) return false;
        const auto first = std::find(codes.begin(), codes.end(), static_cast<uint16_t>(values[0]));
        if (first == codes.end()) return false;
        pairs.push_back({static_cast<uint16_t>(first - codes.begin() + 1), static_cast<uint16_t>(values[1]), values[2]});
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const PAIR& a, const PAIR& b) { return a.glyph < b.glyph; });
    auto* kerning = KZHeap_AllocateZeroedArray<KZFONT_KERNING>(heap, pairs.size());
    if (!kerning) return false;
    for (size_t i = 0; i < pairs.size(); ++i) {
        kerning[i].amount = pairs[i].amount;
        kerning[i].following = pairs[i].following;
        KZFONT_GLYPH& glyph = glyphs[pairs[i].glyph];
        if (!glyph.kerning_count) glyph.first_kerning = static_cast<uint32_t>(i * 2);
        glyph.kerning_count = static_cast<uint16_t>(glyph.kerning_count + 2);
    }
    font->kerning = reinterpret_cast<const uint8_t*>(kerning);
    font->kerning_bytes = static_cast<uint32_t>(pairs.size() * sizeof(KZFONT_KERNING));
    return true;
}

bool BuildPages(KZFONT* font, const JSON_VALUE_NODE* list, KZHEAPINTERFACE* heap) {
    const int32_t count = list && list->GetType() == JSON_VALUE_NODE::ARRAY ? list->GetChildCount() : 0;
    if (!count) return true;
    auto* ids = KZHeap_AllocateZeroedArray<string_crc>(heap, count);
    auto* pages = KZHeap_AllocateZeroedArray<KZTEXTURE*>(heap, count);
    font->page_ids = ids;
    font->pages = pages;
    if (!ids || !pages) return false;
    for (int32_t i = 0; i < count; ++i)
        ids[i] = list->GetChild(i)->GetType() == JSON_VALUE_NODE::STRING ? NameHash(list->GetChild(i)->text) : 0;
    font->page_count = static_cast<uint32_t>(count);
    return true;
}

}  // namespace

int KZFont_Build(KZFONT* font, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap) {
    if (!font || !node) return 0;
    font->owns_arrays = 1;
    font->scale = node->GetFloatByKey(KZStringCrcConst("Scale"), 1.0f);
    font->ascent = node->GetFloatByKey(KZStringCrcConst("Ascent"), 0);
    font->descent = node->GetFloatByKey(KZStringCrcConst("Descent"), 0);
    font->baseline = node->GetFloatByKey(KZStringCrcConst("Baseline"), 0);
    font->line_height = node->GetFloatByKey(KZStringCrcConst("LineHeight"), 0);
    font->width = node->GetFloatByKey(KZStringCrcConst("Width"), 0);
    font->height = node->GetFloatByKey(KZStringCrcConst("Height"), 0);
    font->normal_material_id = NameHash(node->GetStringByKey(KZStringCrcConst("Material"), nullptr));
    font->alternative_material_id = NameHash(node->GetStringByKey(KZStringCrcConst("AlternativeMaterial"), nullptr));

    const std::vector<uint16_t> codes = Characters(node);
    if (!BuildCharacterMap(font, codes, heap)) return 0;
    auto* glyphs = KZHeap_AllocateZeroedArray<KZFONT_GLYPH>(heap, codes.size() + 1);
    if (!glyphs) return 0;
    font->glyphs = glyphs;
    font->glyph_count = static_cast<uint32_t>(codes.size() + 1);
    const float advance = node->GetFloatByKey(KZStringCrcConst("Advance"), 0);
    const float top = node->GetFloatByKey(KZStringCrcConst("Top"), 0);
    const float bottom = node->GetFloatByKey(KZStringCrcConst("Bottom"), 0);
    for (uint32_t g = 0; g < font->glyph_count; ++g) {
        glyphs[g].advance = advance;
        glyphs[g].top = top;
        glyphs[g].bottom = bottom;
    }
    if (!BuildKerning(font, glyphs, codes, node->FindChild(KZStringCrcConst("Kerning")), heap)) return 0;
    return BuildPages(font, node->FindChild(KZStringCrcConst("Pages")), heap) ? 1 : 0;
}

void KZFont_FreeArrays(KZFONT* font) {
    if (!font || !font->owns_arrays) return;
    KZHeap_Free(const_cast<uint16_t*>(font->character_map));
    KZHeap_Free(const_cast<KZFONT_GLYPH*>(font->glyphs));
    KZHeap_Free(const_cast<uint8_t*>(font->kerning));
    KZHeap_Free(const_cast<KZTEXTURE**>(font->pages));
    KZHeap_Free(font->page_ids);
    font->character_map = nullptr;
    font->character_map_size = 0;
    font->glyphs = nullptr;
    font->glyph_count = 0;
    font->kerning = nullptr;
    font->kerning_bytes = 0;
    font->pages = nullptr;
    font->page_ids = nullptr;
    font->page_count = 0;
    font->owns_arrays = 0;
}
