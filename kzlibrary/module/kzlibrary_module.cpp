// Start-up of the engine library: its own init node, the one-time start of the
// core modules and the per-frame update pass.
#include "kzlibrary/module/kzlibrary_module.h"

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kzscreen.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/input/kzcontroller.h"
#include "kzlibrary/jobgraph/kzjobgraph.h"
#include "kzlibrary/report/kzreport.h"
#include "kzlibrary/scene/kzsceneview.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

bool g_started = false;
int32_t g_init_calls = 0;

// Every run of the process draws the same sequence until a game seeds anew.
void SeedRandomWithOne() { KZRandom_Seed(1u); }

void StartScreen() { KZScreen_Init(); }

constexpr KZLIBRARY_STARTUP_FUNCTION kDefaultStartups[KZLIBRARY_STARTUP_STEP_COUNT] = {
    &SeedRandomWithOne, &KZController_InitModule, &StartScreen, &KZTexture_InitModule, &DrawPrim_Init, &KZSceneView_InitModule,
    &KZJobGraph_NoteModuleStart, &KZReport_InitModule,
};

KZLIBRARY_STARTUP_FUNCTION g_startups[KZLIBRARY_STARTUP_STEP_COUNT] = {
    kDefaultStartups[0], kDefaultStartups[1], kDefaultStartups[2], kDefaultStartups[3],
    kDefaultStartups[4], kDefaultStartups[5], kDefaultStartups[6], kDefaultStartups[7],
};

bool IsStep(KZLIBRARY_STARTUP_STEP step) { return step >= 0 && step < KZLIBRARY_STARTUP_STEP_COUNT; }

}  // namespace

void KZLibrary_InitModule() { g_started = true; }

bool KZLibrary_IsStarted() { return g_started; }

KZ_REGISTER_INIT_FUNCTION(KZLibrary_InitModule, 0);

int KZLibrary_SetStartupFunction(KZLIBRARY_STARTUP_STEP step, KZLIBRARY_STARTUP_FUNCTION function) {
    if (!IsStep(step)) return 0;
    g_startups[step] = function;
    return 1;
}

KZLIBRARY_STARTUP_FUNCTION KZLibrary_GetDefaultStartupFunction(KZLIBRARY_STARTUP_STEP step) {
    return IsStep(step) ? kDefaultStartups[step] : nullptr;
}

int KZLibrary_Init() {
    if (g_init_calls++ > 0) return 0;
    for (KZLIBRARY_STARTUP_FUNCTION startup : g_startups)
        if (startup) startup();
    return 1;
}

int KZLibrary_Update() {
    KZLibrary_RunUpdateFunctions(KZLibrary_GetRecord());
    return KZBoot_GetGlobalModuleData()->quit.load() != 0 ? 1 : 0;
}

void KZLibrary_ResetStartup() {
    g_init_calls = 0;
    for (int32_t i = 0; i < KZLIBRARY_STARTUP_STEP_COUNT; ++i) g_startups[i] = kDefaultStartups[i];
}
