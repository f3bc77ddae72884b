#include "common/main/main_lighting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/scene/kzdisplayevent.h"

namespace {

class QuadRecorder {
public:
    QuadRecorder() { previous_ = Draw_SetQuadRenderer(&Record, this); }
    ~QuadRecorder() { Draw_SetQuadRenderer(previous_, nullptr); }
    std::vector<DRAW_QUAD> quads;

private:
    static void Record(const DRAW_QUAD& quad, void* self) { static_cast<QuadRecorder*>(self)->quads.push_back(quad); }
    DRAW_QUAD_RENDERER previous_;
};

float Width(const DRAW_QUAD& quad) { return quad.corners[1].x - quad.corners[0].x; }
float Height(const DRAW_QUAD& quad) { return quad.corners[2].y - quad.corners[0].y; }

TEST(DrawProgressBar, FrameTrackAndFillFollowTheFraction) {
    struct CASE {
        const char* name;
        float fraction;
        float fill_width;
    } cases[] = {
        {"half", 0.5f, 50.0f},
        {"beyond full draws a full fill", 1.5f, 100.0f},
        {"below empty draws no fill width", -0.2f, 0.0f},
        {"not a number counts as empty", std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {"infinity is full", std::numeric_limits<float>::infinity(), 100.0f},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        QuadRecorder recorder;
        Draw_ProgressBar(10.0f, 20.0f, 5.0f, 100.0f, 30.0f, c.fraction, 0);
        ASSERT_EQ(recorder.quads.size(), 3u);
        const DRAW_QUAD& frame = recorder.quads[0];
        const DRAW_QUAD& track = recorder.quads[1];
        const DRAW_QUAD& fill = recorder.quads[2];
        EXPECT_EQ(frame.corners[0].y, 24.0f);
        EXPECT_EQ(Height(frame), 22.0f);
        EXPECT_EQ(frame.corners[0].z, 5.0f);
        EXPECT_EQ(Width(frame), 100.0f);
        EXPECT_EQ(track.corners[0].y, 26.0f);
        EXPECT_EQ(Height(track), 18.0f);
        EXPECT_FLOAT_EQ(track.corners[0].z, 4.9f);
        EXPECT_FLOAT_EQ(fill.corners[0].z, 4.8f);
        EXPECT_EQ(fill.corners[0].x, 10.0f);
        EXPECT_EQ(Width(fill), c.fill_width);
        EXPECT_FALSE(std::isnan(fill.corners[1].x));
    }
}

TEST(DrawProgressBar, HighlightChoosesTheBrighterColours) {
    for (int highlighted : {0, 1}) {
        QuadRecorder recorder;
        Draw_ProgressBar(0, 0, 0, 10, 20, 1.0f, highlighted);
        ASSERT_EQ(recorder.quads.size(), 3u);
        const uint32_t expected[2][3] = {{0xFF02A235u, 0xFF2B2B2Bu, 0xFF006D0Bu}, {0xFF2AFC54u, 0xFF484848u, 0xFF00BD0Eu}};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(recorder.quads[i].material_colour, expected[highlighted][i]);
        // White vertices; the colour is the material's.
        EXPECT_EQ(recorder.quads[0].corners[3].colour, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(recorder.quads[0].diffuse[1], float(0xFC * highlighted + 0xA2 * (1 - highlighted)) / 255.0f);
    }
}

TEST(DrawQuads, CornersRunLeftRightThenTopBottom) {
    QuadRecorder recorder;
    Draw_ColoredQuad(1, 2, 3, 10, 20, 0x80FF0000u);
    ASSERT_EQ(recorder.quads.size(), 1u);
    const DRAW_QUAD& quad = recorder.quads[0];
    const float expected[4][2] = {{1, 2}, {11, 2}, {1, 22}, {11, 22}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.corners[i].x, expected[i][0]);
        EXPECT_EQ(quad.corners[i].y, expected[i][1]);
    }
    EXPECT_EQ(quad.texture, nullptr);
    EXPECT_FLOAT_EQ(quad.diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(quad.diffuse[3], 128.0f / 255.0f);
    // Without a renderer quads go nowhere.
    Draw_SetQuadRenderer(nullptr, nullptr);
    Draw_ColoredQuad(0, 0, 0, 1, 1, 0);
}

TEST(DrawQuads, RectSpansLeftTopToRightBottomInWhite) {
    QuadRecorder recorder;
    Draw_Rect(10, 50, 30, 20, 1);
    ASSERT_EQ(recorder.quads.size(), 1u);
    EXPECT_EQ(recorder.quads[0].corners[0].x, 10);
    EXPECT_EQ(recorder.quads[0].corners[0].y, 20);
    EXPECT_EQ(recorder.quads[0].corners[3].x, 30);
    EXPECT_EQ(recorder.quads[0].corners[3].y, 50);
    EXPECT_EQ(recorder.quads[0].material_colour, 0xFFFFFFFFu);
}

TEST(TextureCells, CoordinatesAreTheTexelRectangleOverTheTextureSize) {
    TEXTURE_CELL cell{0, 16, 8, 48, 40, nullptr, 0, 0, 0, 0};
    auto* texture = reinterpret_cast<KZTEXTURE*>(&cell);  // any non-null address stands for the texture
    TextureCell_ResolveWith(&cell, texture, 64, 32);
    EXPECT_EQ(cell.texture, texture);
    EXPECT_FLOAT_EQ(cell.u_left, 0.25f);
    EXPECT_FLOAT_EQ(cell.u_right, 0.75f);
    EXPECT_FLOAT_EQ(cell.v_top, 0.25f);
    EXPECT_FLOAT_EQ(cell.v_bottom, 1.25f);
    EXPECT_EQ(TextureCell_GetWidth(&cell), 32.0f);
    EXPECT_EQ(TextureCell_GetHeight(&cell), 32.0f);

    QuadRecorder recorder;
    Draw_TextureCellAt(5, 6, 0, &cell, 0xFFFFFFFFu);
    ASSERT_EQ(recorder.quads.size(), 1u);
    EXPECT_EQ(recorder.quads[0].texture, texture);
    EXPECT_EQ(recorder.quads[0].corners[3].x, 37.0f);
    EXPECT_FLOAT_EQ(recorder.quads[0].corners[1].u, 0.75f);
    EXPECT_FLOAT_EQ(recorder.quads[0].corners[2].v, 1.25f);

    // A texture of no texels, or none, leaves zeros rather than dividing by 0.
    TextureCell_ResolveWith(&cell, texture, 0, 32);
    EXPECT_EQ(cell.u_left, 0.0f);
    cell.texture_hash = 0x1234;
    TextureCell_Resolve(&cell);
    EXPECT_EQ(cell.texture, nullptr);
}

struct DISPLAY {
    int wide;
    int32_t width, height;
    bool present;
};
DISPLAY g_display;

bool Source(int* wide, int32_t* width, int32_t* height) {
    if (!g_display.present) return false;
    *wide = g_display.wide;
    *width = g_display.width;
    *height = g_display.height;
    return true;
}

TEST(DisplayLayout, WideOnlyWhenFlaggedAndNotTallerThanWide) {
    struct CASE {
        DISPLAY display;
        int wide_layout;
        int portrait;
    } cases[] = {
        {{1, 1280, 720, true}, 1, 0},   {{0, 1280, 720, true}, 0, 0},  {{1, 720, 1280, true}, 0, 1},
        {{1, 1000, 1000, true}, 1, 0},  {{0, 600, 800, true}, 0, 1},   {{1, 1280, 720, false}, 0, 0},
        {{1, -5, -10, true}, 1, 0},
    };
    Display_SetInfoSource(&Source);
    for (const CASE& c : cases) {
        g_display = c.display;
        EXPECT_EQ(Display_IsWideLayout(), c.wide_layout) << c.display.width << "x" << c.display.height;
        EXPECT_EQ(Display_IsPortrait(), c.portrait);
    }
    Display_SetInfoSource(nullptr);
    EXPECT_EQ(Display_IsWideLayout(), 0);
    int32_t width = 0, height = 0;
    EXPECT_FALSE(Display_GetSize(&width, &height));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
}

TEST(GlobalLighting, HandlerTakesEveryResourceAndAnswersItsClass) {
    GLOBALLIGHTING_HANDLER* handler = Main_GetGlobalLightingHandler();
    EXPECT_EQ(handler->Init(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(handler->Deinit(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(handler->ClassIdOf(), KZStringCrcConst("GLOBALLIGHTING_HANDLER"));
    EXPECT_NE(handler->IsKindOf(KZRESOURCEHANDLER::ClassId), nullptr);
    EXPECT_NE(handler->IsKindOf(KZBASECLASS::ClassId), nullptr);
}

}  // namespace

namespace {

// What the UI framework was asked to do with the lighting.
struct LIGHTING_LOG {
    std::vector<int32_t> presets;
    std::vector<KZUILIGHTING_RIG*> rigs;
    std::vector<KZUILIGHTING*> applied;
    std::vector<float> scales;
};
LIGHTING_LOG* g_lighting_log = nullptr;

const MAIN_UILIGHTING_SERVICES kRecordingLighting = {
    [](KZUILIGHTING*, int32_t preset) { g_lighting_log->presets.push_back(preset); },
    [](KZUILIGHTING*, KZUILIGHTING_RIG* rig) { g_lighting_log->rigs.push_back(rig); },
    [](KZUILIGHTING*, float scale) { g_lighting_log->scales.push_back(scale); },
    [](KZUILIGHTING* lighting, KZSCENEVIEW*, float) { g_lighting_log->applied.push_back(lighting); },
};

class UILighting : public ::testing::Test {
protected:
    UILighting() { g_lighting_log = &log_; }
    ~UILighting() override {
        Main_SetUILightingServices(nullptr, nullptr);
        g_lighting_log = nullptr;
    }
    KZUILIGHTING* Fake(int index) { return reinterpret_cast<KZUILIGHTING*>(&objects_[index]); }
    KZUILIGHTING_RIG* Rig(int index) { return reinterpret_cast<KZUILIGHTING_RIG*>(&objects_[2 + index]); }

    LIGHTING_LOG log_;
    int objects_[4] = {};
};

TEST_F(UILighting, NothingHappensBeforeTheUIStarts) {
    Main_SetUILightingServices(nullptr, nullptr);
    EXPECT_FALSE(Main_IsUILightingOn());
    Main_InitUILighting();
    Main_SetUILightingRig(Rig(0));
    Main_ApplyUILighting(nullptr, 0.0f);
    EXPECT_EQ(Main_GetUILightingRig(), nullptr);
    EXPECT_TRUE(log_.presets.empty());
    EXPECT_TRUE(log_.applied.empty());
}

TEST_F(UILighting, ScreensReplaceAndRestoreTheLighting) {
    Main_SetUILightingServices(Fake(0), &kRecordingLighting);
    ASSERT_TRUE(Main_IsUILightingOn());
    Main_InitUILighting();
    EXPECT_EQ(log_.presets, std::vector<int32_t>{1});
    EXPECT_EQ(Main_GetUILighting(), Fake(0));

    Main_SetUILighting(Fake(1));
    Main_ApplyUILighting(nullptr, 0.5f);
    Main_SetUILightingScale(2.0f);
    EXPECT_EQ(log_.applied, std::vector<KZUILIGHTING*>{Fake(1)});
    EXPECT_EQ(log_.scales, std::vector<float>{2.0f});
    Main_ResetUILighting();
    EXPECT_EQ(Main_GetUILighting(), Fake(0));

    // A rig goes into the default lighting, which becomes current again.
    Main_SetUILighting(Fake(1));
    Main_SetUILightingRig(Rig(0));
    EXPECT_EQ(Main_GetUILighting(), Fake(0));
    EXPECT_EQ(Main_GetUILightingRig(), Rig(0));
    EXPECT_EQ(log_.rigs, std::vector<KZUILIGHTING_RIG*>{Rig(0)});

    // No rig keeps the default lighting's rig as it is.
    Main_SetUILighting(Fake(1));
    Main_SetUILightingRig(nullptr);
    EXPECT_EQ(Main_GetUILighting(), Fake(0));
    EXPECT_EQ(Main_GetUILightingRig(), nullptr);
    EXPECT_EQ(log_.rigs.size(), 1u);
}

TEST(GUIEvents, TheHandlerPassesDisplayEventsToTheFrontEnd) {
    static std::vector<int32_t> heard;
    GUI_EVENTHANDLER* handler = Main_GetGUIEventHandler();
    EXPECT_EQ(handler->ClassIdOf(), KZStringCrcConst("GUI_EVENTHANDLER"));
    KZDisplayEvent_Send(0);  // not registered yet: nothing
    handler->handling = [](int32_t flag) { heard.push_back(flag); };
    KZDisplayEvent_Send(0);
    EXPECT_TRUE(heard.empty());
    Main_InitGUIEvents();
    Main_InitGUIEvents();  // once in the list
    KZDisplayEvent_Send(0);
    KZDisplayEvent_Send(3);
    EXPECT_EQ(heard, (std::vector<int32_t>{0, 3}));
    KZDisplayEvent_Unregister(handler);
    handler->handling = nullptr;
}

TEST(RenderPasses, NodesJoinAtTheEndAndMoveWhenLinkedAgain) {
    RENDERPASS_NODE a, b, c;
    RenderPass_Link(&a);
    RenderPass_Link(&b);
    RenderPass_Link(&c);
    RenderPass_Link(&a);
    std::vector<RENDERPASS_NODE*> order;
    RENDERPASS_NODE* list = RenderPass_GetList();
    for (RENDERPASS_NODE* node = list->next; node != list; node = node->next) order.push_back(node);
    EXPECT_EQ(order, (std::vector<RENDERPASS_NODE*>{&b, &c, &a}));
    for (RENDERPASS_NODE* node : {&a, &b, &c}) RenderPass_Unlink(node);
    RenderPass_Unlink(&a);  // twice is harmless
    EXPECT_EQ(list->next, list);
}

TEST(LightingTextures, FourDefaultTexturesOfTheirShapes) {
    Main_CreateLightingTextures();
    struct SHAPE {
        int width, height;
    } shapes[] = {{4, 4}, {4, 4}, {4, 4}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        KZTEXTURE* texture = Main_GetLightingTexture(i);
        ASSERT_NE(texture, nullptr) << i;
        EXPECT_EQ(texture->width, shapes[i].width);
        EXPECT_EQ(texture->height, shapes[i].height);
    }
    KZTEXTURE* first = Main_GetLightingTexture(0);
    Main_CreateLightingTextures();  // once only
    EXPECT_EQ(Main_GetLightingTexture(0), first);
    EXPECT_EQ(Main_GetLightingTexture(4), nullptr);
    Main_DestroyLightingTextures();
    EXPECT_EQ(Main_GetLightingTexture(0), nullptr);
}

}  // namespace
