#include "kzlibrary/resource/kzasynccontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzresourcehandlerthread.h"
#include "kzlibrary/resource/kzstreampackagewriter.h"
#include "kzlibrary/thread/kzasyncthread.h"
#include "kzlibrary/thread/kzevent.h"

namespace {

constexpr string_crc kTexture = KZStringCrcConst("TXTR");
constexpr string_crc kDram = KZRESOURCE_SECTION::DRAM;
constexpr string_crc kTemp = KZRESOURCE_SECTION::TEMP;

string_crc Name(const char* text) { return KZStringCrcConst(text); }

// Records its calls in one shared log so that the order across handler and
// reads shows.
class STREAM_HANDLER : public KZRESOURCEHANDLER {
public:
    explicit STREAM_HANDLER(string_crc type) : KZRESOURCEHANDLER(type) {}
    int InitInContext(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*, int,
                      int) override {
        log.push_back("init:" + std::to_string(record->name_hash));
        // Temporary data (section 1 in the packages that have it) is only there during the call.
        if (record->slot_count > 1 && record->Slots()[1] > 1)
            temporary.push_back(std::string(reinterpret_cast<const char*>(record->Slots()[1]), 4));
        if (block_init) {
            KZEvent_Signal(&init_entered, 0);
            KZEvent_Wait(&init_release, KZ_WAIT_FOREVER);
        }
        return 1;
    }
    int Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*) override {
        log.push_back("deinit:" + std::to_string(record->name_hash));
        return deinit_answer;
    }
    int DeinitSimple(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE*) override {
        log.push_back("deinit_simple:" + std::to_string(record->name_hash));
        return 1;
    }
    std::vector<std::string> log;
    std::vector<std::string> temporary;
    int deinit_answer = 1;
    bool block_init = false;
    KZEVENT init_entered, init_release;
};

struct DELIVERY {
    std::string data;
    bool null = false;
};

class AsyncContext : public ::testing::Test {
protected:
    AsyncContext() : device_("STRM:") {
        KZRESULT result;
        KZFile_Get()->RegisterDevice(&result, &device_);
        kzresource_testing::LinkLoadAllocators(allocators_, &allocator_list_);
        handlers_.RegisterHandler(&handler_);
        KZEvent_Create(&handler_.init_entered, 0);
        KZEvent_Create(&handler_.init_release, 0);
    }
    ~AsyncContext() override {
        KZEvent_Signal(&handler_.init_release, 0);
        context_.Unload();
        KZEvent_Close(&handler_.init_entered);
        KZEvent_Close(&handler_.init_release);
        KZRESULT result;
        KZFile_Get()->UnregisterDevice(&result, Name("STRM:"));
    }

    int Load(const KZPACKAGEWRITER_PACKAGE& package, int32_t slots) {
        std::string bytes;
        EXPECT_TRUE(KZPackageWriter_WriteStreaming(package, u"STRM:big.iff", &bytes));
        device_.files["big.iff"] = bytes;
        context_.stream_slot_count = slots;
        return context_.Load(Name("STREAM"), u"STRM:big.iff", &allocator_list_, nullptr, &handlers_, nullptr,
                             nullptr, 0, -1, 0, __LINE__, nullptr);
    }
    // Runs the pending reads and handler stages to their end, then one update pass.
    void Pass(bool wait = true) {
        if (wait) {
            KZAsyncThread_GetGlobal()->Flush();
            KZResourceHandler_GetAsyncThread()->Flush();
        }
        KZLibrary_RunUpdateFunctions(KZLibrary_GetRecord());
    }
    KZSTATICCONTEXT_RESOURCE* Record(const char* name) {
        KZRESOURCECONTEXT* holder = nullptr;
        int32_t index = -1;
        return context_.FindResource(Name(name), 0, &holder, &index);
    }
    static void Deliver(void* data, string_crc, KZRESOURCECONTEXT*, KZSTATICCONTEXT_RESOURCE*, void* user_data) {
        auto* list = static_cast<std::vector<DELIVERY>*>(user_data);
        list->push_back({data ? std::string(static_cast<const char*>(data), 3) : std::string(), data == nullptr});
    }
    void* Query(const char* name) { return context_.GetResourceSection(Record(name), kDram, &Deliver, &delivered_); }
    int Opens() const {
        int count = 0;
        for (const std::string& line : device_.log) count += line.rfind("open:", 0) == 0;
        return count;
    }

    static KZPACKAGEWRITER_PACKAGE TwoTextures() {
        return {{{kDram, kDram, 8, false}}, {{Name("a"), kTexture, {"AAA"}}, {Name("b"), kTexture, {"BBB"}}}};
    }

    kzfile_testing::LOGGING_DEVICE device_;
    KZRESOURCEGLOBAL_HEAP_ALLOCATOR allocators_[3];
    KZRESOURCEALLOCATOR_SENTINEL allocator_list_;
    KZRESOURCEHANDLER_SENTINEL handlers_;
    STREAM_HANDLER handler_{kTexture};
    KZASYNCCONTEXT context_;
    std::vector<DELIVERY> delivered_;
};

TEST_F(AsyncContext, SlotCountBelowOneRefusesTheLoad) {
    EXPECT_EQ(Load(TwoTextures(), 0), 0);
    EXPECT_EQ(context_.package, nullptr);
    EXPECT_EQ(Load(TwoTextures(), 2), 1);
}

TEST_F(AsyncContext, FirstQueryStreamsAndTheDeliveringPassCallsBack) {
    ASSERT_EQ(Load(TwoTextures(), 2), 1);
    EXPECT_EQ(Query("a"), nullptr);
    EXPECT_TRUE(delivered_.empty());
    Pass();  // queues the read
    Pass();  // delivers
    ASSERT_EQ(delivered_.size(), 1u);
    EXPECT_EQ(delivered_[0].data, "AAA");
    void* again = Query("a");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(again), 3), "AAA");
    EXPECT_EQ(delivered_.size(), 2u);
}

TEST_F(AsyncContext, OneSlotEvictsTheReadyResourceBeforeReadingTheNext) {
    ASSERT_EQ(Load(TwoTextures(), 1), 1);
    Query("a");
    Pass();
    Pass();
    ASSERT_EQ(delivered_.size(), 1u);
    EXPECT_EQ(Query("b"), nullptr);
    Pass();
    Pass();
    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_EQ(delivered_[1].data, "BBB");
    const std::vector<std::string> expected{"init:" + std::to_string(Name("a")), "deinit:" + std::to_string(Name("a")),
                                            "init:" + std::to_string(Name("b"))};
    EXPECT_EQ(handler_.log, expected);
}

TEST_F(AsyncContext, QueryWhileTheOnlySlotLoadsAnswersNullWithANullCallback) {
    ASSERT_EQ(Load(TwoTextures(), 1), 1);
    Query("a");
    EXPECT_EQ(Query("b"), nullptr);
    ASSERT_EQ(delivered_.size(), 1u);
    EXPECT_TRUE(delivered_[0].null);
    Pass();
    Pass();
    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_EQ(delivered_[1].data, "AAA");
}

TEST_F(AsyncContext, DeinitAskingAgainLaterKeepsTheSlotRequested) {
    ASSERT_EQ(Load(TwoTextures(), 1), 1);
    Query("a");
    Pass();
    Pass();
    handler_.deinit_answer = 0;
    Query("b");
    for (int pass = 0; pass < 3; ++pass) Pass();
    EXPECT_EQ(std::count(handler_.log.begin(), handler_.log.end(), "deinit:" + std::to_string(Name("a"))), 3);
    EXPECT_EQ(delivered_.size(), 1u);
    handler_.deinit_answer = 1;
    Pass();
    Pass();
    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_EQ(delivered_[1].data, "BBB");
}

TEST_F(AsyncContext, QueryForARecordBeingEvictedAnswersNullWithANullCallback) {
    ASSERT_EQ(Load(TwoTextures(), 1), 1);
    Query("a");
    Pass();
    Pass();
    handler_.deinit_answer = 0;
    Query("b");
    Pass();
    EXPECT_EQ(Query("a"), nullptr);
    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_TRUE(delivered_[1].null);
}

TEST_F(AsyncContext, FailedStreamCallsBackWithNullAndFreesTheSlot) {
    ASSERT_EQ(Load(TwoTextures(), 1), 1);
    const std::string bytes = device_.files["big.iff"];
    device_.files.erase("big.iff");
    Query("a");
    Pass();
    Pass();
    ASSERT_EQ(delivered_.size(), 1u);
    EXPECT_TRUE(delivered_[0].null);
    EXPECT_TRUE(handler_.log.empty());
    device_.files["big.iff"] = bytes;
    Query("b");
    Pass();
    Pass();
    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_EQ(delivered_[1].data, "BBB");
}

TEST_F(AsyncContext, TemporaryDataReachesTheHandlerAndIsFreedAfterwards) {
    KZPACKAGEWRITER_PACKAGE package{{{kDram, kDram, 8, false}, {kTemp, kTemp, 1, false}},
                                    {{Name("a"), kTexture, {"AAA", "temp"}}, {Name("b"), kTexture, {"BBB"}}}};
    ASSERT_EQ(Load(package, 2), 1);
    Query("a");
    Pass();
    Pass();
    ASSERT_EQ(delivered_.size(), 1u);
    EXPECT_EQ(delivered_[0].data, "AAA");
    EXPECT_EQ(handler_.temporary, std::vector<std::string>{"temp"});
    // Present again, no longer an address.
    EXPECT_EQ(Record("a")->Slots()[1], 1u);
    EXPECT_EQ(context_.package->GetSection(1)->memory_block, 0u);
}

TEST_F(AsyncContext, RecordWithNothingStoredInitialisesWithoutARead) {
    KZPACKAGEWRITER_PACKAGE package{{{kDram, kDram, 8, false}}, {{Name("a"), kTexture, {""}}}};
    ASSERT_EQ(Load(package, 1), 1);
    const int opens = Opens();
    Query("a");
    Pass();
    Pass();
    EXPECT_EQ(Opens(), opens);
    EXPECT_EQ(handler_.log.size(), 1u);
    EXPECT_EQ(delivered_.size(), 1u);
}

TEST_F(AsyncContext, UnloadWaitsForARunningStreamAndNoCallbackFollows) {
    ASSERT_EQ(Load(TwoTextures(), 1), 1);
    handler_.block_init = true;
    Query("a");
    Pass(false);
    KZEvent_Wait(&handler_.init_entered, 10000000);
    KZEvent_Signal(&handler_.init_release, 0);
    context_.Unload();
    Pass();
    EXPECT_TRUE(delivered_.empty());
    const std::vector<std::string> expected{"init:" + std::to_string(Name("a")),
                                            "deinit_simple:" + std::to_string(Name("a"))};
    EXPECT_EQ(handler_.log, expected);
}

// Holds the global asynchronous thread until released.
class BLOCKER : public KZASYNCTHREAD_REQUEST {
public:
    BLOCKER() {
        KZEvent_Create(&entered, 0);
        KZEvent_Create(&release, 0);
    }
    ~BLOCKER() override {
        KZEvent_Close(&entered);
        KZEvent_Close(&release);
    }
    void Execute() override {
        KZEvent_Signal(&entered, 0);
        KZEvent_Wait(&release, KZ_WAIT_FOREVER);
    }
    KZEVENT entered, release;
};

TEST_F(AsyncContext, UnloadCancelsAQueuedReadAndNoCallbackFollows) {
    ASSERT_EQ(Load(TwoTextures(), 1), 1);
    const int opens = Opens();
    BLOCKER blocker;
    KZASYNCTHREAD* thread = KZAsyncThread_GetGlobal();
    ASSERT_GE(thread->QueueRequest(&blocker, 0, KZASYNCTHREAD::QUEUE_HIGH), 0);
    KZEvent_Wait(&blocker.entered, 10000000);
    Query("a");
    Pass(false);  // the read waits behind the blocker
    context_.Unload();
    KZEvent_Signal(&blocker.release, 0);
    Pass();
    EXPECT_TRUE(delivered_.empty());
    EXPECT_TRUE(handler_.log.empty());
    EXPECT_EQ(Opens(), opens);
}

TEST_F(AsyncContext, CorruptHeadersFailTheLoad) {
    KZPACKAGEWRITER_PACKAGE package = TwoTextures();
    std::string bytes;
    ASSERT_TRUE(KZPackageWriter_WriteStreaming(package, u"STRM:big.iff", &bytes));
    struct CASE {
        const char* what;
        size_t at;
        uint64_t value;
        int width;
    };
    for (const CASE& row : {CASE{"stream table outside", 0x30, 0xFFFFFF, 8}, CASE{"path outside", 0x38, 0xFFFFFF, 8},
                            CASE{"stream table over the records", 0x30, 0x11, 8},
                            CASE{"static magic", 0x00, 0x8FB3C1FBu, 4}}) {
        SCOPED_TRACE(row.what);
        std::string broken = bytes;
        std::memcpy(broken.data() + row.at, &row.value, row.width);
        device_.files["big.iff"] = broken;
        context_.stream_slot_count = 1;
        EXPECT_EQ(context_.Load(Name("STREAM"), u"STRM:big.iff", &allocator_list_, nullptr, &handlers_, nullptr,
                                nullptr, 0, -1, 0, __LINE__, nullptr),
                  0);
        EXPECT_EQ(context_.package, nullptr);
    }
}

}  // namespace
