#include "kzlibrary/resource/kzstaticcontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfilesection.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/jobgraph/kzjobgraph.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzresourcehandlerthread.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/thread/kzasyncthread.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

constexpr string_crc kStaticTexture = KZStringCrcConst("TXTR");
constexpr string_crc kUnknown = KZStringCrcConst("UNKN");
constexpr string_crc kStaticDram = KZRESOURCE_SECTION::DRAM;
constexpr string_crc kStaticTemp = KZRESOURCE_SECTION::TEMP;
constexpr string_crc kPtr = KZRESOURCE_SECTION::PTR;
constexpr KZRESULT kLoadFailed = 0xEBA38033u;

string_crc StaticName(const char* text) { return KZStringCrcConst(text); }

uint32_t U32(const std::string& bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}
uint64_t U64(const std::string& bytes, size_t at) {
    uint64_t value;
    std::memcpy(&value, bytes.data() + at, 8);
    return value;
}

std::string Write(const KZPACKAGEWRITER_PACKAGE& package) {
    std::string bytes;
    EXPECT_TRUE(KZPackageWriter_Write(package, &bytes));
    return bytes;
}

// The texture-export shape: an archive in TEMP and the handler's 8-byte PTR slot.
KZPACKAGEWRITER_PACKAGE ExportShape(const std::string& archive) {
    return {{{kStaticTemp, kStaticTemp, 1, false}, {kStaticDram, kPtr, 8, false}},
            {{StaticName("picture"), kStaticTexture, {archive, std::string(8, '\0')}}}};
}

// A handler that records its calls, checks what it was handed and keeps an
// object pointer in the record's PTR slot.
class RECORDING_HANDLER : public KZRESOURCEHANDLER {
public:
    explicit RECORDING_HANDLER(string_crc type) : KZRESOURCEHANDLER(type) {}
    int InitInContext(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context,
                      int, int) override {
        auto* loading = KZ_Cast<KZSTATICCONTEXT>(context);
        int32_t index = package->IndexOf(record);
        for (int32_t i = 0; i < record->slot_count; ++i) {
            auto* data = reinterpret_cast<const char*>(record->Slots()[i]);
            uint64_t* slice = loading ? loading->GetSliceSize(index, i) : nullptr;
            if (data && slice && *slice) seen[record->name_hash].push_back(std::string(data, *slice));
            if (data && package->GetSection(i)->lookup_hash == KZRESOURCE_SECTION::PTR) {
                void* object = &objects[record->name_hash];
                std::memcpy(reinterpret_cast<void*>(record->Slots()[i]), &object, 8);
            }
        }
        ++init_count;
        init_threads.push_back(std::this_thread::get_id());
        return answer;
    }
    int DeinitSimple(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*) override {
        ++deinit_count;
        return 1;
    }
    int IsWorkerSafe(string_crc) override { return worker_safe; }
    int answer = 1;
    int worker_safe = 0;
    std::atomic<int> init_count{0};
    std::vector<std::thread::id> init_threads;
    int deinit_count = 0;
    // Temporary slices as the handler saw them, by record name.
    std::map<string_crc, std::vector<std::string>> seen;
    std::map<string_crc, int> objects;
};

class StaticContext : public ::testing::Test {
protected:
    StaticContext() : device_("PKG:") {
        KZRESULT result;
        KZFile_Get()->RegisterDevice(&result, &device_);
        kzresource_testing::LinkLoadAllocators(allocators_, &allocator_list_);
        handlers_.RegisterHandler(&handler_);
    }
    ~StaticContext() override {
        context_.Unload();
        KZRESULT result;
        KZFile_Get()->UnregisterDevice(&result, KZStringCrcConst("PKG:"));
    }

    int Load(const std::string& bytes, KZASYNCTHREAD_REQUEST* caller = nullptr, void* work = nullptr,
             uint64_t work_size = 0) {
        device_.files["test.iff"] = bytes;
        return context_.Load(StaticName("TEST"), u"PKG:test.iff", &allocator_list_, nullptr, &handlers_, nullptr, work,
                             work_size, -1, 0, __LINE__, caller);
    }
    KZSTATICCONTEXT_RESOURCE* Find(string_crc name, string_crc type) {
        KZRESOURCECONTEXT* holder = nullptr;
        int32_t index = -1;
        return context_.FindResource(name, type, &holder, &index);
    }
    std::string Query(const char* name, string_crc section, size_t length) {
        KZSTATICCONTEXT_RESOURCE* record = Find(StaticName(name), 0);
        if (!record) return "<none>";
        void* data = context_.GetResourceSection(record, section, nullptr, nullptr);
        return data ? std::string(static_cast<const char*>(data), length) : "<null>";
    }

    kzfile_testing::LOGGING_DEVICE device_;
    KZRESOURCEGLOBAL_HEAP_ALLOCATOR allocators_[3];
    KZRESOURCEALLOCATOR_SENTINEL allocator_list_;
    KZRESOURCEHANDLER_SENTINEL handlers_;
    RECORDING_HANDLER handler_{kStaticTexture};
    KZSTATICCONTEXT context_;
};

// ---------------------------------------------------------------------------
// The file format

TEST(PackageFormat, SingleResourcePackageIsLaidOutExactly) {
    const std::string archive(37, 'z');
    const std::string bytes = Write(ExportShape(archive));
    ASSERT_EQ(bytes.size(), 200u + 37 + 8);
    EXPECT_EQ(U32(bytes, 0x00), 0x8FB3C1FBu);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFB\xC1\xB3\x8F", 4));
    EXPECT_EQ(U32(bytes, 0x04), 200u);
    EXPECT_EQ(U32(bytes, 0x0C), 0u);
    EXPECT_EQ(U32(bytes, 0x10), 2u);
    EXPECT_EQ(U64(bytes, 0x18), 0x19u);
    EXPECT_EQ(U32(bytes, 0x20), 1u);
    EXPECT_EQ(U64(bytes, 0x28), 0x79u);
    struct SECTION_ROW {
        size_t at;
        string_crc allocation, lookup;
        uint32_t alignment;
        uint64_t size, file_offset;
    };
    for (const SECTION_ROW& row : {SECTION_ROW{0x30, kStaticTemp, kStaticTemp, 1, 37, 200}, {0x68, kStaticDram, kPtr, 8, 8, 237}}) {
        SCOPED_TRACE(row.at);
        EXPECT_EQ(U32(bytes, row.at + 0x00), row.allocation);
        EXPECT_EQ(U32(bytes, row.at + 0x04), row.lookup);
        EXPECT_EQ(U32(bytes, row.at + 0x08), row.alignment);
        EXPECT_EQ(U64(bytes, row.at + 0x10), row.size);
        EXPECT_EQ(U64(bytes, row.at + 0x18), 0u);
        EXPECT_EQ(U64(bytes, row.at + 0x20), row.file_offset);
        EXPECT_EQ(U64(bytes, row.at + 0x28), row.size);
        EXPECT_EQ(U64(bytes, row.at + 0x30), 0u);
    }
    EXPECT_EQ(U64(bytes, 0xA0), 9u);
    EXPECT_EQ(U32(bytes, 0xA8), StaticName("picture"));
    EXPECT_EQ(U32(bytes, 0xAC), 0x5C369069u);
    EXPECT_EQ(U32(bytes, 0xB0), 2u);
    EXPECT_EQ(U32(bytes, 0xB4), 0u);
    EXPECT_EQ(U64(bytes, 0xB8), 0u);
    EXPECT_EQ(U64(bytes, 0xC0), 0u);
    EXPECT_EQ(bytes.substr(200, 37), archive);
    EXPECT_EQ(bytes.substr(237), std::string(8, '\0'));
}

TEST(PackageFormat, RelocationThenPreparationGivesTheFileBytesBack) {
    KZPACKAGEWRITER_PACKAGE package{{{kStaticDram, kStaticDram, 8, false}, {kStaticTemp, kStaticTemp, 1, false}},
                                    {{StaticName("b"), kStaticTexture, {"bb", "BBB"}},
                                     {StaticName("a"), kUnknown, {std::nullopt, "A"}},
                                     {StaticName("c"), kStaticTexture, {"c"}}}};
    const std::string bytes = Write(package);
    const uint32_t header_size = U32(bytes, 4);
    std::vector<uint64_t> block((header_size + 7) / 8);
    std::memcpy(block.data(), bytes.data(), header_size);
    auto* header = reinterpret_cast<KZSTATICCONTEXT_FILE*>(block.data());
    EXPECT_TRUE(KZStaticContext_ValidateHeader(header, bytes.size()));
    EXPECT_EQ(KZSTATICCONTEXT::PrepareHeaderForFile(header), 0);
    ASSERT_EQ(KZSTATICCONTEXT::RelocatePackage(header), 1);
    EXPECT_EQ(KZSTATICCONTEXT::RelocatePackage(header), 0);
    // Relocated: the table is sorted by name and references are addresses.
    ASSERT_EQ(header->GetResourceCount(), 3);
    for (int32_t j = 1; j < 3; ++j) EXPECT_LT(header->GetResource(j - 1)->name_hash, header->GetResource(j)->name_hash);
    EXPECT_EQ(reinterpret_cast<uint64_t>(header->GetSection(1)), header->section_table + 56);
    ASSERT_EQ(KZSTATICCONTEXT::PrepareHeaderForFile(header), 1);
    EXPECT_EQ(std::memcmp(block.data(), bytes.data(), header_size), 0);
}

TEST(PackageFormat, ManifestDescribesSectionsRecordsAndData) {
    KZPACKAGEWRITER_PACKAGE package;
    std::string error;
    ASSERT_TRUE(KZPackageWriter_ParseManifest("# a test package\n"
                                              "section DRAM PTR align=8\n"
                                              "section TEMP TEMP packed\n"
                                              "record logo 0x5C369069\n"
                                              "zeros 0 8\n"
                                              "text 1 hello world\n",
                                              "", &package, &error))
        << error;
    ASSERT_EQ(package.sections.size(), 2u);
    EXPECT_EQ(package.sections[0].lookup_hash, kPtr);
    EXPECT_EQ(package.sections[0].alignment, 8u);
    EXPECT_TRUE(package.sections[1].packed);
    ASSERT_EQ(package.records.size(), 1u);
    EXPECT_EQ(package.records[0].name_hash, StaticName("logo"));
    EXPECT_EQ(package.records[0].type_hash, 0x5C369069u);
    EXPECT_EQ(package.records[0].data[0], std::string(8, '\0'));
    EXPECT_EQ(package.records[0].data[1], std::string("hello world"));

    struct BAD {
        const char* manifest;
        const char* error;
    };
    for (const BAD& bad : {BAD{"text 0 x\n", "line 1: text before any record"},
                           BAD{"section DRAM DRAM\nrecord a T\ntext 1 x\n", "line 3: bad section index"},
                           BAD{"section DRAM DRAM align=x\n", "line 1: bad number"},
                           BAD{"section DRAM DRAM\nrecord a T\ndata 0 /no/such/file\n", "line 3: cannot read"},
                           BAD{"section DRAM DRAM\nrecord a T\ntext 0 x\nzeros 0 2\n", "line 4: second data"},
                           BAD{"frobnicate\n", "line 1: frobnicate before any record"}}) {
        KZPACKAGEWRITER_PACKAGE ignored;
        EXPECT_FALSE(KZPackageWriter_ParseManifest(bad.manifest, "", &ignored, &error));
        EXPECT_EQ(error.rfind(bad.error, 0), 0u) << error;
    }
}

// ---------------------------------------------------------------------------
// Loading

TEST_F(StaticContext, WhatTheWriterWritesTheLoaderLoadsByteForByte) {
    std::string large(5000, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 13);
    KZPACKAGEWRITER_PACKAGE package{{{kStaticDram, kStaticDram, 16, false}, {kStaticDram, kPtr, 8, true}},
                                    {{StaticName("one"), kStaticTexture, {"first", std::string(8, '\0')}},
                                     {StaticName("two"), kStaticTexture, {large, std::string(8, '\0')}},
                                     {StaticName("three"), kStaticTexture, {std::nullopt, std::string(8, '\0')}}}};
    ASSERT_EQ(Load(Write(package)), 1);
    EXPECT_EQ(Query("one", kStaticDram, 5), "first");
    EXPECT_EQ(Query("two", kStaticDram, large.size()), large);
    EXPECT_EQ(context_.CountResources(), 3);
    EXPECT_EQ(handler_.init_count, 3);
    // "three" has no DRAM data: the lookup answers the object kept in PTR.
    KZSTATICCONTEXT_RESOURCE* three = Find(StaticName("three"), 0);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(context_.GetResourceSection(three, kStaticDram, nullptr, nullptr), &handler_.objects[StaticName("three")]);
    EXPECT_EQ(context_.Unload(), 1);
    EXPECT_EQ(handler_.deinit_count, 3);
    EXPECT_TRUE(context_.IsEmpty());
}

TEST_F(StaticContext, WrongMagicFailsAndLeavesTheContextEmpty) {
    std::string bytes = Write(ExportShape("zip"));
    bytes[0] ^= 1;
    EXPECT_EQ(Load(bytes), 0);
    EXPECT_TRUE(context_.IsEmpty());
    EXPECT_EQ(context_.package, nullptr);
}

TEST_F(StaticContext, PackageWithoutResourcesLoadsAndEveryQueryMisses) {
    ASSERT_EQ(Load(Write({{{kStaticDram, kStaticDram, 8, false}}, {}})), 1);
    EXPECT_EQ(context_.CountResources(), 0);
    EXPECT_EQ(Find(0, 0), nullptr);
    EXPECT_EQ(Find(StaticName("x"), kStaticTexture), nullptr);
}

TEST_F(StaticContext, TemporaryOnlyRecordsDisappearRecordsWithPointerSlotsStay) {
    KZPACKAGEWRITER_PACKAGE package{{{kStaticTemp, kStaticTemp, 1, false}, {kStaticDram, kPtr, 8, false}},
                                    {{StaticName("kept"), kStaticTexture, {"archive-one", std::string(8, '\0')}},
                                     {StaticName("gone"), kStaticTexture, {"archive-two"}}}};
    ASSERT_EQ(Load(Write(package)), 1);
    EXPECT_EQ(handler_.init_count, 1);
    EXPECT_EQ(Find(StaticName("gone"), 0), nullptr);
    EXPECT_EQ(context_.CountResources(), 1);
    EXPECT_EQ(Query("kept", kStaticTemp, 1), "<null>");
    KZSTATICCONTEXT_RESOURCE* kept = Find(StaticName("kept"), 0);
    EXPECT_EQ(context_.GetResourceSection(kept, kStaticDram, nullptr, nullptr), &handler_.objects[StaticName("kept")]);
    // The temporary section is gone; only the header block and PTR remain.
    EXPECT_EQ(context_.package->GetSection(0)->memory_block, 0u);
    EXPECT_EQ(context_.slice_sizes, nullptr);
}

TEST_F(StaticContext, TemporarySlicesReachToTheNextPresentRecordAndTheLastToTheEnd) {
    KZPACKAGEWRITER_PACKAGE package{{{kStaticTemp, kStaticTemp, 1, false}, {kStaticDram, kPtr, 8, false}},
                                    {{StaticName("a"), kStaticTexture, {"AAAA", std::string(8, '\0')}},
                                     {StaticName("b"), kStaticTexture, {std::nullopt, std::string(8, '\0')}},
                                     {StaticName("c"), kStaticTexture, {"CCCCCCC", std::string(8, '\0')}}}};
    // Table order follows the name hashes, so the expected slices follow it too.
    std::map<string_crc, std::string> expected{{StaticName("a"), "AAAA"}, {StaticName("c"), "CCCCCCC"}};
    ASSERT_EQ(Load(Write(package)), 1);
    EXPECT_EQ(handler_.seen.size(), 2u);
    for (const auto& [name, text] : expected) EXPECT_EQ(handler_.seen[name], std::vector<std::string>{text});
}

TEST_F(StaticContext, ASlotOf32OnesCountsAsAbsent) {
    KZPACKAGEWRITER_PACKAGE package{{{kStaticDram, kStaticDram, 8, false}, {kStaticDram, kPtr, 8, false}},
                                    {{StaticName("a"), kStaticTexture, {"dram", std::string(8, '\0')}}}};
    std::string bytes = Write(package);
    const size_t record = U32(bytes, 4) - 32;
    const uint64_t narrow_absent = 0xFFFFFFFFu;
    std::memcpy(bytes.data() + record + 16, &narrow_absent, 8);
    ASSERT_EQ(Load(bytes), 1);
    // No DRAM data any more: the query falls back to the handler's object.
    KZSTATICCONTEXT_RESOURCE* found = Find(StaticName("a"), 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Slots()[0], 0u);
    EXPECT_EQ(context_.GetResourceSection(found, kStaticDram, nullptr, nullptr), &handler_.objects[StaticName("a")]);
}

TEST_F(StaticContext, RecordWithoutHandlerIsDroppedAndTheLoadSucceeds) {
    KZPACKAGEWRITER_PACKAGE package{{{kStaticDram, kStaticDram, 8, false}},
                                    {{StaticName("known"), kStaticTexture, {"k"}}, {StaticName("stray"), kUnknown, {"s"}}}};
    ASSERT_EQ(Load(Write(package)), 1);
    EXPECT_EQ(Query("known", kStaticDram, 1), "k");
    EXPECT_EQ(Query("stray", kStaticDram, 1), "<none>");
    EXPECT_EQ(context_.CountResources(), 1);
}

TEST_F(StaticContext, PackedSectionsUnpackInPlaceAlsoThroughAWorkBuffer) {
    const std::string text(3000, 'q');
    KZPACKAGEWRITER_PACKAGE package{{{kStaticDram, kStaticDram, 8, true}}, {{StaticName("t"), kStaticTexture, {text}}}};
    const std::string bytes = Write(package);
    ASSERT_LT(U64(bytes, 0x30 + 0x28), U64(bytes, 0x30 + 0x10));
    ASSERT_EQ(Load(bytes), 1);
    EXPECT_EQ(Query("t", kStaticDram, text.size()), text);
    context_.Unload();
    std::vector<unsigned char> work(KZFILE_COMPRESSED_WORK_MINIMUM);
    ASSERT_EQ(Load(bytes, nullptr, work.data(), work.size()), 1);
    EXPECT_EQ(Query("t", kStaticDram, text.size()), text);
}

TEST_F(StaticContext, LoadingIntoALoadedContextIsRefusedAndChangesNothing) {
    ASSERT_EQ(Load(Write({{{kStaticDram, kStaticDram, 8, false}}, {{StaticName("a"), kStaticTexture, {"1"}}}})), 1);
    KZSTATICCONTEXT_FILE* loaded = context_.package;
    EXPECT_EQ(Load(Write({{{kStaticDram, kStaticDram, 8, false}}, {{StaticName("b"), kStaticTexture, {"2"}}}})), 0);
    EXPECT_EQ(context_.package, loaded);
    EXPECT_EQ(Query("a", kStaticDram, 1), "1");
}

TEST_F(StaticContext, FailingHandlerFailsTheLoadAndTheOthersAreReleased) {
    handler_.answer = 0;
    EXPECT_EQ(Load(Write({{{kStaticDram, kStaticDram, 8, false}}, {{StaticName("a"), kStaticTexture, {"1"}}}})), 0);
    EXPECT_TRUE(context_.IsEmpty());
    EXPECT_EQ(handler_.deinit_count, 0);
}

std::string StaticGzip(const std::string& data) {
    void* output = nullptr;
    uint64_t capacity = 0;
    KZZLIB_ENCODER encoder;
    uint64_t length = encoder.CompressAll(&output, &capacity, data.data(), data.size(), 6, KZZLIB_FORMAT_GZIP, 0);
    std::string packed(static_cast<const char*>(output), length);
    KZHeap_Free(output);
    return packed;
}

TEST_F(StaticContext, EncodedTemporarySlicesReachTheHandlerDecoded) {
    const std::string inner(700, 'g');
    KZPACKAGEWRITER_PACKAGE package{{{kStaticTemp, kStaticTemp, 1, false}, {kStaticDram, kPtr, 8, false}},
                                    {{StaticName("z"), kStaticTexture, {StaticGzip(StaticGzip(inner)), std::string(8, '\0')}},
                                     {StaticName("p"), kStaticTexture, {"plain", std::string(8, '\0')}}}};
    ASSERT_EQ(Load(Write(package)), 1);
    EXPECT_EQ(handler_.seen[StaticName("z")], std::vector<std::string>{inner});
    EXPECT_EQ(handler_.seen[StaticName("p")], std::vector<std::string>{"plain"});
    context_.Unload();

    // Bytes that claim to be gzip but do not decode fail the load.
    std::string broken = StaticGzip(inner);
    broken[broken.size() / 2] ^= 0x5A;
    package.records[0].data[0] = broken;
    handler_.seen.clear();
    EXPECT_EQ(Load(Write(package)), 0);
    EXPECT_TRUE(context_.IsEmpty());
    EXPECT_TRUE(handler_.seen.empty());
}

class COUNTED_REQUEST : public KZASYNCTHREAD_REQUEST {
public:
    void Execute() override {}
};

TEST_F(StaticContext, EarlyFailuresLeaveTheCallerAloneLaterOnesMarkIt) {
    COUNTED_REQUEST caller;
    caller.result = KZRESULT_SUCCESS;
    std::string bytes = Write(ExportShape("zip"));
    std::string wrong = bytes;
    wrong[1] ^= 1;
    EXPECT_EQ(Load(wrong, &caller), 0);
    EXPECT_EQ(caller.result, KZRESULT_SUCCESS);
    // A section whose allocator is missing fails after the header was taken.
    KZPACKAGEWRITER_PACKAGE orphan{{{KZStringCrcConst("VRAM"), kStaticDram, 8, false}}, {{StaticName("a"), kStaticTexture, {"1"}}}};
    EXPECT_EQ(Load(Write(orphan), &caller), 0);
    EXPECT_EQ(caller.result, kLoadFailed);
    EXPECT_TRUE(context_.IsEmpty());
}

TEST_F(StaticContext, SectionDumpListsOnlyRecordsWithDataThereWithTheirExtents) {
    KZPACKAGEWRITER_PACKAGE package{{{kStaticDram, kStaticDram, 8, false}, {kStaticDram, kPtr, 8, false}},
                                    {{StaticName("a"), kStaticTexture, {"aaa", std::string(8, '\0')}},
                                     {StaticName("b"), kStaticTexture, {std::nullopt, std::string(8, '\0')}},
                                     {StaticName("c"), kStaticTexture, {"ccccc"}}}};
    ASSERT_EQ(Load(Write(package)), 1);
    char storage[1024] = {};
    KZSTRINGBUFFER report;
    report.AttachNarrow(storage, sizeof storage, 0);
    context_.DumpResources(&report, context_.package->GetSection(0), 0, 2);
    const std::string text(storage, report.GetLength());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find(",3,"), std::string::npos) << text;
    EXPECT_NE(text.find(",5,"), std::string::npos) << text;
    char b_name[16];
    std::snprintf(b_name, sizeof b_name, "0x%08x", StaticName("b"));
    EXPECT_EQ(text.find(b_name), std::string::npos) << text;
}

// ---------------------------------------------------------------------------
// Asynchronous loads: decode jobs on a job graph, handlers on the handler thread.

class AsynchronousLoad : public StaticContext {
protected:
    AsynchronousLoad() {
        graph_.StartThreads(2, nullptr, "PkgTestJob");
        KZJobGraph_SetOverride(&graph_);
        caller_.result = KZRESULT_SUCCESS;
    }
    ~AsynchronousLoad() override {
        KZJobGraph_SetOverride(nullptr);
        graph_.StopThreads();
    }
    // Every request queued on the handler thread so far has run and been delivered.
    static void WaitForHandlers() { KZResourceHandler_GetAsyncThread()->Flush(); }

    KZJOBGRAPH graph_;
    COUNTED_REQUEST caller_;
};

TEST_F(AsynchronousLoad, DecodesOnWorkersAndInitialisesByHandlerKind) {
    const std::string inner(900, 'w');
    RECORDING_HANDLER safe(KZStringCrcConst("SAFE"));
    safe.worker_safe = 1;
    handlers_.RegisterHandler(&safe);
    KZPACKAGEWRITER_PACKAGE package{{{kStaticTemp, kStaticTemp, 1, false}, {kStaticDram, kPtr, 8, false}},
                                    {{StaticName("s"), KZStringCrcConst("SAFE"), {StaticGzip(inner), std::string(8, '\0')}},
                                     {StaticName("t"), kStaticTexture, {StaticGzip(inner), std::string(8, '\0')}}}};
    ASSERT_EQ(Load(Write(package), &caller_), 1);
    WaitForHandlers();
    EXPECT_EQ(caller_.result, KZRESULT_SUCCESS);
    EXPECT_EQ(safe.seen[StaticName("s")], std::vector<std::string>{inner});
    EXPECT_EQ(handler_.seen[StaticName("t")], std::vector<std::string>{inner});
    ASSERT_EQ(safe.init_threads.size(), 1u);
    ASSERT_EQ(handler_.init_threads.size(), 1u);
    EXPECT_NE(safe.init_threads[0], std::this_thread::get_id());
    EXPECT_NE(handler_.init_threads[0], std::this_thread::get_id());
    EXPECT_NE(safe.init_threads[0], handler_.init_threads[0]);
    EXPECT_EQ(context_.CountResources(), 2);
    EXPECT_EQ(context_.slice_sizes, nullptr);
    context_.Unload();
    safe.Unlink();
}

TEST_F(AsynchronousLoad, StageFailuresMarkTheCallerAndEmptyTheContext) {
    std::string broken = StaticGzip(std::string(900, 'b'));
    broken[broken.size() / 2] ^= 0x5A;
    struct CASE {
        const char* what;
        std::string temporary;
        int handler_answer;
        KZRESULT expected;
    };
    for (const CASE& row : {CASE{"decode fails", broken, 1, 0x4F21AA5Bu},
                            CASE{"handler fails", StaticGzip("fine"), 0, 0x4F21AA5Bu},
                            CASE{"all well", StaticGzip("fine"), 1, KZRESULT_SUCCESS}}) {
        SCOPED_TRACE(row.what);
        caller_.result = KZRESULT_SUCCESS;
        handler_.answer = row.handler_answer;
        KZPACKAGEWRITER_PACKAGE package{{{kStaticTemp, kStaticTemp, 1, false}, {kStaticDram, kPtr, 8, false}},
                                        {{StaticName("t"), kStaticTexture, {row.temporary, std::string(8, '\0')}}}};
        ASSERT_EQ(Load(Write(package), &caller_), 1);
        WaitForHandlers();
        EXPECT_EQ(caller_.result, row.expected);
        EXPECT_EQ(context_.IsEmpty(), row.expected != KZRESULT_SUCCESS);
        context_.Unload();
    }
    // A failure while reading fails at once with the loader's word.
    caller_.result = KZRESULT_SUCCESS;
    KZPACKAGEWRITER_PACKAGE orphan{{{KZStringCrcConst("VRAM"), kStaticDram, 8, false}}, {{StaticName("a"), kStaticTexture, {"1"}}}};
    EXPECT_EQ(Load(Write(orphan), &caller_), 0);
    EXPECT_EQ(caller_.result, kLoadFailed);
    EXPECT_TRUE(context_.IsEmpty());
}

// ---------------------------------------------------------------------------
// Damaged packages: every rule broken fails the load cleanly.

struct DAMAGE {
    const char* what;
    size_t at;
    uint64_t value;
    int width;
};

TEST_F(StaticContext, DamagedHeaderBlocksFailTheLoad) {
    KZPACKAGEWRITER_PACKAGE package{{{kStaticDram, kStaticDram, 8, true}, {kStaticDram, kPtr, 8, false}},
                                    {{StaticName("a"), kStaticTexture, {std::string(600, 'a'), std::string(8, '\0')}},
                                     {StaticName("b"), kStaticTexture, {"bb", std::string(8, '\0')}}}};
    const std::string good = Write(package);
    ASSERT_EQ(Load(good), 1);
    context_.Unload();
    const uint32_t header_size = U32(good, 4);
    const size_t records = 0xA0 + 16;  // behind two sections and two table entries
    const size_t record_a = records, record_b = records + 32;
    for (const DAMAGE& damage : {
             DAMAGE{"header size below the header", 0x04, 0x20, 4},
             DAMAGE{"header size beyond the file", 0x04, good.size() + 1, 4},
             DAMAGE{"relocated flag set", 0x0C, 1, 4},
             DAMAGE{"negative section count", 0x10, 0xFFFFFFFF, 4},
             DAMAGE{"section count beyond the block", 0x10, 1000, 4},
             DAMAGE{"section table outside", 0x18, header_size, 8},
             DAMAGE{"section table reference 0", 0x18, 0, 8},
             DAMAGE{"section table misaligned", 0x18, 0x1A, 8},
             DAMAGE{"resource count beyond the block", 0x20, 100000, 4},
             DAMAGE{"resource table outside", 0x28, 0xFFFFFFFFFFFFFF00ull, 8},
             DAMAGE{"resource table over the sections", 0x28, 0x09, 8},
             DAMAGE{"record over the section table", 0xA0, 0xFFFFFFFFFFFFFF99ull, 8},
             DAMAGE{"two entries, one record", 0xA8, 9, 8},
             DAMAGE{"slot count beyond the sections", record_a + 8, 3, 4},
             DAMAGE{"negative slot count", record_b + 8, 0xFFFFFFFF, 4},
             DAMAGE{"slot beyond the section", record_b + 16, 100000, 8},
             DAMAGE{"slots out of table order", record_a + 16, 602, 8},
             DAMAGE{"stored size beyond the room", 0x30 + 0x28, 1u << 20, 8},
             DAMAGE{"stored bytes beyond the file", 0x30 + 0x20, good.size() - 4, 8},
             DAMAGE{"memory block set in the file", 0x68 + 0x30, 8, 8},
             DAMAGE{"alignment not a power of two", 0x68 + 0x08, 12, 4},
             DAMAGE{"size and extra overflow", 0x30 + 0x18, ~0ull, 8},
         }) {
        SCOPED_TRACE(damage.what);
        std::string bytes = good;
        std::memcpy(bytes.data() + damage.at, &damage.value, damage.width);
        EXPECT_FALSE(KZStaticContext_ValidateHeader(reinterpret_cast<const KZSTATICCONTEXT_FILE*>(bytes.data()),
                                                    bytes.size()));
        EXPECT_EQ(Load(bytes), 0);
        EXPECT_TRUE(context_.IsEmpty());
    }
    EXPECT_EQ(handler_.init_count, 2);
}

TEST_F(StaticContext, TruncatedOrGarbledPackagesFail) {
    const std::string good = Write(ExportShape(std::string(50, 'z')));
    for (size_t length : {size_t{0}, size_t{11}, size_t{12}, size_t{100}, size_t{199}, good.size() - 1}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(Load(good.substr(0, length)), 0);
        EXPECT_TRUE(context_.IsEmpty());
    }
    // A packed section whose stream is damaged unpacks to the wrong length.
    KZPACKAGEWRITER_PACKAGE packed{{{kStaticDram, kStaticDram, 8, true}}, {{StaticName("t"), kStaticTexture, {std::string(4000, 'p')}}}};
    std::string bytes = Write(packed);
    bytes[U32(bytes, 4) + 20] ^= 0x55;
    EXPECT_EQ(Load(bytes), 0);
    EXPECT_TRUE(context_.IsEmpty());
}

}  // namespace
