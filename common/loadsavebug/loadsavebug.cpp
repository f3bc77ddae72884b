#include "common/loadsavebug/loadsavebug.h"

#include <algorithm>

#include "common/datastore/gamedatastore.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuielementresource.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/graphics/kzscreenbars.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

constexpr float kLoadProgressSeconds = 1.5f;
constexpr string_crc kElementName = KZStringCrcConst("LoadSaveBug");
constexpr string_crc kElementResolve = KZStringCrcConst("DRAM");
constexpr string_crc kShowEvent = KZStringCrcConst("Show");
constexpr float kViewWidth = 1152.0f;
constexpr float kViewHeight = 480.0f;

struct LOADSAVEBUG_STATE {
    bool active = false;
    bool requestsEnabled = true;
    float loadTimer = 0.0f;
    float saveTimer = 0.0f;
    float busyTimer = 0.0f;
    int32_t kind = LOADSAVEBUG_KIND_NONE;
    float alpha = 0.0f;
    int32_t progress = -1;
    KZUIELEMENT* element = nullptr;
    int32_t skippedPushes = 0;
    LOADSAVEBUG_BUILTIN_BOX box{};
};

LOADSAVEBUG_STATE g_state;

// "LOAD_SAVE" writes the current kind's text; "PROGRESS" the percentage
// text while a percentage is set.
class LOAD_SAVE_BUG_TEXT_HANDLER : public KZLOCALIZE_PARAMETER_HANDLER {
public:
    explicit LOAD_SAVE_BUG_TEXT_HANDLER(string_crc token) : KZLOCALIZE_PARAMETER_HANDLER(token) {}
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer, const kzwchar**) override {
        if (!buffer) return;
        if (token_hash == KZStringCrcConst("LOAD_SAVE")) {
            KZLocalize_AppendText(buffer, LoadSaveBug_GetKindTextId(g_state.kind), nullptr);
        } else if (g_state.progress >= 0) {
            const int32_t percent = g_state.progress;
            KZLocalize_AppendText(buffer, LOADSAVEBUG_TEXT_PROGRESS, KZFormatArgs(percent));
        }
    }
};

LOAD_SAVE_BUG_TEXT_HANDLER& LoadSaveHandler() {
    static LOAD_SAVE_BUG_TEXT_HANDLER handler(KZStringCrcConst("LOAD_SAVE"));
    return handler;
}
LOAD_SAVE_BUG_TEXT_HANDLER& ProgressHandler() {
    static LOAD_SAVE_BUG_TEXT_HANDLER handler(KZStringCrcConst("PROGRESS"));
    return handler;
}

// Counts a timer down; answers whether it was running at this step.
bool CountDown(float* timer, float dt) {
    if (*timer <= 0.0f) return false;
    *timer = std::max(0.0f, *timer - dt);
    return true;
}

bool AnyTimerRuns() { return g_state.loadTimer > 0.0f || g_state.saveTimer > 0.0f || g_state.busyTimer > 0.0f; }

void ShowElement() {
    KZUI* ui = KZUI_Get();
    if (ui->IsRoot(g_state.element)) {
        // Still on screen from the last showing: pushing it again would
        // stack a second root.
        ++g_state.skippedPushes;
        return;
    }
    ui->PushRoot(g_state.element, LOADSAVEBUG_UI_LAYER, 0);
    ui->SendEvent(g_state.element, kShowEvent);
}

void DrawBuiltInBox() {
    LOADSAVEBUG_BUILTIN_BOX& box = g_state.box;
    box = {480.0f, 400.0f, 160.0f, 40.0f, 10.0f, 0x4a4028u, 0, 0, 490.0f, 410.0f, 0.5f, 9, box.drawCount + 1};
    box.alpha = static_cast<uint32_t>(g_state.alpha * 255.0f);
    box.textId = LoadSaveBug_GetKindTextId(g_state.kind);
    const KZSCREEN_RECTANGLE rectangle{box.x, box.y, box.x + box.width, box.y + box.height,
                                       (box.alpha << 24) | box.rgb};
    KZScreen_DrawRectangles(&rectangle, 1, kViewWidth, kViewHeight, box.depth);
}

}  // namespace

void LoadSaveBug_InitModule() {
    g_state.active = true;
    g_state.kind = LOADSAVEBUG_KIND_NONE;
    g_state.loadTimer = g_state.saveTimer = g_state.busyTimer = 0.0f;
    g_state.alpha = 0.0f;
    g_state.progress = -1;
    g_state.requestsEnabled = true;
    g_state.element = static_cast<KZUIELEMENT*>(KZUI_FindContextResource(kElementResolve, kElementName, kElementResolve));
    if (!LoadSaveHandler().IsLinked()) LoadSaveHandler().Register();
    if (!ProgressHandler().IsLinked()) ProgressHandler().Register();
}

void LoadSaveBug_SetMinimumTime(float seconds) {
    if (g_state.requestsEnabled) g_state.loadTimer = seconds;
}

void LoadSaveBug_ShowLoadProgress(int32_t percent) {
    g_state.loadTimer = kLoadProgressSeconds;
    g_state.progress = std::clamp(percent, 0, 100);
}

void LoadSaveBug_ShowSave() { g_state.saveTimer = LOADSAVEBUG_SAVE_SECONDS; }
void LoadSaveBug_ShowBusy() { g_state.busyTimer = LOADSAVEBUG_BUSY_SECONDS; }

bool LoadSaveBug_EnableRequests(bool disable) {
    g_state.requestsEnabled = !disable;
    return g_state.requestsEnabled;
}

void LoadSaveBug_UpdateModule(float dt) {
    if (!g_state.active) return;
    if (GameDataStore_Get() && GameDataStore_Get()->IsWriting()) g_state.saveTimer = LOADSAVEBUG_SAVE_SECONDS;
    // Later kinds win: save over load, load over busy.
    if (CountDown(&g_state.busyTimer, dt)) g_state.kind = LOADSAVEBUG_KIND_BUSY;
    if (CountDown(&g_state.loadTimer, dt)) g_state.kind = LOADSAVEBUG_KIND_LOAD;
    if (CountDown(&g_state.saveTimer, dt)) g_state.kind = LOADSAVEBUG_KIND_SAVE;
    if (AnyTimerRuns()) {
        if (g_state.alpha == 0.0f && g_state.element) ShowElement();
        if (g_state.alpha < 1.0f) g_state.alpha = std::min(1.0f, g_state.alpha + dt);
        return;
    }
    if (g_state.alpha > 0.0f) {
        g_state.alpha -= dt;
        if (g_state.alpha <= 0.0f) {
            g_state.alpha = 0.0f;
            if (g_state.element) KZUI_Get()->PopRoot(g_state.element);
            g_state.progress = -1;
        }
    }
}

void LoadSaveBug_Draw() {
    if (!g_state.active || g_state.element) {
        KZUI_Get()->Render(nullptr, LOADSAVEBUG_UI_LAYER);
        return;
    }
    if (g_state.alpha > 0.0f) DrawBuiltInBox();
}

bool LoadSaveBug_IsActive() { return g_state.active; }
int32_t LoadSaveBug_GetKind() { return g_state.kind; }
float LoadSaveBug_GetAlpha() { return g_state.alpha; }
int32_t LoadSaveBug_GetProgress() { return g_state.progress; }

uint32_t LoadSaveBug_GetKindTextId(int32_t kind) {
    switch (kind) {
        case LOADSAVEBUG_KIND_LOAD: return LOADSAVEBUG_TEXT_LOAD;
        case LOADSAVEBUG_KIND_SAVE: return LOADSAVEBUG_TEXT_SAVE;
        case LOADSAVEBUG_KIND_BUSY: return LOADSAVEBUG_TEXT_BUSY;
        default: return 0;
    }
}

void LoadSaveBug_Reset() {
    if (LoadSaveHandler().IsLinked()) LoadSaveHandler().Unregister();
    if (ProgressHandler().IsLinked()) ProgressHandler().Unregister();
    g_state = LOADSAVEBUG_STATE{};
}

const LOADSAVEBUG_BUILTIN_BOX* LoadSaveBug_GetBuiltInBox() { return &g_state.box; }
int32_t LoadSaveBug_GetSkippedPushCount() { return g_state.skippedPushes; }
