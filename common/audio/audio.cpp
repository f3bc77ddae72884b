#include "common/audio/audio.h"

#include <atomic>

#include "common/module/standin.h"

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

// No sound plays yet: no fade runs and no crowd or ambience loop turns
// (stand-ins until the audio engine is built).
void Audio_UpdateFade(float) { StandIn_NoteCall("Audio_UpdateFade"); }
void Audio_UpdateLoops(float) { StandIn_NoteCall("Audio_UpdateLoops"); }
void Audio_UpdateMenuTime(float dt) {
    if (g_initialised) g_menu_time += dt;
}
void Audio_DrawDebug() {}
