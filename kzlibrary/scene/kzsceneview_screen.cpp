#include <cstring>

#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/scene/kzsceneview.h"

namespace {

constexpr int32_t kLineList = 2;

// The coloured-textured declaration's vertex.
struct LINE_VERTEX {
    float x, y, z;
    uint8_t colour[4];  // red first
    float u, v;
};
static_assert(sizeof(LINE_VERTEX) == 24);

LINE_VERTEX Vertex(const float* at, uint32_t argb) {
    return LINE_VERTEX{at[0], at[1], at[2], {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)},
                       0.0f, 0.0f};
}

}  // namespace

KZSCENEVIEW* KZScreen_GetSceneView() { return KZSceneView_GetDefaultView(); }

KZSCENEVIEW* KZScreen_GetDisplayListSceneView() {
    KZDISPLAYLIST* list = KZScreen_GetDisplayList();
    return list ? &list->scene_view : nullptr;
}

bool KZScreen_CopySceneView(KZSCENEVIEW* out) {
    const KZSCENEVIEW* current = KZScreen_GetDisplayListSceneView();
    if (!current || !out) return false;
    *out = *current;
    return true;
}

void KZScreen_SetSceneView(const KZSCENEVIEW* view) { KZDisplayList_SetSceneView(KZScreen_GetDisplayList(), view); }

void KZSceneView_GetAxes(KZSCENEVIEW* view, float length, float out[6][3]) {
    view->UpdateCameraFrame();
    const float* position = view->camera.m[3];
    for (int axis = 0; axis < 3; ++axis) {
        // The camera rows are right, up and back.
        const float* direction = view->camera.m[axis];
        for (int i = 0; i < 3; ++i) {
            out[axis * 2][i] = position[i];
            out[axis * 2 + 1][i] = position[i] + direction[i] * length;
        }
    }
}

void KZSceneView_DrawAxes(KZSCENEVIEW* view, float length, uint32_t right_colour, uint32_t up_colour,
                          uint32_t back_colour) {
    if (!view) return;
    float ends[6][3];
    KZSceneView_GetAxes(view, length, ends);
    const uint32_t colours[3] = {right_colour, up_colour, back_colour};
    LINE_VERTEX lines[6];
    for (int i = 0; i < 6; ++i) lines[i] = Vertex(ends[i], colours[i / 2]);
    const PRIM_MATERIAL material = PrimMaterial_Make(nullptr, false);
    uint8_t* memory =
        DrawPrim_Begin(kLineList, DrawPrim_GetColouredTexturedDeclaration(), material.GetVertexColourEffect(), nullptr);
    if (!memory) return;
    std::memcpy(memory, lines, sizeof lines);
    DrawPrim_End(6);
}
