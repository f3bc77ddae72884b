// Element placement and drawing: each element's matrix from its values and
// its screen anchoring, and the recursive walk that draws a tree, steered by
// the element types and values. What is drawn goes to a drawing sink: the
// renderer's in the game, a recording one in tests.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

class KZUI;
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

// Receives what the drawing walk draws.
class KZUI_DRAW_SINK {
public:
    virtual ~KZUI_DRAW_SINK() = default;
    // One text: its string, box x, width and height, and its matrix.
    virtual void PrintText(KZUIELEMENT* element, const kzwchar* text, float box_x, float width, float height,
                           const KZUI_MATRIX& matrix) = 0;
    virtual void DrawScene(KZUIELEMENT* element, const KZUI_MATRIX& matrix) = 0;
};

// The UI string table: the text of an id, or null when it has none.
using KZUI_STRING_LOOKUP = const kzwchar* (*)(string_crc id);
void KZUI_SetStringLookup(KZUI_STRING_LOOKUP lookup);
// The text printed for an id: the table's, or "Sample" when the table has none.
const kzwchar* KZUI_GetUiString(string_crc id);

constexpr float KZUI_TEXT_DEFAULT_WIDTH = 300.0f;
constexpr float KZUI_TEXT_DEFAULT_HEIGHT = 100.0f;
// Pushes of cameras and lighting records nest at most this deep.
constexpr int32_t KZUI_DRAW_STACK_DEPTH = 8;
