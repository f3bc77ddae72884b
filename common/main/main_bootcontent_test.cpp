// The boot content as the build writes it next to the program: each package
// loads, the splash is a picture behind a raw data block and the language
// package holds the boot texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "basketball/ai/anim_graph.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/layup_table.h"
#include "basketball/ai/playdata.h"
#include "common/datastore/gamedatastore.h"
#include "common/kzui/kzangelscriptresourcehandler.h"
#include "common/kzui/kzuielementresource.h"
#include "qbl/gamemodes/gamesetup.h"
#include "common/main/loadingthread.h"
#include "common/main/main_boot.h"
#include "common/main/main_bootscreens.h"
#include "common/main/main_lighting.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/png/kzpng.h"
#include "common/media/rawdataresourcehandler.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kzwindow.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/text/kzglyphsets.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kztext.h"
#include "kzlibrary/zip/kzembeddedpackage.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rostergen_testing.h"

namespace {

// The folder of the running test program: the build puts the content there.
std::string ProgramFolder() {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string text(path, length > 0 ? size_t(length) : 0);
    return text.substr(0, text.find_last_of('/'));
}

class BootContent : public ::testing::Test {
protected:
    BootContent() : current_("BOOTCONTENT:") { KZResource_GetGlobal()->boot_time_init.Init(); }

    // Loads the built file into the context; skips when the build wrote none.
    void Load(const char* file, KZSTATICCONTEXT* context, string_crc context_name = 0) {
        std::ifstream in(ProgramFolder() + "/" + file, std::ios::binary);
        if (!in) GTEST_SKIP() << file << " was not built";
        current_.device.files[file] = std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::u16string path(file, file + std::char_traits<char>::length(file));
        KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
        ASSERT_EQ(context->Load(context_name ? context_name : KZStringCrcConst(file), path.c_str(), nullptr, &directory->allocators, nullptr,
                                directory, nullptr, 0, 0, 0, 0, nullptr),
                  1)
            << file;
    }

    // A skip or a failed assertion inside a helper ends only the helper: the
    // case asks this after each call and ends too.
    static bool Ended() { return IsSkipped() || HasFatalFailure(); }

    kzfile_testing::CURRENT_DEVICE current_;
};

// The records the animation tool wrote into the animation package's manifest.
int32_t AnimationManifestRecords() {
    const char* binary = std::getenv("KZ_BINARY_DIR");
    std::ifstream in(std::string(binary ? binary : ".") + "/data/animations/qbl_animations.manifest");
    int32_t records = 0;
    for (std::string line; std::getline(in, line);) records += line.rfind("record ", 0) == 0 ? 1 : 0;
    return records;
}

// Each global package loads and holds what the code reads of it so far.
TEST_F(BootContent, GlobalPackagesLoadWithTheResourcesTheBootReads) {
    const int32_t animations = AnimationManifestRecords();
    ASSERT_GT(animations, 0) << "the animation manifest is read from KZ_BINARY_DIR";
    const struct {
        const char* file;
        int32_t resources;
    } packages[] = {{"global.iff", 1},         {"menudata.iff", 0}, {"MenuKitGlobal.iff", 0},
                    {"qbl_animations.iff", animations}, {"playdata.iff", 1}, {"videotutorialstext.iff", 1}};
    KZResource_GetGlobal()->RegisterHandler(Main_GetGlobalLightingHandler());
    KZResource_GetGlobal()->RegisterHandler(KZLocalize_GetResourceHandler());
    // Every record of the animation package is served: clips, the layup table and the graphs.
    Anm_RegisterResourceHandlers();
    LayupTableResourceHandler_Register();
    AnimGraphResourceHandler_Register();
    for (const auto& package : packages) {
        KZSTATICCONTEXT context;
        Load(package.file, &context);
        if (Ended()) break;  // the handlers below are let go all the same
        EXPECT_EQ(context.CountResources(), package.resources) << package.file;
        // The boot points the lighting hook at global.iff's lighting record.
        if (std::strcmp(package.file, "global.iff") == 0) {
            KZResource_LinkContextFront(&KZResource_GetGlobal()->contexts, &context);
            EXPECT_NE(Main_PointLightingHookAtGlobalLighting(), nullptr);
        }
        // The play library becomes the current play data while its package is loaded.
        const bool play_library = std::strcmp(package.file, "playdata.iff") == 0;
        if (play_library) {
            EXPECT_NE(PlayData_GetPlay(PlayRef_Make(1, 0)), nullptr);
        }
        context.Unload();
        if (play_library) {
            EXPECT_EQ(PlayData_GetCurrentImage(), nullptr);
        }
    }
    Main_PointLightingHookAtGlobalLighting();
    AnimGraph_GetHandler()->Unlink();
    LayupTable_GetHandler()->Unlink();
    Anm_UnregisterResourceHandlers();
    KZLocalize_GetResourceHandler()->Unlink();
    Main_GetGlobalLightingHandler()->Unlink();
}

TEST_F(BootContent, SplashPackageHoldsAPicture) {
    RawData_RegisterHandler();
    KZSTATICCONTEXT context;
    Load("bootup_splashscreen.iff", &context);
    if (Ended()) return;
    const void* bytes = nullptr;
    uint64_t size = 0;
    EXPECT_TRUE(RawData_Find(&context, KZStringCrcConst("splash"), &bytes, &size));
    std::vector<uint8_t> rgba;
    uint32_t width = 0, height = 0;
    Main_DecodeSplashImage(bytes, size, &rgba, &width, &height);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 360u);
    context.Unload();
    RawData_GetHandler()->Unlink();
}

TEST_F(BootContent, LanguagePackageHoldsTheBootTexts) {
    KZResource_GetGlobal()->RegisterHandler(KZLocalize_GetResourceHandler());
    KZSTATICCONTEXT context;
    Load("english.iff", &context);
    if (Ended()) return;
    for (uint32_t id : {MAIN_PROMPT_TEXT_ID, 0xaf0f1817u, 0x03112b68u, 0x9a9324ccu})
        EXPECT_NE(KZLocalize_Get()->FindText(id), nullptr) << std::hex << id;
    context.Unload();
    KZLocalize_GetResourceHandler()->Unlink();
}

TEST_F(BootContent, LanguagePackageHoldsTheGameTexts) {
    KZResource_GetGlobal()->RegisterHandler(KZLocalize_GetResourceHandler());
    KZSTATICCONTEXT context;
    Load("english.iff", &context);
    if (Ended()) return;
    // A reconnect message with its pad name, a measure, a possessive and a key's name.
    for (uint32_t id : {0xD1A49978u, 0x4F6F0F85u, 0xD656DA98u, 0x7013546Eu, KZStringCrcConst("KEY_ESCAPE")})
        EXPECT_NE(KZLocalize_Get()->FindText(id), nullptr) << std::hex << id;
    EXPECT_NE(KZLocalize_Get()->FindText(MAIN_PROMPT_TEXT_ID), nullptr) << "the boot texts stay";
    context.Unload();
    KZLocalize_GetResourceHandler()->Unlink();
}

// The language package is loaded as the "LOCALIZATION" context, where the
// glyph tables are found.
TEST_F(BootContent, LanguagePackageHoldsTheGlyphTables) {
    std::ifstream in(ProgramFolder() + "/english.iff", std::ios::binary);
    if (!in) GTEST_SKIP() << "english.iff was not built";
    current_.device.files["english.iff"] = std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    KZResource_GetGlobal()->RegisterHandler(KZLocalize_GetResourceHandler());
    GameText_RegisterTableHandlers();
    KZSTATICCONTEXT context;
    ASSERT_TRUE(KZResource_GetGlobal()->LoadIntoContext(&context, KZStringCrcConst("LOCALIZATION"), u"english.iff", 0,
                                                        nullptr, nullptr, nullptr, 0, 0, 0, __LINE__));
    GameText_ResetGlyphSets();
    ASSERT_TRUE(GameText_InitGlyphTables());
    EXPECT_GT(GameText_GetIconCount(), 100);
    ASSERT_EQ(GameText_GetFontStyleCount(), 1);
    EXPECT_EQ(GameText_GetFontStyles()[0].id, 0x99AD992Cu);
    EXPECT_NE(GameText_GetSlotIcon(GAMETEXT_LOADING_SLOT), nullptr);
    EXPECT_EQ(GameText_GetSlotSource(0), 0) << "the start-up copy of the first role";
    EXPECT_NE(KZUIText_GetGlobal()->FindIcon(GAMETEXT_KEY_CAP_ICON), nullptr);
    GameText_ResetGlyphSets();
    KZResource_GetGlobal()->UnloadContext(KZStringCrcConst("LOCALIZATION"));
    KZLocalize_GetResourceHandler()->Unlink();
}

// The built roster package binds through the game data store as the boot
// binds it: the generated league, the same records, the default teams.
TEST_F(BootContent, TheBuiltRosterPackageBindsTheGeneratedLeague) {
    std::ifstream in(ProgramFolder() + "/roster.iff", std::ios::binary);
    if (!in) GTEST_SKIP() << "roster.iff was not built";
    current_.device.files["roster.iff"] = std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LoadingThread_Get()->Init();
    GAMEDATASTORE store;
    ASSERT_TRUE(store.LoadRoster("roster.iff", true));
    ASSERT_TRUE(store.FinalizeRosterLoad()) << store.GetRosterErrorText();
    ExpectBoundRosterIsTheGeneratedLeague(ROSTERGEN_LEAGUE_SEED);
    store.Reset();
    // The set-up's teams pointed into the freed roster: they are gone with it.
    EXPECT_EQ(GameMode_GetHomeTeam(), nullptr);
    EXPECT_EQ(GameMode_GetAwayTeam(), nullptr);
    LoadingThread_Get()->Stop();
}

TEST_F(BootContent, BootScreensPackageHoldsItsPicturesAndTexts) {
    std::ifstream in(ProgramFolder() + "/bootup.iff", std::ios::binary);
    if (!in) GTEST_SKIP() << "bootup.iff was not built";
    current_.device.files["bootup.iff"] =
        std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    KZTexture_InitModule();  // packaged textures load once the module runs
    KZResource_GetGlobal()->RegisterHandler(KZTextureResourceHandler_Get());

    // The first screen's logo is there, so the sequence starts with it.
    Main_LoadBootScreens();
    EXPECT_EQ(Main_GetBootState().bootScreenState, 1);
    EXPECT_TRUE(LoadingThread_Get()->IsIdle());
    for (uint32_t name : {MAIN_BOOTSCREEN_FIRST_LOGO, MAIN_BOOTSCREEN_BACKGROUND, MAIN_BOOTSCREEN_SECOND_LOGO,
                          MAIN_BOOTSCREEN_NOTICE_BACKGROUND}) {
        auto* texture = static_cast<KZTEXTURE*>(KZResource_GetGlobal()->FindResource(
            KZRESOURCE_SECTION::DRAM, MAIN_BOOTSCREENS_CONTEXT, name, KZRESOURCE_TYPE_TEXTURE, nullptr, nullptr));
        ASSERT_NE(texture, nullptr) << std::hex << name;
        EXPECT_EQ(texture->format, 28);
        EXPECT_EQ(texture->width, 640);
        EXPECT_EQ(texture->height, 360);
    }
    Main_UnloadBootScreens();
    Main_GetBootState().bootScreenState = 0;
    KZTextureResourceHandler_Get()->Unlink();
    KZTexture_ShutdownModule();

    // The middle screen's title and body, and the notice's two texts, are in the language package.
    KZResource_GetGlobal()->RegisterHandler(KZLocalize_GetResourceHandler());
    KZSTATICCONTEXT english;
    Load("english.iff", &english);
    if (Ended()) return;
    for (uint32_t id : {MAIN_BOOTSCREEN_TITLE_TEXT, MAIN_BOOTSCREEN_BODY_TEXT, MAIN_BOOTSCREEN_NOTICE_TITLE_TEXT,
                        MAIN_BOOTSCREEN_NOTICE_BODY_TEXT})
        EXPECT_NE(KZLocalize_Get()->FindText(id), nullptr) << std::hex << id;
    english.Unload();
    KZLocalize_GetResourceHandler()->Unlink();
}

// The boot loads the UI packages the layout tool and the script compiler
// built and offers them to the UI: a layout and its module are found by name.
TEST_F(BootContent, TheBootOffersTheBuiltUIPackagesToTheUI) {
    for (const char* file :
         {"uitest.iff", "angelscript_test.iff", "frontendscreens.iff", "frontendscreens_scripts.iff", "frontend.iff"}) {
        std::ifstream in(ProgramFolder() + "/" + file, std::ios::binary);
        if (!in) GTEST_SKIP() << file << " was not built";
        current_.device.files[file] = std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    KZUIElement_RegisterResourceHandler();
    KZAngelScriptResourceHandler_Register();
    KZUI_ResetUIResources();
    LoadingThread_Get()->Init();
    EXPECT_EQ(KZUI_FindLayout(KZStringCrcConst("UITest")), nullptr);  // nothing offered yet
    Main_RequestUIPackages();
    LoadingThread_Get()->WaitUntilDone();
    for (int32_t i = 0; i < MAIN_UI_PACKAGE_COUNT; ++i) EXPECT_EQ(Main_GetUIPackageResult(i), 0) << i;
    EXPECT_GE(Main_RegisterLayoutPackages(), MAIN_UI_PACKAGE_COUNT);
    EXPECT_NE(KZUI_FindLayout(KZStringCrcConst("UITest")), nullptr);
    EXPECT_NE(KZUI_FindLayout(KZStringCrcConst("Second")), nullptr);
    // The front end's first screens.
    EXPECT_NE(KZUI_FindLayout(KZStringCrcConst("Startup")), nullptr);
    EXPECT_NE(KZUI_FindLayout(KZStringCrcConst("ModeSelect")), nullptr);
    EXPECT_NE(KZUI_FindContextResource(KZRESOURCE_SECTION::DRAM, KZStringCrcConst("UITest"),
                                       KZANGELSCRIPT_RESOURCE_TYPE),
              nullptr);
    // The quick-game landing is known by its hash alone; its module is found the same way.
    EXPECT_NE(KZUI_FindLayout(0x6932B8CFu), nullptr);
    EXPECT_NE(KZUI_FindContextResource(KZRESOURCE_SECTION::DRAM, 0x6932B8CFu, KZANGELSCRIPT_RESOURCE_TYPE), nullptr);
    EXPECT_NE(KZUI_FindLayout(KZStringCrcConst("TeamSelect")), nullptr);
    Main_ReleaseUIPackages();
    EXPECT_EQ(KZUI_FindLayout(KZStringCrcConst("UITest")), nullptr);
    EXPECT_EQ(Main_GetUIPackageResult(0), -1);
    LoadingThread_Get()->Stop();
    KZUI_ResetUIResources();
    KZUIElement_GetResourceHandler()->Unlink();
    KZAngelScript_GetResourceHandler()->Unlink();
}

TEST(BootMaterial, SplashMaterialIsCarriedWithItsTextureAndColour) {
    const KZEFFECT_BINDING* material = Main_GetPrimMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(Main_GetPrimMaterial(), material);  // made once
    KZEffect_CreateDeviceObjects();               // the device's start builds it
    const KZEFFECT* effect = material->effect;
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name_hash, KZStringCrcConst("Main_PrimMaterial"));
    ASSERT_EQ(effect->slot_count, 1);
    EXPECT_EQ(effect->slots[0].texture_hash, KZStringCrcConst("AlbedoTexture"));
    const KZEFFECT_PARAMETER* diffuse = effect->FindParameter(KZStringCrcConst("Diffuse"));
    ASSERT_NE(diffuse, nullptr);
    EXPECT_EQ(diffuse->rows * diffuse->columns, 4);
    // Opaque white until the splash fades it.
    float rgba[4];
    std::memcpy(rgba, material->data + diffuse->offset, sizeof rgba);
    EXPECT_EQ(rgba[0] + rgba[1] + rgba[2] + rgba[3], 4.0f);
    ASSERT_EQ(effect->pass_count, 1);
    // The device's shader form: GLSL 4.50 behind the stage header.
    for (int stage : {0, 4}) {
        const KZEFFECT_SHADER& shader = effect->passes[0].stages[stage];
        const std::string code(static_cast<const char*>(shader.code), shader.code_size);
        EXPECT_EQ(code.rfind(stage == 0 ? "//kzglsl vertex POSITION0 COLOR0 TEXCOORD0\n#version 450\n"
                                        : "//kzglsl pixel\n#version 450\n", 0), 0u) << code;
    }
}

// The effect module's shutdown frees the material's effect: the material is
// let go first and made again on its next use.
TEST(BootMaterial, AfterTheEffectModuleShutsDownTheMaterialIsMadeAgain) {
    ASSERT_NE(Main_GetPrimMaterial(), nullptr);
    KZEffect_CreateDeviceObjects();
    KZEffect_ShutdownModule();
    KZEffect_CreateDeviceObjects();
    const KZEFFECT_BINDING* material = Main_GetPrimMaterial();
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->effect, nullptr);
    EXPECT_EQ(material->effect->name_hash, KZStringCrcConst("Main_PrimMaterial"));
}

TEST(StartupImage, TheCarriedPictureIsReadOnceAndDecodes) {
    KZPNG_IMAGE* image = Main_GetStartupImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Main_GetStartupImage(), image);
    ASSERT_GT(image->GetWidth(), 0u);
    ASSERT_GT(image->GetHeight(), 0u);
    std::vector<uint8_t> rgba(size_t{image->GetWidth()} * image->GetHeight() * 4);
    EXPECT_TRUE(image->DecodeRgba8(rgba.data(), uint64_t{image->GetWidth()} * 4));
    // The picture is not blank.
    EXPECT_NE(std::count(rgba.begin(), rgba.end(), uint8_t{0}), static_cast<std::ptrdiff_t>(rgba.size()));
}

TEST(WindowIcon, TheCarriedIconIsHandedToTheScreen) {
    KZScreen_ResetWindowIcon();
    EXPECT_TRUE(Main_LoadWindowIcon());
    KZScreen_ResetWindowIcon();
}

TEST(WindowIcon, AnUnreadableIconIsRefused) {
    const KZEMBEDDED_PACKAGE* carried = KZEmbeddedPackage_Find(MAIN_WINDOW_ICON_PACKAGE);
    ASSERT_NE(carried, nullptr);
    const std::string garbage = "not a picture";
    EXPECT_FALSE(Main_SetWindowIconFromPng(nullptr, 10));
    EXPECT_FALSE(Main_SetWindowIconFromPng(garbage.data(), garbage.size()));
    // Cut inside the pixel data: the header reads, the picture does not.
    EXPECT_FALSE(Main_SetWindowIconFromPng(carried->data, carried->size / 2));
}

}  // namespace
