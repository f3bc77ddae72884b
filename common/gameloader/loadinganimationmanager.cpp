#include "common/gameloader/loadinganimationmanager.h"

#include "common/main/loadingthread.h"
#include "kzlibrary/module/kzlibrary_module.h"
#include "qbl/gameloader/loader.h"

namespace {

int32_t g_start_count = 0;
int32_t g_mode = 0;
bool g_processing = false;
float g_progress = 1.0f;
bool g_quit_requested = false;

}  // namespace

void LoadingAnimationManager_InitModule(int32_t mode) {
    if (g_start_count++ > 0) return;
    g_mode = mode;
}

bool LoadingAnimationManager_IsStarted() { return g_start_count > 0; }
int32_t LoadingAnimationManager_GetMode() { return g_mode; }
bool LoadingAnimationManager_IsProcessing() { return g_processing; }
void LoadingAnimationManager_Stop() { g_processing = false; }

void LoadingAnimationManager_UpdateProgressMeter() {
    if (g_start_count == 0) return;
    // The meter only knows busy or idle until loads report their sizes.
    g_progress = LoadingThread_Get()->IsIdle() ? 1.0f : 0.0f;
}

float LoadingAnimationManager_GetProgress() { return g_progress; }
void LoadingAnimationManager_Freeze() {}

int32_t LoadingAnimationManager_Process(int32_t) {
    g_processing = true;
    g_quit_requested = false;
    GAME_LOADER* loader = GameLoader_GetInstance();
    loader->Create();
    loader->StartLoad();
    // Every answer but 0 means not finished: a failed item delays the end
    // by one pass and the game then starts without its package.
    while (loader->Update() != 0) {
        if (KZLibrary_Update()) g_quit_requested = true;
    }
    g_processing = false;
    return 1;
}

void LoadingAnimationManager_Finish() { g_processing = false; }
bool LoadingAnimationManager_WasQuitRequested() { return g_quit_requested; }

void LoadingAnimationManager_Reset() {
    g_start_count = 0;
    g_mode = 0;
    g_processing = false;
    g_progress = 1.0f;
}
