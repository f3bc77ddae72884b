#include "kzlibrary/graphics/kzvideosettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/graphics/kzdisplayadapters.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzscreentimingbars.h"

namespace {

class VideoSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        KZScreen_ResetDisplay();
        KZScreen_InstallAdapters({});
        KZScreen_DefaultConfig(&config_);
    }
    void TearDown() override {
        KZScreen_ResetDisplay();
        KZScreen_InstallAdapters({});
        KZScreen_SetConfigFile(0, nullptr);
    }
    KZSCREEN_CONFIG Parse(const char* text) {
        KZSCREEN_CONFIG c;
        KZScreen_DefaultConfig(&c);
        KZScreen_ParseConfig(&c, text, nullptr);
        return c;
    }
    KZSCREEN_CONFIG config_;
};

KZSCREEN_ADAPTER Adapter(uint32_t vendor, uint64_t video_memory) {
    KZSCREEN_ADAPTER a{};
    a.vendor_id = vendor;
    a.dedicated_video_memory = video_memory;
    return a;
}

TEST_F(VideoSettingsTest, ValuesFollowTheirKeysRules) {
    EXPECT_EQ(Parse("msaa=8").msaa, 8);
    EXPECT_EQ(Parse("MSAA = x").msaa, 4);
    EXPECT_EQ(Parse("MSAA = 0").msaa, 1);
    EXPECT_EQ(Parse("WINDOWMODE = 7").window_mode, 2u);
    EXPECT_EQ(Parse("WINDOWMODE = -3").window_mode, 0u);
    EXPECT_EQ(Parse("WINDOW_X = -200").window_x, -200);
    EXPECT_EQ(Parse("WINDOW_Y = +15").window_y, 15);
    EXPECT_EQ(Parse("WINDOW_X = abc").window_x, 0) << "signed values are read without a digit check";
    EXPECT_EQ(Parse("MAXANISOTROPY = 0").max_anisotropy, 1);
    EXPECT_EQ(Parse("MAXANISOTROPY = 40").max_anisotropy, 16);
    EXPECT_EQ(Parse("ADAPTER = -1").adapter, 0) << "digits keys ignore a sign";
    EXPECT_EQ(Parse("MONITOR = 0x10").monitor, 16);
    EXPECT_EQ(Parse("VSYNC = 257").vsync, 1) << "byte fields keep the low byte";
    EXPECT_EQ(Parse("LETTERBOX = 0").letterbox, 0);
    EXPECT_EQ(Parse("REFLECTIONS = 5").reflections, 1);
    EXPECT_FLOAT_EQ(Parse("REFRESHRATE = 59.94").refresh_rate, 59.94f);
    EXPECT_FLOAT_EQ(Parse("VIBRATION = .5").vibration, 1.0f) << "decimal values start with a digit";
    EXPECT_EQ(Parse("SUPERSAMPLE = 0").supersample, 1);
    EXPECT_EQ(Parse("UNKNOWN_KEY = 3\r\nHEIGHT = 720").height, 720);
}

TEST_F(VideoSettingsTest, LinesAreSplitOnBlanksAndLineFeeds) {
    KZSCREEN_CONFIG c = Parse("\r\n  width\t=\t1600 \r\n\r\nHEIGHT=900\nHAIRLOD 0\nCROWDLOD = 2\r\n");
    EXPECT_EQ(c.width, 1600);
    EXPECT_EQ(c.height, 900);
    EXPECT_EQ(c.hair_lod, 1) << "a line without '=' is skipped";
    EXPECT_EQ(c.crowd_lod, 2);
    c = Parse("WIDTH = 800\nHEIGHT");
    EXPECT_EQ(c.width, 800);
    EXPECT_EQ(c.height, 0) << "a last key without '=' ends parsing";
    c = Parse("WIDTH =\nHEIGHT = 600");
    EXPECT_EQ(c.width, 0);
    EXPECT_EQ(c.height, 600);
}

TEST_F(VideoSettingsTest, AllPostEffectsOffForceEffectDetail) {
    KZSCREEN_CONFIG c = Parse(
        "EFFECTLOD = 0\nCOLOR_CORRECTION = 0\nDEPTH_OF_FIELD = 0\nSSAO = 0\nBLOOM = 0\nVOLUMETRIC_EFFECTS = 0\n");
    EXPECT_EQ(c.effect_lod, 1);
    c = Parse("COLOR_CORRECTION = 0\nDEPTH_OF_FIELD = 0\nSSAO = 0\nBLOOM = 1\nVOLUMETRIC_EFFECTS = 0\n");
    EXPECT_EQ(c.effect_lod, 0);
}

TEST_F(VideoSettingsTest, OversizedWindowSizesAreClamped) {
    KZSCREEN_CONFIG c = Parse("WIDTH = 100000\nHEIGHT = 4294967295\n");
    EXPECT_EQ(c.width, KZSCREEN_CONFIG_MAX_SIZE);
    EXPECT_EQ(c.height, KZSCREEN_CONFIG_MAX_SIZE);
}

TEST_F(VideoSettingsTest, TimingBarsAreReadButNeverWritten) {
    KZSCREEN_CONFIG c;
    KZScreen_DefaultConfig(&c);
    bool bars = false;
    KZScreen_ParseConfig(&c, "TIMING_BARS = 0\n", &bars);
    EXPECT_FALSE(bars);
    KZScreen_ParseConfig(&c, "TIMING_BARS = 1\n", &bars);
    EXPECT_TRUE(bars);
    EXPECT_EQ(KZScreen_FormatConfig(c, nullptr).find("TIMING_BARS"), std::string::npos);
}

TEST_F(VideoSettingsTest, RenderSizeIsTheLargest16By9InsideTheWindow) {
    struct Case {
        int32_t width, height;
        uint8_t supersample;
        int32_t render_width, render_height;
    } cases[] = {
        {2560, 1600, 1, 2560, 1440}, {1280, 1024, 1, 1280, 720}, {2560, 1600, 2, 5120, 2880},
        {1920, 1080, 1, 1920, 1080}, {2560, 1080, 1, 1920, 1080}, {300, 200, 1, 640, 400},
        {1366, 768, 1, 1364, 768},
    };
    for (const Case& c : cases) {
        KZSCREEN_CONFIG config;
        KZScreen_DefaultConfig(&config);
        config.width = c.width;
        config.height = c.height;
        config.supersample = c.supersample;
        int32_t w = 0, h = 0;
        config.GetRenderSize(&w, &h);
        EXPECT_EQ(w, c.render_width) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.render_height) << c.width << "x" << c.height;
    }
}

TEST_F(VideoSettingsTest, WriterLinesAreExact) {
    KZSCREEN_CONFIG c;
    KZScreen_DefaultConfig(&c);
    c.width = 1920;
    c.height = 1080;
    c.msaa = 1;
    c.window_x = -200;
    c.cursor_idle_time = 2.5f;
    c.refresh_rate = 59.94f;
    KZSCREEN_ADAPTER adapter{};
    const char16_t name[] = u"Test GPU \u00e9";
    for (size_t i = 0; name[i]; ++i) adapter.description[i] = name[i];
    adapter.dedicated_video_memory = 4294967296ull;
    adapter.shared_system_memory = 999;
    adapter.vendor_id = 0x10de;
    adapter.revision = 0xa1;
    const std::string expected =
        "WIDTH = 1920\r\nHEIGHT = 1080\r\nREFRESHRATE = 59.9\r\nBUFFERCOUNT = 0\r\nVSYNC = 1\r\n"
        "DYNAMIC_VSYNC = 0\r\nLETTERBOX = 1\r\nCURSOR_IDLE_TIME = 2.5\r\nWINDOWMODE = 0\r\n"
        "WINDOW_X = -200\r\nWINDOW_Y = -2147483648\r\nMSAA = 0\r\nMSAAQUALITY = 0\r\nSUPERSAMPLE = 0\r\n"
        "REFLECTIONS = 1\r\nMONITOR = 0\r\nMAXANISOTROPY = 16\r\nTEXTURELOD = 0\r\nPLAYERLOD = 0\r\n"
        "CROWDLOD = 0\r\nSHADERLOD = 0\r\nHAIRLOD = 1\r\nEFFECTLOD = 0\r\nCOLOR_CORRECTION = 1\r\n"
        "DEPTH_OF_FIELD = 1\r\nSSAO = 1\r\nBLOOM = 1\r\nVOLUMETRIC_EFFECTS = 1\r\nVIBRATION = 1.0\r\n"
        "ABOVE_NORMAL_PRIORITY = 1\r\nD3D_INTERNAL_THREADING_OPTIMIZATIONS = 1\r\n"
        "FAST_TEXTURE_FORMAT_CONVERSION = 0\r\nDYNAMIC_ENVIRONMENT_MAP = 1\r\nJIT_SHADER_CREATE = 0\r\n"
        "ADAPTER = 0\r\n"
        "ADAPTER_DESCRIPTION = Test GPU \xc3\xa9\r\n"
        "ADAPTER_DEDICATED_VIDEO_MEMORY = 4,294,967,296\r\n"
        "ADAPTER_SHARED_SYSTEM_MEMORY = 999\r\n"
        "ADAPTER_VENDOR_ID = 0x10de\r\n"
        "ADAPTER_REVISION = 0xa1\r\n";
    EXPECT_EQ(KZScreen_FormatConfig(c, &adapter), expected);
    c.msaa = 8;
    c.supersample = 2;
    std::string text = KZScreen_FormatConfig(c, nullptr);
    EXPECT_NE(text.find("\r\nMSAA = 8\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSUPERSAMPLE = 2\r\n"), std::string::npos);
    EXPECT_EQ(text.find("ADAPTER_"), std::string::npos);
}

TEST_F(VideoSettingsTest, LongAdapterLinesAreNeverCut) {
    KZSCREEN_CONFIG c;
    KZScreen_DefaultConfig(&c);
    KZSCREEN_ADAPTER adapter{};
    for (int i = 0; i < 127; ++i) adapter.description[i] = u'x';
    adapter.dedicated_video_memory = adapter.dedicated_system_memory = adapter.shared_system_memory = ~0ull;
    adapter.vendor_id = adapter.device_id = adapter.subsystem_id = adapter.revision = 0xffffffff;
    std::string text = KZScreen_FormatConfig(c, &adapter);
    EXPECT_GT(text.size(), 1024u);
    EXPECT_TRUE(text.ends_with("ADAPTER_REVISION = 0xffffffff\r\n"));
    EXPECT_NE(text.find("18,446,744,073,709,551,615"), std::string::npos);
}

TEST_F(VideoSettingsTest, ThousandsSeparators) {
    EXPECT_EQ(KZScreen_FormatThousands(0), "0");
    EXPECT_EQ(KZScreen_FormatThousands(999), "999");
    EXPECT_EQ(KZScreen_FormatThousands(1000), "1,000");
    EXPECT_EQ(KZScreen_FormatThousands(1048576), "1,048,576");
}

TEST_F(VideoSettingsTest, WrittenTextReadsBackTheSameRecord) {
    KZSCREEN_CONFIG c;
    KZScreen_DefaultConfig(&c);
    c.width = 2560;
    c.height = 1440;
    c.window_mode = 1;
    c.window_x = -5;
    c.window_y = 30;
    c.msaa = 8;
    c.supersample = 3;
    c.refresh_rate = 75.0f;
    c.cursor_idle_time = 0.25f;
    c.vibration = 1.5f;
    c.crowd_lod = 3;
    c.bloom = 0;
    KZSCREEN_CONFIG back = Parse(KZScreen_FormatConfig(c, nullptr).c_str());
    EXPECT_EQ(std::memcmp(&back, &c, sizeof(c)), 0);
}

TEST_F(VideoSettingsTest, FileNameRules) {
    setenv("KZ_VIDEO_TEST_DIR", "/tmp/videotest", 1);
    unsetenv("KZ_NO_SUCH_VARIABLE");
    struct Case {
        const char* path;
        const char* program;
        const char* name;
    } cases[] = {
        {"GAME:%APPDATA_X%/Velmora/", nullptr, "GAME:%APPDATA_X%/Velmora/Config.cfg"},
        {"GAME:% KZ_VIDEO_TEST_DIR %/VideoSettings.cfg", nullptr, "GAME:/tmp/videotest/VideoSettings.cfg"},
        {"%KZ_NO_SUCH_VARIABLE%\\Video", nullptr, "%KZ_NO_SUCH_VARIABLE%\\Video.cfg"},
        {"folder\\", nullptr, "folder\\Config.cfg"},
        {nullptr, "Game_debug_opt", "Game.cfg"},
        {nullptr, "Game_CLEAN_PROFILE", "Game.cfg"},
        {nullptr, "_DEBUG_OPT", "_DEBUG_OPT.cfg"},
    };
    unsetenv("APPDATA_X");
    for (const Case& c : cases) EXPECT_EQ(KZScreen_MakeConfigFileName(c.path, c.program), c.name);
    EXPECT_EQ(KZScreen_HelpFileName("GAME:/a/VideoSettings.cfg"), "GAME:/a/VideoSettingsHelp.txt");
    EXPECT_EQ(KZScreen_HelpFileName("NoDot"), "");
    unsetenv("KZ_VIDEO_TEST_DIR");
}

TEST_F(VideoSettingsTest, AdapterDefaults) {
    struct Case {
        uint32_t vendor;
        uint64_t memory;
        int processors;
        uint8_t texture, player, crowd, effect, shader;
        int32_t msaa;
        uint8_t fast, environment;
    } cases[] = {
        {0x10de, 3ull << 30, 8, 0, 0, 0, 0, 0, 4, 0, 1},
        {0x1002, 2ull << 30, 8, 1, 0, 0, 0, 0, 4, 1, 1},
        {0x1234, 1ull << 30, 8, 2, 0, 0, 0, 0, 4, 1, 1},
        {0x8086, 512ull << 20, 8, 2, 1, 1, 1, 1, 1, 0, 0},
        {0x10de, 768ull << 20, 4, 2, 1, 1, 1, 1, 1, 0, 1},
        {0x10de, 3ull << 30, 4, 0, 1, 0, 0, 0, 4, 0, 1},
    };
    for (const Case& c : cases) {
        KZSCREEN_CONFIG config;
        KZScreen_DefaultConfig(&config);
        KZScreen_ApplyAdapterDefaults(&config, Adapter(c.vendor, c.memory), c.processors);
        SCOPED_TRACE(testing::Message() << std::hex << c.vendor << std::dec << " " << c.memory);
        EXPECT_EQ(config.texture_lod, c.texture);
        EXPECT_EQ(config.player_lod, c.player);
        EXPECT_EQ(config.crowd_lod, c.crowd);
        EXPECT_EQ(config.effect_lod, c.effect);
        EXPECT_EQ(config.shader_lod, c.shader);
        EXPECT_EQ(config.msaa, c.msaa);
        EXPECT_EQ(config.fast_texture_conversion, c.fast);
        EXPECT_EQ(config.dynamic_environment_map, c.environment);
    }
}

class VideoSettingsFileTest : public VideoSettingsTest {
protected:
    kzfile_testing::TEMP_FOLDER temp_;
    std::filesystem::path folder_{temp_.path};
};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(VideoSettingsFileTest, WriteCreatesFoldersAndTheHelpFileThenReadsBack) {
    const std::string path = "GAME:" + (folder_ / "Velmora" / "QBL" / "VideoSettings.cfg").string();
    KZScreen_SetConfigFile(1, path.c_str());
    EXPECT_EQ(KZScreen_GetConfigFileName(), path);
    KZSCREEN_CONFIG c;
    KZScreen_DefaultConfig(&c);
    c.width = 1600;
    c.height = 900;
    c.window_mode = 2;
    ASSERT_EQ(KZScreen_WriteConfig(&c), 1);
    const std::string text = ReadAll(folder_ / "Velmora" / "QBL" / "VideoSettings.cfg");
    EXPECT_EQ(text, KZScreen_FormatConfig(c, nullptr));
    const std::string help = ReadAll(folder_ / "Velmora" / "QBL" / "VideoSettingsHelp.txt");
    EXPECT_EQ(help, KZScreen_ConfigHelpText());
    EXPECT_NE(help.find("SUPERSAMPLE\r\n"), std::string::npos);

    KZSCREEN_CONFIG back;
    ASSERT_EQ(KZScreen_ReadConfig(&back), 1);
    EXPECT_EQ(back.width, 1600);
    EXPECT_EQ(back.height, 900);
    EXPECT_EQ(back.window_mode, 2u);
}

TEST_F(VideoSettingsFileTest, MissingOrEmptyFileLeavesTheDefaults) {
    const std::string path = (folder_ / "VideoSettings.cfg").string();
    KZScreen_SetConfigFile(1, path.c_str());
    KZSCREEN_CONFIG c;
    EXPECT_EQ(KZScreen_ReadConfig(&c), 0);
    KZSCREEN_CONFIG defaults;
    KZScreen_DefaultConfig(&defaults);
    EXPECT_EQ(std::memcmp(&c, &defaults, sizeof(c)), 0);
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "VideoSettings.cfg").close();
    EXPECT_EQ(KZScreen_ReadConfig(&c), 0);
}

TEST_F(VideoSettingsFileTest, ReadAppliesTheAdapterDefaultsBeforeTheLines) {
    std::vector<KZSCREEN_ADAPTER> adapters;
    adapters.push_back(Adapter(0x8086, 512ull << 20));
    KZScreen_InstallAdapters(std::move(adapters));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "v.cfg", std::ios::binary) << "MSAA = 2\r\n";
    KZScreen_SetConfigFile(1, (folder_ / "v.cfg").string().c_str());
    KZSCREEN_CONFIG c;
    ASSERT_EQ(KZScreen_ReadConfig(&c), 1);
    EXPECT_EQ(c.msaa, 2);
    EXPECT_EQ(c.texture_lod, 2);
    EXPECT_EQ(c.dynamic_environment_map, 0);
}

TEST_F(VideoSettingsFileTest, ATimingBarsLineTurnsTheOverlayOn) {
    std::filesystem::create_directories(folder_);
    KZScreen_SetConfigFile(1, (folder_ / "v.cfg").string().c_str());
    KZSCREEN_CONFIG c;
    KZScreen_SetTimingBarsOn(false);
    std::ofstream(folder_ / "v.cfg", std::ios::binary) << "TIMING_BARS = 0\r\n";
    ASSERT_EQ(KZScreen_ReadConfig(&c), 1);
    EXPECT_EQ(KZScreen_GetTimingBars()->enable, 0);
    std::ofstream(folder_ / "v.cfg", std::ios::binary) << "TIMING_BARS = 1\r\n";
    ASSERT_EQ(KZScreen_ReadConfig(&c), 1);
    EXPECT_EQ(KZScreen_GetTimingBars()->enable, 1);
    KZScreen_SetTimingBarsOn(false);
}

TEST_F(VideoSettingsFileTest, WriteFailureIsReported) {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "file").close();
    const std::string path = (folder_ / "file" / "VideoSettings.cfg").string();
    KZScreen_SetConfigFile(1, path.c_str());
    KZSCREEN_CONFIG c;
    KZScreen_DefaultConfig(&c);
    EXPECT_EQ(KZScreen_WriteConfig(&c), 0);
}

TEST_F(VideoSettingsTest, SettingsAndRecordMapBothWays) {
    KZSCREEN_SETTINGS s;
    KZScreen_DefaultSettings(&s);
    s.width = 1920;
    s.height = 1080;
    s.render_width = 1920;
    s.render_height = 1080;
    s.sample_count = 8;
    s.supersample = 2;
    s.bloom = 0;
    s.crowd_detail = 2;
    KZSCREEN_CONFIG c;
    ASSERT_EQ(KZScreen_SettingsToConfig(&c, &s), 1);
    EXPECT_EQ(c.width, 1920);
    EXPECT_EQ(c.msaa, 8);
    EXPECT_EQ(c.bloom, 0);
    EXPECT_EQ(c.crowd_lod, 2);

    KZSCREEN_SETTINGS back;
    KZScreen_ConfigToSettings(&back, &c, 1);
    EXPECT_EQ(back.sample_count, 8u);
    EXPECT_EQ(back.supersample, 2);
    EXPECT_EQ(back.bloom, 0);
    EXPECT_EQ(back.render_width, 3840);
    EXPECT_EQ(back.render_height, 2160);
    EXPECT_EQ(back.width, 0u) << "at start-up without a window size the window size stays open";

    // Borderless: the record's size is the render size without supersampling.
    s.window_mode = KZSCREEN_WINDOWMODE_BORDERLESS;
    s.width = 2560;
    s.height = 1440;
    s.render_width = 3840;
    s.render_height = 2160;
    KZScreen_SettingsToConfig(&c, &s);
    EXPECT_EQ(c.width, 1920);
    EXPECT_EQ(c.height, 1080);
}

TEST_F(VideoSettingsTest, RunTimeRecordForAnotherAdapterChangesOnlyTheRenderSize) {
    KZSCREEN_DISPLAY* d = KZScreen_GetDisplay();
    d->settings.width = 1280;
    d->settings.height = 720;
    d->settings.adapter = 0;
    KZSCREEN_CONFIG c;
    KZScreen_DefaultConfig(&c);
    c.adapter = 1;
    c.width = 2560;
    c.height = 1600;
    c.window_mode = 2;
    KZSCREEN_SETTINGS s;
    KZScreen_ConfigToSettings(&s, &c, 0);
    EXPECT_EQ(s.adapter, 0u);
    EXPECT_EQ(s.window_mode, d->settings.window_mode);
    EXPECT_EQ(s.width, 1280u);
    EXPECT_EQ(s.render_width, 2560);
    EXPECT_EQ(s.render_height, 1440);
}

TEST_F(VideoSettingsTest, ModeLookupsGoThroughTheRecordsOutput) {
    KZSCREEN_ADAPTER adapter{};
    KZSCREEN_OUTPUT output{};
    output.width = 2560;
    output.height = 1440;
    output.AddModeRate(2560, 1440, 60.0f);
    output.AddModeRate(1920, 1080, 60.0f);
    adapter.outputs.push_back(output);
    KZScreen_InstallAdapters({adapter});
    KZSCREEN_CONFIG c;
    KZScreen_DefaultConfig(&c);
    EXPECT_EQ(c.GetMode(1), 1);
    EXPECT_EQ(c.width, 1920);
    EXPECT_EQ(c.height, 1080);
    EXPECT_EQ(c.GetMode(5), 0);
    EXPECT_EQ(c.width, 2560) << "out of range gives the desktop size";
    c.width = 2000;
    c.height = 1125;
    EXPECT_EQ(c.FindMode(false), 1);
    EXPECT_EQ(c.FindMode(true), 1);
    c.monitor = 9;
    EXPECT_EQ(c.GetMode(0), 1) << "an unknown monitor falls back to the first";
}

TEST_F(VideoSettingsTest, OldFeatureLevelForcesEffectDetail) {
    KZScreen_GetDisplay()->feature_level = 0xa000;
    KZSCREEN_CONFIG c;
    KZScreen_DefaultConfig(&c);
    KZSCREEN_SETTINGS s;
    KZScreen_ConfigToSettings(&s, &c, 1);
    EXPECT_EQ(s.effect_detail, 1);
    KZScreen_GetDisplay()->feature_level = 0xb000;
    KZScreen_ConfigToSettings(&s, &c, 1);
    EXPECT_EQ(s.effect_detail, 0);
}

TEST_F(VideoSettingsTest, GetAndSetConfigNeedTheDevice) {
    KZSCREEN_CONFIG c;
    KZScreen_DefaultConfig(&c);
    EXPECT_EQ(KZScreen_GetConfig(&c), 0);
    EXPECT_EQ(KZScreen_SetConfig(&c), 0);
    EXPECT_EQ(KZScreen_GetDisplay()->use_config_file, 1);
}

}  // namespace

// The game names its settings file under %APPDATA%; without that variable
// the file goes to the user's configuration folder, as the boot's own paths
// do, never to a folder literally named "%APPDATA%" beside the program, and
// the same before and after the device exists.
TEST_F(VideoSettingsFileTest, AnUnsetAppDataPutsTheFileInTheConfigurationFolder) {
    const char* saved_appdata = std::getenv("APPDATA");
    const std::string appdata = saved_appdata ? saved_appdata : "";
    const char* saved_xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string xdg = saved_xdg ? saved_xdg : "";
    unsetenv("APPDATA");
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    const std::filesystem::path expected = folder_ / "Velmora" / "QBL ZJ15" / "VideoSettings.cfg";
    for (uint32_t startups : {0u, 1u}) {
        KZScreen_SetConfigFile(1, "GAME:%APPDATA%/Velmora/QBL ZJ15/VideoSettings.cfg");
        EXPECT_EQ(KZScreen_GetConfigFileName(), "GAME:" + expected.string());
        KZScreen_GetDisplay()->startup_count = startups;
        KZSCREEN_CONFIG c;
        KZScreen_DefaultConfig(&c);
        c.width = 1280 + startups;
        ASSERT_EQ(KZScreen_WriteConfig(&c), 1) << startups;
        EXPECT_EQ(ReadAll(expected), KZScreen_FormatConfig(c, nullptr)) << startups;
        KZSCREEN_CONFIG back;
        ASSERT_EQ(KZScreen_ReadConfig(&back), 1);
        EXPECT_EQ(back.width, 1280 + startups);
    }
    EXPECT_FALSE(std::filesystem::exists("%APPDATA%"));
    KZScreen_GetDisplay()->startup_count = 0;
    if (saved_appdata) setenv("APPDATA", appdata.c_str(), 1);
    if (saved_xdg)
        setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
