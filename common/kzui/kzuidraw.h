// Element placement and drawing: each element's matrix from its values and
// its screen anchoring, and the recursive walk that draws a tree, steered by
// the element types and values. What is drawn goes to a drawing sink: the
// renderer's in the game, a recording one in tests.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

class KZUI;
class KZTEXTURE;
struct KZSCENE;
struct KZUIELEMENT;

struct KZUI_MATRIX {
    float m[4][4];
    static KZUI_MATRIX Identity();
    KZUI_MATRIX operator*(const KZUI_MATRIX& other) const;
};

// Degrees to the 16-bit angle unit (65536 a turn), negated and rounded half
// away from zero, as element rotations are applied.
int32_t KZUI_DegreesToAngle16(float degrees);
// The horizontal (vertical = false) or vertical translation term of the
// element's anchoring ("Anchor.x" / "Anchor.y").
float KZUI_AnchorTerm(const KZUI* ui, KZUIELEMENT* element, bool vertical);
// The element's world matrix under the parent's.
void KZUI_ComputeElementMatrix(const KZUI* ui, KZUI_MATRIX* out, KZUIELEMENT* element, const KZUI_MATRIX& parent);

// One corner of a sprite: position, colour (0xAARRGGBB) and texture coordinate.
struct KZUI_SPRITE_VERTEX {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Receives what the drawing walk draws.
class KZUI_DRAW_SINK {
public:
    virtual ~KZUI_DRAW_SINK() = default;
    // One text: its string, box x, width and height, and its matrix.
    virtual void PrintText(KZUIELEMENT* element, const kzwchar* text, float box_x, float width, float height,
                           const KZUI_MATRIX& matrix) = 0;
    // A scene resource with its element's transform (the scene's nodes are
    // already placed by it).
    virtual void DrawScene(KZUIELEMENT*, const KZSCENE*, const KZUI_MATRIX&) {}
    // The view the next draws use: view 0 (3-D) or 1 (2-D), its camera frame
    // and the projection scale.
    virtual void SetView(int32_t, const KZUI_MATRIX&, float) {}
    // The lighting constants of the next lit draws and the environment
    // selector of their environment textures.
    virtual void UploadLighting(const float (*)[4], int32_t, int32_t) {}
    // A textured quad (texture null: the slot stays empty).
    virtual void DrawQuad(KZUIELEMENT*, const KZTEXTURE*, const KZUI_SPRITE_VERTEX*, const KZUI_MATRIX&) {}
    // An outline: a line strip of points in the matrix's space.
    virtual void DrawLines(const float (*)[2], int32_t, uint32_t, const KZUI_MATRIX&) {}
    // Everything drawn so far is forgotten by the depth test.
    virtual void ClearDepth() {}
};

// Where the UI finds the scene resources its elements name: the loaded
// layout contexts first, then the installed source (tests and tools that
// build scenes in memory).
using KZUI_SCENE_SOURCE = KZSCENE* (*)(string_crc name);
void KZUI_SetSceneSource(KZUI_SCENE_SOURCE source);
KZSCENE* KZUI_FindScene(string_crc name);
// The texture of that name in the loaded layout contexts, or null.
KZTEXTURE* KZUI_FindTexture(string_crc name);

// True when (x, y) lies inside the quad (corners in order, either winding):
// the edges' cross products with the point never change sign.
bool KZUI_IsPointInQuad(const float quad[4][2], float x, float y);

// The UI string table: the text of an id, or null when it has none.
using KZUI_STRING_LOOKUP = const kzwchar* (*)(string_crc id);
void KZUI_SetStringLookup(KZUI_STRING_LOOKUP lookup);
// The text printed for an id: the table's, or "Sample" when the table has none.
const kzwchar* KZUI_GetUiString(string_crc id);

constexpr float KZUI_TEXT_DEFAULT_WIDTH = 300.0f;
constexpr float KZUI_TEXT_DEFAULT_HEIGHT = 100.0f;
// The camera and lighting stacks have eight slots, but nested pushes stop
// at seven: the eighth is ignored.
constexpr int32_t KZUI_DRAW_STACK_DEPTH = 8;
constexpr int32_t KZUI_DRAW_PUSH_LIMIT = 7;
