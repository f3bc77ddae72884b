#include "common/audio/audio.h"

#include <atomic>

namespace {
bool g_initialised = false;
std::atomic<int> g_update_pass_done{1};
float g_menu_time = 0.0f;
}  // namespace

int AUDIO::Init() {
    if (g_initialised) return 0;
    g_initialised = true;
    return 1;
}

bool AUDIO::IsInitialised() { return g_initialised; }

void AUDIO::Reset() {
    g_initialised = false;
    g_update_pass_done = 1;
    g_menu_time = 0.0f;
}

void Audio_SetUpdatePassDone(int done) { g_update_pass_done = done ? 1 : 0; }
int Audio_IsUpdatePassDone() { return g_update_pass_done; }

void Audio_UpdateFade(float) {}
void Audio_UpdateLoops(float) {}
void Audio_UpdateMenuTime(float dt) {
    if (g_initialised) g_menu_time += dt;
}
void Audio_DrawDebug() {}
