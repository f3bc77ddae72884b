#include "kzlibrary/graphics/kzdisplaystartup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/graphics/kzdisplayadapters.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzglstartup.h"
#include "kzlibrary/graphics/kzvideosettings.h"
#include "kzlibrary/graphics/kzwindow.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "platform/gl/plat_gl.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/window/plat_window.h"

namespace {

class DisplayStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("KZPLAT_MESSAGEBOX", "stderr", 1);
        KZScreen_ResetDisplay();
        KZScreen_ResetWindowState();
        KZScreen_InstallAdapters({});
    }
    void TearDown() override {
        KZScreen_ShutdownDisplay();
        KZScreen_SetConfigFile(0, nullptr);
        KZScreen_InstallAdapters({});
        KZScreen_ResetWindowState();
        KZScreen_ResetDisplay();
        // Video stays up: stopping it would unload the GL driver.
    }
    kzfile_testing::TEMP_FOLDER temp_;
    std::filesystem::path folder_{temp_.path};
};

TEST_F(DisplayStartupTest, HeadlessStartHasAContextAndNoWindow) {
    KZSCREEN_DISPLAY* d = KZScreen_GetDisplay();
    d->settings.width = 1920;
    d->settings.height = 1200;
    d->settings.render_width = 1920;
    d->settings.render_height = 1080;
    ASSERT_EQ(KZScreen_InitDisplay(false), 1);
    EXPECT_EQ(d->startup_count, 1u);
    EXPECT_EQ(d->feature_level, 0xb000u);
    EXPECT_NE(KZScreen_GetGLContext(), nullptr);
    EXPECT_EQ(KZScreen_GetWindow(), nullptr);
    EXPECT_EQ(d->viewport.y, 60);
    EXPECT_EQ(d->viewport.height, 1080);
    ASSERT_EQ(KZScreen_GetAdapterCount(), 1);
    EXPECT_NE(KZScreen_GetAdapters()[0].description[0], 0);
}

// The swap chain's buffer 0 is a texture the device clears and reads back
// without any window.
TEST_F(DisplayStartupTest, HeadlessSwapChainBufferClearsAndReadsBack) {
    KZSCREEN_DISPLAY* d = KZScreen_GetDisplay();
    d->settings.width = 64;
    d->settings.height = 32;
    d->settings.sample_count = 8;
    ASSERT_EQ(KZScreen_InitDisplay(false), 1);
    plat::rhi::Device* device = KZGraphics_GetDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_NE(KZScreen_GetSwapChain(), nullptr);
    EXPECT_EQ(d->settings.sample_count, 4u) << "llvmpipe offers 4 samples only";
    EXPECT_GT(d->refresh_period, 0.0f);
    uint32_t samples = 2, quality = 3;
    KZScreen_CheckMultisample(&samples, &quality);
    EXPECT_EQ(samples, 1u) << "2 is not offered: the next lower count";
    EXPECT_EQ(quality, 0u);

    ASSERT_TRUE(KZScreen_GLMakeCurrent());
    plat::rhi::Resource buffer;
    ASSERT_EQ(KZScreen_GetSwapChain()->GetBuffer(0, &buffer), plat::rhi::Status::kOk);
    plat::rhi::RenderTargetView view;
    ASSERT_EQ(device->CreateRenderTargetView(buffer, nullptr, &view), plat::rhi::Status::kOk);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    plat::rhi::Context& context = device->GetImmediateContext();
    context.ClearRenderTargetView(view, red);
    EXPECT_EQ(KZScreen_GetSwapChain()->Present(1, 0), plat::rhi::Status::kOk);
    plat::rhi::MappedSubresource mapped;
    ASSERT_EQ(context.Map(buffer, 0, plat::rhi::kMapRead, 0, &mapped), plat::rhi::Status::kOk);
    const uint8_t* pixels = static_cast<const uint8_t*>(mapped.data);
    for (uint32_t i = 0; i < 64u * 32u * 4u; i += 4) {
        ASSERT_EQ(pixels[i], 255) << i;
        ASSERT_EQ(pixels[i + 1], 0) << i;
        ASSERT_EQ(pixels[i + 3], 255) << i;
    }
    context.Unmap(buffer, 0);
    device->Release(view);
    device->Release(buffer);
    KZScreen_GLReleaseCurrent();
}

TEST(DisplayStartupRules, BufferCounts) {
    EXPECT_EQ(KZScreen_SwapChainBufferCount(0), 3);
    EXPECT_EQ(KZScreen_SwapChainBufferCount(-2), 3);
    EXPECT_EQ(KZScreen_SwapChainBufferCount(2), 2);
    EXPECT_EQ(KZScreen_SwapChainBufferCount(40), 16);
}

TEST_F(DisplayStartupTest, WindowedStartFollowsTheFileAndWritesItBack) {
    const std::filesystem::path file = folder_ / "VideoSettings.cfg";
    std::ofstream(file, std::ios::binary) << "WINDOWMODE = 1\r\nWIDTH = 1280\r\nHEIGHT = 720\r\nMSAA = 8\r\n";
    KZScreen_SetConfigFile(1, ("GAME:" + file.string()).c_str());
    ASSERT_EQ(KZScreen_InitDisplay(true), 1);
    KZSCREEN_DISPLAY* d = KZScreen_GetDisplay();
    EXPECT_EQ(d->settings.window_mode, KZSCREEN_WINDOWMODE_WINDOWED);
    ASSERT_NE(KZScreen_GetWindow(), nullptr);
    // The size snaps to a mode of the output, and the game renders the
    // largest 16:9 picture inside it.
    const KZSCREEN_OUTPUT* output = KZScreen_FindOutput(0, 0);
    ASSERT_NE(output, nullptr);
    bool is_mode = false;
    for (const KZSCREEN_DISPLAY_MODE& mode : output->modes) {
        is_mode |= uint32_t(mode.width) == d->settings.width && mode.height == d->settings.height;
    }
    EXPECT_TRUE(is_mode) << d->settings.width << "x" << d->settings.height;
    EXPECT_EQ(d->settings.render_width, int32_t(d->settings.width) & ~3);
    EXPECT_LE(d->settings.render_height, int32_t(d->settings.height));
    EXPECT_EQ(d->settings.sample_count, 4u) << "8 lowered to what the device offers";

    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("WINDOWMODE = 1\r\n"), std::string::npos);
    EXPECT_NE(text.str().find("MSAA = 4\r\n"), std::string::npos) << "the file holds the values in use";
    EXPECT_NE(text.str().find("ADAPTER_DESCRIPTION = "), std::string::npos) << "the file shows the adapter in use";
    EXPECT_TRUE(std::filesystem::exists(folder_ / "VideoSettingsHelp.txt"));
}

TEST_F(DisplayStartupTest, MissingFileStartsFullScreenAndWritesAFreshFile) {
    const std::filesystem::path file = folder_ / "sub" / "VideoSettings.cfg";
    KZScreen_SetConfigFile(1, file.string().c_str());
    ASSERT_EQ(KZScreen_InitDisplay(true), 1);
    EXPECT_EQ(KZScreen_GetDisplay()->settings.window_mode, KZSCREEN_WINDOWMODE_FULLSCREEN);
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
