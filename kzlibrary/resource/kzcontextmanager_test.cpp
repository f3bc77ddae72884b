#include "kzlibrary/resource/kzcontextmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/resource/kzresourcecontext.h"

namespace {

using CALL = std::pair<int32_t, void*>;
std::vector<CALL> g_calls;

void Record(int32_t result, void* argument) { g_calls.emplace_back(result, argument); }
void* Arg(intptr_t value) { return reinterpret_cast<void*>(value); }

// A context whose load answers as told and may unload itself from inside the
// read, as the main thread would while the loading thread is busy.
class FAKE_CONTEXT : public KZRESOURCECONTEXT {
public:
    int Unload() override {
        ++unloads;
        return unload_answer;
    }
    int Load(string_crc, const kzwchar*, KZRESOURCEALLOCATOR_SENTINEL*, KZRESOURCEALLOCATOR_SENTINEL*,
             KZRESOURCEHANDLER_SENTINEL*, KZRESOURCEHANDLER_SENTINEL*, void*, uint64_t, int32_t, string_crc, int,
             KZASYNCTHREAD_REQUEST*) override {
        ++loads;
        if (manager_during_load) unload_during_load = manager_during_load->UnloadContext(this, nullptr, Record, Arg(9));
        return load_answer;
    }
    int load_answer = 1;
    int unload_answer = 1;
    int loads = 0;
    int unloads = 0;
    KZCONTEXTMANAGER* manager_during_load = nullptr;
    int unload_during_load = 0;
};

class ContextManager : public ::testing::Test {
protected:
    ContextManager() { g_calls.clear(); }
    KZCONTEXTMANAGER_REQUEST* Queue(FAKE_CONTEXT* context, const char* name, intptr_t argument) {
        return manager_.LoadPackage(context, KZStringCrcConst(name), u"PKG:x.iff", nullptr, nullptr, -1, nullptr,
                                    Record, Arg(argument), 0, __LINE__);
    }
    KZCONTEXTMANAGER manager_;
};

TEST_F(ContextManager, CompletionsArriveInTheOrderTheReadsFinished) {
    FAKE_CONTEXT first, second;
    first.load_answer = 0;
    KZCONTEXTMANAGER_REQUEST* a = Queue(&first, "a", 1);
    KZCONTEXTMANAGER_REQUEST* b = Queue(&second, "b", 2);
    EXPECT_EQ(manager_.FindRequest(KZStringCrcConst("b")), b);
    ASSERT_TRUE(manager_.Execute(b));
    EXPECT_FALSE(manager_.Execute(b));
    ASSERT_TRUE(manager_.Execute(a));
    EXPECT_TRUE(g_calls.empty());
    manager_.Update();
    EXPECT_EQ(g_calls, (std::vector<CALL>{{0, Arg(2)}, {1, Arg(1)}}));
    EXPECT_EQ(manager_.CountRequests(), 0);
}

TEST_F(ContextManager, RefusesMissingContextOverlongPathAndAFullQueue) {
    FAKE_CONTEXT context;
    EXPECT_EQ(manager_.LoadPackage(nullptr, 1, u"PKG:x.iff", nullptr, nullptr, -1, nullptr, Record, nullptr, 0, 0),
              nullptr);
    std::u16string long_path(KZCONTEXTMANAGER_REQUEST::PathCapacity, u'a');
    EXPECT_EQ(manager_.LoadPackage(&context, 1, long_path.c_str(), nullptr, nullptr, -1, nullptr, Record, nullptr,
                                   0, 0),
              nullptr);
    for (int i = 0; i < KZCONTEXTMANAGER::RequestCapacity; ++i) ASSERT_NE(Queue(&context, "same", i), nullptr);
    EXPECT_EQ(Queue(&context, "same", -1), nullptr);
    manager_.WaitForAll();
    EXPECT_EQ(context.loads, KZCONTEXTMANAGER::RequestCapacity);
    EXPECT_EQ(manager_.CountRequests(), 0);
}

TEST_F(ContextManager, UnloadCancelsQueuedReadsOrUnloadsAtOnce) {
    FAKE_CONTEXT queued, loaded;
    Queue(&queued, "q", 1);
    EXPECT_EQ(manager_.UnloadContext(&queued, nullptr, Record, Arg(5)), 1);
    EXPECT_EQ(queued.loads, 0);
    EXPECT_EQ(queued.unloads, 0);
    loaded.unload_answer = 0;
    EXPECT_EQ(manager_.UnloadContext(&loaded, nullptr, Record, Arg(6)), 1);
    EXPECT_EQ(g_calls, (std::vector<CALL>{{2, Arg(5)}, {1, Arg(6)}}));
    EXPECT_EQ(manager_.CountRequests(), 0);
}

TEST_F(ContextManager, UnloadDuringTheReadFollowsItAndTheLoadIsNeverReported) {
    FAKE_CONTEXT context;
    context.manager_during_load = &manager_;
    ASSERT_TRUE(manager_.Execute(Queue(&context, "r", 1)));
    EXPECT_EQ(context.unload_during_load, 2);
    EXPECT_EQ(context.unloads, 0);
    manager_.Update();
    EXPECT_EQ(context.unloads, 1);
    EXPECT_EQ(g_calls, (std::vector<CALL>{{0, Arg(9)}}));
}

}  // namespace
