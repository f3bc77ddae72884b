#include "common/main/main_bootscreens.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/main/loadingthread.h"
#include "common/main/main_lighting.h"
#include "common/overlay/dataplatformnotice.h"
#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "kzlibrary/png/kzpng.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"

namespace {

// What the splash drew, pass by pass.
struct SPLASH_LOG {
    float step = 0.25f;
    int frames = 0;
    std::vector<uint32_t> texts;
    std::vector<float> text_scales;
    std::vector<DRAW_QUAD> quads;
    int textures_created = 0;
    int textures_destroyed = 0;
    uint32_t texture_width = 0, texture_height = 0;
    int update_passes = 0;
    uint32_t pressed[8] = {};
};
SPLASH_LOG* g_log = nullptr;

// Stands for the device's texture. A real object: once the splash material
// has been built (by any earlier case in the process) the splash binds the
// texture to it, and the binding looks inside.
KZTEXTURE* FakeTexture() {
    static KZTEXTURE* const texture = new KZTEXTURE;
    return texture;
}

const MAIN_SPLASH_SCREEN kRecordingScreen = {
    [] { return g_log->step; },
    [] {
        ++g_log->frames;
        return true;
    },
    [] {},
    [](const uint8_t*, uint32_t width, uint32_t height) {
        ++g_log->textures_created;
        g_log->texture_width = width;
        g_log->texture_height = height;
        return FakeTexture();
    },
    [](KZTEXTURE*) { ++g_log->textures_destroyed; },
    [](uint32_t id, float scale, float, float, float, float, int) {
        g_log->texts.push_back(id);
        g_log->text_scales.push_back(scale);
    },
    [] { ++g_log->update_passes; },
    [](int32_t slot) { return slot >= 0 && slot < 8 ? g_log->pressed[slot] : 0u; },
};

class Splash : public ::testing::Test {
protected:
    Splash() {
        g_log = &log_;
        Main_SetSplashScreen(&kRecordingScreen);
        previous_renderer_ = Draw_SetQuadRenderer([](const DRAW_QUAD& quad, void*) { g_log->quads.push_back(quad); },
                                                  nullptr);
        ResetState();
        KZUsers_Reset();
    }
    ~Splash() override {
        Draw_SetQuadRenderer(previous_renderer_, nullptr);
        Main_SetSplashScreen(nullptr);
        ResetState();
        KZUsers_Reset();
        g_log = nullptr;
    }
    static void ResetState() {
        MAIN_BOOTSTATE& state = Main_GetBootState();
        state.startFlag = 0;
        state.stopFlag = 0;
        state.bootScreenState = 0;
        state.bootScreenTimer = 0.0f;
        state.secondsToStopSeen = -1.0f;
        state.secondsToLastScreen = -1.0f;
    }
    // The splash quad of the last pass: the one drawn with the splash texture.
    float LastSplashAlpha() {
        for (auto it = log_.quads.rbegin(); it != log_.quads.rend(); ++it)
            if (it->texture == FakeTexture()) return it->diffuse[3];
        return -1.0f;
    }

    SPLASH_LOG log_;
    DRAW_QUAD_RENDERER previous_renderer_ = nullptr;
    MAIN_SPLASH_RUN run_{FakeTexture()};
};

TEST(BootScreens, StatesLastTheirDurations) {
    MAIN_BOOTSTATE& state = Main_GetBootState();
    Main_StartBootScreens(1);
    EXPECT_EQ(state.bootScreenState, 1);
    EXPECT_EQ(state.bootScreenTimer, 0.0f);
    // Quarter-second steps: exact in binary, so the boundaries are exact too.
    struct STEP {
        int passes;
        int state;
    } steps[] = {{19, 1}, {1, 2}, {1, 2}, {1, 3}, {19, 3}, {1, 4}, {1, 4}, {1, 5}, {19, 5}, {1, 6}, {100, 6}};
    for (const STEP& step : steps) {
        for (int i = 0; i < step.passes; ++i) EXPECT_TRUE(Main_UpdateBootScreens(0.25f));
        EXPECT_EQ(state.bootScreenState, step.state);
    }
    // Without its first screen the sequence starts at the middle screen.
    Main_StartBootScreens(0);
    EXPECT_EQ(state.bootScreenState, 3);
    // One long step passes through every state it covers.
    EXPECT_TRUE(Main_UpdateBootScreens(11.0f));
    EXPECT_EQ(state.bootScreenState, 6);
    state.bootScreenState = 0;
    EXPECT_FALSE(Main_UpdateBootScreens(1.0f));
    EXPECT_EQ(state.bootScreenState, 0);
}

TEST(BootScreens, LogoAlphaFadesOutThenIn) {
    struct CASE {
        int state;
        float timer;
        int alpha;
    } cases[] = {{1, 3.0f, 255}, {2, 0.0f, 255}, {2, 0.25f, 128}, {2, 0.1f, 204}, {2, 0.5f, 0},
                 {3, 1.0f, 0},   {4, 0.0f, 0},   {4, 0.25f, 128}, {4, 0.4f, 204}, {4, 0.6f, 255},
                 {5, 1.0f, 255}, {6, 9.0f, 255}, {0, 0.0f, 0},    {2, -1.0f, 255}};
    for (const CASE& c : cases)
        EXPECT_EQ(Main_GetBootLogoAlpha(c.state, c.timer), c.alpha) << c.state << " " << c.timer;
}

// "bootup.iff" on a file device, with or without its first logo.
class BootScreensPackage : public ::testing::Test {
protected:
    BootScreensPackage() : current_("BOOT:"), texture_handler_(KZRESOURCE_TYPE_TEXTURE) {
        KZResource_GetGlobal()->boot_time_init.Init();
        KZResource_GetGlobal()->RegisterHandler(&texture_handler_);
    }
    ~BootScreensPackage() override {
        Main_UnloadBootScreens();
        Main_GetBootState().bootScreenState = 0;
        texture_handler_.Unlink();
    }
    void Write(std::initializer_list<uint32_t> textures) {
        const string_crc dram = KZRESOURCE_SECTION::DRAM;
        KZPACKAGEWRITER_PACKAGE package{{{dram, dram, 16, false}}, {}};
        for (uint32_t name : textures) package.records.push_back({name, KZRESOURCE_TYPE_TEXTURE, {std::string(64, 'T')}});
        std::string bytes;
        ASSERT_TRUE(KZPackageWriter_Write(package, &bytes));
        current_.device.files["bootup.iff"] = bytes;
    }

    kzfile_testing::CURRENT_DEVICE current_;
    kzresource_testing::COUNTING_HANDLER texture_handler_;
};

TEST_F(BootScreensPackage, FirstLogoPresentStartsAtTheFirstScreen) {
    Write({MAIN_BOOTSCREEN_FIRST_LOGO, MAIN_BOOTSCREEN_BACKGROUND, MAIN_BOOTSCREEN_SECOND_LOGO});
    Main_LoadBootScreens();
    EXPECT_EQ(Main_GetBootState().bootScreenState, 1);
    EXPECT_TRUE(LoadingThread_Get()->IsIdle());
}

TEST_F(BootScreensPackage, WithoutTheFirstLogoTheSequenceStartsAtThree) {
    Write({MAIN_BOOTSCREEN_BACKGROUND, MAIN_BOOTSCREEN_SECOND_LOGO});
    Main_LoadBootScreens();
    EXPECT_EQ(Main_GetBootState().bootScreenState, 3);
}

TEST_F(BootScreensPackage, AMissingPackageStartsAtThree) {
    Main_LoadBootScreens();
    EXPECT_EQ(Main_GetBootState().bootScreenState, 3);
    EXPECT_TRUE(LoadingThread_Get()->IsIdle());
}

// The middle screen drawn from "bootup.iff" with its two backgrounds.
class MiddleScreen : public Splash {
protected:
    MiddleScreen() : current_("MIDDLE:"), texture_handler_(KZRESOURCE_TYPE_TEXTURE) {
        KZResource_GetGlobal()->boot_time_init.Init();
        KZResource_GetGlobal()->RegisterHandler(&texture_handler_);
        const string_crc dram = KZRESOURCE_SECTION::DRAM;
        KZPACKAGEWRITER_PACKAGE package{{{dram, dram, 16, false}}, {}};
        for (uint32_t name : {MAIN_BOOTSCREEN_BACKGROUND, MAIN_BOOTSCREEN_NOTICE_BACKGROUND})
            package.records.push_back({name, KZRESOURCE_TYPE_TEXTURE, {std::string(64, 'T')}});
        std::string bytes;
        EXPECT_TRUE(KZPackageWriter_Write(package, &bytes));
        current_.device.files["bootup.iff"] = bytes;
        Main_LoadBootScreens();
    }
    ~MiddleScreen() override {
        DataPlatform_SetNoticeRequested(false);
        Main_UnloadBootScreens();
        Main_GetBootState().bootScreenState = 0;
        texture_handler_.Unlink();
    }
    KZTEXTURE* Texture(uint32_t name) {
        return static_cast<KZTEXTURE*>(KZResource_GetGlobal()->FindResource(
            KZRESOURCE_SECTION::DRAM, MAIN_BOOTSCREENS_CONTEXT, name, KZRESOURCE_TYPE_TEXTURE, nullptr, nullptr));
    }
    // Draws state `state` and answers the background quads' textures.
    std::vector<const KZTEXTURE*> DrawState(int state) {
        log_.quads.clear();
        log_.texts.clear();
        log_.text_scales.clear();
        Main_GetBootState().bootScreenState = state;
        Main_GetBootState().bootScreenTimer = 0.25f;
        Main_DrawBootScreens();
        std::vector<const KZTEXTURE*> textures;
        for (const DRAW_QUAD& quad : log_.quads) textures.push_back(quad.texture);
        return textures;
    }

    kzfile_testing::CURRENT_DEVICE current_;
    kzresource_testing::COUNTING_HANDLER texture_handler_;
};

TEST_F(MiddleScreen, TheNoticeVariantDrawsItsOwnBackgroundAndFourTexts) {
    KZTEXTURE* plain = Texture(MAIN_BOOTSCREEN_BACKGROUND);
    KZTEXTURE* notice = Texture(MAIN_BOOTSCREEN_NOTICE_BACKGROUND);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(plain, notice);
    for (int state : {2, 3, 4}) {
        DataPlatform_SetNoticeRequested(false);
        std::vector<const KZTEXTURE*> drawn = DrawState(state);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn[0], plain) << state;
        EXPECT_EQ(log_.texts, (std::vector<uint32_t>{MAIN_BOOTSCREEN_TITLE_TEXT, MAIN_BOOTSCREEN_BODY_TEXT}));

        DataPlatform_SetNoticeRequested(true);
        drawn = DrawState(state);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn[0], notice) << state;
        EXPECT_EQ(log_.texts, (std::vector<uint32_t>{MAIN_BOOTSCREEN_TITLE_TEXT, MAIN_BOOTSCREEN_BODY_TEXT,
                                                     MAIN_BOOTSCREEN_NOTICE_TITLE_TEXT,
                                                     MAIN_BOOTSCREEN_NOTICE_BODY_TEXT}))
            << state;
        EXPECT_EQ(log_.text_scales, (std::vector<float>{0.425f, 0.6f, 0.425f, 0.6f})) << state;
    }
    // Outside the middle states no middle screen is drawn.
    DataPlatform_SetNoticeRequested(true);
    DrawState(5);
    EXPECT_TRUE(log_.texts.empty());
}

TEST_F(Splash, AnActiveUserStartsAtOnceWithoutPrompt) {
    ASSERT_TRUE(KZUsers_SetLocalIdentity("ci"));
    Main_StartBootScreens(0);
    ASSERT_TRUE(Main_SplashPass(&run_, 0.0));
    EXPECT_EQ(Main_GetBootState().startFlag, 1);
    EXPECT_TRUE(log_.texts.empty());
    EXPECT_EQ(log_.update_passes, 0);  // the start needed no polling
    EXPECT_EQ(log_.frames, 1);
}

TEST_F(Splash, APressStartsOnlyOnASlotWithAUser) {
    Main_StartBootScreens(0);
    // A press of another button, then the start button without a user: the
    // sign-in fails here and the splash keeps waiting.
    log_.pressed[2] = 1;
    ASSERT_TRUE(Main_SplashPass(&run_, 0.0));
    log_.pressed[2] = 4;
    ASSERT_TRUE(Main_SplashPass(&run_, 0.0));
    EXPECT_EQ(Main_GetBootState().startFlag, 0);
    EXPECT_FALSE(KZUsers_IsUserActive());
    // The login's identity gives every slot a user: the press starts.
    KZUsers_OfferLocalIdentity("login");
    ASSERT_TRUE(Main_SplashPass(&run_, 0.0));
    EXPECT_EQ(Main_GetBootState().startFlag, 1);
    EXPECT_EQ(KZUsers_GetActiveSlot(), 2);
}

TEST_F(Splash, WithoutAUserThePromptShowsForHalfOfEveryTwoSeconds) {
    log_.step = 1.0f / 64.0f;
    Main_StartBootScreens(0);
    int prompts = 0;
    for (int pass = 0; pass < 256; ++pass) {
        const size_t before = log_.texts.size();
        ASSERT_TRUE(Main_SplashPass(&run_, 0.0));
        prompts += log_.texts.size() > before;
    }
    // Each 2 s is 128 passes; the prompt shows while the timer is above 1.
    EXPECT_EQ(prompts, 2 * 63);
    for (uint32_t id : log_.texts) EXPECT_EQ(id, MAIN_PROMPT_TEXT_ID);
    EXPECT_EQ(Main_GetBootState().startFlag, 0);
    EXPECT_EQ(log_.update_passes, 256);
    // The boot screens wait for the start.
    EXPECT_EQ(Main_GetBootState().bootScreenState, 3);
    EXPECT_EQ(Main_GetBootState().bootScreenTimer, 0.0f);
    EXPECT_FLOAT_EQ(LastSplashAlpha(), 2.0f);
}

TEST_F(Splash, AfterTheStartTheSplashFadesBeforeTheScreensRun) {
    Main_StartBootScreens(0);
    Main_GetBootState().startFlag = 1;
    // 0.25 s steps: four passes opaque (fade above 1), four fading.
    const float expected_fade[] = {1.75f, 1.5f, 1.25f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (float fade : expected_fade) {
        ASSERT_TRUE(Main_SplashPass(&run_, 0.0));
        EXPECT_EQ(run_.fade, fade);
        EXPECT_EQ(Main_GetBootState().bootScreenTimer, 0.0f);
    }
    // The last pass drew no splash (fade 0) and drew the boot screens.
    EXPECT_FLOAT_EQ(LastSplashAlpha(), 0.25f);
    ASSERT_TRUE(Main_SplashPass(&run_, 0.0));
    EXPECT_EQ(Main_GetBootState().bootScreenTimer, 0.25f);
    // 5 + 0.5 + 5 s of screens from state 3, less the step just taken.
    for (int pass = 0; pass < 41; ++pass) ASSERT_TRUE(Main_SplashPass(&run_, 0.0));
    EXPECT_EQ(Main_GetBootState().bootScreenState, 6);
    EXPECT_EQ(log_.frames, 50);
}

TEST_F(Splash, TheLoopEndsOnlyWithTheStopFlagInTheLastState) {
    MAIN_BOOTSTATE& state = Main_GetBootState();
    state.startFlag = 1;
    state.bootScreenState = 5;
    state.stopFlag = 1;
    EXPECT_TRUE(Main_SplashPass(&run_, 1.0));
    EXPECT_EQ(state.secondsToStopSeen, 1.0f);
    EXPECT_LT(state.secondsToLastScreen, 0.0f);
    state.stopFlag = 0;
    state.bootScreenState = 6;
    EXPECT_TRUE(Main_SplashPass(&run_, 2.0));
    EXPECT_EQ(state.secondsToLastScreen, 2.0f);
    state.stopFlag = 1;
    const int frames = log_.frames;
    EXPECT_FALSE(Main_SplashPass(&run_, 3.0));
    EXPECT_EQ(log_.frames, frames);  // nothing drawn on the way out
    EXPECT_EQ(state.secondsToStopSeen, 1.0f);
}

std::string Png(uint32_t width, uint32_t height) {
    const KZPNG_HEADER header = KZPng_MakeHeader(width, height, 8, 6);
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7 + 1);
    KZPNG_IMAGE image;
    KZMEMORYSTREAM stream;
    EXPECT_TRUE(image.SetHeader(header));
    EXPECT_TRUE(image.EncodeRgba8(rgba.data(), width * 4));
    EXPECT_TRUE(stream.AttachNew(nullptr, 0));
    EXPECT_TRUE(image.Write(&stream, 6, 0x40000000));
    return std::string(reinterpret_cast<const char*>(stream.buffer), stream.size);
}

TEST(SplashImage, DecodesPicturesAndFallsBackToBlack) {
    std::vector<uint8_t> rgba;
    uint32_t width = 0, height = 0;
    const std::string png = Png(6, 4);
    Main_DecodeSplashImage(png.data(), png.size(), &rgba, &width, &height);
    EXPECT_EQ(width, 6u);
    EXPECT_EQ(height, 4u);
    ASSERT_EQ(rgba.size(), 96u);
    EXPECT_EQ(rgba[0], 1);
    EXPECT_EQ(rgba[95], uint8_t(95 * 7 + 1));

    // Pixels that cannot be read: black of the header's size.
    const std::string truncated = png.substr(0, 40);
    Main_DecodeSplashImage(truncated.data(), truncated.size(), &rgba, &width, &height);
    EXPECT_EQ(width, 6u);
    EXPECT_EQ(height, 4u);
    EXPECT_EQ(rgba, std::vector<uint8_t>(96, 0));

    // No readable header: one black pixel.
    for (const std::string& bad : {std::string("not a picture"), std::string()}) {
        Main_DecodeSplashImage(bad.data(), bad.size(), &rgba, &width, &height);
        EXPECT_EQ(width, 1u);
        EXPECT_EQ(height, 1u);
        EXPECT_EQ(rgba, std::vector<uint8_t>(4, 0));
    }
}

TEST_F(Splash, ThreadDrawsUntilStoppedAndReleasesItsTexture) {
    MAIN_BOOTSTATE& state = Main_GetBootState();
    const std::string png = Png(8, 2);
    ASSERT_TRUE(KZUsers_SetLocalIdentity("ci"));
    Main_StartBootScreens(1);
    log_.step = 10.0f;  // whole states per pass
    std::thread splash([&] { Main_RunSplashThread(png.data(), png.size()); });
    // The main thread's part: the load ends, then the stop flag.
    state.stopFlag = 1;
    splash.join();
    EXPECT_EQ(state.bootScreenState, 6);
    EXPECT_EQ(log_.textures_created, 1);
    EXPECT_EQ(log_.textures_destroyed, 1);
    EXPECT_EQ(log_.texture_width, 8u);
    EXPECT_EQ(log_.texture_height, 2u);
    EXPECT_GE(state.secondsToStopSeen, 0.0f);
    EXPECT_GE(state.secondsToLastScreen, 0.0f);
}

TEST(BootText, PlacedByAlignmentAndCentredDown) {
    // The splash prompt's box on a 1280 x 720 display: 25 cells at 0.75 scale
    // are 150 wide and 12 high.
    const float w = 1280.0f, h = 720.0f;
    const float left = 0.0f, top = -h / 30.0f, right = w / 3.0f, bottom = h * 14.0f / 15.0f;
    struct CASE {
        int alignment;
        float x;
    };
    for (const CASE& c : {CASE{0, 0.0f}, CASE{1, right - 150.0f}, CASE{2, (right - 150.0f) * 0.5f}}) {
        const MAIN_TEXT_PLACE place = Main_PlaceBootText(25, 1, 0.75f, left, top, right, bottom, c.alignment);
        EXPECT_FLOAT_EQ(place.x, c.x) << c.alignment;
        EXPECT_FLOAT_EQ(place.y, (top + bottom - 12.0f) * 0.5f) << c.alignment;
    }
    // Two lines are twice as high; an empty text sits in the middle.
    EXPECT_FLOAT_EQ(Main_PlaceBootText(4, 2, 1.0f, 0.0f, 0.0f, 100.0f, 100.0f, 2).y, 34.0f);
    const MAIN_TEXT_PLACE empty = Main_PlaceBootText(0, 0, 1.0f, 0.0f, 0.0f, 100.0f, 100.0f, 2);
    EXPECT_FLOAT_EQ(empty.x, 50.0f);
    EXPECT_FLOAT_EQ(empty.y, 50.0f);
}

}  // namespace

TEST_F(Splash, AQuitWithoutAStartEndsTheSplashOnceTheLoadIsOver) {
    Main_StartBootScreens(0);
    KZBOOT_GLOBAL_MODULE_DATA* module_data = KZBoot_GetGlobalModuleData();
    module_data->quit = 1;
    EXPECT_TRUE(Main_SplashPass(&run_, 0.0)) << "the global load is still running";
    Main_GetBootState().stopFlag = 1;
    EXPECT_FALSE(Main_SplashPass(&run_, 0.0));
    EXPECT_EQ(Main_GetBootState().startFlag, 0);
    module_data->quit = 0;
    Main_GetBootState().stopFlag = 0;
}
