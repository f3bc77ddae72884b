#include "kzlibrary/effect/kzeffectpackage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// An archive written by the engine's writer, deflated where it pays.
std::string Zip(const Entries& entries) {
    KZZIPARCHIVE archive;
    for (const auto& [name, bytes] : entries) {
        KZZIPENTRY* entry = archive.AddEntry(name.c_str(), false);
        void* copy = KZ_ALLOCATE(bytes.size() + 1);
        std::memcpy(copy, bytes.data(), bytes.size());
        entry->SetUncompressedData(copy, bytes.size(), true);
    }
    KZMEMORYSTREAM stream;
    EXPECT_TRUE(stream.AttachNew(nullptr, 0));
    KZRESULT result = 0;
    archive.Write(&result, &stream, KZZIP_METHOD_DEFLATE | 9u << KZZIP_FLAG_LEVEL_SHIFT);
    EXPECT_EQ(result, KZRESULT_SUCCESS);
    return std::string(reinterpret_cast<const char*>(stream.buffer), stream.size);
}

const char kDescription[] = R"({"Lamp": {
    "Sampler": {"Glow": {"Type": "TEXTURE2D"}},
    "Parameter": {"Tint": {"Type": "float4", "Offset": 0}},
    "Technique": {"Main": {"Pass": {"P0": {
        "VS": {"Binary": "lamp.vert", "Profile": "vs_5_0"},
        "PS": {"Binary": "lamp.frag", "Profile": "ps_5_0", "Texture": [[0, 0]]}}}}}}})";
const std::string kVertexCode(3000, 'v');  // long enough to be deflated

TEST(EffectPackage, BuildsTheEffectFromItsDescriptionAndShaderEntries) {
    const std::string bytes = Zip({{"metadata.json", kDescription}, {"lamp.vert", kVertexCode}, {"lamp.frag", "ps"}});
    KZEFFECTPACKAGE package;
    ASSERT_EQ(package.Load(bytes.data(), bytes.size()), KZRESULT_SUCCESS);
    EXPECT_TRUE(package.IsLoaded());
    EXPECT_EQ(package.effect.name_hash, KZStringCrcConst("Lamp"));
    ASSERT_EQ(package.effect.pass_count, 1);
    const KZEFFECT_SHADER& vertex = package.effect.passes[0].stages[0];
    ASSERT_EQ(vertex.code_size, kVertexCode.size());
    EXPECT_EQ(std::string(static_cast<const char*>(vertex.code), vertex.code_size), kVertexCode);
    EXPECT_EQ(package.effect.passes[0].stages[4].code_size, 2u);
    ASSERT_NE(package.GetDescription(), nullptr);
    EXPECT_EQ(package.GetDescription()->key_hash, KZStringCrcConst("Lamp"));
    uint64_t size = 0;
    EXPECT_EQ(package.GetFile("no such file", &size), nullptr);
    EXPECT_EQ(package.GetFile(nullptr, &size), nullptr);
}

TEST(EffectPackage, BrokenPackagesAreRefusedAndLeaveNothingBehind) {
    const std::string no_description = Zip({{"lamp.vert", "vs"}});
    const std::string bad_json = Zip({{"metadata.json", "{\"Lamp\": {"}});
    const std::string two_effects = Zip({{"metadata.json", "{\"A\": {}, \"B\": {}}"}});
    const std::string missing_shader = Zip({{"metadata.json", kDescription}, {"lamp.vert", "vs"}});
    const std::string not_a_zip = "metadata.json is not an archive";
    struct Case {
        const char* what;
        const std::string* bytes;
        KZRESULT expected;
    } cases[] = {
        {"no description", &no_description, KZRESULT_EFFECT_PACKAGE_NO_DESCRIPTION},
        {"unfinished JSON", &bad_json, KZRESULT_EFFECT_PACKAGE_BAD_DESCRIPTION},
        {"two effects", &two_effects, KZRESULT_EFFECT_PACKAGE_BAD_DESCRIPTION},
        {"a shader missing", &missing_shader, KZRESULT_EFFECT_PACKAGE_BAD_EFFECT},
    };
    for (const Case& c : cases) {
        KZEFFECTPACKAGE package;
        EXPECT_EQ(package.Load(c.bytes->data(), c.bytes->size()), c.expected) << c.what;
        EXPECT_FALSE(package.IsLoaded()) << c.what;
        EXPECT_EQ(package.effect.pass_count, 0) << c.what;
        EXPECT_EQ(package.archive.entry_count, 0) << c.what;
    }
    KZEFFECTPACKAGE package;
    EXPECT_NE(package.Load(not_a_zip.data(), not_a_zip.size()), KZRESULT_SUCCESS);
    EXPECT_NE(package.Load(nullptr, 10), KZRESULT_SUCCESS);
    // Every cut of a good package fails cleanly.
    const std::string good = Zip({{"metadata.json", kDescription}, {"lamp.vert", "vs"}, {"lamp.frag", "ps"}});
    for (size_t size = 0; size < good.size(); size += 7) EXPECT_NE(package.Load(good.data(), size), KZRESULT_SUCCESS);
    EXPECT_EQ(package.Load(good.data(), good.size()), KZRESULT_SUCCESS);
}

}  // namespace
