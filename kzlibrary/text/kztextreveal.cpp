#include "kzlibrary/text/kztextreveal.h"

#include <algorithm>
#include <cmath>

#include "kzlibrary/text/kzfont.h"
#include "kzlibrary/text/kztext.h"
#include "kzlibrary/text/kztextrenderer.h"

namespace {

// Written by the line placement and read by the glyph callback in the same
// draw, on the main thread.
struct PUBLISHED_LINE {
    const KZTEXT* text = nullptr;
    float squeeze = 1.0f;
    float x_width = 0.0f;
};
PUBLISHED_LINE g_line;

constexpr float kPi = 3.14159265358979f;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float* Axis(float matrix[12], int axis) { return matrix + 3 * axis; }

float GlyphCentreY(const KZTEXT* text) { return text && text->font ? KZFont_GetScaledHeight(text->font) * 0.5f : 0.0f; }

// Scales the glyph's x and y axes by k about a point of its plane: the point
// stays where it is.
void ScaleAbout(float matrix[12], float k, float centre_x, float centre_y) {
    float* x = Axis(matrix, 0);
    float* y = Axis(matrix, 1);
    float* translation = Axis(matrix, 3);
    for (int i = 0; i < 3; ++i) {
        translation[i] += (1.0f - k) * (centre_x * x[i] + centre_y * y[i]);
        x[i] *= k;
        y[i] *= k;
    }
}

void Shift(float matrix[12], int axis, float amount) {
    const float* direction = Axis(matrix, axis);
    float* translation = Axis(matrix, 3);
    for (int i = 0; i < 3; ++i) translation[i] += amount * direction[i];
}

// A front crossing the box: u is where the glyph's centre lies along the
// sweep and h half the edge's share of it, both as fractions of the sweep.
float FrontProgress(const KZTEXT* text, float distance, float edge_width) {
    const float sweep = text->rect_right - text->rect_left + edge_width;
    // A box narrower than nothing has no sweep: glyphs follow the progress.
    if (!(sweep > 0)) return Clamp01(text->effect_progress);
    const float u = (distance + edge_width * 0.5f) / sweep;
    const float h = edge_width * 0.5f / sweep;
    // A front without an edge is a step at u.
    if (!(h > 0)) return text->effect_progress >= u ? 1.0f : 0.0f;
    return Clamp01((text->effect_progress - (u - h)) / (2.0f * h));
}

void ApplyKind(const KZTEXT* text, float p, float matrix[12], void* context, uint8_t* colour, float glyph_width) {
    const float w = g_line.x_width;
    const float box = text->rect_right - text->rect_left;
    switch (text->effect_kind) {
        case 1:
        case 9: {
            const float t = text->effect_kind == 1 ? KZTextEffect_FrontLeft(text, p, 1.5f * w)
                                                   : KZTextEffect_FrontRight(text, p, 1.5f * w);
            KZTextEffect_Fade(context, colour, t, 0, 1, 0, 0.25f);
            KZTextEffect_Scale(text, matrix, t, glyph_width, 0, 1, 0, 1);
            break;
        }
        case 2:
            KZTextEffect_Pulse(text, matrix, glyph_width, KZTextEffect_FrontLeft(text, p, 3.5f * w), 1.0f, 1.3f);
            break;
        case 3: {
            const float t = KZTextEffect_FrontLeft(text, p, 1.5f * w);
            KZTextEffect_Fade(context, colour, t, 1, 0, 0.5f, 1);
            KZTextEffect_Scale(text, matrix, t, glyph_width, 1, 2, 0, 1);
            break;
        }
        case 4: {
            const float t = KZTextEffect_FrontLeft(text, p, w);
            const float rise = text->font ? KZFont_GetScaledWidth(text->font) : 0.0f;
            KZTextEffect_Fade(context, colour, t, 0, 1, 0, 0.5f);
            KZTextEffect_ShiftY(matrix, t, -rise, 0, 0, 1);
            break;
        }
        case 5: {
            const float t = KZTextEffect_FrontRight(text, p, 3.0f * w);
            KZTextEffect_Fade(context, colour, t, 1, 0, 0.5f, 1);
            KZTextEffect_ShiftX(matrix, t * t, 0, box, 0, 1);
            break;
        }
        case 6: {
            const float progress = text->effect_progress;
            const float half = box * 0.5f;
            const float centre = text->rect_left + half;
            // A box without width has no sides to fly in from.
            const float from = half != 0 ? (p - centre) / half * box : 0.0f;
            KZTextEffect_ShiftX(matrix, std::sqrt(std::max(progress, 0.0f)), from, 0, 0, 1);
            KZTextEffect_Fade(context, colour, progress, 0, 1, 0, 0.2f);
            break;
        }
        case 7:
            KZTextEffect_Fade(context, colour, KZTextEffect_FrontLeft(text, p, 2.5f * w), 0, 1, 1, 0);
            break;
        case 8: {
            const float t = KZTextEffect_FrontLeft(text, p, 3.0f * w);
            KZTextEffect_Fade(context, colour, t, 0, 1, 0, 0.5f);
            KZTextEffect_ShiftX(matrix, t, box, 0, 0, 1);
            KZTextEffect_Scale(text, matrix, t, glyph_width, 2, 1, 0.5f, 1);
            KZTextEffect_Rotate(text, matrix, t, glyph_width, 90, 0, 0.5f, 1);
            break;
        }
        default:
            break;
    }
}

}  // namespace

void KZTextEffect_Publish(const KZTEXT* text, float squeeze, float x_width) { g_line = {text, squeeze, x_width}; }

const KZTEXT* KZTextEffect_GetCurrentText() { return g_line.text; }

void KZTextEffect_GlyphCallback(float glyph_x, float matrix[12], void* context, uint8_t* colour, float glyph_width) {
    const KZTEXT* text = g_line.text;
    if (!text || !matrix || text->effect_kind <= 0 || text->effect_kind > 9) return;
    const float p = g_line.squeeze * glyph_x + text->pen[0];
    ApplyKind(text, p, matrix, context, colour, glyph_width);
}

float KZTextEffect_Ease(float t, float from, float to, float t0, float t1) {
    // An empty interval is a step at its end.
    const float g = t1 != t0 ? Clamp01((t - t0) / (t1 - t0)) : (t >= t1 ? 1.0f : 0.0f);
    return from + (to - from) * g * g * (3.0f - 2.0f * g);
}

void KZTextEffect_Fade(void* context, uint8_t* colour, float t, float from, float to, float t0, float t1) {
    const float e = KZTextEffect_Ease(t, from, to, t0, t1);
    uint8_t faded[4] = {255, 255, 255, 255};
    float alpha = 255.0f * e;
    if (colour) {
        faded[0] = colour[0], faded[1] = colour[1], faded[2] = colour[2];
        alpha = colour[3] * e;
    }
    faded[3] = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f));
    KZTEXT_RENDERER* renderer = KZText_GetRenderer();
    if (context && renderer) {
        renderer->SetMaterialColour(context, KZTEXT_MATERIAL::Colour, faded);
    } else if (colour) {
        for (int i = 0; i < 4; ++i) colour[i] = faded[i];
    }
}

void KZTextEffect_Scale(const KZTEXT* text, float matrix[12], float t, float glyph_width, float from, float to,
                        float t0, float t1) {
    ScaleAbout(matrix, KZTextEffect_Ease(t, from, to, t0, t1), glyph_width * 0.5f, GlyphCentreY(text));
}

void KZTextEffect_Pulse(const KZTEXT* text, float matrix[12], float glyph_width, float t, float from, float to) {
    ScaleAbout(matrix, from + (to - from) * std::sin(kPi * t), glyph_width * 0.5f, GlyphCentreY(text));
}

void KZTextEffect_Rotate(const KZTEXT* text, float matrix[12], float t, float glyph_width, float from, float to,
                         float t0, float t1) {
    const float degrees = KZTextEffect_Ease(t, from, to, t0, t1);
    const auto angle16 = static_cast<int32_t>(std::lround(degrees * 65536.0f / 360.0f));
    KZTextEffect_RotateMatrix(matrix, angle16, glyph_width * 0.5f, GlyphCentreY(text));
}

void KZTextEffect_RotateMatrix(float matrix[12], int32_t angle16, float centre_x, float centre_y) {
    const double radians = angle16 * (2.0 * 3.14159265358979323846 / 65536.0);
    const auto s = static_cast<float>(std::sin(radians));
    const auto c = static_cast<float>(std::cos(radians));
    float* x = Axis(matrix, 0);
    float* y = Axis(matrix, 1);
    float* translation = Axis(matrix, 3);
    // The centre, rotated, must land where it was.
    const float moved_x = centre_x - (c * centre_x - s * centre_y);
    const float moved_y = centre_y - (s * centre_x + c * centre_y);
    for (int i = 0; i < 3; ++i) {
        const float old_x = x[i], old_y = y[i];
        translation[i] += moved_x * old_x + moved_y * old_y;
        x[i] = c * old_x + s * old_y;
        y[i] = -s * old_x + c * old_y;
    }
}

void KZTextEffect_ShiftX(float matrix[12], float t, float from, float to, float t0, float t1) {
    Shift(matrix, 0, KZTextEffect_Ease(t, from, to, t0, t1));
}

void KZTextEffect_ShiftY(float matrix[12], float t, float from, float to, float t0, float t1) {
    Shift(matrix, 1, KZTextEffect_Ease(t, from, to, t0, t1));
}

float KZTextEffect_FrontLeft(const KZTEXT* text, float p, float edge_width) {
    return text ? FrontProgress(text, p - text->rect_left, edge_width) : 0.0f;
}

float KZTextEffect_FrontRight(const KZTEXT* text, float p, float edge_width) {
    return text ? FrontProgress(text, text->rect_right - p, edge_width) : 0.0f;
}
