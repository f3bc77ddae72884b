#include "kzlibrary/graphics/kzscreenframe.h"

#include <atomic>
#include <new>

#include "kzlibrary/core/kzdonothing.h"
#include "kzlibrary/graphics/kzdisplaylistexec.h"
#include "kzlibrary/graphics/kzscreenbars.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "kzlibrary/graphics/kzscreenrecord.h"
#include "kzlibrary/graphics/kzscreentimingbars.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/thread/kzticks.h"

namespace {

constexpr float kForever = 3.4028235e38f;
constexpr float kMinimumFrameSeconds = 1.0f / 240.0f;
constexpr uint64_t kIdleSleepMicroseconds = 16666;

struct FrameState {
    KZSCREEN_SEAMS seams{};
    int32_t presentable_lists = 3;
    int32_t off_screen_lists = 4;
    uint64_t presentable_bytes = 0x180000;
    uint64_t off_screen_bytes = 0x40000;
    KZDISPLAYLIST_POOL* pool = nullptr;
    KZSCREEN_RENDERTHREAD* render_thread = nullptr;
    KZTEXTURE* colour_target = nullptr;
    KZTEXTURE* depth_target = nullptr;
    std::atomic<uint32_t> frame_thread{0};
    std::atomic<uint32_t> main_thread{0};
    uint64_t last_present_begin = 0;
    uint64_t last_measure = 0;
    float measured_frame_time = 0.0f;
    std::atomic<int32_t> present_interval{1};
    std::atomic<int> synchronous_submit{0};
    std::atomic<int> suspended{0};
    void (*suspend_callback)(void*) = nullptr;
    void* suspend_argument = nullptr;
    void (*resume_callback)(void*) = nullptr;
    void* resume_argument = nullptr;
};

FrameState g_screen;

uint64_t SecondsToTicks(float seconds) {
    return static_cast<uint64_t>(static_cast<double>(seconds) * static_cast<double>(KZSystem_GetTicksPerSecond()));
}


void RunAfterExecutionCallbacks(KZDISPLAYLIST* list) {
    KZDISPLAYLIST_CALLBACK_NODE* node = list->after_execution_callbacks;
    list->after_execution_callbacks = nullptr;
    for (; node; node = node->next) node->function(list, node->argument);
}

}  // namespace

KZSCREEN_RENDERTHREAD::KZSCREEN_RENDERTHREAD() : stop(0), frame_start_ticks(0), frame_interval_ticks(0) {
    KZCriticalSection_Init(&lock);
}

KZSCREEN_RENDERTHREAD::~KZSCREEN_RENDERTHREAD() {
    Close();
    KZCriticalSection_Delete(&lock);
}

int KZSCREEN_RENDERTHREAD::Run(int32_t, void*) {
    while (!stop) {
        const uint64_t pump_start = KZSystem_GetTicks();
        if (g_screen.seams.pump_messages) g_screen.seams.pump_messages();
        KZScreen_GetFrameTicks()->pump = KZSystem_GetTicks() - pump_start;
        if (!RenderFrame()) break;
    }
    return 0;
}

bool KZSCREEN_RENDERTHREAD::RenderFrame() {
    const bool minimised = g_screen.seams.is_minimised && g_screen.seams.is_minimised();
    if ((minimised || g_screen.suspended.load()) && !stop) {
        KZSystem_SleepMicroseconds(kIdleSleepMicroseconds);
        return true;
    }
    KZDISPLAYLIST* list = KZDisplayListPool_TakeNext();
    if (!list) {
        stop = 1;
        return false;
    }
    KZEvent_Wait(&list->jobs_done_event, KZ_WAIT_FOREVER);
    KZCriticalSection_Enter(&lock);
    const uint64_t now = KZSystem_GetTicks();
    const uint64_t minimum = SecondsToTicks(kMinimumFrameSeconds);
    if (frame_start_ticks && now - frame_start_ticks < minimum) {
        const uint64_t rest = minimum - (now - frame_start_ticks);
        KZSystem_SleepMicroseconds(rest * 1000000 / KZSystem_GetTicksPerSecond());
    }
    const uint64_t start = KZSystem_GetTicks();
    frame_interval_ticks = frame_start_ticks ? start - frame_start_ticks : 0;
    frame_start_ticks = start;
    KZSCREEN_FRAME_TICKS* ticks = KZScreen_GetFrameTicks();
    ticks->frame_interval = frame_interval_ticks;
    const uint64_t draw_ticks = KZDisplayList_GetExecState()->draw_ticks;
    const uint64_t execute_start = KZSystem_GetTicks();
    ticks->prepare = execute_start - start;
    // A list that overflowed its buffer is never executed: its commands may be cut short.
    if (!list->HasOverflowed()) {
        if (g_screen.seams.execute)
            g_screen.seams.execute(list);
        else
            KZDisplayList_ExecuteList(list);
    }
    // The list's pooled constant buffers are free again once it ran (the
    // executor may already have done so; doing it twice changes nothing).
    list->ReturnConstantBuffers();
    list->MarkExecuted();
    const uint64_t present_start = KZSystem_GetTicks();
    ticks->execute = present_start - execute_start;
    ticks->draw_calls = KZDisplayList_GetExecState()->draw_ticks - draw_ticks;
    if (list->present && g_screen.seams.present) g_screen.seams.present(list);
    ticks->present = KZSystem_GetTicks() - present_start;
    RunAfterExecutionCallbacks(list);
    KZCriticalSection_Leave(&lock);
    KZDisplayListPool_Release(list);
    return true;
}

void KZScreen_SetSeams(const KZSCREEN_SEAMS* seams) { g_screen.seams = seams ? *seams : KZSCREEN_SEAMS{}; }

void KZScreen_SetDisplayListCounts(int32_t presentable, int32_t off_screen) {
    if (presentable > 0) g_screen.presentable_lists = presentable;
    if (off_screen > 0) g_screen.off_screen_lists = off_screen;
}

int KZScreen_SetDisplayListSize(uint64_t bytes) {
    g_screen.presentable_bytes = bytes;
    return 1;
}

void KZScreen_SetTargets(KZTEXTURE* colour, KZTEXTURE* depth) {
    g_screen.colour_target = colour;
    g_screen.depth_target = depth;
}
KZTEXTURE* KZScreen_GetBackBuffer() { return g_screen.colour_target; }
KZTEXTURE* KZScreen_GetDepthBuffer() { return g_screen.depth_target; }

void KZScreen_StartRenderThread() {
    const uint32_t me = KZThread_GetCurrentId();
    g_screen.frame_thread.store(me);
    g_screen.main_thread.store(me);
    if (g_screen.pool) return;
    auto* pool = KZ_NEW(KZDISPLAYLIST_POOL)();
    KZDisplayListPool_CreateRow(pool, 0, g_screen.presentable_lists, g_screen.presentable_bytes);
    KZDisplayListPool_CreateRow(pool, 1, g_screen.off_screen_lists, g_screen.off_screen_bytes);
    auto* thread = KZ_NEW(KZSCREEN_RENDERTHREAD)();
    pool->device_lock = &thread->lock;
    g_screen.pool = pool;
    g_screen.render_thread = thread;
    KZDisplayListPool_SetActive(pool);
    KZDisplayList_SetBackBufferSource([](KZTEXTURE** colour, KZTEXTURE** depth) {
        *colour = g_screen.colour_target;
        *depth = g_screen.depth_target;
    });
    KZScreen_Get()->threaded_rendering.store(1);
    KZThread_Start(thread, "RenderThread", 0, nullptr, KZTHREAD_PRIORITY_ABOVE_NORMAL, 786432, 2, 0);
}

void KZScreen_StopRenderThread() {
    if (!g_screen.pool) return;
    KZDisplayListPool_PostRenderThreadCall(DoNothing, nullptr);
    g_screen.render_thread->Join(nullptr);
    g_screen.render_thread->Destroy(1);
    g_screen.render_thread = nullptr;
    KZScreen_Get()->threaded_rendering.store(0);
    KZDisplayListPool_SetActive(nullptr);
    KZDisplayList_SetBackBufferSource(nullptr);
    g_screen.pool->~KZDISPLAYLIST_POOL();
    KZHeap_Free(g_screen.pool);
    g_screen.pool = nullptr;
}

KZSCREEN_RENDERTHREAD* KZScreen_GetRenderThread() { return g_screen.render_thread; }
KZDISPLAYLIST_POOL* KZScreen_GetDisplayListPool() { return g_screen.pool; }
int32_t KZScreen_GetPresentableListCount() { return g_screen.presentable_lists; }
uint32_t KZScreen_GetFrameThreadId() { return g_screen.frame_thread.load(); }

void KZScreen_LockRenderThread() {
    if (g_screen.render_thread) KZCriticalSection_Enter(&g_screen.render_thread->lock);
}

void KZScreen_UnlockRenderThread() {
    if (g_screen.render_thread) KZCriticalSection_Leave(&g_screen.render_thread->lock);
}

namespace {

// Without vertical sync, presenting frames are at least the minimum interval apart.
void WaitForFrameStart() {
    const uint64_t minimum = SecondsToTicks(kMinimumFrameSeconds);
    while (g_screen.last_present_begin && KZSystem_GetTicks() - g_screen.last_present_begin < minimum)
        KZThread_Yield();
    g_screen.last_present_begin = KZSystem_GetTicks();
}

// The GPU's own frame-to-frame time when its timers have delivered one.
void MeasureFrameTime() {
    const float gpu_seconds = KZScreen_GetGpuFrameSeconds();
    if (gpu_seconds > 0.0f) {
        g_screen.measured_frame_time = gpu_seconds;
        return;
    }
    const uint64_t now = KZSystem_GetTicks();
    if (g_screen.last_measure)
        g_screen.measured_frame_time = static_cast<float>(now - g_screen.last_measure) * KZSystem_GetSecondsPerTick();
    g_screen.last_measure = now;
}

}  // namespace

int KZScreen_BeginFrame(int present, int run_hooks, float timeout_seconds) {
    const uint64_t frame_start = KZSystem_GetTicks();
    if (present) WaitForFrameStart();
    if (present && g_screen.seams.frame_start && KZThread_GetCurrentId() == g_screen.main_thread.load())
        g_screen.seams.frame_start();
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(present ? 0 : 1, timeout_seconds);
    if (!list) return 0;
    list->present = present ? 1 : 0;
    const bool timing = KZScreen_GetTimingBars()->enable != 0;
    // The first command of the list: the GPU's start stamp precedes all its work.
    if (present && timing) list->AddCall(&KZScreen_GpuTimerBegin, nullptr, 0);
    if (present) {
        g_screen.frame_thread.store(KZThread_GetCurrentId());
        MeasureFrameTime();
    }
    KZScreen_UpdateTimingBars(frame_start);
    if (present && run_hooks) KZScreen_RunFrameCallbacks();
    return 1;
}

void KZScreen_EndFrame(int present) {
    KZDISPLAYLIST_POOL* pool = KZDisplayListPool_GetActive();
    KZDISPLAYLIST* list = pool ? pool->current_list.load() : nullptr;
    if (!list) return;
    const bool finish = list->present && present;
    if (finish) KZScreen_RunSecondaryFrameCallbacks();
    KZSCREEN_FRAME_TICKS* ticks = KZScreen_GetFrameTicks();
    ticks->end_of_frame = KZSystem_GetTicks();
    list->SetSingleTexture(g_screen.colour_target, nullptr, 0, 0, 0);
    // Whatever view the game drew with, the overlay and the copy to the swap
    // chain draw in the target's own 2-D space.
    KZDisplayList_SetSceneView(list, KZSceneView_GetDefaultView());
    if (list->present) KZScreen_DrawOverlay();
    if (list->present && KZScreen_GetTimingBars()->enable) list->AddCall(&KZScreen_GpuTimerEnd, nullptr, 0);
    if (list->present && g_screen.seams.finish_frame) g_screen.seams.finish_frame(list);
    const int32_t stamp = list->stamp;
    KZDisplayListPool_Submit(list, 0);
    if (g_screen.synchronous_submit.load()) KZDisplayListPool_WaitForFence(stamp, kForever);
    ticks->submit = KZSystem_GetTicks();
}

void KZScreen_SetSynchronousSubmit(int synchronous) { g_screen.synchronous_submit.store(synchronous ? 1 : 0); }
float KZScreen_GetMeasuredFrameTime() { return g_screen.measured_frame_time; }

void KZScreen_SetPresentInterval(int32_t interval) { g_screen.present_interval.store(interval < 0 ? 0 : interval); }
int32_t KZScreen_GetPresentInterval() { return g_screen.present_interval.load(); }

void KZScreen_SetSuspendCallback(void (*function)(void*), void* argument) {
    g_screen.suspend_callback = function;
    g_screen.suspend_argument = argument;
}

void KZScreen_SetResumeCallback(void (*function)(void*), void* argument) {
    g_screen.resume_callback = function;
    g_screen.resume_argument = argument;
}

void KZScreen_Suspend() {
    if (g_screen.suspend_callback) g_screen.suspend_callback(g_screen.suspend_argument);
    g_screen.suspended.store(1);
}

void KZScreen_Resume() {
    g_screen.suspended.store(0);
    if (g_screen.resume_callback) g_screen.resume_callback(g_screen.resume_argument);
}
