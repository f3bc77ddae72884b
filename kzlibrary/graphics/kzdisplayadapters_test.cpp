#include "kzlibrary/graphics/kzdisplayadapters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "platform/window/plat_window.h"

namespace {

KZSCREEN_OUTPUT OutputWithModes(std::initializer_list<std::pair<int32_t, uint32_t>> sizes, int32_t desktop_width = 1920,
                                int32_t desktop_height = 1080) {
    KZSCREEN_OUTPUT output{};
    output.width = desktop_width;
    output.height = desktop_height;
    for (auto [w, h] : sizes) output.AddModeRate(w, h, 60.0f);
    return output;
}

KZSCREEN_ADAPTER Vendor(uint32_t vendor) {
    KZSCREEN_ADAPTER a{};
    a.vendor_id = vendor;
    return a;
}

TEST(DisplayAdapters, RatesOfOneSizeMergeAndSortHighestFirst) {
    KZSCREEN_OUTPUT output{};
    output.AddModeRate(1920, 1080, 59.94f);
    output.AddModeRate(1920, 1080, 60.0f);
    output.AddModeRate(1920, 1080, 60.0f);
    output.AddModeRate(1280, 720, 60.0f);
    output.AddModeRate(0, 720, 60.0f);
    output.SortRates();
    ASSERT_EQ(output.modes.size(), 2u);
    EXPECT_EQ(output.modes[0].rate_count, 2);
    EXPECT_FLOAT_EQ(output.modes[0].rates[0], 60.0f);
    EXPECT_FLOAT_EQ(output.modes[0].rates[1], 59.94f);
    for (int i = 0; i < 12; ++i) output.AddModeRate(1280, 720, 30.0f + i);
    EXPECT_EQ(output.modes[1].rate_count, KZSCREEN_MAX_RATES);
}

TEST(DisplayAdapters, FindModeNearestWithinOrBeyondTheRequest) {
    KZSCREEN_OUTPUT output = OutputWithModes({{1280, 720}, {1920, 1080}, {2560, 1440}, {1024, 768}});
    struct Case {
        int32_t width, height;
        bool fit, larger;
        int index;
    } cases[] = {
        {1920, 1080, false, false, 1}, {1900, 1000, false, false, 0}, {1900, 1000, false, true, 1},
        {800, 600, false, false, 3},   {5000, 5000, false, false, 2}, {1280, 1024, true, false, 0},
        {3000, 1000, true, true, 1},
    };
    for (const Case& c : cases) {
        int32_t w = c.width, h = c.height;
        EXPECT_EQ(output.FindMode(&w, &h, c.fit, c.larger), c.index) << c.width << "x" << c.height;
    }
    KZSCREEN_OUTPUT empty{};
    int32_t w = 100, h = 100;
    EXPECT_EQ(empty.FindMode(&w, &h, true, true), 0);
}

TEST(DisplayAdapters, FitAspectWidensFlatSizesAndFollowsTheDesktop) {
    KZSCREEN_OUTPUT output = OutputWithModes({{1920, 1200}, {1680, 1050}, {1280, 800}}, 1920, 1200);
    int32_t w = 1920, h = 1000;
    output.FindMode(&w, &h, true, true);
    EXPECT_EQ(w, 1680) << "1000 high is flatter than 16:9: widened to 1778, nearest mode width 1680";
    EXPECT_EQ(h, 1050);
}

TEST(DisplayAdapters, VendorPreference) {
    struct Case {
        std::vector<uint32_t> vendors;
        uint32_t choice;
    } cases[] = {
        {{0x8086, 0x10de}, 1}, {{0x8086, 0x1002}, 1}, {{0x8086, 0x1022}, 1}, {{0x163c, 0x5143}, 1},
        {{0x8087}, 0},         {{0x1002, 0x10de}, 1}, {{}, 0},
    };
    for (const Case& c : cases) {
        std::vector<KZSCREEN_ADAPTER> adapters;
        for (uint32_t v : c.vendors) adapters.push_back(Vendor(v));
        EXPECT_EQ(KZScreen_ChooseAdapter(adapters), c.choice);
    }
}

TEST(DisplayAdapters, LookupsFallBackToTheFirstEntry) {
    KZScreen_ResetDisplay();
    EXPECT_EQ(KZScreen_FindAdapter(0), nullptr);
    EXPECT_EQ(KZScreen_FindOutput(0, 0), nullptr);
    std::vector<KZSCREEN_ADAPTER> table{Vendor(1), Vendor(2)};
    table[1].outputs.push_back(OutputWithModes({{1920, 1080}}));
    table[1].outputs.push_back(OutputWithModes({{1280, 720}}, 1280, 720));
    EXPECT_TRUE(KZScreen_InstallAdapters(table));
    EXPECT_FALSE(KZScreen_InstallAdapters(table)) << "an equal table is kept";
    EXPECT_EQ(KZScreen_FindAdapter(7)->vendor_id, 1u);
    EXPECT_EQ(KZScreen_FindOutput(1, 1)->width, 1280);
    EXPECT_EQ(KZScreen_FindOutput(1, 9)->width, 1920);
    EXPECT_EQ(KZScreen_FindOutput(0, 0), nullptr) << "the first adapter has no outputs";
    EXPECT_EQ(KZScreen_GetAdapterAt(2), nullptr);
    KZScreen_InstallAdapters({});
}

TEST(DisplayAdapters, WindowedPositionStandsOnlyOverAnOutput) {
    KZSCREEN_ADAPTER adapter{};
    KZSCREEN_OUTPUT left = OutputWithModes({{1920, 1080}});
    KZSCREEN_OUTPUT right = left;
    right.x = 1920;
    adapter.outputs = {left, right};
    struct Case {
        int32_t x, y;
        bool kept;
    } cases[] = {{100, 100, true}, {2000, 50, true}, {-1277, 10, false}, {-1270, 10, true},
                 {100, 1060, false}, {5000, 5000, false}, {KZSCREEN_NO_POSITION, 0, false}};
    for (const Case& c : cases) {
        KZSCREEN_SETTINGS s;
        KZScreen_DefaultSettings(&s);
        s.width = 1280;
        s.height = 720;
        s.window_x = c.x;
        s.window_y = c.y;
        KZScreen_PlaceWindowedPosition(&s, adapter);
        EXPECT_EQ(s.window_x != KZSCREEN_NO_POSITION, c.kept) << c.x << "," << c.y;
    }
    KZSCREEN_SETTINGS s;
    KZScreen_DefaultSettings(&s);
    s.width = 1280;
    s.height = 720;
    int32_t x = 0, y = 0;
    KZScreen_CentredWindowPosition(s, right, &x, &y);
    EXPECT_EQ(x, 1920 + 960 - 640 - 3);
    EXPECT_EQ(y, 540 - 360 - 25);
}

TEST(DisplayAdapters, ProcessorCheckNeedsAllThreeBits) {
    const uint32_t sse = 1u << 25, sse2 = 1u << 26, sse3 = 1u;
    EXPECT_TRUE(KZScreen_HasSSE3(sse3, sse | sse2));
    EXPECT_FALSE(KZScreen_HasSSE3(0, sse | sse2));
    EXPECT_FALSE(KZScreen_HasSSE3(sse3, sse));
    EXPECT_FALSE(KZScreen_HasSSE3(sse3, sse2));
    EXPECT_TRUE(KZScreen_ProcessorHasSSE3());
}

TEST(DisplayAdapters, TableFromTheWindowSystemsDisplays) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    ASSERT_TRUE(plat::window::VideoInit(&error)) << error;
    KZScreen_ResetDisplay();
    KZScreen_InstallAdapters({});
    EXPECT_TRUE(KZScreen_RefreshAdapters(u"llvmpipe", 0, 0xffffffff));
    ASSERT_EQ(KZScreen_GetAdapterCount(), 1);
    const KZSCREEN_ADAPTER& adapter = KZScreen_GetAdapters()[0];
    EXPECT_EQ(adapter.description[0], u'l');
    ASSERT_GE(adapter.outputs.size(), 1u);
    const KZSCREEN_OUTPUT& output = adapter.outputs[0];
    EXPECT_GT(output.width, 0);
    ASSERT_FALSE(output.modes.empty());
    EXPECT_GT(output.modes[0].rates[0], 0.0f) << "drivers without rates get 60";
    EXPECT_GT(output.refresh_rate, 0.0f);
    EXPECT_FALSE(KZScreen_RefreshAdapters(u"llvmpipe", 0, 0xffffffff)) << "unchanged displays keep the table";
    KZScreen_InstallAdapters({});
    // Video stays up, as the window tests leave it: stopping and restarting it
    // in one process leaks the driver's data of the next window.
}

}  // namespace
