#include "common/main/main_lighting.h"

#include <gtest/gtest.h>

#include <memory>

#include <cmath>
#include <cstring>
#include <string>
#include <limits>
#include <vector>

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"
#include "kzlibrary/scene/kzdisplayevent.h"
#include "platform/rhi/plat_rhi.h"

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

// --- Transitions -------------------------------------------------------------

// A screen whose back buffer the test shapes and whose captures and copies
// are counted.
struct TRANSITION_LOG {
    KZTEXTURE back_buffer;
    bool has_back_buffer = true;
    std::vector<KZTEXTURE*> created;
    std::vector<KZTEXTURE*> destroyed;
    std::vector<std::pair<KZTEXTURE*, KZTEXTURE*>> copies;
};
TRANSITION_LOG* g_transition_log = nullptr;

const TRANSITION_SCREEN kRecordingTransitionScreen = {
    [] { return g_transition_log->has_back_buffer ? &g_transition_log->back_buffer : nullptr; },
    [](uint32_t format, uint32_t width, uint32_t height) {
        auto* capture = new KZTEXTURE;
        capture->format = static_cast<int32_t>(format);
        capture->width = static_cast<uint16_t>(width);
        capture->height = static_cast<uint16_t>(height);
        g_transition_log->created.push_back(capture);
        return capture;
    },
    [](KZTEXTURE* capture) {
        g_transition_log->destroyed.push_back(capture);
        delete capture;
    },
    [](KZTEXTURE* back_buffer, KZTEXTURE* capture) { g_transition_log->copies.emplace_back(back_buffer, capture); },
};

bool HasFrameHook(KZSCREEN_HOOK hook) {
    KZSCREEN_HOOK_LIST* list = KZScreen_GetFrameHooks();
    for (uint32_t i = 0; i < list->count; ++i)
        if (list->entries[i].function == hook) return true;
    return false;
}

class Transition : public ::testing::Test {
protected:
    Transition() {
        g_transition_log = &log_;
        Shape(28, 1280, 720);
        Transition_SetScreen(&kRecordingTransitionScreen);
    }
    ~Transition() override {
        Transition_Shutdown();
        Transition_SetScreen(nullptr);
        g_transition_log = nullptr;
    }
    void Shape(int32_t format, uint16_t width, uint16_t height) {
        log_.back_buffer.format = format;
        log_.back_buffer.width = width;
        log_.back_buffer.height = height;
    }
    TRANSITION_LOG log_;
};

TEST_F(Transition, InitMakesACaptureLikeTheBackBufferAndHooksTheFrameOnce) {
    EXPECT_FALSE(HasFrameHook(Transition_OnFrame));
    Transition_Init();
    ASSERT_EQ(log_.created.size(), 1u);
    KZTEXTURE* capture = Transition_GetCaptureTexture();
    ASSERT_EQ(capture, log_.created[0]);
    EXPECT_EQ(capture->format, 28);
    EXPECT_EQ(capture->width, 1280);
    EXPECT_EQ(capture->height, 720);
    EXPECT_TRUE(HasFrameHook(Transition_OnFrame));
    EXPECT_EQ(Transition_GetKind(), 1);
    Transition_Init();  // already registered: nothing new
    EXPECT_EQ(log_.created.size(), 1u);

    Transition_Shutdown();
    EXPECT_FALSE(HasFrameHook(Transition_OnFrame));
    EXPECT_EQ(log_.destroyed, std::vector<KZTEXTURE*>{capture});
    EXPECT_EQ(Transition_GetCaptureTexture(), nullptr);
    EXPECT_EQ(Transition_GetKind(), 0);
    Transition_Shutdown();  // not registered: nothing
    EXPECT_EQ(log_.destroyed.size(), 1u);
}

TEST_F(Transition, TheCaptureFollowsTheBackBuffersFormatAndSize) {
    Transition_Init();
    struct CASE {
        int32_t format;
        uint16_t width, height;
        bool remade;
    } cases[] = {{28, 1280, 720, false}, {28, 1920, 720, true}, {28, 1920, 1080, true},
                 {87, 1920, 1080, true},  {87, 1920, 1080, false}};
    for (const CASE& c : cases) {
        const size_t before = log_.created.size();
        Shape(c.format, c.width, c.height);
        Transition_OnFrame();
        EXPECT_EQ(log_.created.size(), before + (c.remade ? 1 : 0)) << c.format << " " << c.width << "x" << c.height;
        KZTEXTURE* capture = Transition_GetCaptureTexture();
        ASSERT_NE(capture, nullptr);
        EXPECT_EQ(capture->format, c.format);
        EXPECT_EQ(capture->width, c.width);
        EXPECT_EQ(capture->height, c.height);
    }
    // Every capture but the current one was let go.
    EXPECT_EQ(log_.destroyed.size(), log_.created.size() - 1);
    // Without a back buffer the frame leaves the capture as it is.
    log_.has_back_buffer = false;
    Transition_OnFrame();
    EXPECT_NE(Transition_GetCaptureTexture(), nullptr);
    EXPECT_EQ(Transition_CreateCaptureTexture(), 0);
    EXPECT_EQ(Transition_GetCaptureTexture(), nullptr);
}

TEST_F(Transition, AStartRequestsOneCaptureAndRunsForItsDuration) {
    Transition_Start(0.5f);  // before the transition exists: nothing
    EXPECT_FALSE(Transition_IsRunning());
    Transition_Init();
    Transition_Start(0.0f);
    Transition_Start(-1.0f);
    EXPECT_FALSE(Transition_IsRunning());

    Transition_Start(0.5f);
    EXPECT_TRUE(Transition_IsRunning());
    EXPECT_EQ(Transition_GetDuration(), 0.5f);
    // The capture is taken at the start of the next frame, once.
    Transition_OnFrame();
    ASSERT_EQ(log_.copies.size(), 1u);
    EXPECT_EQ(log_.copies[0].first, &log_.back_buffer);
    EXPECT_EQ(log_.copies[0].second, Transition_GetCaptureTexture());
    Transition_OnFrame();
    EXPECT_EQ(log_.copies.size(), 1u);

    Transition_Start(2.0f);  // a fade still running is not restarted
    EXPECT_EQ(Transition_GetDuration(), 0.5f);
    Transition_AddTime(0.25f);
    EXPECT_TRUE(Transition_IsRunning());
    Transition_AddTime(0.25f);  // time is up: back to rest
    EXPECT_FALSE(Transition_IsRunning());
    EXPECT_EQ(Transition_GetElapsed(), 0.0f);
    EXPECT_EQ(Transition_GetDuration(), 0.0f);
}

TEST_F(Transition, APendingCaptureKeepsTheTransitionRunningPastItsTime) {
    Transition_Init();
    Transition_Start(0.25f);
    Transition_AddTime(1.0f);  // no frame began yet: the capture is still owed
    EXPECT_TRUE(Transition_IsRunning());
    EXPECT_EQ(Transition_GetDuration(), 0.25f);
    Transition_OnFrame();
    EXPECT_FALSE(Transition_IsRunning());  // served, and its time is over
    Transition_AddTime(0.0f);
    EXPECT_EQ(Transition_GetDuration(), 0.0f);
}

TEST_F(Transition, BeginAndResetClearTheTimingsAndBeginSetsTheKind) {
    Transition_Begin(3);  // before the transition exists: nothing
    EXPECT_EQ(Transition_GetKind(), 0);
    Transition_Init();
    Transition_Start(1.0f);
    Transition_Reset();
    EXPECT_FALSE(Transition_IsRunning());
    Transition_OnFrame();
    EXPECT_TRUE(log_.copies.empty());  // the request went with the reset

    Transition_Start(1.0f);
    Transition_AddTime(0.5f);
    Transition_Begin(3);
    EXPECT_EQ(Transition_GetKind(), 3);
    EXPECT_FALSE(Transition_IsRunning());
    EXPECT_EQ(Transition_GetElapsed(), 0.0f);
    // Kind 0 is no transition: starts and time are ignored.
    Transition_Begin(0);
    Transition_Start(1.0f);
    EXPECT_FALSE(Transition_IsRunning());
}

TEST_F(Transition, TheCaptureIsDrawnOverTheScreenFadingWithTheTime) {
    Transition_Init();
    QuadRecorder recorder;
    Transition_DrawCapture();  // at rest: nothing
    EXPECT_TRUE(recorder.quads.empty());
    Transition_Start(2.0f);
    Transition_OnFrame();
    for (float step : {0.0f, 0.5f, 1.0f}) {
        Transition_AddTime(step);
        Transition_DrawCapture();
    }
    ASSERT_EQ(recorder.quads.size(), 3u);
    const float alphas[3] = {1.0f, 0.75f, 0.25f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.quads[i].texture, Transition_GetCaptureTexture());
        EXPECT_FLOAT_EQ(recorder.quads[i].diffuse[3], alphas[i]);
        EXPECT_EQ(recorder.quads[i].corners[0].x, 0.0f);
        EXPECT_EQ(recorder.quads[i].corners[3].x, 1280.0f);
    }
}

// --- Colour lookups ------------------------------------------------------------

constexpr string_crc kLookupA = 0x1000;
constexpr string_crc kLookupB = 0x2000;

// Two lookup rows in the global directory: A of 256 texels, B of 16.
class ColorLookup : public ::testing::Test {
protected:
    ColorLookup() {
        for (uint32_t i = 0; i < 256; ++i) row_a_[i] = Texel(uint8_t(i), 0x10, 0x20, 0xFF);
        for (uint32_t i = 0; i < 16; ++i) row_b_[i] = Texel(0x30, uint8_t(i * 16), 0x40, 0x80);
        // Software textures keep their texels where the lookup reads them.
        KZTexture_Create(&texture_a_, 28, 256, 1, 1, 1, 1, row_a_, 0, KZTEXTURE_ROLE_SOFTWARE, nullptr, 0, 0, 0);
        KZTexture_Create(&texture_b_, 28, 16, 1, 1, 1, 1, row_b_, 0, KZTEXTURE_ROLE_SOFTWARE, nullptr, 0, 0, 0);
        context_.Load(0xC0107, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr);
        KZResource_LinkContextFront(&KZResource_GetGlobal()->contexts, &context_);
    }
    ~ColorLookup() override {
        while (ColorLookup_GetReferenceCount() > 0) ColorLookup_Release();
        texture_a_.Destroy();
        texture_b_.Destroy();
    }
    // Red first in memory, as format 28 keeps it and its colour reads it.
    static uint32_t Texel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        return uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16 | uint32_t{a} << 24;
    }
    static std::string Cell(KZTEXTURE* texture) {
        std::string cell(sizeof texture, '\0');
        std::memcpy(cell.data(), &texture, sizeof texture);
        return cell;
    }

    uint32_t row_a_[256];
    uint32_t row_b_[16];
    KZTEXTURE texture_a_;
    KZTEXTURE texture_b_;
    kzresource_testing::PACKAGE package_{{{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::PTR}},
                                         {{kLookupA, KZRESOURCE_TYPE_TEXTURE, {Cell(&texture_a_)}},
                                          {kLookupB, KZRESOURCE_TYPE_TEXTURE, {Cell(&texture_b_)}}}};
    kzresource_testing::TEST_CONTEXT context_{&package_};
};

TEST_F(ColorLookup, AMissingOrZeroNameTakesNothing) {
    struct CASE {
        string_crc a, b;
    } cases[] = {{0, kLookupB}, {kLookupA, 0}, {kLookupA, 0x3000}, {0x3000, kLookupB}, {0, 0}};
    for (const CASE& c : cases) {
        EXPECT_EQ(ColorLookup_Acquire(c.a, c.b), 0) << std::hex << c.a << " " << c.b;
        EXPECT_EQ(ColorLookup_GetReferenceCount(), 0);
        EXPECT_EQ(ColorLookup_GetIndexBits(), 0);
        uint32_t out = 7;
        EXPECT_FALSE(ColorLookup_Sample(1, 1, &out, &out));
        EXPECT_EQ(out, 7u);
    }
}

TEST_F(ColorLookup, HoldersShareThePairUntilTheLastLetsGo) {
    ASSERT_EQ(ColorLookup_Acquire(kLookupA, kLookupB), 1);
    EXPECT_EQ(ColorLookup_GetReferenceCount(), 1);
    // A second holder shares the pair already taken, whatever it names.
    EXPECT_EQ(ColorLookup_Acquire(0, 0), 1);
    EXPECT_EQ(ColorLookup_GetReferenceCount(), 2);
    EXPECT_EQ(ColorLookup_GetIndexBits(), 7);  // 256 texels: 8 bits, less one
    ColorLookup_Release();
    EXPECT_EQ(ColorLookup_GetReferenceCount(), 1);
    EXPECT_EQ(ColorLookup_GetIndexBits(), 7);
    ColorLookup_Release();
    EXPECT_EQ(ColorLookup_GetReferenceCount(), 0);
    EXPECT_EQ(ColorLookup_GetIndexBits(), 0);
    ColorLookup_Release();  // no holder left: stays at 0
    EXPECT_EQ(ColorLookup_GetReferenceCount(), 0);
    // Taken again the other way round: the first texture decides the width.
    ASSERT_EQ(ColorLookup_Acquire(kLookupB, kLookupA), 1);
    EXPECT_EQ(ColorLookup_GetIndexBits(), 3);
}

TEST_F(ColorLookup, KeysAreMaskedToEachTexturesIndexWidth) {
    ASSERT_EQ(ColorLookup_Acquire(kLookupA, kLookupB), 1);
    struct CASE {
        uint32_t key_a, key_b;
        uint32_t a, b;
    } cases[] = {{0, 0, Texel(0, 0x10, 0x20, 0xFF), Texel(0x30, 0, 0x40, 0x80)},
                 {200, 5, Texel(200, 0x10, 0x20, 0xFF), Texel(0x30, 80, 0x40, 0x80)},
                 {0x1FF, 0x13, Texel(0xFF, 0x10, 0x20, 0xFF), Texel(0x30, 48, 0x40, 0x80)}};
    for (const CASE& c : cases) {
        uint32_t a = 0, b = 0;
        ASSERT_TRUE(ColorLookup_Sample(c.key_a, c.key_b, &a, &b));
        EXPECT_EQ(a, c.a) << c.key_a;
        EXPECT_EQ(b, c.b) << c.key_b;
    }
}

TEST_F(ColorLookup, APackagedPairWithoutProcessorCopiesAnswersItsTexels) {
    std::unique_ptr<plat::rhi::Device> device;
    ASSERT_EQ(plat::rhi::CreateDevice(plat::rhi::Backend::kTrace, plat::rhi::DeviceOptions{}, &device),
              plat::rhi::Status::kOk);
    KZGraphics_SetDevice(device.get());
    // As the texture handler makes them: sampled, the texels handed to the device only.
    KZTEXTURE packaged_a, packaged_b;
    ASSERT_EQ(KZTexture_Create(&packaged_a, 28, 256, 1, 1, 1, 1, row_a_, 0, KZTEXTURE_ROLE_SAMPLED, nullptr, 0, 0, 0),
              1);
    ASSERT_EQ(KZTexture_Create(&packaged_b, 28, 16, 1, 1, 1, 1, row_b_, 0, KZTEXTURE_ROLE_SAMPLED, nullptr, 0, 0, 0),
              1);
    ASSERT_EQ(packaged_a.memory, nullptr);
    kzresource_testing::PACKAGE package{{{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::PTR}},
                                        {{0x4000, KZRESOURCE_TYPE_TEXTURE, {Cell(&packaged_a)}},
                                         {0x5000, KZRESOURCE_TYPE_TEXTURE, {Cell(&packaged_b)}}}};
    kzresource_testing::TEST_CONTEXT context{&package};
    context.Load(0xC0108, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr);
    KZResource_LinkContextFront(&KZResource_GetGlobal()->contexts, &context);

    ASSERT_EQ(ColorLookup_Acquire(0x4000, 0x5000), 1);
    uint32_t a = 0, b = 0;
    ASSERT_TRUE(ColorLookup_Sample(200, 5, &a, &b));
    EXPECT_EQ(a, Texel(200, 0x10, 0x20, 0xFF));
    EXPECT_EQ(b, Texel(0x30, 80, 0x40, 0x80));
    ColorLookup_Release();
    context.Unload();
    packaged_a.Destroy();
    packaged_b.Destroy();
    KZGraphics_SetDevice(nullptr);
}

TEST(ColorLookupWidth, TheRowsTexelCountGivesTheKeyBits) {
    EXPECT_EQ(ColorLookup_GetIndexWidth(nullptr), 0);
    struct CASE {
        uint16_t width;
        int32_t bits;
    } cases[] = {{1, 0}, {2, 1}, {16, 4}, {17, 4}, {256, 8}, {1024, 10}};
    for (const CASE& c : cases) {
        KZTEXTURE texture;
        texture.width = c.width;
        EXPECT_EQ(ColorLookup_GetIndexWidth(&texture), c.bits) << c.width;
    }
}

}  // namespace
