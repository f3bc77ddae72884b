// A display list drawing the world through a 3-D scene view, on the OpenGL
// device: later draws land where the view projects them, inside its viewport.
#include <gtest/gtest.h>

#include <cmath>

#include "kzlibrary/graphics/kzdrawprim_gl_testing.h"
#include "kzlibrary/scene/kzsceneview.h"

namespace {

KZVECTOR4 V(float x, float y, float z, float w = 0.0f) { return KZVECTOR4{x, y, z, w}; }

class SceneViewOnGl : public KZDrawPrimOnGlTest {};

TEST_F(SceneViewOnGl, AQuadAroundAWorldPointLightsItsProjectedPixelInsideTheViewOnly) {
    constexpr uint32_t kWidth = 1280, kHeight = 720;
    const KZVECTOR4 world = V(20, -10, 200, 1);
    KZSCENEVIEW view;
    KZVECTOR4 pixel;
    const std::vector<Rgba> pixels = DrawOverTarget(kWidth, kHeight, 0xFF000000u, [&](KZDISPLAYLIST* list) {
        KZSceneView_Init3D(&view, &target_);
        KZSceneView_SetViewport(&view, V(640, 0, 0), V(1280, 720, 1));
        KZDisplayList_SetSceneView(list, &view);
        KZSceneView_ProjectPoint(&view, world, &pixel);
        // A square of 8 world units around the point, facing the camera.
        VERTEX quad[6];
        const float corners[4][2] = {{-4, 4}, {4, 4}, {-4, -4}, {4, -4}};
        const int order[6] = {0, 1, 2, 2, 1, 3};
        for (int i = 0; i < 6; ++i)
            quad[i] = {world.x + corners[order[i]][0], world.y + corners[order[i]][1], world.z, {255, 255, 255, 255}, 0, 0};
        const PRIM_MATERIAL material = PrimMaterial_Make(nullptr, true);
        uint8_t* memory = DrawPrim_Begin(4, DrawPrim_GetColouredTexturedDeclaration(), material.GetVertexColourEffect(),
                                         nullptr);
        ASSERT_NE(memory, nullptr);
        std::memcpy(memory, quad, sizeof quad);
        DrawPrim_End(6);
    });
    ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight);
    ASSERT_GT(pixel.x, 640.0f);
    const auto at = [&](int x, int y) { return pixels[size_t(y) * kWidth + size_t(x)]; };
    const int px = int(std::floor(pixel.x)), py = int(std::floor(pixel.y));
    EXPECT_EQ(at(px, py), (Rgba{255, 255, 255, 255})) << px << "," << py;
    int lit_on_the_left = 0, lit = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            const bool on = at(int(x), int(y))[0] != 0;
            lit += on;
            if (x < 640) lit_on_the_left += on;
        }
    EXPECT_EQ(lit_on_the_left, 0);
    EXPECT_GT(lit, 4);
    EXPECT_LT(lit, 10000) << "a small square, not the whole view";
}

}  // namespace
