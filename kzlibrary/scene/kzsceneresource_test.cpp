// Scene resources: the showcase package the build writes from data/scenes
// loads into a whole scene, and descriptions that name what the scene lacks
// build nothing.
#include "kzlibrary/scene/kzsceneresource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzscreenrecord.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcehandler.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzscenebinary.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/scene/kzmodel.h"
#include "kzlibrary/scene/kzscene.h"
#include "kzlibrary/scene/kzscenedesc.h"
#include "kzlibrary/scene/kzscenematerial.h"
#include "kzlibrary/text/kzfont.h"
#include "kzlibrary/text/kztext.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

constexpr string_crc kShowcaseContext = KZStringCrcConst("SHOWCASE");

string_crc Crc(const char* text) { return KZString_CrcNarrow(text, KZCRC_MAX_TEXT_LENGTH); }

std::string ProgramFolder() {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string text(path, length > 0 ? size_t(length) : 0);
    return text.substr(0, text.find_last_of('/'));
}

// A trace device, the texture module, a file device holding the built
// package and the scene handler in the global handler list.
class SceneResourceTest : public ::testing::Test {
protected:
    SceneResourceTest() : current_("SCENECONTENT:") {}
    void SetUp() override {
        ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &device_), rhi::Status::kOk);
        KZGraphics_SetDevice(device_.get());
        KZTexture_InitModule();
        KZResource_GetGlobal()->boot_time_init.Init();
        KZResource_GetGlobal()->RegisterHandler(KZSceneResourceHandler_Get());
        saved_level_ = KZScreen_Get()->display.feature_level;
    }
    void TearDown() override {
        if (loaded_) KZResource_GetGlobal()->UnloadContext(kShowcaseContext);
        KZSceneResourceHandler_Get()->Unlink();
        KZScreen_Get()->display.feature_level = saved_level_;
        KZTexture_ShutdownModule();
        KZGraphics_SetDevice(nullptr);
    }

    // The showcase scene as the package's load built it.
    KZSCENE* LoadShowcase() {
        std::ifstream in(ProgramFolder() + "/showcase.iff", std::ios::binary);
        EXPECT_TRUE(in) << "showcase.iff was not built next to the tests";
        if (!in) return nullptr;
        current_.device.files["showcase.iff"] =
            std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
        EXPECT_EQ(directory->LoadIntoContext(&context_, kShowcaseContext, u"showcase.iff", 0, nullptr, nullptr,
                                             nullptr, 0, 0, KZ_FILE_HASH, __LINE__),
                  1);
        loaded_ = true;
        return static_cast<KZSCENE*>(directory->FindResource(KZRESOURCE_SECTION::DRAM, kShowcaseContext,
                                                             Crc("Showcase"), KZRESOURCE_TYPE_SCENE, nullptr,
                                                             nullptr));
    }

    std::unique_ptr<rhi::Device> device_;
    kzfile_testing::CURRENT_DEVICE current_;
    KZSTATICCONTEXT context_;
    bool loaded_ = false;
    uint32_t saved_level_ = 0;
};

const KZSCENE_TEXTURE_BINDING* FindSlot(const KZSCENE_TEXTURE_BINDINGS& list, const char* name) {
    for (int32_t i = 0; i < list.count; ++i)
        if (list.entries[i].name_hash == Crc(name)) return &list.entries[i];
    return nullptr;
}

int32_t TechniqueWord(const KZEFFECT_BINDING& binding, int32_t technique) {
    int32_t word;
    std::memcpy(&word, binding.data + binding.effect->technique_words_offset + 4 * technique, 4);
    return word;
}

int32_t TechniqueIndex(const KZEFFECT* effect, string_crc id) {
    for (int32_t t = 0; t < effect->technique_count; ++t)
        if (effect->techniques[t].name_hash == id) return t;
    return -1;
}

TEST_F(SceneResourceTest, TheShowcasePackageBuildsEveryGroup) {
    KZScreen_Get()->display.feature_level = 0xB000;
    KZSCENE* scene = LoadShowcase();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name_hash, Crc("Showcase"));
    EXPECT_EQ(scene->flags, 16u);
    EXPECT_EQ(scene->texture_count, 2);
    ASSERT_EQ(scene->effect_count, 1);
    EXPECT_EQ(SceneDesc_CountedArraySize(scene->effects), 1);
    ASSERT_EQ(scene->material_count, 2);
    ASSERT_EQ(scene->model_count, 1);
    ASSERT_EQ(scene->font_count, 1);
    ASSERT_EQ(scene->animation_count, 2);
    EXPECT_EQ(scene->light_count, 1);
    EXPECT_EQ(scene->camera_count, 1);
    EXPECT_EQ(scene->marker_count, 1);
    EXPECT_EQ(scene->site_text_count, 1);
    ASSERT_EQ(scene->object_count, 2);
    ASSERT_NE(scene->attributes, nullptr);
    EXPECT_EQ(scene->attributes->count, 2);

    // Textures are the pictures the description names, known by their names.
    ASSERT_NE(scene->textures[0], nullptr);
    EXPECT_EQ(scene->textures[0]->name_hash, Crc("Stripes"));
    EXPECT_EQ(scene->textures[0]->width, 10);
    EXPECT_EQ(scene->textures[0]->height, 2);

    // A material binds the scene's effect; a slot's name and scale give its record.
    const KZSCENE_MATERIAL& court = scene->materials[0];
    EXPECT_EQ(court.binding.effect, &scene->effects[0]);
    EXPECT_EQ(court.effect_name_hash, Crc("ShowcaseLit"));
    const KZSCENE_TEXTURE_BINDING* diffuse = FindSlot(court.textures, "Diffuse2");
    ASSERT_NE(diffuse, nullptr);
    EXPECT_EQ(diffuse->flags, 0x1u | 0x8u);
    EXPECT_EQ(diffuse->number, 2);
    EXPECT_EQ(diffuse->base_hash, Crc("Diffuse"));
    EXPECT_EQ(diffuse->kind, 0);
    const float halves[4] = {0.5f, 1, 1, 1};
    EXPECT_EQ(std::memcmp(diffuse->reciprocal_scale, halves, sizeof halves), 0);
    const KZSCENE_TEXTURE_BINDING* normal = FindSlot(court.textures, "Normal");
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->flags, 0x1u | 3u << 7);
    EXPECT_EQ(normal->value, 9);
    EXPECT_EQ(normal->number, 0);
    EXPECT_EQ(normal->base_hash, Crc("Normal"));
    EXPECT_EQ(normal->kind, 1);
    ASSERT_EQ(court.textures.count, 2);
    EXPECT_LT(court.textures.entries[0].name_hash, court.textures.entries[1].name_hash);

    // The model's meshes draw with the scene's materials.
    const KZMODEL& hoop = scene->models[0];
    ASSERT_EQ(hoop.mesh_count, 3);
    EXPECT_EQ(hoop.meshes[0].material, &scene->materials[0]);
    EXPECT_EQ(hoop.meshes[2].material, &scene->materials[1]);
    EXPECT_EQ(hoop.skin.bone_count, 3);
    EXPECT_EQ(hoop.skin.pivots[1][1], 305.0f);
    ASSERT_EQ(hoop.textures.count, 1);
    EXPECT_EQ(hoop.textures.entries[0].flags, 0x9u) << "an offset alone marks the slot transformed";

    // "Target": the object takes the model's pose, weights and meshes.
    const KZSCENE_PLACED_OBJECT& prop = scene->objects[0];
    EXPECT_EQ(prop.flags, 0x40u);
    ASSERT_EQ(prop.model, &scene->models[0]);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int b = 0; b < 3; ++b) EXPECT_EQ(std::memcmp(prop.bone_matrices[b], identity, sizeof identity), 0) << b;
    for (int w = 0; w < 4; ++w) EXPECT_EQ(prop.blend_weights[w], 0.0f);
    EXPECT_EQ(prop.mesh_bits[0], 0x7u);
    EXPECT_EQ(prop.materials, scene->materials);
    EXPECT_EQ(scene->objects[1].flags, 0x20u);
    EXPECT_EQ(scene->objects[1].model, nullptr);

    // Animation words: mask, constant, kind and mode (15 unless named).
    const KZSCENE_ANIMATION& spin = scene->animations[0];
    EXPECT_EQ(spin.word, 0xABCu | 0x123u << 12 | 0u << 24 | 15u << 27);
    EXPECT_EQ(spin.target, Crc("Hoop"));
    EXPECT_EQ(spin.channel, Crc("Rotate"));
    EXPECT_EQ(spin.prepared, 1u);
    ASSERT_NE(spin.Data(), nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(spin.Data()), spin.data_size),
              "Spin: one turn a second about the vertical axis.\n");
    EXPECT_EQ(scene->animations[1].word, 1u << 24 | 1u << 27);

    // The data block is a copy of its resource, set up as its flags ask.
    ASSERT_NE(scene->data_block, nullptr);
    EXPECT_EQ(static_cast<const char*>(scene->data_block)[0], 'A');
    EXPECT_EQ(scene->data_block_set_up, 1);
    EXPECT_EQ(scene->set_up, 1);

    // The font binds its material and page; on this feature level the
    // material keeps its first technique.
    const KZFONT& font = scene->fonts[0];
    const KZSCENE_MATERIAL& letters = scene->materials[1];
    EXPECT_EQ(font.normal_material, &letters.binding);
    EXPECT_EQ(letters.binding.flags & KZEFFECT_BINDING_IN_PLACE, 0);
    EXPECT_NE(court.binding.flags & KZEFFECT_BINDING_IN_PLACE, 0);
    EXPECT_EQ(TechniqueWord(letters.binding, 0), -1);
    ASSERT_EQ(font.page_count, 1u);
    EXPECT_EQ(font.pages[0], scene->textures[1]);
    EXPECT_NE(scene->textures[1]->sampler_defaults.sampler, scene->textures[0]->sampler_defaults.sampler)
        << "the page takes the text sampler settings";
    scene->textures[0]->SetAddressMode(0, 3);
    scene->textures[0]->SetAddressMode(1, 3);
    EXPECT_EQ(scene->textures[1]->sampler_defaults.sampler, scene->textures[0]->sampler_defaults.sampler);
    EXPECT_EQ(KZFont_FindGlyph(&font, u'7'), &font.glyphs[8]);
    EXPECT_EQ(KZFont_GetKerning(&font, KZFont_FindGlyph(&font, u'1'), u'1'), -1.5f);

    // Start time: the scene's current time and its animation's.
    EXPECT_EQ(scene->start_time, 0.5f);
    EXPECT_EQ(scene->end_time, 12.0f);
    EXPECT_EQ(scene->current_time, 0.5f);
    EXPECT_EQ(scene->animation.time, 0.5f);
    EXPECT_EQ(scene->animation.set_count, 1);
}

TEST_F(SceneResourceTest, BelowFeatureLevel10_1FontsTakeTheirLowTechnique) {
    KZScreen_Get()->display.feature_level = 0xA000;
    KZSCENE* scene = LoadShowcase();
    ASSERT_NE(scene, nullptr);
    const KZSCENE_MATERIAL& letters = scene->materials[1];
    const int32_t low = TechniqueIndex(letters.binding.effect, 0xF7BAB319u);
    ASSERT_GE(low, 1);
    EXPECT_EQ(TechniqueWord(letters.binding, low), -1);
    EXPECT_EQ(TechniqueWord(letters.binding, 0), 0);
    // Only the font's material changes.
    EXPECT_EQ(TechniqueWord(scene->materials[0].binding, 0), -1);
    EXPECT_EQ(TechniqueWord(scene->materials[0].binding, low), 0);
}

// ---------------------------------------------------------------------------
// Descriptions that cannot be built

// An archive made as the packager makes it, opened as a scene binary.
class ARCHIVE {
public:
    ARCHIVE(const std::string& description, const std::vector<std::pair<std::string, std::string>>& files) {
        std::string error;
        made_ = KZPackageWriter_SceneArchive(description, files, &bytes_, &error);
        EXPECT_TRUE(made_) << error;
        opened_ = made_ && binary_.Open(bytes_.data(), bytes_.size(), nullptr) == 1;
    }
    KZSCENE_BINARY* binary() { return opened_ ? &binary_ : nullptr; }

private:
    std::string bytes_;
    bool made_ = false, opened_ = false;
    KZSCENE_BINARY binary_;
};

const char kEffect[] = R"("Effect": {"Plain": {
        "Parameter": {"Diffuse": {"Type": "float4", "Offset": 0, "Value": [1, 1, 1, 1]}},
        "Technique": {"Main": {"Pass": {"P0": {"PS": {"Binary": "plain.frag", "Profile": "ps_5_0"}}}}}}})";

std::string Scene(const std::string& groups) { return "{\"S\": {" + std::string(kEffect) + ", " + groups + "}}"; }

TEST_F(SceneResourceTest, DescriptionsNamingWhatTheSceneLacksBuildNothing) {
    const std::pair<std::string, std::string> shader{"plain.frag", "//kzglsl pixel\n"};
    const std::pair<std::string, std::string> data{"clip.anim", "frames"};
    const std::string material = R"("Material": {"M": {"Effect": "Plain"}})";
    const struct {
        const char* name;
        std::string description;
        bool builds;
    } cases[] = {
        {"the whole of it", Scene(material + R"(, "Model": {"H": {"Mesh": [{"Material": "M", "Bone": 1}],
            "Bone": [[0,0,0],[0,1,0]]}}, "Object": {"P": {"Type": "PROP", "Target": "H"}},
            "Animation": {"A": {"0xc14cec33": "clip.anim"}}, "0x67b10b06": [{"0x8893ca65": "clip.anim"}],
            "Font": {"F": {"Material": "M", "Characters": "ab", "Kerning": [[97, 98, 1]]}})"), true},
        {"a slot without a kind", Scene(material.substr(0, material.size() - 2) +
                                        R"(, "Texture": {"Diffuse": {"Scale": [2, 1, 1, 1]}}}})"), false},
        {"a slot without a name", Scene(material.substr(0, material.size() - 2) +
                                        R"(, "Texture": {"": {"Type": "DIFFUSE"}}}})"), false},
        {"a slot of an unknown kind", Scene(material.substr(0, material.size() - 2) +
                                            R"(, "Texture": {"D": {"Type": "SPARKLE"}}}})"), false},
        {"a missing effect", Scene(R"("Material": {"M": {"Effect": "Shiny"}})"), false},
        {"a missing shader", "{\"S\": {\"Effect\": {\"Plain\": {\"Technique\": {\"Main\": {\"Pass\": {\"P0\": "
                             "{\"PS\": {\"Binary\": \"absent.frag\"}}}}}}}}}", false},
        {"a missing texture file", Scene(R"("Texture": {"T": {"File": "absent.png"}})"), false},
        {"a mesh of a missing material", Scene(material + R"(, "Model": {"H": {"Mesh": [{"Material": "N"}]}})"), false},
        {"a mesh moved by a bone beyond the model",
         Scene(material + R"(, "Model": {"H": {"Mesh": [{"Material": "M", "Bone": 2}], "Bone": [[0,0,0],[0,1,0]]}})"),
         false},
        {"a target the scene lacks", Scene(R"("Object": {"P": {"Type": "PROP", "Target": "Nothing"}})"), false},
        {"a missing animation resource", Scene(R"("Animation": {"A": {"0xc14cec33": "absent.anim"}})"), false},
        {"a missing data block", Scene(R"("0x67b10b06": [{"0x8893ca65": "absent.data"}])"), false},
        {"a font of a missing material", Scene(R"("Font": {"F": {"Material": "Absent"}})"), false},
        {"a font of a missing page", Scene(R"("Font": {"F": {"Pages": ["Absent"]}})"), false},
        {"a kerning pair of a missing character", Scene(R"("Font": {"F": {"Characters": "ab",
            "Kerning": [[99, 97, 1]]}})"), false},
        {"a kerning pair beyond 16 bits", Scene(R"("Font": {"F": {"Characters": "ab",
            "Kerning": [[97, 1e12, 1]]}})"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ARCHIVE archive(c.description, {shader, data});
        ASSERT_NE(archive.binary(), nullptr);
        KZSCENE* scene = KZSCENE::CreateFromBinary(archive.binary(), nullptr, nullptr, 0, __LINE__);
        EXPECT_EQ(scene != nullptr, c.builds);
        // Whatever a failed build allocated is gone again: the leak check sees it.
        KZSCENE::Destroy(scene);
    }
}

std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A heap that hands out blocks of the global heap until its allowance is
// spent; whatever a failed build leaves behind shows as a leak.
class LIMITED_HEAP : public KZHEAPINTERFACE {
public:
    void* AllocateBlock(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file, int line) override {
        if (left <= 0) return nullptr;
        --left;
        return KZHeap_GetGlobalHeap()->Allocate(size, alignment, flags, file, line);
    }
    void FreeBlock(void* block, string_crc file, int line) override { KZHeap_GetGlobalHeap()->Free(block, file, line); }
    int left = 0;
};

TEST_F(SceneResourceTest, EveryAllocationThatFailsUndoesTheShowcaseBuild) {
    const char* source = std::getenv("KZ_SOURCE_DIR");
    const char* binary = std::getenv("KZ_BINARY_DIR");
    if (!source || !binary) GTEST_SKIP() << "KZ_SOURCE_DIR and KZ_BINARY_DIR name the trees";
    const std::string scenes = std::string(source) + "/data/scenes/";
    std::vector<std::pair<std::string, std::string>> files{
        {"stripes.png", ReadHostFile(std::string(binary) + "/data/scenes/stripes.png")}};
    for (const char* name : {"showcase.vert", "showcase.frag", "spin.anim", "showcase.data"})
        files.emplace_back(name, ReadHostFile(scenes + name));
    ARCHIVE archive(ReadHostFile(scenes + "showcase.json"), files);
    ASSERT_NE(archive.binary(), nullptr);
    int failures = 0;
    for (int allowed = 0; allowed < 1000; ++allowed) {
        LIMITED_HEAP heap;
        heap.left = allowed;
        KZSCENE* scene = KZSCENE::CreateFromBinary(archive.binary(), &heap, &heap, 0, __LINE__);
        if (scene) {
            EXPECT_EQ(scene->object_count, 2);
            KZSCENE::Destroy(scene);
            break;
        }
        ++failures;
    }
    EXPECT_GT(failures, 30) << "the build allocates more than this";
}

TEST(SceneDescTextureBindings, ReadTheSlotRecord) {
    const char text[] = R"({"Light3": {"Type": "lightmap", "Offset": [0, 0.25, 0, 0], "Scale": [4, 0, 1, 1],
                            "0x3b355808": 2, "0xf745bb2a": 300},
                            "Gloss": {"Type": "gloss"}})";
    JSON_VALUE_NODE node;
    JsonNode_Init(&node);
    ASSERT_NE(JSON_VALUE_NODE::Parse(&node, text, nullptr, 1), nullptr);
    SceneDesc_ApplyHashKeys(&node);
    KZSCENE_TEXTURE_BINDINGS list;
    ASSERT_EQ(SceneDesc_ReadTextureBindings(&list, &node, nullptr), 1);
    ASSERT_EQ(list.count, 2);
    const KZSCENE_TEXTURE_BINDING* light = FindSlot(list, "Light3");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->number, 3);
    EXPECT_EQ(light->base_hash, Crc("Light"));
    EXPECT_EQ(light->flags, 0x1u | 0x8u | 2u << 7);
    EXPECT_EQ(light->value, uint8_t(300));
    const float reciprocal[4] = {0.25f, 0, 1, 1};
    EXPECT_EQ(std::memcmp(light->reciprocal_scale, reciprocal, sizeof reciprocal), 0) << "a flat axis inverts to 0";
    const KZSCENE_TEXTURE_BINDING* gloss = FindSlot(list, "Gloss");
    ASSERT_NE(gloss, nullptr);
    EXPECT_EQ(gloss->flags, 0x1u);
    EXPECT_EQ(gloss->number, 0);
    EXPECT_EQ(gloss->base_hash, Crc("Gloss"));
    KZHeap_Free(list.entries);
    node.Release(0);
}

}  // namespace
