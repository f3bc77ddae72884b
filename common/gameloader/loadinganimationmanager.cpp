#include "common/gameloader/loadinganimationmanager.h"

#include "common/main/loadingthread.h"

namespace {

int32_t g_start_count = 0;
int32_t g_mode = 0;
bool g_processing = false;
float g_progress = 1.0f;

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

void LoadingAnimationManager_Reset() {
    g_start_count = 0;
    g_mode = 0;
    g_processing = false;
    g_progress = 1.0f;
}
