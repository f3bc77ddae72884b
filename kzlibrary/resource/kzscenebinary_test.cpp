#include "kzlibrary/resource/kzscenebinary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzasynccontext.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresourcehandlerthread.h"
#include "kzlibrary/resource/kzstreampackagewriter.h"
#include "kzlibrary/thread/kzasyncthread.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

constexpr string_crc H(const char* text) { return KZStringCrcConst(text); }

std::string Zip(const std::vector<std::pair<std::string, std::string>>& files) {
    KZZIPARCHIVE archive;
    for (const auto& [name, data] : files)
        archive.AddEntry(name.c_str(), false)->SetUncompressedData(data.data(), data.size(), false);
    KZMEMORYSTREAM stream;
    EXPECT_TRUE(stream.AttachNew(nullptr, 0));
    KZRESULT result = KZRESULT_SUCCESS;
    archive.Write(&result, &stream, KZZIP_METHOD_DEFLATE);
    EXPECT_EQ(result, KZRESULT_SUCCESS);
    return std::string(reinterpret_cast<const char*>(stream.buffer), stream.size);
}

std::string Gzip(const std::string& data) {
    void* buffer = nullptr;
    uint64_t size = 0;
    KZZLIB_ENCODER encoder;
    const uint64_t length = encoder.CompressAll(&buffer, &size, data.data(), data.size(), 6, KZZLIB_FORMAT_GZIP, 0);
    std::string out(static_cast<const char*>(buffer), length);
    KZHeap_Free(buffer);
    return out;
}

const char* kMetadata = "\"Thing\": {\n\t\"Binary\": \"payload.bin\"\n}";

TEST(SceneBinary, OpensTheArchiveAndItsMetadata) {
    const std::string zip = Zip({{"metadata.json", kMetadata}, {"payload.bin", "raw bytes"}});
    KZSCENE_BINARY binary;
    ASSERT_EQ(binary.Open(zip.data(), zip.size(), nullptr), 1);
    EXPECT_EQ(binary.GetMetadata()->key_hash, H("Thing"));
    string_crc name = 0;
    EXPECT_EQ(*binary.GetMetadata()->GetHashByKey(&name, H("Binary"), 0), H("payload.bin"));
    uint64_t size = 99;
    const void* data = binary.GetFile(H("payload.bin"), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), "raw bytes");
    EXPECT_EQ(binary.GetFile(H("missing"), &size), nullptr);
    EXPECT_EQ(size, 0u);
    binary.Release();
    EXPECT_EQ(binary.GetMetadata()->GetType(), JSON_VALUE_NODE::NONE);
}

TEST(SceneBinary, RefusesWhatItCannotUse) {
    KZSCENE_BINARY binary;
    const std::string zip = Zip({{"metadata.json", kMetadata}});
    EXPECT_EQ(binary.Open(zip.data(), 0, nullptr), 0);  // unknown length
    EXPECT_EQ(binary.Open(nullptr, 10, nullptr), 0);
    const std::string without = Zip({{"other.json", kMetadata}});
    EXPECT_EQ(binary.Open(without.data(), without.size(), nullptr), 0);
    const std::string empty_metadata = Zip({{"metadata.json", ""}});
    EXPECT_EQ(binary.Open(empty_metadata.data(), empty_metadata.size(), nullptr), 0);
    const std::string garbage(300, 'z');
    EXPECT_EQ(binary.Open(garbage.data(), garbage.size(), nullptr), 0);
}

TEST(SceneBinary, EncodedFilesAreDecodedOnceAndKept) {
    const std::string text(2000, 'q');
    const std::string zip = Zip({{"metadata.json", kMetadata}, {"payload.bin", Gzip(text)}});
    KZSCENE_BINARY binary;
    ASSERT_EQ(binary.Open(zip.data(), zip.size(), nullptr), 1);
    uint64_t size = 0;
    const void* first = binary.GetFile(H("payload.bin"), &size);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(first), size), text);
    const void* second = binary.GetFile(H("payload.bin"), &size);
    EXPECT_EQ(second, first);
    EXPECT_EQ(size, text.size());
}

TEST(SceneBinary, UndecodableFilesComeBackRaw) {
    std::string broken = Gzip(std::string(2000, 'q'));
    broken.resize(broken.size() / 2);
    const std::string zip = Zip({{"metadata.json", kMetadata}, {"payload.bin", broken}});
    KZSCENE_BINARY binary;
    ASSERT_EQ(binary.Open(zip.data(), zip.size(), nullptr), 1);
    uint64_t size = 0;
    const void* data = binary.GetFile(H("payload.bin"), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), broken);
}

// ---------------------------------------------------------------------------
// Handlers over loaded packages

struct FAKE_OBJECT {
    std::string payload;
    bool in_use = false;
};
std::vector<FAKE_OBJECT*> g_destroyed;

// Builds an object from the file the metadata names under "Binary".
void* CreateFake(KZSCENE_RESOURCE* binary, KZHEAPINTERFACE*, KZHEAPINTERFACE*, string_crc, int32_t) {
    string_crc name = 0;
    binary->GetMetadata()->GetHashByKey(&name, H("Binary"), 0);
    uint64_t size = 0;
    const void* data = binary->GetFile(name, &size);
    if (!data) return nullptr;
    return new FAKE_OBJECT{std::string(static_cast<const char*>(data), size)};
}
void DestroyFake(void* object) {
    g_destroyed.push_back(static_cast<FAKE_OBJECT*>(object));
    delete static_cast<FAKE_OBJECT*>(object);
}
bool FakeInUse(void* object) { return static_cast<FAKE_OBJECT*>(object)->in_use; }
const KZRESOURCE_OBJECT_FACTORY kFakeFactory{CreateFake, DestroyFake, FakeInUse, nullptr};

class Handlers : public ::testing::Test {
protected:
    Handlers() : device_("BIN:") {
        KZRESULT result;
        KZFile_Get()->RegisterDevice(&result, &device_);
        kzresource_testing::LinkLoadAllocators(allocators_, &allocator_list_);
        for (KZBINARY_RESOURCEHANDLER* handler :
             std::initializer_list<KZBINARY_RESOURCEHANDLER*>{&texture_, &scene_, &font_}) {
            handler->factory = &kFakeFactory;
            handlers_.RegisterHandler(handler);
        }
        g_destroyed.clear();
    }
    ~Handlers() override {
        context_.Unload();
        KZRESULT result;
        KZFile_Get()->UnregisterDevice(&result, H("BIN:"));
    }
    // One record per (name, type, archive) with a "PTR" cell, plus records
    // holding only temporary data.
    int Load(const std::vector<std::tuple<const char*, string_crc, std::string>>& records) {
        KZPACKAGEWRITER_PACKAGE package;
        package.sections = {{KZRESOURCE_SECTION::TEMP, KZRESOURCE_SECTION::TEMP, 1, false},
                            {KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::PTR, 8, false}};
        for (const auto& [name, type, data] : records) {
            KZPACKAGEWRITER_RECORD record{H(name), type, {data}};
            if (type != H("DATA")) record.data.push_back(std::string(8, '\0'));
            package.records.push_back(record);
        }
        std::string bytes;
        EXPECT_TRUE(KZPackageWriter_Write(package, &bytes));
        device_.files["test.iff"] = bytes;
        return context_.Load(H("TEST"), u"BIN:test.iff", &allocator_list_, nullptr, &handlers_, nullptr, nullptr, 0,
                             -1, 0, __LINE__, nullptr);
    }
    FAKE_OBJECT* Object(const char* name) {
        KZRESOURCECONTEXT* holder = nullptr;
        int32_t index = -1;
        KZSTATICCONTEXT_RESOURCE* record = context_.FindResource(H(name), 0, &holder, &index);
        return record ? static_cast<FAKE_OBJECT*>(context_.GetResourceSection(record, KZRESOURCE_SECTION::DRAM,
                                                                               nullptr, nullptr))
                      : nullptr;
    }

    kzfile_testing::LOGGING_DEVICE device_;
    KZRESOURCEGLOBAL_HEAP_ALLOCATOR allocators_[3];
    KZRESOURCEALLOCATOR_SENTINEL allocator_list_;
    KZRESOURCEHANDLER_SENTINEL handlers_;
    KZTEXTURE_RESOURCEHANDLER texture_;
    KZSCENE_RESOURCEHANDLER scene_;
    KZFONT_RESOURCEHANDLER font_;
    KZSTATICCONTEXT context_;
};

TEST_F(Handlers, TexturesScenesAndFontsBecomeObjects) {
    ASSERT_EQ(Load({{"tex", KZRESOURCE_TYPE_TEXTURE, Zip({{"metadata.json", kMetadata}, {"payload.bin", "T"}})},
                    {"scene", KZRESOURCE_TYPE_SCENE, Zip({{"metadata.json", kMetadata}, {"payload.bin", "S"}})},
                    {"font", KZRESOURCE_TYPE_FONT, Zip({{"metadata.json", kMetadata}, {"payload.bin", "F"}})}}),
              1);
    ASSERT_NE(Object("tex"), nullptr);
    EXPECT_EQ(Object("tex")->payload, "T");
    EXPECT_EQ(Object("scene")->payload, "S");
    EXPECT_EQ(Object("font")->payload, "F");
    context_.Unload();
    EXPECT_EQ(g_destroyed.size(), 3u);
}

TEST_F(Handlers, ArchivesWithoutMetadataOrBinaryFailTheLoad) {
    EXPECT_EQ(Load({{"tex", KZRESOURCE_TYPE_TEXTURE, Zip({{"payload.bin", "T"}})}}), 0);
    EXPECT_EQ(Load({{"tex", KZRESOURCE_TYPE_TEXTURE, Zip({{"metadata.json", kMetadata}})}}), 0);
    EXPECT_TRUE(g_destroyed.empty());
}

TEST_F(Handlers, SceneFilesFallBackToResourcesOfTheContext) {
    const char* metadata = "\"Thing\": {\n\t\"Binary\": \"shared\"\n}";
    ASSERT_EQ(Load({{"scene", KZRESOURCE_TYPE_SCENE, Zip({{"metadata.json", metadata}})},
                    {"shared", H("DATA"), "shared bytes"}}),
              1);
    ASSERT_NE(Object("scene"), nullptr);
    EXPECT_EQ(Object("scene")->payload, "shared bytes");
}

TEST_F(Handlers, AsynchronousUnloadWaitsForATextureInUse) {
    kzresource_testing::PACKAGE package({{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::PTR}},
                                        {{H("tex"), KZRESOURCE_TYPE_TEXTURE, {std::string(8, '\0')}}});
    KZSTATICCONTEXT_RESOURCE* record = package.record(0);
    FAKE_OBJECT* object = new FAKE_OBJECT{"T", true};
    std::memcpy(reinterpret_cast<void*>(record->Slots()[0]), &object, sizeof object);
    KZASYNCCONTEXT asynchronous;
    EXPECT_EQ(texture_.Deinit(record, package.header(), &asynchronous), 0);
    EXPECT_TRUE(g_destroyed.empty());
    void* cell = nullptr;
    std::memcpy(&cell, reinterpret_cast<void*>(record->Slots()[0]), sizeof cell);
    EXPECT_EQ(cell, object);
    object->in_use = false;
    EXPECT_EQ(texture_.Deinit(record, package.header(), &asynchronous), 1);
    ASSERT_EQ(g_destroyed.size(), 1u);
    std::memcpy(&cell, reinterpret_cast<void*>(record->Slots()[0]), sizeof cell);
    EXPECT_EQ(cell, nullptr);
    // Nothing left: released already.
    EXPECT_EQ(texture_.Deinit(record, package.header(), &asynchronous), 1);
}

void KeepDelivery(void* data, string_crc, KZRESOURCECONTEXT*, KZSTATICCONTEXT_RESOURCE*, void* user_data) {
    *static_cast<void**>(user_data) = data;
}

TEST_F(Handlers, StreamedTexturesOpenTheirArchiveAtItsDecodedLength) {
    KZPACKAGEWRITER_PACKAGE package;
    package.sections = {{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::PTR, 8, false},
                        {KZRESOURCE_SECTION::TEMP, KZRESOURCE_SECTION::TEMP, 1, false}};
    // Stored gzipped: the archive the handler opens is the decoded one.
    const std::string zip = Zip({{"metadata.json", kMetadata}, {"payload.bin", "streamed"}});
    package.records.push_back({H("tex"), KZRESOURCE_TYPE_TEXTURE, {std::string(8, '\0'), Gzip(zip)}});
    std::string bytes;
    ASSERT_TRUE(KZPackageWriter_WriteStreaming(package, u"BIN:stream.iff", &bytes));
    device_.files["stream.iff"] = bytes;
    KZASYNCCONTEXT streaming;
    streaming.stream_slot_count = 1;
    ASSERT_EQ(streaming.Load(H("STREAM"), u"BIN:stream.iff", &allocator_list_, nullptr, &handlers_, nullptr, nullptr,
                             0, -1, 0, __LINE__, nullptr),
              1);
    KZRESOURCECONTEXT* holder = nullptr;
    int32_t index = -1;
    KZSTATICCONTEXT_RESOURCE* record = streaming.FindResource(H("tex"), 0, &holder, &index);
    ASSERT_NE(record, nullptr);
    void* delivered = nullptr;
    EXPECT_EQ(streaming.GetResourceSection(record, KZRESOURCE_SECTION::DRAM, KeepDelivery, &delivered), nullptr);
    // The update pass starts the read; the next one delivers.
    for (int pass = 0; pass < 2; ++pass) {
        KZLibrary_RunUpdateFunctions(KZLibrary_GetRecord());
        KZAsyncThread_GetGlobal()->Flush();
        KZResourceHandler_GetAsyncThread()->Flush();
    }
    KZLibrary_RunUpdateFunctions(KZLibrary_GetRecord());
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(static_cast<FAKE_OBJECT*>(delivered)->payload, "streamed");
    streaming.Unload();
    EXPECT_EQ(g_destroyed.size(), 1u);
}

TEST(ResourceHandlers, FontsAreScenesOfTheirOwnType) {
    KZFONT_RESOURCEHANDLER font;
    EXPECT_EQ(font.type_hash, KZRESOURCE_TYPE_FONT);
    EXPECT_NE(KZ_Cast<KZSCENE_RESOURCEHANDLER>(static_cast<KZBASECLASS*>(&font)), nullptr);
    EXPECT_EQ(KZSceneResourceHandler_Get()->type_hash, KZRESOURCE_TYPE_SCENE);
    EXPECT_EQ(KZTextureResourceHandler_Get()->type_hash, KZRESOURCE_TYPE_TEXTURE);
    EXPECT_EQ(KZTextureResourceHandler_Get()->IsWorkerSafe(0), 1);
}

}  // namespace
