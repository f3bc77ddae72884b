// The boot content as the build writes it next to the program: each package
// loads, the splash is a picture behind a raw data block and the language
// package holds the boot texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/main/loadingthread.h"
#include "common/main/main_bootscreens.h"
#include "common/media/rawdataresourcehandler.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect_testing.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/text/kzlocalize.h"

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
    void Load(const char* file, KZSTATICCONTEXT* context) {
        std::ifstream in(ProgramFolder() + "/" + file, std::ios::binary);
        if (!in) GTEST_SKIP() << file << " was not built";
        current_.device.files[file] = std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::u16string path(file, file + std::char_traits<char>::length(file));
        KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
        ASSERT_EQ(context->Load(KZStringCrcConst(file), path.c_str(), nullptr, &directory->allocators, nullptr,
                                directory, nullptr, 0, 0, 0, 0, nullptr),
                  1)
            << file;
    }

    kzfile_testing::CURRENT_DEVICE current_;
};

TEST_F(BootContent, EmptyGlobalPackagesLoad) {
    for (const char* file : {"global.iff", "menudata.iff", "MenuKitGlobal.iff"}) {
        KZSTATICCONTEXT context;
        Load(file, &context);
        EXPECT_EQ(context.CountResources(), 0) << file;
        context.Unload();
    }
}

TEST_F(BootContent, SplashPackageHoldsAPicture) {
    RawData_RegisterHandler();
    KZSTATICCONTEXT context;
    Load("bootup_splashscreen.iff", &context);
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
    for (uint32_t id : {MAIN_PROMPT_TEXT_ID, 0xaf0f1817u, 0x03112b68u, 0x9a9324ccu})
        EXPECT_NE(KZLocalize_Get()->FindText(id), nullptr) << std::hex << id;
    context.Unload();
    KZLocalize_GetResourceHandler()->Unlink();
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
    for (uint32_t name : {MAIN_BOOTSCREEN_FIRST_LOGO, MAIN_BOOTSCREEN_BACKGROUND, MAIN_BOOTSCREEN_SECOND_LOGO}) {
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

    // The middle screen's title and body are in the language package.
    KZResource_GetGlobal()->RegisterHandler(KZLocalize_GetResourceHandler());
    KZSTATICCONTEXT english;
    Load("english.iff", &english);
    for (uint32_t id : {MAIN_BOOTSCREEN_TITLE_TEXT, MAIN_BOOTSCREEN_BODY_TEXT})
        EXPECT_NE(KZLocalize_Get()->FindText(id), nullptr) << std::hex << id;
    english.Unload();
    KZLocalize_GetResourceHandler()->Unlink();
}

std::string ReadBuilt(const std::string& relative) {
    std::ifstream in(ProgramFolder() + "/" + relative, std::ios::binary);
    return in ? std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()} : std::string();
}

TEST(BootMaterial, SplashMaterialHasItsTextureAndColour) {
    const std::string folder = "effects/Main_PrimMaterial/";
    const std::string description = ReadBuilt(folder + "metadata.json");
    if (description.empty()) GTEST_SKIP() << "the splash material was not built";
    kzeffect_testing::FILES files;
    for (const char* shader : {"prim.vert", "prim.frag"}) {
        files.files[shader] = ReadBuilt(folder + shader);
        EXPECT_EQ(files.files[shader].rfind("#version 330 core", 0), 0u) << shader;
    }
    JSON_VALUE_NODE root;
    JsonNode_Init(&root);
    ASSERT_NE(JSON_VALUE_NODE::Parse(&root, description.c_str(), nullptr, 1), nullptr);
    const JSON_VALUE_NODE* node = root.FindChild(KZStringCrcConst("Main_PrimMaterial"));
    ASSERT_NE(node, nullptr);
    KZEFFECT effect;
    EXPECT_EQ(effect.Create(node, &files, nullptr, nullptr), 1);
    ASSERT_EQ(effect.slot_count, 1);
    EXPECT_EQ(effect.slots[0].texture_hash, KZStringCrcConst("AlbedoTexture"));
    const KZEFFECT_PARAMETER* diffuse = effect.FindParameter(KZStringCrcConst("Diffuse"));
    ASSERT_NE(diffuse, nullptr);
    EXPECT_EQ(diffuse->rows * diffuse->columns, 4);
    EXPECT_EQ(effect.pass_count, 1);
    effect.Destroy();
    root.Release(0);
}

}  // namespace
