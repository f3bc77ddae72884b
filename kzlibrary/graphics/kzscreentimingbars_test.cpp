#include "kzlibrary/graphics/kzscreentimingbars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/jobgraph/kzjobgraph.h"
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

    workers[0].busy_ticks = 100;
    workers[0].total_ticks = 1000;
    KZScreen_UpdateTimingBars(1000);
    const KZTIMINGBAR_GRAPH* graph = KZScreen_GetTimingBars();
    EXPECT_EQ(graph->bar_count, 3) << "the first frame only records the counts";

    workers[0].busy_ticks = 400;
    workers[0].total_ticks = 2000;
    workers[1].total_ticks = 50;
    KZScreen_UpdateTimingBars(2000);
    ASSERT_EQ(graph->bar_count, 5 + fallback_workers);
    const KZTIMINGBAR& first = graph->bars[3];
    EXPECT_EQ(std::u16string(first.name), u"Jobs0");
    EXPECT_EQ(first.colour, 0xff004000u);
    EXPECT_EQ(first.total, 1000.0);
    ASSERT_EQ(first.segment_count, 1);
    EXPECT_EQ(first.segments[0].colour, 0x80404040u);
    EXPECT_EQ(first.segments[0].end, 700.0) << "the ticks it was not busy";
    EXPECT_EQ(std::u16string(graph->bars[4].name), u"Jobs1");
    EXPECT_EQ(graph->bars[4].total, 50.0);

    KZJobGraph_SetOverride(nullptr);
    jobs.workers = nullptr;  // not the graph's own: it must not stop them
    jobs.worker_count = 0;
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
