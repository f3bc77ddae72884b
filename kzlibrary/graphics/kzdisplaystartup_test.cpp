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
#include "platform/gl/plat_gl.h"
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

TEST_F(DisplayStartupTest, WindowedStartFollowsTheFileAndWritesItBack) {
    const std::filesystem::path file = folder_ / "VideoSettings.cfg";
    std::ofstream(file, std::ios::binary) << "WINDOWMODE = 1\r\nWIDTH = 1280\r\nHEIGHT = 720\r\nMSAA = 2\r\n";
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
    EXPECT_EQ(d->settings.sample_count, 2u);

    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("WINDOWMODE = 1\r\n"), std::string::npos);
    EXPECT_NE(text.str().find("MSAA = 2\r\n"), std::string::npos);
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
