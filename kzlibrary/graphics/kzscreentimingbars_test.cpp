#include "kzlibrary/graphics/kzscreentimingbars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/jobgraph/kzjobgraph.h"
#include "kzlibrary/thread/kzasyncthread.h"
#include "kzlibrary/thread/kzticks.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace rhi = plat::rhi;

namespace {

class TimingBars : public ::testing::Test {
protected:
    void TearDown() override {
        KZScreen_SetTimingBarsOn(false);
        KZScreen_UpdateTimingBars(0);
        KZScreen_ReleaseGpuTimers();
        KZGraphics_SetDevice(nullptr);
        *KZScreen_GetFrameTicks() = {};
    }
};

TEST_F(TimingBars, AtMostThirtyTwoBarsAndSegments) {
    KZTIMINGBAR_GRAPH graph{};
    for (int i = 0; i < KZTIMINGBAR_MAX_BARS; ++i) ASSERT_NE(KZTimingBars_Add(&graph, "Bar", 0xff000000u, 1.0), nullptr);
    EXPECT_EQ(KZTimingBars_Add(&graph, "One too many", 0xff000000u, 1.0), nullptr);
    EXPECT_EQ(graph.bar_count, KZTIMINGBAR_MAX_BARS);
    KZTIMINGBAR* bar = &graph.bars[0];
    for (int i = 0; i < KZTIMINGBAR_MAX_SEGMENTS + 3; ++i) KZTimingBar_AddSegment(bar, 1, double(i));
    EXPECT_EQ(bar->segment_count, KZTIMINGBAR_MAX_SEGMENTS);
}

TEST_F(TimingBars, OffBuildsNothing) {
    EXPECT_FALSE(KZScreen_IsTimingBarsCodeOn()) << "the overlay is off by default";
    KZScreen_SetTimingBarsOn(false);
    KZScreen_UpdateTimingBars(100);
    EXPECT_EQ(KZScreen_GetTimingBars()->bar_count, 0);
    EXPECT_EQ(KZScreen_GetFrameTicks()->previous_frame_start, 100u);
    EXPECT_EQ(KZScreen_GetGpuFrameSeconds(), 0.0f) << "no GPU timers: frame time is measured on the processor";
}

TEST_F(TimingBars, OnBuildsMainGpuAndRenderThreadBarsInOrder) {
    KZScreen_SetTimingBarsOn(true);
    KZSCREEN_FRAME_TICKS* ticks = KZScreen_GetFrameTicks();
    ticks->previous_frame_start = 1000;
    ticks->end_of_frame = 1600;
    ticks->submit = 1700;
    ticks->execute = 40;
    ticks->prepare = 5;
    ticks->pump = 3;
    ticks->draw_calls = 20;
    ticks->present = 7;
    ticks->frame_interval = 10;
    ticks->gpu_frame = 123;
    ticks->gpu_frequency = 1000;
    KZScreen_UpdateTimingBars(2000);
    const KZTIMINGBAR_GRAPH* graph = KZScreen_GetTimingBars();
    ASSERT_EQ(graph->bar_count, 3);
    EXPECT_EQ(std::u16string(graph->bars[0].name), u"Main");
    EXPECT_EQ(graph->bars[0].colour, 0xff008000u);
    EXPECT_EQ(graph->bars[0].segments[0].end, 600.0);
    EXPECT_EQ(graph->bars[0].segments[1].end, 700.0);
    EXPECT_EQ(std::u16string(graph->bars[1].name), u"Gpu");
    EXPECT_DOUBLE_EQ(graph->bars[1].seconds_per_tick, 0.001);
    EXPECT_EQ(graph->bars[1].total, 123.0);
    const KZTIMINGBAR& render = graph->bars[2];
    EXPECT_EQ(std::u16string(render.name), u"DrawD3D");
    ASSERT_EQ(render.segment_count, 5);
    const uint32_t colours[5] = {0xff0000ffu, 0xff400000u, 0xff400040u, 0x80000040u, 0x80404040u};
    const double ends[5] = {40, 45, 48, 68, 75};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(render.segments[i].colour, colours[i]) << i;
        EXPECT_EQ(render.segments[i].end, ends[i]) << i;
    }
    EXPECT_EQ(render.total, 75.0) << "the larger of the frame interval and the sum";
    EXPECT_EQ(ticks->previous_frame_start, 2000u);
}

TEST_F(TimingBars, JobGraphWorkersGetABarFromTheSecondFrameOn) {
    // Two workers that never run: their counts are set by hand.
    KZJOBGRAPH jobs;
    KZJOBGRAPH_THREAD workers[2];
    std::strcpy(workers[0].worker_name, "Jobs0");
    std::strcpy(workers[1].worker_name, "Jobs1");
    jobs.workers = workers;
    jobs.worker_count = 2;
    KZJobGraph_SetOverride(&jobs);
    const KZJOBGRAPH* fallback = KZJobGraph_GetDefault();
    const int32_t fallback_workers = fallback && fallback != &jobs ? fallback->worker_count : 0;
    KZScreen_SetTimingBarsOn(true);

    workers[0].wait_ticks = 900;
    workers[0].total_ticks = 1000;
    KZScreen_UpdateTimingBars(1000);
    const KZTIMINGBAR_GRAPH* graph = KZScreen_GetTimingBars();
    EXPECT_EQ(graph->bar_count, 3) << "the first frame only records the counts";

    workers[0].wait_ticks = 1600;
    workers[0].total_ticks = 2000;
    workers[1].total_ticks = 50;
    KZScreen_UpdateTimingBars(2000);
    // The workers, then the two asynchronous threads.
    ASSERT_EQ(graph->bar_count, 5 + fallback_workers + 2);
    const KZTIMINGBAR& first = graph->bars[3];
    EXPECT_EQ(std::u16string(first.name), u"Jobs0");
    EXPECT_EQ(first.colour, 0xff004000u);
    EXPECT_EQ(first.total, 1000.0);
    ASSERT_EQ(first.segment_count, 1);
    EXPECT_EQ(first.segments[0].colour, 0x80404040u);
    EXPECT_EQ(first.segments[0].end, 700.0) << "the ticks it waited this frame";
    EXPECT_EQ(std::u16string(graph->bars[4].name), u"Jobs1");
    EXPECT_EQ(graph->bars[4].total, 50.0);

    KZJobGraph_SetOverride(nullptr);
    jobs.workers = nullptr;  // not the graph's own: it must not stop them
    jobs.worker_count = 0;
}

// An update function that only carries ticks and a colour (its priority word).
class TIMED_UPDATE final : public KZLIBRARY::UPDATE_FUNCTION {
    KZ_CLASS("TIMED_UPDATE", KZLIBRARY::UPDATE_FUNCTION)
    void Update() override {}
};

TEST_F(TimingBars, TheMainBarShowsEachUpdateFunctionsTicksInItsColour) {
    KZScreen_SetTimingBarsOn(true);
    KZScreen_UpdateTimingBars(1000);  // starts every update function's count afresh
    TIMED_UPDATE a, b;
    KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), &a, static_cast<int32_t>(0xff112233u));
    KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), &b, KZLIBRARY::UPDATE_MARKER_PRIORITY);
    a.accumulated_ticks = 40;
    b.accumulated_ticks = 55;
    KZSCREEN_FRAME_TICKS* ticks = KZScreen_GetFrameTicks();
    ticks->previous_frame_start = 1000;
    ticks->end_of_frame = 1600;
    ticks->submit = 1700;
    KZScreen_UpdateTimingBars(2000);
    KZLibrary_RemoveUpdateFunction(KZLibrary_GetRecord(), &a);
    KZLibrary_RemoveUpdateFunction(KZLibrary_GetRecord(), &b);
    const KZTIMINGBAR& main = KZScreen_GetTimingBars()->bars[0];
    ASSERT_GE(main.segment_count, 3);
    EXPECT_EQ(main.segments[2].colour, 0xff112233u) << "A right after the two fixed segments";
    EXPECT_EQ(main.segments[2].end, 740.0);
    for (int32_t i = 3; i < main.segment_count; ++i) EXPECT_NE(main.segments[i].colour, 0xffff00ffu) << i;
    EXPECT_EQ(a.accumulated_ticks, 0) << "the count starts again for the next frame";
    EXPECT_GE(main.total, 740.0);
}

TEST_F(TimingBars, LoadingAndInitBarsTotalTheirThreadsBusyTicksOfTheFrame) {
    KZScreen_SetTimingBarsOn(true);
    KZJOBGRAPH none;
    KZJobGraph_SetOverride(&none);
    KZScreen_UpdateTimingBars(1000);
    KZASYNCTHREAD* loading = KZAsyncThread_GetGlobal();
    ASSERT_NE(loading, nullptr);
    const uint64_t before = loading->GetBusyTicks();
    KZScreen_UpdateTimingBars(2000);
    const uint64_t after = loading->GetBusyTicks();
    KZJobGraph_SetOverride(nullptr);
    const KZTIMINGBAR_GRAPH* graph = KZScreen_GetTimingBars();
    const KZJOBGRAPH* fallback = KZJobGraph_GetDefault();
    const int32_t first = 3 + (fallback ? fallback->worker_count : 0);
    ASSERT_EQ(graph->bar_count, first + 2);
    EXPECT_EQ(std::u16string(graph->bars[first].name), u"Loading");
    EXPECT_EQ(std::u16string(graph->bars[first + 1].name), u"InitD3D");
    EXPECT_EQ(graph->bars[first].colour, 0xff004000u);
    EXPECT_LE(graph->bars[first].total, double(after - before));
}

TEST(JobGraphThreadTicks, ARunningWaitCountsUnlessTheStateWordHasExactlyOneBit) {
    KZJOBGRAPH_THREAD worker;
    worker.wait_ticks = 100;
    worker.total_ticks = 1000;
    EXPECT_EQ(worker.GetWaitTicks(), 100u) << "outside a wait only the accumulated ticks";
    EXPECT_EQ(worker.GetTotalTicks(), 1000u);
    const uint64_t start = KZSystem_GetTicks() - 500;
    worker.interval_start = start;
    EXPECT_GE(worker.GetWaitTicks(), 600u);
    EXPECT_GE(worker.GetTotalTicks(), 1500u);
    struct CASE {
        uint32_t state;
        bool counts;
    };
    for (CASE c : {CASE{KZJOBGRAPH_THREAD_PAUSED, false}, CASE{KZJOBGRAPH_THREAD_STOPPING, false},
                   CASE{KZJOBGRAPH_THREAD_PAUSED | KZJOBGRAPH_THREAD_STOPPING, true}}) {
        worker.state = c.state;
        EXPECT_EQ(worker.GetWaitTicks() > 100u, c.counts) << c.state;
    }
}

// Each set is read when the ring comes back to it, eight frames later.
TEST_F(TimingBars, GpuTimesArriveEightFramesLater) {
    std::unique_ptr<rhi::Device> device;
    ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &device), rhi::Status::kOk);
    KZGraphics_SetDevice(device.get());
    KZScreen_CreateGpuTimers();
    for (int frame = 0; frame < 8; ++frame) {
        KZScreen_GpuTimerBegin(nullptr);
        KZScreen_GpuTimerEnd(nullptr);
    }
    EXPECT_EQ(KZScreen_GetFrameTicks()->gpu_frame, 0u);
    KZScreen_GpuTimerBegin(nullptr);
    EXPECT_GT(KZScreen_GetFrameTicks()->gpu_frame, 0u);
    EXPECT_EQ(KZScreen_GetFrameTicks()->gpu_frequency, 1000000000u);
    KZScreen_GpuTimerEnd(nullptr);
    KZScreen_GpuTimerBegin(nullptr);
    EXPECT_GT(KZScreen_GetFrameTicks()->gpu_frame_to_frame, 0u);
    EXPECT_GT(KZScreen_GetGpuFrameSeconds(), 0.0f);
    KZScreen_GpuTimerEnd(nullptr);
    KZScreen_ReleaseGpuTimers();
    EXPECT_EQ(rhi::AsTraceDevice(device.get())->LiveObjectCount(), 0u);
}

}  // namespace
