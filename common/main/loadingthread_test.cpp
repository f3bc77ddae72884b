#include "common/main/loadingthread.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzasynccontext.h"
#include "kzlibrary/resource/kzcontextset.h"
#include "kzlibrary/resource/kzcontextsetwriter.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/resource/kzstreampackagewriter.h"
#include "kzlibrary/thread/kzasyncthread.h"

namespace {

constexpr string_crc kDram = KZRESOURCE_SECTION::DRAM;

TEST(LoadingThreadAdmission, OneRequestAtATimeUntilTheHeapIsLarge) {
    EXPECT_EQ(LoadingThread_AdmissionValue(0), 1);
    EXPECT_EQ(LoadingThread_AdmissionValue(536870911), 1);
    EXPECT_EQ(LoadingThread_AdmissionValue(536870912), INT32_MAX);
    EXPECT_EQ(LoadingThread_AdmissionValue(UINT64_MAX), INT32_MAX);
    EXPECT_EQ(AsyncThread_ThrottleCallback(nullptr), 1);  // the tests' heap is small
}

TEST(LoadingThreadStart, InitHooksTheThrottleAndTakesAnAlignedReadBuffer) {
    LOADING_THREAD loader;
    EXPECT_EQ(loader.ClassIdOf(), KZStringCrcConst("LOADING_THREAD"));
    EXPECT_NE(loader.IsKindOf(KZLIBRARY::INIT_FUNCTION::ClassId), nullptr);
    KZCONTEXTMANAGER_COMPLETION none = nullptr;
    KZSTATICCONTEXT context;
    // Before the start every queue operation answers 0.
    EXPECT_EQ(loader.LoadContext(&context, 1, "x.iff", nullptr, none, nullptr, nullptr), 0);
    loader.Init();
    EXPECT_TRUE(loader.IsStarted());
    ASSERT_NE(loader.GetReadBuffer(), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(loader.GetReadBuffer()) % 64, 0u);
    KZASYNCTHREAD* async = KZAsyncThread_GetGlobal();
    ASSERT_NE(async, nullptr);
    EXPECT_EQ(async->throttle, &AsyncThread_ThrottleCallback);
    loader.Init();  // a second start changes nothing
    EXPECT_TRUE(loader.IsRunning());
    loader.Stop();
}

TEST(LoadingThreadStart, EveryQueueOperationAnswersZeroBeforeTheStart) {
    LOADING_THREAD loader;
    KZASYNCCONTEXT* async = nullptr;
    KZRESOURCECONTEXT* set = nullptr;
    KZSTATICCONTEXT context;
    EXPECT_EQ(loader.LoadAsync(&async, 1, "x.iff", 2, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(loader.LoadContextSet(&set, 1, "x.iff", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(loader.QueueContextRequest(&context, nullptr, nullptr), 0);
    EXPECT_EQ(async, nullptr);
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(loader.manager.CountRequests(), 0);
}

TEST(LoadingThreadRegistration, TheInstanceIsOnTheInitListAtPriorityZero) {
    bool found = false;
    for (KZLIBRARY::INIT_FUNCTION* node = KZLibrary_FirstInitFunction(); node;
         node = KZLibrary_NextInitFunction(node))
        if (node == LoadingThread_Get()) {
            found = true;
            EXPECT_EQ(node->priority, 0);
        }
    EXPECT_TRUE(found);
}

// Counts the update passes WaitUntilDone runs.
class COUNTING_UPDATE : public KZLIBRARY::UPDATE_FUNCTION {
public:
    COUNTING_UPDATE() { KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), this, 0); }
    ~COUNTING_UPDATE() override { KZLibrary_RemoveUpdateFunction(KZLibrary_GetRecord(), this); }
    void Update() override { ++passes; }
    int passes = 0;
};

struct COMPLETIONS {
    std::vector<int32_t> results;
    static void Record(int32_t result, void* self) { static_cast<COMPLETIONS*>(self)->results.push_back(result); }
};

class LoadingThreadQueue : public ::testing::Test {
protected:
    LoadingThreadQueue() : current_("LTQ:"), scene_handler_(LOADING_THREAD_EFFECT_BINDING_TYPE) {
        KZResource_GetGlobal()->boot_time_init.Init();
        KZResource_GetGlobal()->RegisterHandler(&scene_handler_);
    }
    ~LoadingThreadQueue() override {
        LoadingThread_Get()->manager.WaitForAll();
        LOADING_THREAD::SetEffectHooks(nullptr);
        scene_handler_.Unlink();
    }
    // A package of effect-binding records, each holding its own name as data.
    void Write(const char* file, std::initializer_list<string_crc> names) {
        KZPACKAGEWRITER_PACKAGE package{{{kDram, kDram, 8, false}}, {}};
        for (string_crc name : names)
            package.records.push_back(
                {name, LOADING_THREAD_EFFECT_BINDING_TYPE, {std::string(reinterpret_cast<const char*>(&name), 4)}});
        std::string bytes;
        ASSERT_TRUE(KZPackageWriter_Write(package, &bytes));
        current_.device.files[file] = bytes;
    }
    bool Queue(KZRESOURCECONTEXT* context, const char* file, COMPLETIONS* completions) {
        return LoadingThread_Get()->LoadContext(context, KZStringCrcConst(file), file, nullptr, &COMPLETIONS::Record,
                                                completions, 0, nullptr, 0, __LINE__);
    }

    kzfile_testing::CURRENT_DEVICE current_;
    kzresource_testing::COUNTING_HANDLER scene_handler_;
};

TEST_F(LoadingThreadQueue, WaitingOnAnIdleManagerRunsNoUpdatePass) {
    COUNTING_UPDATE update;
    ASSERT_TRUE(LoadingThread_Get()->IsIdle());
    LoadingThread_Get()->WaitUntilDone();
    EXPECT_EQ(update.passes, 0);

    Write("a.iff", {});
    KZSTATICCONTEXT context;
    COMPLETIONS completions;
    ASSERT_TRUE(Queue(&context, "a.iff", &completions));
    EXPECT_FALSE(LoadingThread_Get()->IsIdle());
    LoadingThread_Get()->WaitUntilDone();
    EXPECT_TRUE(LoadingThread_Get()->IsIdle());
    EXPECT_GE(update.passes, 1);
    EXPECT_EQ(completions.results, std::vector<int32_t>{KZCONTEXTMANAGER_RESULT_OK});
    LoadingThread_Get()->UnloadContext(&context, nullptr, nullptr);
}

TEST_F(LoadingThreadQueue, UnloadingAPendingLoadCombinesWithIt) {
    Write("b.iff", {});
    KZSTATICCONTEXT context;
    COMPLETIONS load, unload;
    ASSERT_TRUE(Queue(&context, "b.iff", &load));
    EXPECT_EQ(LoadingThread_Get()->UnloadContext(&context, &COMPLETIONS::Record, &unload), 1);
    LoadingThread_Get()->WaitUntilDone();
    EXPECT_TRUE(load.results.empty());
    EXPECT_EQ(unload.results, std::vector<int32_t>{KZCONTEXTMANAGER_RESULT_CANCELLED});
    EXPECT_TRUE(context.IsEmpty());
    EXPECT_TRUE(LoadingThread_Get()->IsIdle());
}

TEST_F(LoadingThreadQueue, CancelAndUnloadByResourceName) {
    Write("c.iff", {KZStringCrcConst("held")});
    KZSTATICCONTEXT queued, loaded;
    COMPLETIONS completions;
    ASSERT_TRUE(Queue(&queued, "c.iff", &completions));
    EXPECT_TRUE(LoadingThread_Get()->CancelContextRequest(&queued));
    EXPECT_FALSE(LoadingThread_Get()->CancelContextRequest(&queued));
    EXPECT_TRUE(LoadingThread_Get()->IsIdle());

    ASSERT_TRUE(Queue(&loaded, "c.iff", &completions));
    LoadingThread_Get()->WaitUntilDone();
    KZResource_LinkContextFront(&KZResource_GetGlobal()->contexts, &loaded);
    EXPECT_EQ(LoadingThread_Get()->UnloadResource(KZStringCrcConst("nobody holds this"), nullptr, nullptr, nullptr),
              0);
    EXPECT_FALSE(loaded.IsEmpty());
    LoadingThread_Get()->UnloadResource(KZStringCrcConst("held"), nullptr, nullptr, nullptr);
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST_F(LoadingThreadQueue, LoadAsyncBuildsTheContextOnceAndKeepsItsSlotsAndThread) {
    LoadingThread_Get()->Init();
    KZPACKAGEWRITER_PACKAGE package{{{kDram, kDram, 8, false}}, {{KZStringCrcConst("clip"), 0x1234u, {"12345678"}}}};
    std::string bytes;
    ASSERT_TRUE(KZPackageWriter_WriteStreaming(package, u"s.iff", &bytes));
    current_.device.files["s.iff"] = bytes;

    KZASYNCCONTEXT* context = nullptr;
    COMPLETIONS completions;
    ASSERT_EQ(LoadingThread_Get()->LoadAsync(&context, KZStringCrcConst("STREAMED"), "s.iff", 3, nullptr,
                                             &COMPLETIONS::Record, &completions, nullptr),
              1);
    ASSERT_NE(context, nullptr);
    KZASYNCCONTEXT* const built = context;
    EXPECT_EQ(context->stream_slot_count, 3);
    EXPECT_EQ(context->global_thread, KZAsyncThread_GetGlobal());
    LoadingThread_Get()->WaitUntilDone();
    EXPECT_EQ(completions.results, std::vector<int32_t>{KZCONTEXTMANAGER_RESULT_OK});
    LoadingThread_Get()->UnloadContext(context, nullptr, nullptr);

    // A second call queues into the same context with the new values.
    KZASYNCTHREAD own_thread("LoadAsyncTest", 0, 0x40000, 0);
    ASSERT_EQ(LoadingThread_Get()->LoadAsync(&context, KZStringCrcConst("STREAMED"), "s.iff", 2, &own_thread,
                                             &COMPLETIONS::Record, &completions, nullptr),
              1);
    EXPECT_EQ(context, built);
    EXPECT_EQ(context->stream_slot_count, 2);
    EXPECT_EQ(context->global_thread, &own_thread);
    LoadingThread_Get()->WaitUntilDone();
    LoadingThread_Get()->UnloadContext(context, nullptr, nullptr);
    delete context;
}

TEST_F(LoadingThreadQueue, LoadContextSetRebuildsOnlyAnIdleEmptyContext) {
    LoadingThread_Get()->Init();
    KZCONTEXTSETWRITER_SET set_file;
    set_file.sections.push_back({kDram, kDram, 16, 64, 0});
    set_file.member_header_size = 256;
    std::string bytes;
    ASSERT_TRUE(KZContextSetWriter_Write(set_file, &bytes));
    current_.device.files["set.iff"] = bytes;

    KZRESOURCECONTEXT* context = new KZSTATICCONTEXT();
    COMPLETIONS completions;
    ASSERT_EQ(LoadingThread_Get()->LoadContextSet(&context, KZStringCrcConst("SET"), "set.iff", &COMPLETIONS::Record,
                                                  &completions, nullptr),
              1);
    ASSERT_NE(KZ_Cast<KZCONTEXTSET>(context), nullptr);
    EXPECT_EQ(context->ClassIdOf(), 0xA375045Bu);
    // Its load is pending: rebuilding now would drop the request.
    EXPECT_EQ(LoadingThread_Get()->LoadContextSet(&context, KZStringCrcConst("SET"), "set.iff", nullptr, nullptr,
                                                  nullptr),
              0);
    LoadingThread_Get()->WaitUntilDone();
    EXPECT_EQ(completions.results, std::vector<int32_t>{KZCONTEXTMANAGER_RESULT_OK});
    ASSERT_NE(context->package, nullptr);
    // A loaded set is refused and keeps its package.
    KZRESOURCECONTEXT* const loaded = context;
    EXPECT_EQ(LoadingThread_Get()->LoadContextSet(&context, KZStringCrcConst("SET"), "set.iff", nullptr, nullptr,
                                                  nullptr),
              0);
    EXPECT_EQ(context, loaded);
    EXPECT_NE(context->package, nullptr);
    LoadingThread_Get()->UnloadContext(context, nullptr, nullptr);
    delete context;

    // A null slot gets a new set.
    KZRESOURCECONTEXT* fresh = nullptr;
    ASSERT_EQ(LoadingThread_Get()->LoadContextSet(&fresh, KZStringCrcConst("SET"), "set.iff", nullptr, nullptr,
                                                  nullptr),
              1);
    ASSERT_NE(KZ_Cast<KZCONTEXTSET>(fresh), nullptr);
    LoadingThread_Get()->WaitUntilDone();
    LoadingThread_Get()->UnloadContext(fresh, nullptr, nullptr);
    delete fresh;
}

TEST_F(LoadingThreadQueue, ContextRequestsNeedAContextThatHoldsItsPackage) {
    LoadingThread_Get()->Init();
    Write("q.iff", {});
    KZSTATICCONTEXT context;
    COMPLETIONS completions;
    EXPECT_EQ(LoadingThread_Get()->QueueContextRequest(&context, &COMPLETIONS::Record, &completions), 0);
    EXPECT_TRUE(LoadingThread_Get()->IsIdle());

    ASSERT_TRUE(Queue(&context, "q.iff", &completions));
    LoadingThread_Get()->WaitUntilDone();
    ASSERT_EQ(LoadingThread_Get()->QueueContextRequest(&context, &COMPLETIONS::Record, &completions), 1);
    EXPECT_FALSE(LoadingThread_Get()->IsIdle());
    LoadingThread_Get()->WaitUntilDone();
    EXPECT_EQ(completions.results,
              (std::vector<int32_t>{KZCONTEXTMANAGER_RESULT_OK, KZCONTEXTMANAGER_RESULT_OK}));
    EXPECT_FALSE(context.IsEmpty());  // nothing was read again or dropped
    LoadingThread_Get()->UnloadContext(&context, nullptr, nullptr);
}

// What the effect hooks heard: each binding's data is its record's name.
struct EFFECT_LOG {
    std::vector<string_crc> linked, rebound, unlinked;
    static string_crc NameOf(void* data) { return *static_cast<string_crc*>(data); }
};
EFFECT_LOG* g_effects = nullptr;

const LOADING_THREAD_EFFECT_HOOKS kRecordingHooks = {
    [](void* data, void*) { g_effects->linked.push_back(EFFECT_LOG::NameOf(data)); },
    [](void* data, void*) { g_effects->rebound.push_back(EFFECT_LOG::NameOf(data)); },
    [](void* data, void*) { g_effects->unlinked.push_back(EFFECT_LOG::NameOf(data)); },
    nullptr,
};

TEST_F(LoadingThreadQueue, LoadedContextsHaveTheirEffectBindingsFixedUp) {
    EFFECT_LOG log;
    g_effects = &log;
    LOADING_THREAD::SetEffectHooks(&kRecordingHooks);
    const string_crc second = LOADING_THREAD_MAIN_BINDING_NAMES[1];
    const string_crc last = LOADING_THREAD_MAIN_BINDING_NAMES[7];
    const string_crc other = KZStringCrcConst("OTHER");
    Write("d.iff", {last, other, second});
    KZSTATICCONTEXT context;
    COMPLETIONS completions;
    ASSERT_TRUE(Queue(&context, "d.iff", &completions));
    LoadingThread_Get()->WaitUntilDone();
    // The earliest listed name present is the main binding; the rest re-bind.
    EXPECT_EQ(log.linked, std::vector<string_crc>{second});
    EXPECT_EQ(log.rebound.size(), 2u);
    EXPECT_TRUE(log.unlinked.empty());

    // A failed load gets no fix-up.
    log = EFFECT_LOG{};
    KZSTATICCONTEXT missing;
    ASSERT_TRUE(Queue(&missing, "missing.iff", &completions));
    LoadingThread_Get()->WaitUntilDone();
    EXPECT_NE(completions.results.back(), KZCONTEXTMANAGER_RESULT_OK);
    EXPECT_TRUE(log.linked.empty());

    // An asynchronous context is skipped itself; its children are fixed up.
    log = EFFECT_LOG{};
    KZASYNCCONTEXT async;
    async.AttachChild(&context);
    async.package = context.package;  // would be found twice if not skipped
    LOADING_THREAD::FixUpEffects(&async);
    async.package = nullptr;
    EXPECT_EQ(log.linked, std::vector<string_crc>{second});
    KZRESOURCECONTEXT_SENTINEL detached;
    KZResource_LinkContextFront(&detached, &context);
    LoadingThread_Get()->UnloadContext(&context, nullptr, nullptr);
    g_effects = nullptr;
}

}  // namespace
