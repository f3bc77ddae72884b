#include "kzlibrary/graphics/kzscreentimingbars.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/jobgraph/kzjobgraph.h"
#include "kzlibrary/thread/kzticks.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

constexpr int kTimerSets = 8;

struct TimerSet {
    rhi::Query start = rhi::Query::kNull;
    rhi::Query end = rhi::Query::kNull;
    rhi::Query disjoint = rhi::Query::kNull;
    bool Exists() const { return start != rhi::Query::kNull && end != rhi::Query::kNull && disjoint != rhi::Query::kNull; }
};

// A job-graph worker's counts at the last frame start.
struct WorkerCounts {
    const KZJOBGRAPH_THREAD* worker;
    uint64_t busy;
    uint64_t total;
};
constexpr int kMostTimedWorkers = 32;

struct TimingState {
    KZTIMINGBAR_GRAPH graph{};
    WorkerCounts workers[kMostTimedWorkers]{};
    KZSCREEN_FRAME_TICKS ticks{};
    TimerSet sets[kTimerSets];
    int ring = 0;
    uint64_t previous_gpu_start = 0;
    TimingState() { graph.show_gpu_idle = 1; }
};

TimingState g_timing;

constexpr string_crc kTimingBarsCode = KZStringCrcConst("KZSCREEN_TIMING_BARS");

class KZFEATURECODE_KZSCREEN_TIMING_BARS : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZSCREEN_TIMING_BARS", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZSCREEN_TIMING_BARS() { ConstructBool(kTimingBarsCode, 0); }
};

KZFEATURECODE_KZSCREEN_TIMING_BARS g_timing_bars_code;

}  // namespace

bool KZScreen_IsTimingBarsCodeOn() { return KZFeatureCode_GetList()->GetBool(kTimingBarsCode) != 0; }

KZTIMINGBAR_GRAPH* KZScreen_GetTimingBars() { return &g_timing.graph; }
void KZScreen_SetTimingBarsOn(bool on) { g_timing.graph.enable = on ? 1 : 0; }
KZSCREEN_FRAME_TICKS* KZScreen_GetFrameTicks() { return &g_timing.ticks; }

KZTIMINGBAR* KZTimingBars_Add(KZTIMINGBAR_GRAPH* graph, const char* name, uint32_t colour, double seconds_per_tick) {
    if (!graph || graph->bar_count >= KZTIMINGBAR_MAX_BARS) return nullptr;
    KZTIMINGBAR* bar = &graph->bars[graph->bar_count++];
    std::memset(bar, 0, sizeof *bar);
    for (int i = 0; name && name[i] && i < KZTIMINGBAR_NAME_LENGTH - 1; ++i) bar->name[i] = kzwchar(name[i]);
    bar->colour = colour;
    bar->seconds_per_tick = seconds_per_tick;
    return bar;
}

void KZTimingBar_AddSegment(KZTIMINGBAR* bar, uint32_t colour, double end) {
    if (!bar || bar->segment_count >= KZTIMINGBAR_MAX_SEGMENTS) return;
    bar->segments[bar->segment_count++] = {colour, end};
}

// ---------------------------------------------------------------- GPU timers

void KZScreen_CreateGpuTimers() {
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device) return;
    KZScreen_ReleaseGpuTimers();
    for (TimerSet& set : g_timing.sets) {
        device->CreateQuery({rhi::kQueryTimestamp, 0}, &set.start);
        device->CreateQuery({rhi::kQueryTimestamp, 0}, &set.end);
        device->CreateQuery({rhi::kQueryTimestampDisjoint, 0}, &set.disjoint);
    }
    g_timing.ring = 0;
}

void KZScreen_ReleaseGpuTimers() {
    rhi::Device* device = KZGraphics_GetDevice();
    for (TimerSet& set : g_timing.sets) {
        if (device) {
            for (rhi::Query query : {set.start, set.end, set.disjoint})
                if (query != rhi::Query::kNull) device->Release(query);
        }
        set = TimerSet{};
    }
}

void KZScreen_GpuTimerBegin(void*) {
    rhi::Device* device = KZGraphics_GetDevice();
    TimerSet& set = g_timing.sets[g_timing.ring];
    if (!device || !set.Exists()) return;
    rhi::Context& context = device->GetImmediateContext();
    uint64_t start = 0, end = 0;
    rhi::TimestampDisjointData disjoint{};
    const bool have_start = context.GetData(set.start, &start, sizeof start, rhi::kGetDataDoNotFlush) == rhi::Status::kOk;
    const bool have_end = context.GetData(set.end, &end, sizeof end, rhi::kGetDataDoNotFlush) == rhi::Status::kOk;
    const bool have_disjoint =
        context.GetData(set.disjoint, &disjoint, sizeof disjoint, rhi::kGetDataDoNotFlush) == rhi::Status::kOk;
    // A disjoint interval leaves the previous values in place: its stamps do
    // not share one clock.
    if (have_start && have_end && have_disjoint && !disjoint.disjoint) {
        g_timing.ticks.gpu_frame = end - start;
        g_timing.ticks.gpu_frequency = disjoint.frequency;
    }
    if (have_start) {
        if (g_timing.previous_gpu_start) g_timing.ticks.gpu_frame_to_frame = start - g_timing.previous_gpu_start;
        g_timing.previous_gpu_start = start;
    }
    context.Begin(set.disjoint);
    context.End(set.start);
}

void KZScreen_GpuTimerEnd(void*) {
    TimerSet& set = g_timing.sets[g_timing.ring];
    g_timing.ring = (g_timing.ring + 1) % kTimerSets;
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device || !set.Exists()) return;
    rhi::Context& context = device->GetImmediateContext();
    context.End(set.end);
    context.End(set.disjoint);
}

float KZScreen_GetGpuFrameSeconds() {
    const KZSCREEN_FRAME_TICKS& t = g_timing.ticks;
    if (!t.gpu_frame_to_frame || !t.gpu_frequency) return 0.0f;
    return float(double(t.gpu_frame_to_frame) / double(t.gpu_frequency));
}

// ---------------------------------------------------------------- bars

namespace {

// Segments one after another from start; answers where the last ended.
double Chain(KZTIMINGBAR* bar, double start, std::initializer_list<std::pair<uint32_t, uint64_t>> parts) {
    double end = start;
    for (const auto& [colour, ticks] : parts) {
        end += double(ticks);
        KZTimingBar_AddSegment(bar, colour, end);
    }
    return end;
}

}  // namespace

void KZScreen_UpdateTimingBars(uint64_t frame_start) {
    KZTIMINGBAR_GRAPH& graph = g_timing.graph;
    KZSCREEN_FRAME_TICKS& t = g_timing.ticks;
    graph.bar_count = 0;
    if (!graph.enable) {
        t.previous_frame_start = frame_start;
        // Counts kept from before would make one long frame when the bars return.
        std::fill(std::begin(g_timing.workers), std::end(g_timing.workers), WorkerCounts{});
        return;
    }
    const uint64_t previous = t.previous_frame_start ? t.previous_frame_start : frame_start;
    const double seconds_per_tick = double(KZSystem_GetSecondsPerTick());
    if (KZTIMINGBAR* main = KZTimingBars_Add(&graph, "Main", 0xff008000u, seconds_per_tick)) {
        const double end_of_frame = t.end_of_frame > previous ? double(t.end_of_frame - previous) : 0.0;
        const double submit = t.submit > previous ? double(t.submit - previous) : end_of_frame;
        KZTimingBar_AddSegment(main, 0xff00ff00u, end_of_frame);
        KZTimingBar_AddSegment(main, 0xff008080u, submit);
        main->total = std::max(double(KZSystem_GetTicks() - previous), submit);
    }
    if (KZTIMINGBAR* gpu = KZTimingBars_Add(&graph, "Gpu", 0xff800000u,
                                            t.gpu_frequency ? 1.0 / double(t.gpu_frequency) : 0.0)) {
        KZTimingBar_AddSegment(gpu, 0x80400040u, double(t.gpu_frame));
        if (graph.show_gpu_idle) KZTimingBar_AddSegment(gpu, 0x80404040u, double(t.gpu_frame));
        gpu->total = double(t.gpu_frame);
    }
    if (KZTIMINGBAR* render = KZTimingBars_Add(&graph, "DrawD3D", 0xff008000u, seconds_per_tick)) {
        const double sum = Chain(render, 0.0,
                                 {{0xff0000ffu, t.execute}, {0xff400000u, t.prepare}, {0xff400040u, t.pump},
                                  {0x80000040u, t.draw_calls}, {0x80404040u, t.present}});
        render->total = std::max(double(t.frame_interval), sum);
    }
    KZScreen_AddThreadTimingBars();
    t.previous_frame_start = frame_start;
}

namespace {

// Workers write their counts as they go; a frame-old value is good enough.
uint64_t ReadCount(const uint64_t& count) {
    return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(count)).load(std::memory_order_relaxed);
}

void AddWorkerBars(const KZJOBGRAPH* jobs, int* slot) {
    const double seconds_per_tick = double(KZSystem_GetSecondsPerTick());
    for (int32_t i = 0; jobs->workers && i < jobs->worker_count && *slot < kMostTimedWorkers; ++i, ++*slot) {
        const KZJOBGRAPH_THREAD& worker = jobs->workers[i];
        WorkerCounts& previous = g_timing.workers[*slot];
        const WorkerCounts now{&worker, ReadCount(worker.busy_ticks), ReadCount(worker.total_ticks)};
        const bool seen = previous.worker == &worker;
        const WorkerCounts before = previous;
        previous = now;
        if (!seen) continue;
        const uint64_t total = now.total - before.total;
        const uint64_t busy = std::min(now.busy - before.busy, total);
        char name[KZTIMINGBAR_NAME_LENGTH] = {};
        std::memcpy(name, worker.worker_name, std::min(sizeof worker.worker_name, sizeof name - 1));
        KZTIMINGBAR* bar = KZTimingBars_Add(&g_timing.graph, name, 0xff004000u, seconds_per_tick);
        if (!bar) return;
        KZTimingBar_AddSegment(bar, 0x80404040u, double(total - busy));
        bar->total = double(total);
    }
}

}  // namespace

void KZScreen_AddThreadTimingBars() {
    int slot = 0;
    const KZJOBGRAPH* in_use = KZJobGraph_GetGlobal();
    const KZJOBGRAPH* fallback = KZJobGraph_GetDefault();
    if (in_use) AddWorkerBars(in_use, &slot);
    if (fallback && fallback != in_use) AddWorkerBars(fallback, &slot);
}
