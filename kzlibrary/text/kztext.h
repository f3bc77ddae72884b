// Text objects: everything needed to print localised text in a place (a
// transform, a layout box, colours, alignment, a drop shadow, a case mode, a
// font and the tag delimiter). KZTEXT is the engine's printable text,
// KZSITETEXT a text placed in a scene, KZUITEXT the UI framework's text with
// font styles, icons and saved state for tags.
#pragma once

#include "kzlibrary/core/kzstring.h"

#include "kzlibrary/core/kzbaseclass.h"

struct KZFONT;
struct KZFORMAT_ARGUMENT_PACK;
class KZTEXTURE;

// Text flags.
namespace KZTEXT_FLAG {
constexpr uint32_t DepthAlways = 0x10;  // depth function 8 instead of 4
constexpr uint32_t Italic = 0x20;
constexpr uint32_t BaselineRelative = 0x40;
constexpr uint32_t StencilTest = 0x80;
constexpr uint32_t AlternativeIcons = 0x100;
constexpr uint32_t CentreVertically = 0x400;
constexpr uint32_t StencilReferenceZero = 0x800;
}  // namespace KZTEXT_FLAG

// The draw flag handed to tag handlers: measuring runs must not draw.
enum KZTEXT_PASS : int32_t { KZTEXT_PASS_MEASURE = 0, KZTEXT_PASS_DRAW = 1 };

class KZTEXT : public KZBASECLASS {
    KZ_CLASS("KZTEXT", KZBASECLASS)

    // Characters the print window holds before it is laid out.
    static constexpr int32_t FormatCapacity = 2048;

    KZTEXT();
    // Unpublishes the text from the reveal effects when it is the one drawn last.
    ~KZTEXT() override;

    // A tag between two delimiters, by its case-kept wide name hash; non-zero
    // when consumed. A handler that draws advances pen[0] itself. The base
    // knows no tags.
    virtual int HandleTag(string_crc tag, int32_t draw, float scale, float extra_spacing);
    // Bracket trial measurements, so that tags met in them do not leak.
    virtual void SaveState();
    virtual void RestoreState();
    // Print or measure a text id's text (or a wide format) filled from the
    // pack. A measurement leaves the width reached in measured_width and the
    // cursor where the text ended. An unknown or empty text prints nothing.
    virtual void PrintList(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack);
    virtual void MeasureList(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack);
    virtual void MeasureStringList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
    virtual void PrintStringList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);

    // Rewind the pack and run the slots above; the measurements answer the
    // measured width.
    void Print(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack);
    float Measure(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack);
    void PrintString(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
    float MeasureString(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);

    float material_pair[2];
    float pen[4];  // the cursor x and y, then depth and 1.0
    float transform[16];
    float rect_left, rect_right, rect_top, rect_bottom;
    uint32_t colour_slot;  // palette entry; 0 uses the colour fields
    uint32_t colour;       // 0xAABBGGRR
    float text_style;      // handed to the font, at most 16
    uint32_t horizontal_alignment;  // 0 left, 1 right, 2 centred, 3 justified
    int32_t layout_mode;            // 0 one line, 1 wrapped; others lay nothing out
    float minimum_scale;            // how far one line is squeezed before it is cut
    float run_parameter;            // handed to the font's run measuring and drawing
    float line_spacing;             // added to the font's line height
    float shadow_offset_x, shadow_offset_y;
    float shadow_values[2];  // the rest of the shadow's offset from the cursor
    uint32_t shadow_colour;
    float shadow_style;  // handed to the font for the shadow, at most 16
    uint32_t shadow_on;  // 1: every run is drawn a first time as its shadow
    uint32_t case_mode;  // 0 as written, 1 upper case, 2 lower case
    uint32_t layout_after_case;
    uint32_t vertical;     // lays the text out as a centred column
    int32_t effect_kind;   // reveal effect; 0 or above 9 for none
    float effect_progress; // 0 to 1 while the reveal front sweeps the box
    uint32_t effect_parameters_set;
    float effect_values[4];
    KZFONT* font;
    kzwchar tag_delimiter;  // 0: no inline tags
    uint8_t measure_only;
    float measured_width;
    uint32_t palette_id;
    uint32_t flags;
    int32_t first_visible_line;  // wrapped lines before it take no space
    uint32_t layout_word;
    uint32_t style_word;
    uint32_t font_style_id;
    uint32_t scene_words[2];

protected:
    // Puts the printable state back to the defaults (not the tag delimiter,
    // the effect values, material pair or scene words).
    void ResetPrintState();

private:
    // Cursor at the box's corner, then the formatted text laid out.
    void LayOutFormatted(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
    void MeasureFormatted(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
};

class KZSITETEXT : public KZTEXT {
    KZ_CLASS("KZSITETEXT", KZTEXT)

    KZSITETEXT() = default;
    // Frees nothing: the owned text belongs to the scene's memory.
    ~KZSITETEXT() override = default;

    const kzwchar* owned_text = nullptr;
    uint32_t site_word = 0x10004;
};

// An inline icon (64 bytes in the icon table resource).
struct KZUITEXT_ICON {
    uint32_t id;
    string_crc texture_name;
    string_crc alternative_texture_name;
    string_crc context_name;  // 0: any context
    float scale;
    float left, top, right, bottom;  // texture coordinates
    float horizontal_offset, vertical_offset;
    uint32_t tinted;
    KZTEXTURE* texture;
    KZTEXTURE* alternative_texture;
};
static_assert(sizeof(KZUITEXT_ICON) == 64);

// A font style (80 bytes in the font table resource).
struct KZUITEXT_FONT_STYLE {
    uint32_t id;
    string_crc context_name;
    string_crc font_name;
    float size;
    float metrics[4];  // line height, ascent, -descent, baseline, times the size
    float inverse_height;
    float inverse_height_copy;
    float zero;
    float descent_complement;
    KZFONT* font;
    uint8_t unused[24];
};
static_assert(sizeof(KZUITEXT_FONT_STYLE) == 80);

// Resource types the UI text finds its textures and fonts under.
constexpr string_crc KZUITEXT_TEXTURE_TYPE = 0x5C369069u;
constexpr string_crc KZUITEXT_FONT_TYPE = 0xBEE27B85u;

class KZUITEXT : public KZSITETEXT {
    KZ_CLASS("KZUITEXT", KZSITETEXT)

    KZUITEXT();

    // Back to the default print state, keeping the tag delimiter, the effect
    // values and the UI text's own fields. Answers 0.
    virtual int Init();
    // 1 when the text's style has a font: the font (scaled by the style) and
    // its materials are set up; otherwise 0 and nothing changes.
    virtual int ApplyFont();
    // The UI tags: icons of the icon table, case, colour-slot and size tags.
    int HandleTag(string_crc tag, int32_t draw, float scale, float extra_spacing) override;
    void SaveState() override;
    void RestoreState() override;
    void PrintList(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack) override;

    void SelectColourSlot(uint32_t slot);
    // Installs a shared table (sorted by id when asked) and fills its
    // texture or font pointers from the loaded resources.
    void SetIconTable(int32_t count, KZUITEXT_ICON* records, bool sort);
    void SetFontStyleTable(int32_t count, KZUITEXT_FONT_STYLE* records, float size_scale, bool sort);
    const KZUITEXT_ICON* FindIcon(uint32_t icon_id) const;
    const KZUITEXT_FONT_STYLE* FindFontStyle(uint32_t style_id) const;
    // Every KZTEXT setting of the other text except its font, its
    // measure-only flag and its layout word, which are cleared.
    void CopyFrom(const KZTEXT& other);
    // Draws an inline icon at the pen (in a drawing pass of a drawing text)
    // and advances the pen by its width. 0 when the id is unknown.
    int DrawIcon(uint32_t icon_id, int32_t pass, float scale);

    struct STATE {
        uint32_t case_mode;
        uint32_t colour;
        uint32_t colour_slot;
        float font_scale;
        uint32_t saved_case_mode;
        uint32_t saved_colour;
        uint32_t saved_colour_slot;
        float saved_font_scale;
    };

    uint32_t ui_words[2] = {0, 0};
    float italic_shear = 0.2f;
    float size_scale = 1.0f;
    int32_t icon_count = 0;
    KZUITEXT_ICON* icons = nullptr;
    int32_t font_style_count = 0;
    KZUITEXT_FONT_STYLE* font_styles = nullptr;
    float material_vector[4] = {2.2f, 2.2f, 2.2f, 1.0f};
    uint32_t saved_case_mode = 0;
    uint32_t saved_colour = 0xFFFFFFFFu;
    uint32_t saved_colour_slot = 0;
    float saved_font_scale = 1.0f;
    STATE state{};
};

// Stores the four effect values and sets the flag; null clears the flag.
void KZText_SetEffectParameters(KZTEXT* text, const float* values);
// The stencil states of a text material: flag A is the text's flag 0x80,
// flag B its flag 0x800.
void KZText_SetupFontMaterial(void* material, bool flag_a, bool flag_b);
// Per material before printing: effect set-up, material pair, stencil
// states and the depth function.
void KZText_SetupPrintMaterial(const KZTEXT* text, void* material, uint32_t depth_function, float baseline_shift);
// The text layout's current animation: transforms a 3 x 4 matrix and the
// colour bytes and answers whether the result is visible. The UI installs
// the animation of the texts it plays; none is installed by default, and
// KZText_AnimateMatrix then leaves both as they are and answers visible.
using KZTEXT_LAYOUT_ANIMATION = bool (*)(float matrix[12], uint8_t colour[4]);
void KZText_SetLayoutAnimation(KZTEXT_LAYOUT_ANIMATION animation);
bool KZText_AnimateMatrix(float matrix[12], uint8_t colour[4]);
// Runs the text's current animation on a 3 x 4 matrix and keeps the result
// when the animation reports it visible; false (matrix and colour unchanged)
// when it leaves it invisible.
bool KZText_ApplyAnimationToMatrix(const KZTEXT* text, float matrix[12], uint8_t colour[4]);

// The global UI text object.
KZUITEXT* KZUIText_GetGlobal();

// Prints the id with one parameter: the handler list, so that its tokens
// reach the registered parameter handlers.
void GameText_PrintWithHandlers(KZTEXT* text, uint32_t text_id);

// The precomposed character of a base and an accent (either order), or 0;
// with search_further, spacing accents compose too (dead keys).
inline kzwchar KZText_ComposeCharacters(kzwchar first, kzwchar second, int search_further) {
    return KZString_ComposeCharacters(first, second, search_further);
}
