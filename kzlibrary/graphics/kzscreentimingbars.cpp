#include "kzlibrary/graphics/kzscreentimingbars.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/jobgraph/kzjobgraph.h"
#include "kzlibrary/resource/kzresourcehandlerthread.h"
#include "kzlibrary/thread/kzasyncthread.h"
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
    uint64_t wait;
    uint64_t total;
};

// An asynchronous thread's busy ticks at the last frame start.
struct ThreadCounts {
    const KZASYNCTHREAD* thread;
    uint64_t busy;
};
constexpr int kMostTimedWorkers = 32;

struct TimingState {
    KZTIMINGBAR_GRAPH graph{};
    WorkerCounts workers[kMostTimedWorkers]{};
    ThreadCounts loading{};
    ThreadCounts handlers{};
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

// The update functions' ticks since the last frame, one segment each in the
// function's own colour (its priority word) after start; the markers of the
// update pass carry the marker colour and are left out. Every counter starts
// again from 0. Answers where the last segment ended.
double AddUpdateSegments(KZTIMINGBAR* bar, double start) {
    double end = start;
    KZLIBRARY::RECORD* record = KZLibrary_GetRecord();
    for (KZLIBRARY::UPDATE_FUNCTION* node = KZLibrary_BeginUpdateIteration(record); node != nullptr;
         node = KZLibrary_NextUpdateIteration(record, node)) {
        const auto colour = static_cast<uint32_t>(node->priority);
        const int64_t spent = node->accumulated_ticks;
        node->accumulated_ticks = 0;
        if (colour == static_cast<uint32_t>(KZLIBRARY::UPDATE_MARKER_PRIORITY) || spent <= 0) continue;
        end += double(spent);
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
        g_timing.loading = ThreadCounts{};
        g_timing.handlers = ThreadCounts{};
        return;
    }
    const uint64_t previous = t.previous_frame_start ? t.previous_frame_start : frame_start;
    const double seconds_per_tick = double(KZSystem_GetSecondsPerTick());
    if (KZTIMINGBAR* main = KZTimingBars_Add(&graph, "Main", 0xff008000u, seconds_per_tick)) {
        const double end_of_frame = t.end_of_frame > previous ? double(t.end_of_frame - previous) : 0.0;
        const double submit = t.submit > previous ? double(t.submit - previous) : end_of_frame;
        KZTimingBar_AddSegment(main, 0xff00ff00u, end_of_frame);
        KZTimingBar_AddSegment(main, 0xff008080u, submit);
        const double updates = AddUpdateSegments(main, submit);
        const double elapsed = double(KZSystem_GetTicks() - previous);
        // What no mark accounts for: the rest of the main thread's frame.
        if (elapsed > updates) KZTimingBar_AddSegment(main, 0xff800080u, elapsed);
        main->total = std::max(elapsed, updates);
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

void AddWorkerBars(const KZJOBGRAPH* jobs, int* slot) {
    const double seconds_per_tick = double(KZSystem_GetSecondsPerTick());
    for (int32_t i = 0; jobs->workers && i < jobs->worker_count && *slot < kMostTimedWorkers; ++i, ++*slot) {
        const KZJOBGRAPH_THREAD& worker = jobs->workers[i];
        WorkerCounts& previous = g_timing.workers[*slot];
        const WorkerCounts now{&worker, worker.GetWaitTicks(), worker.GetTotalTicks()};
        const bool seen = previous.worker == &worker;
        const WorkerCounts before = previous;
        previous = now;
        if (!seen) continue;
        const uint64_t total = now.total - before.total;
        const uint64_t waiting = std::min(now.wait - before.wait, total);
        char name[KZTIMINGBAR_NAME_LENGTH] = {};
        std::memcpy(name, worker.worker_name, std::min(sizeof worker.worker_name, sizeof name - 1));
        KZTIMINGBAR* bar = KZTimingBars_Add(&g_timing.graph, name, 0xff004000u, seconds_per_tick);
        if (!bar) return;
        KZTimingBar_AddSegment(bar, 0x80404040u, double(waiting));
        bar->total = double(total);
    }
}

// A bar of the thread's busy ticks this frame (less what others_ticks says
// was not its own), drawn from the second frame the thread is seen.
void AddAsyncThreadBar(const char* name, KZASYNCTHREAD* thread, ThreadCounts* previous, uint64_t not_its_own) {
    if (!thread) return;
    const uint64_t busy = thread->GetBusyTicks();
    const uint64_t own = busy > not_its_own ? busy - not_its_own : 0;
    const bool seen = previous->thread == thread;
    const uint64_t before = previous->busy;
    *previous = ThreadCounts{thread, own};
    if (!seen) return;
    KZTIMINGBAR* bar = KZTimingBars_Add(&g_timing.graph, name, 0xff004000u, double(KZSystem_GetSecondsPerTick()));
    if (bar) bar->total = double(own > before ? own - before : 0);
}

}  // namespace

void KZScreen_AddThreadTimingBars() {
    int slot = 0;
    const KZJOBGRAPH* in_use = KZJobGraph_GetGlobal();
    const KZJOBGRAPH* fallback = KZJobGraph_GetDefault();
    if (in_use) AddWorkerBars(in_use, &slot);
    if (fallback && fallback != in_use) AddWorkerBars(fallback, &slot);
    AddAsyncThreadBar("Loading", KZAsyncThread_GetGlobal(), &g_timing.loading, 0);
    AddAsyncThreadBar("InitD3D", KZResourceHandler_GetAsyncThread(), &g_timing.handlers,
                      KZResourceHandler_GetOwnTicks());
}
