#include "kzlibrary/graphics/kzscreenrecord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/graphics/kzscreenevents.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/report/kzreport.h"
#include "kzlibrary/report/kzreportbatch.h"

namespace {

TEST(KzScreenRecord, TheRecordIsMadeOnceOnFirstUseAndSharedThroughTheBootRecord) {
    KZSCREEN* running = KZScreen_DetachForTesting();
    ASSERT_NE(running, nullptr);  // made before the tests began
    EXPECT_EQ(KZScreen_Instance(), nullptr);
    EXPECT_EQ(KZBoot_FindModuleEntry(KZStringCrcConst("KZSCREEN")), nullptr);
    KZSCREEN* made = KZScreen_Get();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, running);
    EXPECT_EQ(KZScreen_Get(), made);
    EXPECT_EQ(KZScreen_Instance(), made);
    EXPECT_EQ(KZBoot_FindModuleEntry(KZStringCrcConst("KZSCREEN")), made);
    // A fresh record: no device yet, the default settings.
    EXPECT_EQ(KZScreen_IsInitialized(), 0);
    EXPECT_EQ(KZScreen_GetFeatureLevel(), 0u);
    EXPECT_EQ(KZScreen_GetInfo(), &made->display.settings);
    EXPECT_EQ(KZScreen_GetDisplay(), &made->display);
    KZScreen_RestoreForTesting(running);
    EXPECT_EQ(KZScreen_Instance(), running);
    EXPECT_EQ(KZBoot_FindModuleEntry(KZStringCrcConst("KZSCREEN")), running);
}

TEST(KzScreenRecord, EveryThreadIsTheFrameThreadWhileNoRenderThreadRuns) {
    ASSERT_EQ(KZScreen_GetRenderThread(), nullptr);
    bool elsewhere = false;
    std::thread other([&] { elsewhere = KZScreen_IsFrameThread(); });
    other.join();
    EXPECT_TRUE(elsewhere);
    EXPECT_TRUE(KZScreen_IsFrameThread());
    // With a render thread executing frames, only the frame's thread records.
    KZScreen_Get()->threaded_rendering = 1;
    other = std::thread([&] { elsewhere = KZScreen_IsFrameThread(); });
    other.join();
    KZScreen_Get()->threaded_rendering = 0;
    EXPECT_FALSE(elsewhere);
}

TEST(KzScreenRecord, ExitTellsTheListenersOnceAndEndsWithTheStoredCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static KZWINDOW_EVENT_LISTENER listener{};
            listener.callback = [](int event, const void*, KZWINDOW_EVENT_LISTENER*) {
                std::fprintf(stderr, "event %d\n", event);
            };
            KZScreen_AddEventListener(&listener);
            KZBoot_GetGlobalModuleData()->exit_code = 7;
            KZScreen_Get()->exiting = 1;  // an exit already under way: this call returns
            KZScreen_ExitProcess();
            std::fprintf(stderr, "returned\n");
            KZScreen_Get()->exiting = 0;
            KZScreen_ExitProcess();
        },
        ::testing::ExitedWithCode(7), "returned\nevent 3\n");
}

// Reports held when the process ends are sent first; the tear-down
// callbacks run after them, then the process ends with the stored code.
TEST(KzScreenRecord, ExitSendsTheHeldReportsThenRunsTheTearDown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            KZReport_ResetState();
            KZReport_SetMode(KZREPORT_WORD_BATCH);
            KZReport_GetState()->batch.SetUploader(
                [](const KZREPORT_BATCH_RECORD*, int32_t count, void*) -> KZRESULT {
                    std::fprintf(stderr, "uploaded %d\n", count);
                    return KZRESULT_SUCCESS;
                },
                nullptr);
            KZReport_AddToBatch(1, 2, KZREPORT_WORD_HIGH, u"Update", u"a.cpp", 3, nullptr);
            KZReport_AddToBatch(1, 2, KZREPORT_WORD_HIGH, u"Update", u"a.cpp", 4, nullptr);
            KZBoot_AddTearDown([](void*) { std::fprintf(stderr, "torn down\n"); }, nullptr);
            KZBoot_GetGlobalModuleData()->exit_code = 5;
            KZScreen_ExitProcess();
        },
        ::testing::ExitedWithCode(5), "uploaded 2\ntorn down\n");
}

TEST(KzScreenRecord, ADriverCrashEndsTheProcessWithAFailure) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            KZBoot_GetGlobalModuleData()->exit_code = 0;
            KZScreen_DriverCrash("DXGI_ERROR_DEVICE_REMOVED");
        },
        ::testing::ExitedWithCode(1), "DXGI_ERROR_DEVICE_REMOVED");
}

}  // namespace
