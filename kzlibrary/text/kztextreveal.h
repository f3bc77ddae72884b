// Glyph-by-glyph reveal effects of printed text: a front sweeps the text's
// box while the text's effect progress runs from 0 to 1, and each glyph
// fades, scales, rotates or slides by where the front stands against it.
// The font calls the glyph callback for every glyph it draws; the line
// placement publishes which text is being drawn and how it is squeezed.
#pragma once

#include <cstdint>

class KZTEXT;

// Set before each line is drawn: the text, the line's horizontal squeeze and
// the width of the letter X times the squeeze. Null text turns effects off.
void KZTextEffect_Publish(const KZTEXT* text, float squeeze, float x_width);
const KZTEXT* KZTextEffect_GetCurrentText();

// Changes the glyph's 3 x 4 matrix (x, y, z axes, translation) and colour
// (four bytes, red first; may be null) by the current text's effect. The
// context, when there is one, is the material that receives the colour.
void KZTextEffect_GlyphCallback(float glyph_x, float matrix[12], void* context, uint8_t* colour, float glyph_width);

// from + (to - from) g^2 (3 - 2g), g = (t - t0) / (t1 - t0) clamped to 0..1.
float KZTextEffect_Ease(float t, float from, float to, float t0, float t1);

// Building blocks. Scaling and rotating happen about the glyph's centre (half
// its width, half the font's scaled height).
void KZTextEffect_Fade(void* context, uint8_t* colour, float t, float from, float to, float t0, float t1);
void KZTextEffect_Scale(const KZTEXT* text, float matrix[12], float t, float glyph_width, float from, float to,
                        float t0, float t1);
void KZTextEffect_Pulse(const KZTEXT* text, float matrix[12], float glyph_width, float t, float from, float to);
void KZTextEffect_Rotate(const KZTEXT* text, float matrix[12], float t, float glyph_width, float from, float to,
                         float t0, float t1);
// Rotates the glyph's axes by a 16-bit angle (65,536 a turn) about a point of
// the glyph's own plane.
void KZTextEffect_RotateMatrix(float matrix[12], int32_t angle16, float centre_x, float centre_y);
void KZTextEffect_ShiftX(float matrix[12], float t, float from, float to, float t0, float t1);
void KZTextEffect_ShiftY(float matrix[12], float t, float from, float to, float t0, float t1);

// The local progress (0..1) of a glyph at p while a front of the given edge
// width crosses the box from its left (or right) edge.
float KZTextEffect_FrontLeft(const KZTEXT* text, float p, float edge_width);
float KZTextEffect_FrontRight(const KZTEXT* text, float p, float edge_width);
