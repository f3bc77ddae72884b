#include "kzlibrary/graphics/kzscreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/graphics/kzscreenrecord.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kzwindow.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/png/kzpng.h"
#include "kzlibrary/module/kzlibrary_module.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace {

constexpr float kScreenForever = 3.4028235e38f;
constexpr uint32_t kScreenRed = 0xFF0000FFu;

struct Pixel {
    uint8_t r, g, b, a;
};

class ScreenTest : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        setenv("KZPLAT_MESSAGEBOX", "stderr", 1);
        KZScreen_ResetDisplay();
        KZScreen_ResetWindowState();
        KZScreen_SetDeviceKind(GetParam());
        KZScreen_SetCreateWindow(0);
    }
    void TearDown() override {
        KZScreen_Shutdown();
        // The effects' device objects were made for this case's device: the
        // next case's device makes its own.
        KZEffect_ShutdownModule();
        KZScreen_SetDeviceKind(KZSCREEN_DEVICE_FROM_ENVIRONMENT);
        KZScreen_ResetDisplay();
    }

    // Window size, render size, letterbox; one sample so the colour target
    // is either the swap chain's buffer or a single-sampled own target.
    void Configure(uint32_t width, uint32_t height, int32_t render_width, int32_t render_height, bool letterbox) {
        KZSCREEN_SETTINGS& s = KZScreen_GetDisplay()->settings;
        s.width = width;
        s.height = height;
        s.render_width = render_width;
        s.render_height = render_height;
        s.sample_count = 1;
        s.letterbox = letterbox ? 1 : 0;
    }

    void ClearFrame(uint32_t rgba) {
        ASSERT_EQ(KZScreen_BeginFrame(1, 1, kScreenForever), 1);
        KZScreen_ClearBackBuffer(rgba, 1.0f, 0);
        KZScreen_EndFrame(1);
        KZScreen_WaitRenderThreadIdle();
    }

    std::vector<Pixel> ReadSwapChain() {
        KZTEXTURE* swap = KZScreen_GetSwapChainTexture();
        std::vector<Pixel> pixels(size_t(swap->width) * swap->height);
        EXPECT_TRUE(KZScreen_ReadBackTexture(swap, pixels.data(), pixels.size() * sizeof(Pixel)));
        return pixels;
    }

    plat::rhi::TraceDevice* Trace() { return plat::rhi::AsTraceDevice(KZGraphics_GetDevice()); }
};

bool IsRed(const Pixel& p) { return p.r == 255 && p.g == 0 && p.b == 0 && p.a == 255; }
bool IsBlack(const Pixel& p) { return p.r == 0 && p.g == 0 && p.b == 0; }

TEST_P(ScreenTest, AClearedFrameReachesTheSwapChainAndIsPresented) {
    Configure(64, 32, 64, 32, true);
    ASSERT_EQ(KZScreen_Init(), 1);
    KZTEXTURE* swap = KZScreen_GetSwapChainTexture();
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(KZScreen_GetBackBuffer(), swap) << "same size, one sample: the game draws into the buffer itself";
    ASSERT_NE(KZScreen_GetDepthBuffer(), nullptr);
    ClearFrame(kScreenRed);
    const std::vector<Pixel> pixels = ReadSwapChain();
    for (size_t i = 0; i < pixels.size(); ++i) ASSERT_TRUE(IsRed(pixels[i])) << i;
    // The list is done before its present: the read-back, queued behind the
    // present on the render thread, is what orders the two.
    EXPECT_EQ(KZScreen_GetPresentCount(), 1u);
}

// A 16:9 picture inside a taller window: black bars above and below, the
// game image copied (not scaled) between them.
TEST_P(ScreenTest, LetterboxedFrameIsCopiedBetweenBlackBars) {
    if (GetParam() == KZSCREEN_DEVICE_OPENGL)
        Configure(1920, 1200, 1920, 1080, true);
    else
        Configure(64, 40, 64, 36, true);
    ASSERT_EQ(KZScreen_Init(), 1);
    const KZSCREEN_VIEWPORT viewport = KZScreen_GetDisplay()->viewport;
    KZTEXTURE* swap = KZScreen_GetSwapChainTexture();
    ASSERT_NE(KZScreen_GetBackBuffer(), swap);
    const int32_t bar = (swap->height - viewport.height) / 2;
    EXPECT_EQ(viewport.y, bar);
    ClearFrame(kScreenRed);
    const std::vector<Pixel> pixels = ReadSwapChain();
    const int32_t width = swap->width, height = swap->height;
    for (int32_t y = 0; y < height; ++y) {
        const bool inside = y >= bar && y < height - bar;
        for (int32_t x = 0; x < width; x += 7) {
            const Pixel& p = pixels[size_t(y) * width + x];
            ASSERT_TRUE(inside ? IsRed(p) : IsBlack(p)) << x << "," << y;
        }
    }
}

TEST_P(ScreenTest, TheRecordAnswersTheScreenQueriesBeforeAndAfterInit) {
    Configure(32, 32, 32, 32, true);
    KZScreen_GetDisplay()->settings.refresh_rate = 60.0f;
    EXPECT_EQ(KZScreen_IsInitialized(), 0);
    EXPECT_EQ(KZScreen_GetFeatureLevel(), 0u);
    EXPECT_EQ(KZScreen_GetDisplayListPool(), nullptr);
    ASSERT_EQ(KZScreen_Init(), 1);
    EXPECT_EQ(KZScreen_IsInitialized(), 1);
    EXPECT_FLOAT_EQ(KZScreen_GetFrameTime(), 1.0f / 60.0f);
    EXPECT_NE(KZScreen_GetFeatureLevel(), 0u);
    EXPECT_NE(KZScreen_GetDisplayListPool(), nullptr);
    // Frames are recorded by the thread that began them once a render thread runs.
    EXPECT_TRUE(KZScreen_IsFrameThread());
    bool elsewhere = true;
    std::thread([&] { elsewhere = KZScreen_IsFrameThread(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST_P(ScreenTest, ASecondInitOnlyCounts) {
    Configure(32, 32, 32, 32, true);
    ASSERT_EQ(KZScreen_Init(), 1);
    KZTEXTURE* swap = KZScreen_GetSwapChainTexture();
    const uint32_t count = KZScreen_GetDisplay()->startup_count;
    ASSERT_EQ(KZScreen_Init(), 1);
    EXPECT_EQ(KZScreen_GetDisplay()->startup_count, count + 1);
    EXPECT_EQ(KZScreen_GetSwapChainTexture(), swap);
}

// A new window size re-creates the targets on the render thread, between
// frames, and tells the mode-change hooks.
int g_mode_changes = 0;
void CountModeChange() { ++g_mode_changes; }

TEST_P(ScreenTest, AppliedSettingsReCreateTheTargets) {
    Configure(64, 32, 64, 32, true);
    ASSERT_EQ(KZScreen_Init(), 1);
    g_mode_changes = 0;
    KZScreen_AddModeChangeCallback(&CountModeChange, 1);
    KZSCREEN_SETTINGS settings = KZScreen_GetDisplay()->settings;
    ASSERT_EQ(KZScreen_ApplySettings(&settings), 1);
    EXPECT_EQ(g_mode_changes, 0) << "the same settings change nothing";
    settings.width = 48;
    settings.height = 40;
    settings.render_width = 48;
    settings.render_height = 27;
    ASSERT_EQ(KZScreen_ApplySettings(&settings), 1);
    EXPECT_EQ(g_mode_changes, 1);
    KZTEXTURE* swap = KZScreen_GetSwapChainTexture();
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->width, 48);
    EXPECT_EQ(swap->height, 40);
    EXPECT_EQ(KZScreen_GetBackBuffer()->height, 27);
    EXPECT_EQ(KZScreen_GetDisplay()->viewport.y, 6);
    ClearFrame(kScreenRed);
    const std::vector<Pixel> pixels = ReadSwapChain();
    EXPECT_TRUE(IsBlack(pixels[0]));
    EXPECT_TRUE(IsRed(pixels[size_t(20) * 48 + 24]));
    KZScreen_RemoveHook(KZScreen_GetModeChangeHooks(), &CountModeChange);
}

// Dragging the window border: the next frame renders at the client size,
// without the 16:9 rule.
TEST_P(ScreenTest, ANewClientSizeIsFollowedAtTheNextFrame) {
    Configure(64, 32, 64, 32, true);
    ASSERT_EQ(KZScreen_Init(), 1);
    g_mode_changes = 0;
    KZScreen_AddModeChangeCallback(&CountModeChange, 1);
    KZScreen_GetWindowState()->client_size = (30u << 16) | 40u;
    ClearFrame(kScreenRed);
    EXPECT_EQ(g_mode_changes, 1);
    const KZSCREEN_SETTINGS& s = KZScreen_GetDisplay()->settings;
    EXPECT_EQ(s.width, 40u);
    EXPECT_EQ(s.height, 30u);
    EXPECT_EQ(s.render_width, 40);
    EXPECT_EQ(s.render_height, 30);
    EXPECT_EQ(KZScreen_GetSwapChainTexture()->width, 40);
    EXPECT_EQ(KZScreen_GetBackBuffer(), KZScreen_GetSwapChainTexture());
    const std::vector<Pixel> pixels = ReadSwapChain();
    EXPECT_TRUE(IsRed(pixels[0]));
    EXPECT_TRUE(IsRed(pixels.back()));
    KZScreen_RemoveHook(KZScreen_GetModeChangeHooks(), &CountModeChange);
    KZScreen_GetWindowState()->client_size = 0;
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreenTest, ::testing::Values(KZSCREEN_DEVICE_NULL, KZSCREEN_DEVICE_OPENGL),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param == KZSCREEN_DEVICE_NULL ? std::string("NullScreen")
                                                                       : std::string("OpenGL");
                         });

// What only the recording device can show: the calls the frame made.
class NullScreenTest : public ScreenTest {};

TEST_P(NullScreenTest, PresentUsesThePresentIntervalWithDynamicVerticalSync) {
    Configure(32, 32, 32, 32, true);
    KZScreen_GetDisplay()->settings.vsync = 1;
    KZScreen_GetDisplay()->settings.dynamic_vsync = 1;
    ASSERT_EQ(KZScreen_Init(), 1);
    KZScreen_SetPresentInterval(2);
    ClearFrame(kScreenRed);
    // The frame's done event fires before its present: wait for the present
    // before changing what it reads.
    ReadSwapChain();
    KZScreen_GetDisplay()->settings.dynamic_vsync = 0;
    ClearFrame(kScreenRed);
    ReadSwapChain();  // a render-thread round trip: the last present has happened
    const std::vector<plat::rhi::TraceCall> presents = Trace()->CallsNamed("SwapChain::Present");
    ASSERT_EQ(presents.size(), 2u);
    EXPECT_EQ(presents[0].args, (std::vector<int64_t>{2, 0}));
    EXPECT_EQ(presents[1].args, (std::vector<int64_t>{1, 0})) << "without dynamic sync the vsync value itself";
}

TEST_P(NullScreenTest, ASmallerRenderSizeIsDrawnScaledIntoTheViewport) {
    Configure(64, 36, 32, 18, true);
    ASSERT_EQ(KZScreen_Init(), 1);
    Trace()->ClearCalls();
    ClearFrame(kScreenRed);
    const std::vector<plat::rhi::TraceCall> draws = Trace()->CallsNamed("Draw");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], 3) << "one triangle covers the viewport";
    EXPECT_TRUE(Trace()->CallsNamed("CopySubresourceRegion").empty());
}

TEST_P(NullScreenTest, TheLibraryStartUpStartsTheScreen) {
    Configure(32, 32, 32, 32, true);
    KZLibrary_ResetStartup();
    for (int32_t step = 0; step < KZLIBRARY_STARTUP_STEP_COUNT; ++step)
        if (step != KZLIBRARY_STARTUP_SCREEN)
            KZLibrary_SetStartupFunction(static_cast<KZLIBRARY_STARTUP_STEP>(step), nullptr);
    ASSERT_EQ(KZLibrary_Init(), 1);
    KZLibrary_ResetStartup();
    EXPECT_NE(KZScreen_GetSwapChainTexture(), nullptr);
    EXPECT_EQ(KZScreen_GetDisplay()->startup_count, 1u);
    EXPECT_FLOAT_EQ(KZScreen_GetDisplay()->refresh_period, 1.0f / 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Devices, NullScreenTest, ::testing::Values(KZSCREEN_DEVICE_NULL));

// What only a device that draws can show: the pixels of the frame.
class OpenGlScreenTest : public ScreenTest {};

// A 1280x720 game image scaled up into a 1920x1080 buffer by the textured
// triangle. Edges are filtered against the clamped border, so only the
// pixel centres well inside are compared.
TEST_P(OpenGlScreenTest, ASmallerRenderSizeIsScaledToFillTheViewport) {
    Configure(1920, 1080, 1280, 720, true);
    ASSERT_EQ(KZScreen_Init(), 1);
    const KZSCREEN_VIEWPORT viewport = KZScreen_GetDisplay()->viewport;
    ASSERT_EQ(viewport.width, 1920);
    ASSERT_EQ(viewport.height, 1080);
    ASSERT_NE(KZScreen_GetBackBuffer(), KZScreen_GetSwapChainTexture());
    ClearFrame(kScreenRed);
    const std::vector<Pixel> pixels = ReadSwapChain();
    ASSERT_EQ(pixels.size(), size_t(1920) * 1080);
    for (int32_t y = 4; y < 1080 - 4; y += 5) {
        for (int32_t x = 4; x < 1920 - 4; x += 7) {
            const Pixel& p = pixels[size_t(y) * 1920 + x];
            ASSERT_TRUE(IsRed(p)) << x << "," << y << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b) << " "
                                  << int(p.a);
        }
    }
}

// A 6 x 4 picture, red, encoded as PNG.
std::vector<uint8_t> RedPicture() {
    KZPNG_IMAGE image;
    const KZPNG_HEADER header{{0, 0, 0, 6}, {0, 0, 0, 4}, 8, 6, 0, 0, 0};
    EXPECT_TRUE(image.SetHeader(header));
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 6 * 4; ++i) rgba.insert(rgba.end(), {255, 0, 0, 255});
    EXPECT_TRUE(image.EncodeRgba8(rgba.data(), 6 * 4));
    KZMEMORYSTREAM stream;
    EXPECT_TRUE(stream.AttachNew(nullptr, 0));
    EXPECT_TRUE(image.Write(&stream, 6, 0x40000000));
    return std::vector<uint8_t>(stream.buffer, stream.buffer + stream.size);
}

TEST_P(OpenGlScreenTest, RenderImagesDrawsThePictureInEveryPresentableListAndGivesTheListBack) {
    Configure(64, 32, 64, 32, true);
    ASSERT_EQ(KZScreen_Init(), 1);
    ClearFrame(0xFF000000u);
    ReadSwapChain();  // the clear's present has happened
    const uint32_t presents = KZScreen_GetPresentCount();
    const std::vector<uint8_t> picture = RedPicture();
    EXPECT_EQ(KZScreen_RenderImageData(picture.data(), picture.size(), 10, 12, 0, 0), nullptr)
        << "the caller recorded no list";
    ReadSwapChain();  // a round trip: the last present has happened
    EXPECT_EQ(KZScreen_GetPresentCount(), presents + 3) << "one frame per presentable list";
    const std::vector<Pixel> pixels = ReadSwapChain();
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const bool inside = x >= 10 && x < 16 && y >= 12 && y < 16;
            const Pixel& p = pixels[size_t(y) * 64 + x];
            ASSERT_TRUE(inside ? IsRed(p) : IsBlack(p))
                << x << "," << y << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b) << " " << int(p.a);
        }
}

INSTANTIATE_TEST_SUITE_P(Devices, OpenGlScreenTest, ::testing::Values(KZSCREEN_DEVICE_OPENGL),
                         [](const ::testing::TestParamInfo<int32_t>&) { return std::string("OpenGL"); });

TEST(ScreenDriverErrors, NamesFollowTheTable) {
    EXPECT_STREQ(KZScreen_DriverErrorName(0x887a0005), "DXGI_ERROR_DEVICE_REMOVED");
    EXPECT_STREQ(KZScreen_DriverErrorName(0x887a0024), "DXGI_ERROR_REMOTE_OUTOFMEMORY");
    EXPECT_STREQ(KZScreen_DriverErrorName(0x887a0008), "DXGI_ERROR_<unknown>");
}

}  // namespace
