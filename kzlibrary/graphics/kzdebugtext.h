// Debug text: a built-in 8 x 12 bitmap font drawn one packed vertex per
// character cell, for development and error screens. A cell's vertex is two
// 16-bit words, x = (pen x / 4) << 4 | (code & 15) and y = (pen y / 4) << 4 |
// (code >> 4); the effect expands it into the glyph's quad.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZTEXTURE;
class KZDISPLAYLIST_COMMON;
struct KZEFFECT_BINDING;
struct KZVERTEXDECLARATION;
struct KZMATRIX;
struct KZSCENEVIEW;

// Flags of a print.
enum : uint32_t {
    KZDEBUGTEXT_STATE_90 = 0x1,           // sets render state 90 of the effect
    KZDEBUGTEXT_THIRD_COLOUR = 0x2,       // the third colour argument is used (else the background colour)
    KZDEBUGTEXT_BACKGROUND_BOX = 0x4,     // a blank cell before and after every line
    KZDEBUGTEXT_CENTRE_LINES = 0x8,
    KZDEBUGTEXT_RIGHT_ALIGN_LINES = 0x10,
    KZDEBUGTEXT_CENTRE_BLOCK_X = 0x20,    // the block starts half its width to the left
    KZDEBUGTEXT_CENTRE_BLOCK_Y = 0x40,    // pen y starts at -8 x line count
    KZDEBUGTEXT_KEEP_Y_AXIS = 0x80,       // otherwise the second axis is negated
    KZDEBUGTEXT_RAISE = 0x100,            // pen y starts at -12
    KZDEBUGTEXT_BILLBOARD = 0x200,        // faces the camera of the current view
};

constexpr uint32_t KZDEBUGTEXT_CELL_WIDTH = 8;
constexpr uint32_t KZDEBUGTEXT_LINE_HEIGHT = 16;
constexpr uint32_t KZDEBUGTEXT_FONT_WIDTH = 128;
constexpr uint32_t KZDEBUGTEXT_FONT_HEIGHT = 192;
constexpr uint32_t KZDEBUGTEXT_FONT_FORMAT = 61;  // R8_UNORM
constexpr uint32_t KZDEBUGTEXT_RENDER_STATE = 90;
constexpr uint32_t KZDEBUGTEXT_VERTEX_STRIDE = 4;
constexpr uint8_t KZDEBUGTEXT_TOPOLOGY_POINTS = 1;

// The effect parameters a print sets.
constexpr string_crc KZDEBUGTEXT_FOREGROUND = 0xD2328680u;  // "Foreground"
constexpr string_crc KZDEBUGTEXT_BACKGROUND = 0xF335B780u;  // "Background"
constexpr string_crc KZDEBUGTEXT_THIRD = 0x72D9C01Bu;
// The variant for devices below feature level 10.1.
constexpr string_crc KZDEBUGTEXT_LOW_FEATURE_VARIANT = 0xF7BAB319u;
constexpr uint32_t KZDEBUGTEXT_VARIANT_FEATURE_LEVEL = 0xA100;

// The font as a 1-bit grey PNG, built into the program.
extern const uint8_t KZDEBUGTEXT_FONT_PNG[];
extern const uint32_t KZDEBUGTEXT_FONT_PNG_SIZE;

// The effect context a print draws through: its current pass's render state,
// its texture and its three colour parameters.
struct KZDEBUGTEXT_EFFECT {
    // The device effect that expands the cells into glyph quads (the built-in
    // "KZDebugText" once the font is initialised); without one a print records
    // its cells with only the font bound.
    KZEFFECT_BINDING* binding = nullptr;
    uint32_t state_word = 1;
    string_crc variant = 0;
    uint32_t render_state_90 = 0;
    KZTEXTURE* texture = nullptr;
    uint32_t foreground = 0;
    uint32_t background = 0;
    uint32_t third = 0;

    // 1, or 0 for a parameter the effect does not have.
    int SetParameterWord(string_crc name, uint32_t value);
    // Makes the pass current in the list: the binding's first drawing pass
    // with the colours, the font and the list's view, and the cells' vertex
    // declaration; without a built binding, the texture for the pixel stage.
    void ApplyPass(KZDISPLAYLIST_COMMON* list);
};
// The built-in debug-text effect.
KZDEBUGTEXT_EFFECT* KZDebugText_GetEffect();

// Builds the font texture and queues the text effect; only the first call does anything.
void KZDebugText_InitFont();
// Queues the built-in text effect (once); InitFont does it too.
void KZDebugText_InitEffect();
// The cells' declaration: "POSITION", the two 16-bit words as four unsigned bytes.
const KZVERTEXDECLARATION* KZDebugText_GetDeclaration();
// The font texture (null before InitFont) and its 128 x 192 coverage bytes.
KZTEXTURE* KZDebugText_GetFontTexture();
// Prints draw with this texture from now on (a renderer with a font of its own).
void KZDebugText_SetFontTexture(KZTEXTURE* texture);
const uint8_t* KZDebugText_GetFontTexels();
// Decodes the built-in font's coverage (the red byte of each pixel) into
// 128 x 192 bytes; false when the PNG cannot be decoded.
bool KZDebugText_DecodeFont(uint8_t* texels);

// Where billboards find the camera: the view of the list being recorded.
// Null restores the default view.
using KZDEBUGTEXT_VIEW_SOURCE = KZSCENEVIEW* (*)();
void KZDebugText_SetViewSource(KZDEBUGTEXT_VIEW_SOURCE source);

// Prints into the current display list. Colours are 32-bit with alpha in the
// top byte; a null effect is the built-in one.
void KZDebugText_Print(const char* text, float x, float y, float z, uint32_t colour, uint32_t background,
                       const KZMATRIX* matrix, KZDEBUGTEXT_EFFECT* effect, uint32_t flags, uint32_t third);
// The same for wide text; only the low byte of a character selects its glyph.
void KZDebugText_PrintWide(const kzwchar* text, float x, float y, float z, uint32_t colour, uint32_t background,
                           const KZMATRIX* matrix, KZDEBUGTEXT_EFFECT* effect, uint32_t flags, uint32_t third);

// Draws count characters, step bytes apart (1 narrow, 2 wide), with the
// transform, into the current display list.
void KZDebugText_Draw(const void* text, uint32_t step, uint32_t count, const KZMATRIX* transform,
                      KZDEBUGTEXT_EFFECT* effect, uint32_t flags);
// The cells count characters take: lines, the widest line in cells (a tab
// goes to the next multiple of 4) and the vertices EmitGlyphs writes.
struct KZDEBUGTEXT_MEASURE {
    uint32_t lines;
    uint32_t widest;
    uint32_t cells;
};
KZDEBUGTEXT_MEASURE KZDebugText_Measure(const void* text, uint32_t step, uint32_t count, uint32_t flags);
// Writes one vertex (two 16-bit words) per cell; answers the end of the
// vertices written.
uint16_t* KZDebugText_EmitGlyphs(uint16_t* out, uint32_t step, uint32_t count, uint32_t widest, uint32_t lines,
                                 uint32_t flags, const void* text);
