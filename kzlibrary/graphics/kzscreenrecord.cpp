#include "kzlibrary/graphics/kzscreenrecord.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/graphics/kzdisplayadapters.h"
#include "kzlibrary/graphics/kzscreenevents.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/graphics/kzwindow.h"
#include "kzlibrary/graphics/kzdebugtext.h"
#include "kzlibrary/graphics/kzdisplaylistpool.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/png/kzpng_draw.h"
#include "kzlibrary/report/kzreport.h"
#include "kzlibrary/scene/kzsceneview.h"
#include "kzlibrary/thread/kzthread.h"

namespace {

// The display event every listener hears when the program ends.
constexpr int kExitEvent = 3;

std::atomic<KZSCREEN*> g_recorded_screen{nullptr};

KZSCREEN* MakeRecord() {
    void* block = KZHeap_AllocateFrom(sizeof(KZSCREEN), KZHeap_GetGlobalHeap(), 0, KZ_FILE_HASH, __LINE__,
                                      alignof(KZSCREEN), 1);
    if (block == nullptr) return nullptr;
    std::memset(block, 0, sizeof(KZSCREEN));
    auto* screen = new (block) KZSCREEN();
    std::memset(&screen->display, 0, sizeof(screen->display));
    KZScreen_DefaultSettings(&screen->display.settings);
    screen->threaded_rendering = 0;
    screen->icon = nullptr;
    screen->exiting = 0;
    return screen;
}

// Made before the program's entry function runs, like every record the
// modules share through the boot record.
struct MAKE_AT_START {
    MAKE_AT_START() { KZScreen_Get(); }
} g_make_at_start;

}  // namespace

KZSCREEN* KZScreen_Get() {
    if (KZSCREEN* screen = g_recorded_screen.load()) return screen;
    KZBOOT_GLOBAL_MODULE_DATA* data = KZBoot_GetGlobalModuleData();
    KZSCOPEDLOCK hold(&data->lock);
    if (KZSCREEN* screen = g_recorded_screen.load()) return screen;
    auto* screen = static_cast<KZSCREEN*>(KZBoot_FindModuleEntry(KZBOOT_KEY_SCREEN));
    if (screen == nullptr) {
        screen = MakeRecord();
        if (screen == nullptr) return nullptr;
        KZBoot_AddModuleEntry(KZBOOT_KEY_SCREEN, screen);
    }
    g_recorded_screen.store(screen);
    return screen;
}

KZSCREEN* KZScreen_Instance() { return g_recorded_screen.load(); }

int32_t KZScreen_IsInitialized() { return KZScreen_Get()->display.startup_count > 0 ? 1 : 0; }

float KZScreen_GetFrameTime() { return KZScreen_Get()->display.refresh_period; }

uint32_t KZScreen_GetFeatureLevel() { return KZScreen_Get()->display.feature_level; }

KZSCREEN_SETTINGS* KZScreen_GetInfo() { return &KZScreen_Get()->display.settings; }

bool KZScreen_IsFrameThread() {
    if (KZScreen_Get()->threaded_rendering.load() == 0) return true;
    return KZThread_GetCurrentId() == KZScreen_GetFrameThreadId();
}

uint32_t KZScreen_CountAdapters() { return static_cast<uint32_t>(KZScreen_GetAdapterCount()); }

bool KZScreen_SetIcon(const KZSCREEN_ICON* icon) {
    KZSCREEN* screen = KZScreen_Get();
    if (icon == nullptr) {
        KZScreen_ResetWindowIcon();
        screen->icon = nullptr;
        return true;
    }
    if (!KZScreen_SetWindowIcon(icon->rgba, icon->width, icon->height)) return false;
    screen->icon = icon;
    return true;
}

KZDISPLAYLIST* KZScreen_RenderImages(const void* picture, uint64_t picture_size, const kzwchar* text, float x, float y,
                                     uint32_t value0, uint32_t value1) {
    constexpr float kForever = 3.4028235e38f;
    KZDISPLAYLIST* callers = KZDisplayList_TakeCurrent();
    const int32_t frames = KZScreen_GetPresentableListCount();
    for (int32_t frame = 0; frame < frames; ++frame) {
        if (!KZScreen_BeginFrame(1, 0, kForever)) break;
        KZSCENEVIEW pixels;
        KZSceneView_Init2D(&pixels, nullptr);
        KZScreen_SetSceneView(&pixels);
        if (picture) KZPng_DrawData(picture, picture_size, x, y, 1.0f, value0, value1);
        // 2-D views see depths from 0.95 on.
        if (text) KZDebugText_PrintWide(text, x, y, 1.0f, 0xffffffffu, 0, nullptr, nullptr, KZDEBUGTEXT_KEEP_Y_AXIS, 0);
        KZScreen_EndFrame(0);
    }
    KZScreen_WaitRenderThreadIdle();
    KZDisplayList_SetCurrent(callers);
    return callers;
}

KZDISPLAYLIST* KZScreen_RenderImageData(const void* picture, uint64_t picture_size, float x, float y,
                                        uint32_t value0, uint32_t value1) {
    return KZScreen_RenderImages(picture, picture_size, nullptr, x, y, value0, value1);
}

namespace {

// Reports still held go out before the process ends, but a report service
// that does not answer holds the exit back no longer than this.
constexpr auto kLongestReportWait = std::chrono::seconds(7);

void SendPendingReports() {
    KZReport_Flush();
    const auto start = std::chrono::steady_clock::now();
    while (KZReport_GetPendingCount(0) && std::chrono::steady_clock::now() - start < kLongestReportWait) {
        KZReport_ProcessPending();
        if (KZReport_GetPendingCount(0)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

void KZScreen_ExitProcess() {
    KZSCREEN* screen = KZScreen_Get();
    int32_t first = 0;
    if (!screen->exiting.compare_exchange_strong(first, 1)) return;
    KZScreen_SendEvent(kExitEvent, nullptr);
    KZScreen_Suspend();
    SendPendingReports();
    KZBOOT_GLOBAL_MODULE_DATA* data = KZBoot_GetGlobalModuleData();
    data->quit.store(1);
    KZBoot_RunTearDown();
    std::fflush(nullptr);
    _exit(data->exit_code.load());
}

void KZScreen_DriverCrash(const char* error_name) {
    std::fprintf(stderr, "KZScreen_DriverCrash: %s\n", error_name != nullptr ? error_name : "(unnamed)");
    std::fflush(nullptr);
    KZBOOT_GLOBAL_MODULE_DATA* data = KZBoot_GetGlobalModuleData();
    data->quit.store(1);
    // A lost device is a failure whatever exit code the program had set.
    int32_t code = data->exit_code.load();
    _exit(code != 0 ? code : 1);
}

KZSCREEN* KZScreen_DetachForTesting() {
    KZBOOT_GLOBAL_MODULE_DATA* data = KZBoot_GetGlobalModuleData();
    KZSCOPEDLOCK hold(&data->lock);
    KZSCREEN* screen = g_recorded_screen.exchange(nullptr);
    KZBoot_AddModuleEntry(KZBOOT_KEY_SCREEN, nullptr);
    return screen;
}

void KZScreen_RestoreForTesting(KZSCREEN* screen) {
    KZBOOT_GLOBAL_MODULE_DATA* data = KZBoot_GetGlobalModuleData();
    KZSCOPEDLOCK hold(&data->lock);
    KZBoot_AddModuleEntry(KZBOOT_KEY_SCREEN, screen);
    g_recorded_screen.store(screen);
}
