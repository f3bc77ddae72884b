#include "kzlibrary/resource/kzresourcehandlerthread.h"

#include <gtest/gtest.h>

#include <thread>

#include "kzlibrary/thread/kzasyncthread.h"

namespace {

TEST(ResourceHandlerThread, OneThreadForEveryCallerAndNotTheGlobalOne) {
    KZASYNCTHREAD* seen[2] = {};
    std::thread first([&] { seen[0] = KZResourceHandler_GetAsyncThread(); });
    std::thread second([&] { seen[1] = KZResourceHandler_GetAsyncThread(); });
    first.join();
    second.join();
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(KZResourceHandler_GetAsyncThread(), seen[0]);
    EXPECT_NE(KZAsyncThread_GetGlobal(), seen[0]);
    EXPECT_TRUE(seen[0]->started);
}

}  // namespace
