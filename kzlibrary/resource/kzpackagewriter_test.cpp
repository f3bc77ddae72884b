#include "kzlibrary/resource/kzpackagewriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/resource/kzscenebinary.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string FileOf(KZSCENE_BINARY* binary, const char* name) {
    uint64_t size = 0;
    const void* bytes = binary->GetFile(KZString_CrcNarrow(name, KZCRC_MAX_TEXT_LENGTH), &size);
    return bytes ? std::string(static_cast<const char*>(bytes), size) : "<missing>";
}

// "scene" packs the description and the files it lists into the archive a
// scene record holds; the scene binary reads them back by name.
TEST(PackageWriterScene, TheSceneStatementPacksTheDescriptionAndItsFiles) {
    const std::string folder = ::testing::TempDir();
    WriteFile(folder + "/desc.json", R"({"Court": {"Texture": {"T": {"File": "court.png"}}}})");
    WriteFile(folder + "/court.png", std::string("\x89PNG\0\1", 6));
    KZPACKAGEWRITER_PACKAGE package;
    std::string error;
    ASSERT_TRUE(KZPackageWriter_ParseManifest("section TEMP TEMP\nrecord Court SCNE\nscene 0 desc.json court.png\n",
                                              folder, &package, &error))
        << error;
    ASSERT_EQ(package.records.size(), 1u);
    ASSERT_TRUE(package.records[0].data[0].has_value());
    const std::string archive = *package.records[0].data[0];
    KZSCENE_BINARY binary;
    ASSERT_EQ(binary.Open(archive.data(), archive.size(), nullptr), 1);
    EXPECT_EQ(FileOf(&binary, "court.png"), std::string("\x89PNG\0\1", 6));
    ASSERT_NE(binary.GetMetadata(), nullptr);
    EXPECT_NE(binary.GetMetadata()->FindChild(KZString_CrcNarrow("Court", KZCRC_MAX_TEXT_LENGTH)), nullptr);

    struct BAD {
        std::string description;
        const char* manifest;
        const char* error;
    };
    for (const BAD& bad : {BAD{"not json", "scene 0 bad.json\n", "line 3: the scene description is not"},
                           BAD{"[1, 2]", "scene 0 bad.json\n", "line 3: the scene description is not"},
                           BAD{R"({"a": {}, "b": {}})", "scene 0 bad.json\n", "line 3: the scene description is not"},
                           BAD{R"({"a": {}})", "scene 0 bad.json court.png court.png\n", "line 3: two scene files"},
                           BAD{R"({"a": {}})", "scene 0 bad.json absent.png\n", "line 3: cannot read"},
                           BAD{R"({"a": {}})", "scene 0\n", "line 3: scene needs a description"}}) {
        SCOPED_TRACE(bad.description);
        WriteFile(folder + "/bad.json", bad.description);
        KZPACKAGEWRITER_PACKAGE ignored;
        EXPECT_FALSE(KZPackageWriter_ParseManifest(std::string("section TEMP TEMP\nrecord a SCNE\n") + bad.manifest,
                                                   folder, &ignored, &error));
        EXPECT_EQ(error.rfind(bad.error, 0), 0u) << error;
    }
    std::string ignored;
    EXPECT_FALSE(KZPackageWriter_SceneArchive(R"({"a": {}})", {{"metadata.json", "{}"}}, &ignored, &error));
}

}  // namespace
