#include "kzlibrary/graphics/kzdisplaysettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kzlibrary/graphics/kzdisplayadapters.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "platform/rhi/plat_rhi.h"

namespace {

class DisplaySettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        KZScreen_ResetDisplay();
        KZScreen_InstallAdapters({});
        KZScreen_SetModeChangeHooks(nullptr);
        KZScreen_SetMultisampleCheck(nullptr);
    }
    void TearDown() override { SetUp(); }
};

KZSCREEN_SETTINGS Sized(uint32_t width, uint32_t height, int32_t render_width, int32_t render_height,
                        bool letterbox = true) {
    KZSCREEN_SETTINGS s;
    KZScreen_DefaultSettings(&s);
    s.width = width;
    s.height = height;
    s.render_width = render_width;
    s.render_height = render_height;
    s.letterbox = letterbox;
    return s;
}

TEST_F(DisplaySettingsTest, DefaultsAndWholeRecordComparison) {
    KZSCREEN_SETTINGS a, b;
    std::memset(&b, 0xAB, sizeof(b));
    KZScreen_DefaultSettings(&a);
    KZScreen_DefaultSettings(&b);
    EXPECT_TRUE(KZScreen_SettingsEqual(a, b)) << "defaults clear every byte first";
    EXPECT_EQ(a.sample_count, 4u);
    EXPECT_EQ(a.window_mode, KZSCREEN_WINDOWMODE_WINDOWED);
    EXPECT_EQ(a.window_x, KZSCREEN_NO_POSITION);
    EXPECT_EQ(a.buffer_count, 3);
    EXPECT_EQ(a.max_anisotropy, 16);
    EXPECT_FLOAT_EQ(a.refresh_rate, 60.0f);
    b.hair_detail = 0;
    EXPECT_FALSE(KZScreen_SettingsEqual(a, b));
}

TEST_F(DisplaySettingsTest, ViewportLetterboxesSnapsAndCentres) {
    struct Case {
        uint32_t width, height;
        int32_t render_width, render_height;
        bool letterbox;
        KZSCREEN_VIEWPORT viewport;
    } cases[] = {
        {1920, 1200, 1920, 1080, true, {0, 60, 1920, 1080}},
        {1920, 1200, 1920, 1080, false, {0, 0, 1920, 1200}},
        {1922, 1082, 1920, 1080, true, {1, 1, 1920, 1080}},
        {1920, 1080, 1280, 720, true, {0, 0, 1920, 1080}},
        {2560, 1080, 1920, 1080, true, {320, 0, 1920, 1080}},
        {1280, 1024, 1280, 720, true, {0, 152, 1280, 720}},
        {800, 600, 0, 0, true, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        KZSCREEN_VIEWPORT v = KZScreen_ComputeViewport(Sized(c.width, c.height, c.render_width, c.render_height,
                                                             c.letterbox));
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " render " << c.render_width << "x"
                                        << c.render_height << " letterbox " << c.letterbox);
        EXPECT_EQ(v.x, c.viewport.x);
        EXPECT_EQ(v.y, c.viewport.y);
        EXPECT_EQ(v.width, c.viewport.width);
        EXPECT_EQ(v.height, c.viewport.height);
    }
}

TEST_F(DisplaySettingsTest, ColourTargetMipsFollowTheSupersampleFactor) {
    struct Case {
        uint32_t factor, samples, mips;
    } cases[] = {{1, 1, 1}, {2, 1, 1}, {3, 1, 3}, {4, 1, 3}, {5, 1, 4}, {8, 1, 4}, {4, 4, 1}};
    for (const Case& c : cases) EXPECT_EQ(KZScreen_ColourTargetMips(c.factor, c.samples), c.mips) << c.factor;
}

TEST_F(DisplaySettingsTest, RenderTargetPlan) {
    KZSCREEN_SETTINGS s = Sized(1920, 1080, 7680, 4320);
    s.sample_count = 1;
    s.supersample = 4;
    KZSCREEN_TARGET_PLAN plan = KZScreen_PlanRenderTargets(s, 1, 0);
    EXPECT_TRUE(plan.own_colour_target);
    EXPECT_EQ(plan.colour_width, 7680);
    EXPECT_EQ(plan.colour_mips, 3u);
    EXPECT_FALSE(plan.resolve_target);

    s = Sized(1920, 1080, 1920, 1080);
    s.sample_count = 1;
    plan = KZScreen_PlanRenderTargets(s, 1, 0);
    EXPECT_FALSE(plan.own_colour_target) << "the swap chain's buffer serves as colour target";
    EXPECT_EQ(plan.depth_width, 1920);

    s.sample_count = 4;
    plan = KZScreen_PlanRenderTargets(s, 1, 0);
    EXPECT_TRUE(plan.own_colour_target);
    EXPECT_EQ(plan.colour_samples, 4u);
    EXPECT_FALSE(plan.resolve_target) << "same size: resolves straight into the swap chain";
    EXPECT_EQ(plan.depth_samples, 4u);

    s = Sized(1920, 1200, 1920, 1080);
    s.sample_count = 4;
    plan = KZScreen_PlanRenderTargets(s, 1, 0);
    EXPECT_TRUE(plan.resolve_target);
    EXPECT_EQ(plan.colour_mips, 1u);
}

TEST_F(DisplaySettingsTest, RefreshAsRational) {
    struct Case {
        float rate;
        uint32_t numerator, denominator;
    } cases[] = {{59.94f, 60000, 1001}, {60.0f, 60, 1}, {144.0f, 144, 1}, {29.97f, 30000, 1001},
                 {0.0f, 0, 1},         {-5.0f, 0, 1}};
    for (const Case& c : cases) {
        KZSCREEN_RATIONAL r = KZScreen_RefreshRational(c.rate);
        EXPECT_EQ(r.numerator, c.numerator) << c.rate;
        EXPECT_EQ(r.denominator, c.denominator) << c.rate;
    }
}

TEST_F(DisplaySettingsTest, SwapChainModeComesFromTheOutputsList) {
    KZSCREEN_OUTPUT output{};
    output.width = 1920;
    output.height = 1080;
    output.refresh_rate = 75.0f;
    output.AddModeRate(1920, 1080, 60.0f);
    output.AddModeRate(1920, 1080, 59.94f);
    output.AddModeRate(1280, 720, 60.0f);
    output.SortRates();

    KZSCREEN_SETTINGS s = Sized(1920, 1080, 1920, 1080);
    s.window_mode = KZSCREEN_WINDOWMODE_FULLSCREEN;
    s.refresh_rate = 59.94f;
    KZSCREEN_SWAP_CHAIN_MODE mode = KZScreen_FillSwapChainMode(s, &output);
    EXPECT_EQ(mode.width, 1920u);
    EXPECT_EQ(mode.refresh.numerator, 60000u);
    EXPECT_EQ(mode.refresh.denominator, 1001u);
    EXPECT_EQ(mode.scaling, KZSCREEN_SCALING_UNSPECIFIED);
    EXPECT_EQ(mode.format, 28u);

    s = Sized(1300, 700, 1280, 720);
    s.window_mode = KZSCREEN_WINDOWMODE_FULLSCREEN;
    mode = KZScreen_FillSwapChainMode(s, &output);
    EXPECT_EQ(mode.width, 1280u) << "the nearest listed mode";
    EXPECT_EQ(mode.height, 720u);
    EXPECT_EQ(mode.refresh.numerator, 60u);

    s.window_mode = KZSCREEN_WINDOWMODE_WINDOWED;
    mode = KZScreen_FillSwapChainMode(s, &output);
    EXPECT_EQ(mode.width, 1300u) << "a window keeps its own size";
    EXPECT_EQ(mode.refresh.numerator, 75u) << "at the output's refresh";
    EXPECT_EQ(mode.scaling, KZSCREEN_SCALING_STRETCHED);
}

TEST_F(DisplaySettingsTest, SwapChainModeIsReadBack) {
    std::unique_ptr<plat::rhi::Device> device;
    ASSERT_EQ(plat::rhi::CreateDevice(plat::rhi::Backend::kTrace, plat::rhi::DeviceOptions{}, &device),
              plat::rhi::Status::kOk);
    plat::rhi::SwapChainDesc desc;
    desc.width = 1600;
    desc.height = 900;
    desc.refresh_numerator = 60000;
    desc.refresh_denominator = 1001;
    desc.buffer_count = 2;
    std::unique_ptr<plat::rhi::SwapChain> chain;
    ASSERT_EQ(device->CreateSwapChain(desc, &chain), plat::rhi::Status::kOk);
    KZScreen_SetMultisampleCheck([](uint32_t* count, uint32_t* quality) {
        if (*count > 4) *count = 4;
        *quality = 0;
    });
    KZSCREEN_SETTINGS s = Sized(0, 0, 0, 0);
    s.sample_count = 8;
    uint32_t samples = 0, quality = 9;
    float period = KZScreen_ReadSwapChainMode(&s, chain.get(), &samples, &quality);
    EXPECT_EQ(s.width, 1600u);
    EXPECT_EQ(s.render_height, 900);
    EXPECT_EQ(s.buffer_count, 2);
    EXPECT_EQ(samples, 4u);
    EXPECT_EQ(quality, 0u);
    EXPECT_NEAR(period, 1001.0f / 60000.0f, 1e-7f);
    EXPECT_FLOAT_EQ(KZScreen_GetDisplay()->refresh_period, period);

    s = Sized(0, 0, 1280, 720);
    s.refresh_rate = 0.0f;
    period = KZScreen_ReadSwapChainMode(&s, nullptr, nullptr, nullptr);
    EXPECT_EQ(s.width, 1920u) << "no size anywhere: full HD";
    EXPECT_EQ(s.render_width, 1280);
    EXPECT_FLOAT_EQ(period, 1.0f / 60.0f);
}

struct HookLog {
    int waits = 0;
    int resets = 0;
    int changed = 0;
    int render_thread_calls = 0;
    int critical_depth = 0;
    int critical_entries = 0;
    int critical_depth_at_reset = -1;
};

KZSCREEN_MODE_CHANGE_HOOKS LoggingHooks(HookLog* log) {
    KZSCREEN_MODE_CHANGE_HOOKS hooks{};
    hooks.wait_idle = [](void* c) { ++static_cast<HookLog*>(c)->waits; };
    hooks.run_on_render_thread = [](void (*call)(void*), void* argument, void* c) {
        ++static_cast<HookLog*>(c)->render_thread_calls;
        call(argument);
    };
    hooks.reset_swap_chain = [](KZSCREEN_DISPLAY* display, void* c) {
        EXPECT_EQ(display->mode_change, 1) << "the window must not repaint during the change";
        static_cast<HookLog*>(c)->critical_depth_at_reset = static_cast<HookLog*>(c)->critical_depth;
        ++static_cast<HookLog*>(c)->resets;
    };
    hooks.mode_changed = [](void* c) { ++static_cast<HookLog*>(c)->changed; };
    hooks.context = log;
    return hooks;
}

TEST_F(DisplaySettingsTest, BeforeTheDeviceSettingsAreOnlyStored) {
    KZSCREEN_DISPLAY* d = KZScreen_GetDisplay();
    d->use_config_file = 1;
    HookLog log;
    KZSCREEN_MODE_CHANGE_HOOKS hooks = LoggingHooks(&log);
    KZScreen_SetModeChangeHooks(&hooks);
    KZSCREEN_SETTINGS s = Sized(1024, 768, 0, 0);
    EXPECT_EQ(KZScreen_ApplySettings(&s), 1);
    EXPECT_EQ(d->settings.width, 1024u);
    EXPECT_EQ(d->use_config_file, 0) << "a caller naming a size chose the mode";
    EXPECT_EQ(log.resets, 0);
}

TEST_F(DisplaySettingsTest, ApplyingRunsTheChangeOnceAndNotAgainForEqualSettings) {
    KZSCREEN_DISPLAY* d = KZScreen_GetDisplay();
    d->startup_count = 1;
    d->settings = Sized(1280, 720, 1280, 720);
    HookLog log;
    KZSCREEN_MODE_CHANGE_HOOKS hooks = LoggingHooks(&log);
    KZScreen_SetModeChangeHooks(&hooks);
    KZScreen_SetMultisampleCheck([](uint32_t* count, uint32_t* quality) {
        if (*count > 4) *count = 4;
        *quality = 0;
    });

    KZSCREEN_SETTINGS s = Sized(1920, 1200, 1920, 1080);
    s.supersample = 12;
    s.sample_count = 8;
    s.texture_detail = 2;
    s.adapter = 3;
    ASSERT_EQ(KZScreen_ApplySettings(&s), 1);
    EXPECT_EQ(log.waits, 1);
    EXPECT_EQ(log.render_thread_calls, 1);
    EXPECT_EQ(log.resets, 1);
    EXPECT_EQ(log.changed, 1);
    EXPECT_EQ(d->settings.supersample, 8);
    EXPECT_EQ(d->settings.sample_count, 4u);
    EXPECT_EQ(d->settings.texture_detail, 0) << "texture detail changes only at start-up";
    EXPECT_EQ(d->settings.adapter, 0u);
    EXPECT_EQ(d->viewport.y, 60);
    EXPECT_EQ(d->mode_change, 0);

    ASSERT_EQ(KZScreen_ApplySettings(&s), 1);
    EXPECT_EQ(log.resets, 1) << "equal settings touch nothing";
    EXPECT_EQ(log.changed, 1);
}

TEST_F(DisplaySettingsTest, MissingSizesAreFilledIn) {
    KZSCREEN_DISPLAY* d = KZScreen_GetDisplay();
    d->startup_count = 1;
    d->settings = Sized(1600, 900, 1600, 900);
    KZSCREEN_SETTINGS s = Sized(0, 0, 0, 0);
    KZScreen_ApplySettings(&s);
    EXPECT_EQ(d->settings.width, 1600u);
    EXPECT_EQ(d->settings.render_height, 900);
}

TEST_F(DisplaySettingsTest, DefaultSizeComesFromTheOutputModes) {
    KZSCREEN_ADAPTER adapter{};
    KZSCREEN_OUTPUT output{};
    output.width = 2560;
    output.height = 1440;
    for (auto [w, h] : {std::pair{2560, 1440u}, {1920, 1080u}, {1280, 720u}, {1024, 768u}}) {
        output.AddModeRate(w, h, 60.0f);
    }
    adapter.outputs.push_back(output);
    adapter.dedicated_video_memory = 1ull << 30;
    std::vector<KZSCREEN_ADAPTER> table{adapter};
    KZScreen_InstallAdapters(table);
    uint32_t height = 0;
    KZSCREEN_SETTINGS s = Sized(0, 0, 0, 0);
    EXPECT_EQ(KZScreen_GetDefaultSize(s, &height), 1280u);
    EXPECT_EQ(height, 720u);
    KZScreen_GetAdapterAt(0)->dedicated_video_memory = 2ull << 30;
    EXPECT_EQ(KZScreen_GetDefaultSize(s, &height), 1920u);
    EXPECT_EQ(height, 1080u);
    KZScreen_GetDisplay()->settings = Sized(0, 0, 800, 450);
    EXPECT_EQ(KZScreen_GetDefaultSize(s, &height), 800u) << "the render size comes before the modes";
}

TEST_F(DisplaySettingsTest, ResizeToClientRendersAtTheClientSize) {
    KZSCREEN_DISPLAY* d = KZScreen_GetDisplay();
    d->startup_count = 1;
    d->settings = Sized(1280, 720, 1280, 720);
    HookLog log;
    KZSCREEN_MODE_CHANGE_HOOKS hooks = LoggingHooks(&log);
    KZScreen_SetModeChangeHooks(&hooks);
    KZScreen_ResizeToClient(1000, 700);
    EXPECT_EQ(d->settings.width, 1000u);
    EXPECT_EQ(d->settings.render_width, 1000);
    EXPECT_EQ(d->settings.render_height, 700);
    EXPECT_EQ(log.resets, 1);
    EXPECT_EQ(d->viewport.width, 1000);
    EXPECT_EQ(d->client_size, (700u << 16) | 1000u);
    KZScreen_ResizeToClient(1000, 700);
    EXPECT_EQ(log.resets, 1);
}

}  // namespace

namespace {
HookLog* g_critical_log = nullptr;
}  // namespace

TEST_F(DisplaySettingsTest, AModeChangeRunsInsideTheGamesCriticalSection) {
    KZSCREEN_DISPLAY* d = KZScreen_GetDisplay();
    d->startup_count = 1;
    d->settings = Sized(1280, 720, 1280, 720);
    HookLog log;
    g_critical_log = &log;
    KZSCREEN_MODE_CHANGE_HOOKS hooks = LoggingHooks(&log);
    KZScreen_SetModeChangeHooks(&hooks);
    KZScreen_SetCriticalSectionCallbacks([] { ++g_critical_log->critical_depth, ++g_critical_log->critical_entries; },
                                         [] { --g_critical_log->critical_depth; });
    KZSCREEN_SETTINGS s = Sized(1920, 1080, 1920, 1080);
    ASSERT_EQ(KZScreen_ApplySettings(&s), 1);
    EXPECT_EQ(log.resets, 1);
    EXPECT_EQ(log.critical_entries, 1);
    EXPECT_EQ(log.critical_depth_at_reset, 1) << "the reset runs inside the game's lock";
    EXPECT_EQ(log.critical_depth, 0);
    // Equal settings change nothing and take no lock.
    ASSERT_EQ(KZScreen_ApplySettings(&s), 1);
    EXPECT_EQ(log.critical_entries, 1);
    KZScreen_SetCriticalSectionCallbacks(nullptr, nullptr);
    KZScreen_EnterCriticalWork();  // no callbacks: nothing to call
    KZScreen_LeaveCriticalWork();
    g_critical_log = nullptr;
}
