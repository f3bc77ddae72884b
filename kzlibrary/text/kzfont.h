// Fonts of scene resources: measuring and drawing runs of characters glyph by
// glyph (case tables, kerning, tracking, word spacing) over the font's
// prebuilt glyph quads, and the font's scaled vertical metrics.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

class KZTEXTURE;

// 24 bytes a glyph.
struct KZFONT_GLYPH {
    uint16_t normal_entry;       // draw entry in the normal glyph set
    uint16_t page;               // texture page
    uint16_t alternative_entry;  // draw entry in the alternative glyph set
    uint16_t kerning_count;      // in 8-byte units
    uint32_t first_kerning;      // in 8-byte units from the start of the kerning data
    float advance;
    float top;
    float bottom;
};
static_assert(sizeof(KZFONT_GLYPH) == 24);

// 16 bytes a kerning pair.
struct KZFONT_KERNING {
    float amount;
    uint16_t reserved;
    uint16_t following;
    uint32_t padding[2];
};
static_assert(sizeof(KZFONT_KERNING) == 16);

struct KZFONT_DRAW_ENTRY {
    uint8_t topology;
    uint32_t first_vertex;
    uint32_t vertex_count;
};

// A material's prebuilt glyph quads: the vertex streams and the draw entries.
struct KZFONT_GLYPH_SET {
    const void* vertex_streams;
    const KZFONT_DRAW_ENTRY* entries;
    uint32_t entry_count;
};

struct KZFONT {
    uint32_t character_map_size;
    uint16_t character_bias;
    const uint16_t* character_map;
    const KZFONT_GLYPH* glyphs;
    uint32_t glyph_count;
    const uint8_t* kerning;  // KZFONT_KERNING records
    uint32_t kerning_bytes;
    KZTEXTURE* const* pages;
    uint32_t page_count;
    void* normal_material;
    void* alternative_material;
    KZFONT_GLYPH_SET normal_set;
    KZFONT_GLYPH_SET alternative_set;
    float scale;
    uint32_t baseline_mode;  // non-zero: the pen is on the top line
    float ascent;
    float descent;
    float baseline;
    float line_height;
    float width;   // a typical glyph cell, at scale 1
    float height;
    // Of a font a scene built: the ids its materials and pages are found by
    // when the scene binds it, and whether the five arrays (character map,
    // glyphs, kerning, pages and page ids) are the font's own.
    string_crc normal_material_id;
    string_crc alternative_material_id;
    string_crc* page_ids;
    uint8_t owns_arrays;
};

// An empty font at scale 1.0.
void KZFont_Init(KZFONT* font);
struct JSON_VALUE_NODE;
class KZHEAPINTERFACE;
// Fills an initialised font from its scene description: "Characters" (the
// characters it draws, glyphs 1 and up in that order; glyph 0 stands for the
// others), "Advance", "Top", "Bottom" (every glyph's), "Kerning" (a list of
// [character, following character, amount]), "Pages" (texture names),
// "Material" and "AlternativeMaterial" (material names) and the metrics
// "Ascent", "Descent", "Baseline", "LineHeight", "Width", "Height", "Scale".
// 0 when memory runs out or a kerning pair names a character the font lacks
// (what was allocated stays for KZFont_FreeArrays).
int KZFont_Build(KZFONT* font, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap);
// Frees the five arrays a build gave the font and empties them.
void KZFont_FreeArrays(KZFONT* font);

float KZFont_GetAscent(const KZFONT* font);
float KZFont_GetDescent(const KZFONT* font);
float KZFont_GetBaseline(const KZFONT* font);
float KZFont_GetLineHeight(const KZFONT* font);
float KZFont_GetScaledWidth(const KZFONT* font);
float KZFont_GetScaledHeight(const KZFONT* font);
void KZFont_SetScale(KZFONT* font, float scale);

// The case table of a text's case mode: none for 0, the simple upper-case
// map for 1, the lower-case map for 2.
const uint16_t* KZFont_GetCaseTable(uint32_t case_mode);

// The glyph of a character (already case-mapped); glyph 0 for characters
// beyond the map and when the map points past the glyph records.
const KZFONT_GLYPH* KZFont_FindGlyph(const KZFONT* font, kzwchar character);
// The amount of the glyph's first kerning pair with the following character.
float KZFont_GetKerning(const KZFONT* font, const KZFONT_GLYPH* glyph, kzwchar following);

// Width of at most count characters (stopping at a zero character), scaled.
float KZFont_MeasureRun(const KZFONT* font, const kzwchar* characters, uint32_t case_mode, int32_t count,
                        float tracking);
// The largest top and bottom extents of the run's glyphs that have a normal
// draw entry, scaled; 0 for an empty run.
float KZFont_MeasureRunTop(const KZFONT* font, const kzwchar* characters, uint32_t case_mode, int32_t count);
float KZFont_MeasureRunBottom(const KZFONT* font, const kzwchar* characters, uint32_t case_mode, int32_t count);

// Called before each glyph is drawn: the scaled pen offset, the glyph matrix
// (which it may change), the material, the colour bytes and the advance.
using KZFONT_GLYPH_CALLBACK = void (*)(void* user_data, float offset, float matrix[12], void* material,
                                       const uint8_t* colour, float advance);

// Draws a run at the pen through the text transform (4 x 4, rows) and
// answers the scaled advance. colour (four bytes, red first) may be null.
float KZFont_DrawRun(KZFONT* font, const kzwchar* characters, int32_t count, const float pen[4],
                     const float transform[16], uint32_t case_mode, const uint8_t* colour, float tracking,
                     float word_spacing, float softness, KZFONT_GLYPH_CALLBACK callback = nullptr,
                     void* user_data = nullptr);
