// Debug drawing of the UI: outlines of spreadsheet columns and pages, the
// safe-area guides and the 4:3 side bars drawn over every root when asked.
#include <initializer_list>

#include "common/kzui/kzui.h"

namespace {

constexpr string_crc kDebugWidth = KZStringCrcConst("Width");
constexpr uint32_t kColumnColour = 0xFFFFFFC0u;
constexpr uint32_t kPageColumnColour = 0xFFC0C0FFu;
constexpr uint32_t kGuideColour = 0xFF00FFFFu;
constexpr uint32_t kSideBarColour = 0xFF000000u;
// Column outlines stand this far above and below the column's centre.
constexpr float kColumnHalfHeight = 200.0f;
constexpr uint32_t kOverlayGuides = 0x1;
constexpr uint32_t kOverlaySideBars = 0x2;

bool DebugDrawVisible(KZUIELEMENT* element) {
    return !element->values || element->values->GetIntOr(KZUI_KEY_VISIBLE, 1) != 0;
}

float DebugDrawWidth(KZUIELEMENT* element) {
    return element->values ? element->values->GetFloatOr(kDebugWidth, 0.0f) : 0.0f;
}

}  // namespace

void KZUI::DrawDebugRect(float x0, float y0, float x1, float y1, const KZUI_MATRIX& transform, uint32_t colour) {
    if (!draw_sink) return;
    const float outline[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    draw_sink->DrawLines(outline, 5, colour, transform);
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float centre[4][2] = {{cx - 2, cy - 2}, {cx + 2, cy - 2}, {cx + 2, cy + 2}, {cx - 2, cy + 2}};
    draw_sink->DrawLines(centre, 4, colour, transform);
}

void KZUI::DrawDebugBox(const KZUI_MATRIX& transform, uint32_t colour, float x0, float y0, float x1, float y1) {
    if (!draw_sink) return;
    // The rectangle, then one a unit inside it, so the outline reads as two lines.
    const float box[10][2] = {{x0, y0},         {x1, y0},         {x1, y1},         {x0, y1},         {x0, y0},
                              {x0 + 1, y0 + 1}, {x1 - 1, y0 + 1}, {x1 - 1, y1 - 1}, {x0 + 1, y1 - 1}, {x0 + 1, y0 + 1}};
    draw_sink->DrawLines(box, 10, colour, transform);
}

void KZUI::DrawColumnOutline(KZUIELEMENT* element, const KZUI_MATRIX& transform) {
    ApplyView(1, view_camera[1], 1.0f);
    UploadLighting(&lighting[9]);
    const float half = DebugDrawWidth(element) / 2;
    DrawDebugBox(transform, kColumnColour, -half, -kColumnHalfHeight, half, kColumnHalfHeight);
}

void KZUI::DrawColumnGroupOutline(KZUIELEMENT* element, const KZUI_MATRIX& transform) {
    float sum = 0.0f;
    for (KZUIELEMENT* child = element->first_child; child; child = child->next)
        if (DebugDrawVisible(child)) sum += DebugDrawWidth(child);
    if (sum == 0.0f) return;
    ApplyView(1, view_camera[1], 1.0f);
    UploadLighting(&lighting[9]);
    DrawDebugBox(transform, kColumnColour, -sum / 2, -kColumnHalfHeight, sum / 2, kColumnHalfHeight);
    float left = -sum / 2;
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) {
        if (!DebugDrawVisible(child)) continue;
        const float width = DebugDrawWidth(child);
        DrawDebugBox(transform, kPageColumnColour, left, -kColumnHalfHeight, left + width, kColumnHalfHeight);
        left += width;
    }
}

void KZUI::DrawDebugOverlays() {
    if (!draw_sink || !(flag_word & (kOverlayGuides | kOverlaySideBars))) return;
    const KZUI_MATRIX identity = KZUI_MATRIX::Identity();
    ApplyView(1, view_camera[1], 1.0f);
    UploadLighting(&lighting[9]);
    if (flag_word & kOverlayGuides) {
        // Safe areas of 90% and 85% of the height at 16:9, the second with
        // its 4:3 edges, and a cross at the centre.
        for (float share : {0.9f, 0.85f}) {
            const float half_height_guide = share * half_height, half_width_guide = half_height_guide * 16.0f / 9.0f;
            const float rect[5][2] = {{-half_width_guide, -half_height_guide},
                                      {half_width_guide, -half_height_guide},
                                      {half_width_guide, half_height_guide},
                                      {-half_width_guide, half_height_guide},
                                      {-half_width_guide, -half_height_guide}};
            draw_sink->DrawLines(rect, 5, kGuideColour, identity);
            if (share != 0.85f) continue;
            for (float side : {-1.0f, 1.0f}) {
                const float x = side * half_height_guide * 4.0f / 3.0f;
                const float edge[2][2] = {{x, -half_height_guide}, {x, half_height_guide}};
                draw_sink->DrawLines(edge, 2, kGuideColour, identity);
            }
        }
        const float across[2][2] = {{-40, 0}, {40, 0}}, down[2][2] = {{0, -40}, {0, 40}};
        draw_sink->DrawLines(across, 2, kGuideColour, identity);
        draw_sink->DrawLines(down, 2, kGuideColour, identity);
    }
    if (flag_word & kOverlaySideBars) {
        // Black bars hide what lies outside 4:3.
        const float edge = half_height * 4.0f / 3.0f;
        for (float side : {-1.0f, 1.0f}) {
            const float inner = side * edge, outer = side * half_width;
            const KZUI_SPRITE_VERTEX bar[4] = {{inner, half_height, 0, kSideBarColour, 0, 0},
                                               {outer, half_height, 0, kSideBarColour, 1, 0},
                                               {outer, -half_height, 0, kSideBarColour, 1, 1},
                                               {inner, -half_height, 0, kSideBarColour, 0, 1}};
            draw_sink->DrawQuad(nullptr, nullptr, bar, identity);
        }
    }
}
