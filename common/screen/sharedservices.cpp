#include "common/screen/sharedservices.h"

#include <algorithm>
#include <cmath>

#include "common/gameloader/loadinganimationmanager.h"
#include "common/input/controlbinding.h"
#include "common/main/main_boot.h"
#include "common/main/main_frame.h"
#include "common/menus/menustack.h"
#include "kzlibrary/math/kzmath_types.h"
#include "kzlibrary/scene/kzsceneview.h"
#include "kzlibrary/system/kzrandom.h"

namespace {
constexpr float kSharedWideLensFactor = 1.3333334f;
constexpr float kSharedNarrowLensFactor = 0.75f;
constexpr float kSharedTwoPi = 6.2831853f;
constexpr int32_t kSharedControllerCount = 10;

bool g_replay_viewing = false;
bool g_global_load_finished = false;
bool g_shape_overridden = false;
SCREEN_VIEW_SHAPE g_shape_override{};

bool SharedIsWideNotNarrowed() {
    const SCREEN_VIEW_SHAPE shape = ScreenView_GetShape();
    return shape.wide && !shape.narrowed;
}

float SharedUniformSigned(KZRANDOM* generator) {
    return KZRandom_ToUnitFloat(KZRandom_Next(generator)) * 2.0f - 1.0f;
}
}  // namespace

bool ReplayViewer_IsActive() { return g_replay_viewing; }
void ReplayViewer_SetActive(bool active) { g_replay_viewing = active; }

int32_t GlobalLoadMenu_OnEnter() {
    g_global_load_finished = false;
    return 0;
}

int32_t GlobalLoadMenu_OnUpdate() {
    g_global_load_finished = !LoadingAnimationManager_IsProcessing();
    Input_RestoreSavedControls();
    return 0;
}

bool GlobalLoadMenu_IsLoadFinished() { return g_global_load_finished; }

int32_t Menu_GetDialogController(const MENUKIT_MENU_STACK* stack) {
    if (!stack) return -1;
    const int32_t controller = stack->GetActiveController();
    return controller < kSharedControllerCount ? controller : -1;
}

int32_t Menu_GetDialogController() { return Menu_GetDialogController(Main_GetMainMenuStack()); }

SCREEN_VIEW_SHAPE ScreenView_GetShape() {
    if (g_shape_overridden) return g_shape_override;
    int wide = 0;
    int32_t width = 0, height = 0;
    Main_ReadDisplayInfo(&wide, &width, &height);
    const bool narrowed = width < height;
    return SCREEN_VIEW_SHAPE{wide != 0 && !narrowed, narrowed};
}

void ScreenView_OverrideShape(const SCREEN_VIEW_SHAPE* shape) {
    g_shape_overridden = shape != nullptr;
    if (shape) g_shape_override = *shape;
}

float ScreenView_GetLensScale(const KZSCENEVIEW* view) {
    const float lens = view->scale_x;
    return SharedIsWideNotNarrowed() ? lens * kSharedWideLensFactor : lens;
}

void ScreenView_SetLens(KZSCENEVIEW* view, float lens) {
    view->SetProjectionScale(SharedIsWideNotNarrowed() ? lens * kSharedNarrowLensFactor : lens, view->aspect);
}

void ScreenView_SetFieldOfView(KZSCENEVIEW* view, int32_t angle) {
    const float radians = static_cast<float>(angle) * kSharedTwoPi / 65536.0f;
    ScreenView_SetLens(view, 1.0f / std::tan(radians / 2.0f));
}

void Random_UnitVector(KZRANDOM* generator, KZVECTOR4* out) {
    const float z = 2.0f * KZRandom_ToUnitFloat(KZRandom_Next(generator)) - 1.0f;
    const uint32_t angle16 = static_cast<uint32_t>(KZRandom_Next(generator) & 0xFFFFu);
    const float angle = static_cast<float>(angle16) * kSharedTwoPi / 65536.0f;
    const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
    *out = KZVECTOR4{radius * std::cos(angle), radius * std::sin(angle), z, 0.0f};
}

float Random_Gaussian(KZRANDOM* generator, float mean, float deviation) {
    float u = 0.0f, v = 0.0f, s = 0.0f;
    do {
        u = SharedUniformSigned(generator);
        v = SharedUniformSigned(generator);
        s = u * u + v * v;
        // s of 0 would divide by zero below; draw again like any point outside the circle.
    } while (!(s < 1.0f) || s == 0.0f);
    return mean + deviation * u * std::sqrt(-2.0f * std::log(s) / s);
}
