#include "qbl/gameloader/loadingscreens.h"

#include "common/gameloader/loadinganimationmanager.h"
#include "common/lockstep/lockstep.h"
#include "common/menus/menustack.h"
#include "kzlibrary/core/kzcrc.h"

namespace {

constexpr string_crc LOADINGSCREEN_MUSIC_SEQUENCE = 0x1971F8C2u;
constexpr string_crc LOADINGSCREEN_MUSIC_CAREER = 0xCBAAC709u;

// The simple screens differ from the base in their set-up and a few slots.
class LOADING_ANIMATION_GENERIC : public LOADING_ANIMATION {
public:
    LOADING_ANIMATION_GENERIC()
        : LOADING_ANIMATION({0, LOADINGSCREEN_MUSIC_SEQUENCE, 0, "DefaultLoadingScreen.iff", 0x326C6BC6u,
                             0x4B3095E9u, 3}) {}
    void Enter(MENUKIT_MENU_STACK* stack) override {
        LOADING_ANIMATION::Enter(stack);
        LoadingAnimationManager_SetOkToStart(1);
    }
    int32_t CanAdvance() override { return 1; }
};

class LOADING_ANIMATION_BLACKTOP : public LOADING_ANIMATION {
public:
    LOADING_ANIMATION_BLACKTOP()
        : LOADING_ANIMATION({0, LOADINGSCREEN_MUSIC_SEQUENCE, 1, "QblBlacktopLoading.iff", 0xA3749B3Bu,
                             0x1ADB2A9Du, 3}) {}
    void Enter(MENUKIT_MENU_STACK* stack) override {
        LOADING_ANIMATION::Enter(stack);
        LoadingAnimationManager_SetOkToStart(0);
    }
    void Update(MENUKIT_MENU_STACK* stack) override {
        LOADING_ANIMATION::Update(stack);
        if (LoadingAnimationManager_AreCharactersLoaded() ||
            LoadingAnimationManager_GetLoadState() == LOADINGANIMATION_ABORTING)
            LoadingAnimationManager_SetOkToStart(1);
    }
    int32_t CanAdvance() override { return 0; }
};

// The screen without a package: ok to start from its first frame, no fade.
class LOADING_ANIMATION_TESTSCREEN : public LOADING_ANIMATION {
public:
    LOADING_ANIMATION_TESTSCREEN()
        : LOADING_ANIMATION({0, LOADINGSCREEN_MUSIC_SEQUENCE, 0, nullptr, 0, 0x713FF282u, -1}) {}
    void Enter(MENUKIT_MENU_STACK* stack) override {
        LOADING_ANIMATION::Enter(stack);
        LoadingAnimationManager_SetOkToStart(1);
    }
    void Update(MENUKIT_MENU_STACK* stack) override {
        LOADING_ANIMATION::Update(stack);
        if (LoadingAnimationManager_AreCharactersLoaded() && !LoadingAnimationManager_IsWaitTextCleared())
            LoadingAnimationManager_ClearWaitText();
    }
    void BuildStateQueue() override {
        LOADING_ANIMATION::BuildStateQueue();
        RemoveState(LoadingAnimationManager_GetState(9));
    }
};

class LOADING_ANIMATION_ALLSTAR : public LOADING_ANIMATION {
public:
    LOADING_ANIMATION_ALLSTAR()
        : LOADING_ANIMATION({0, LOADINGSCREEN_MUSIC_SEQUENCE, 1, "AllStar_Loading.iff", 0x3FB93670u, 0xFA6BCC7Fu,
                             3}) {}
    void Enter(MENUKIT_MENU_STACK* stack) override {
        LOADING_ANIMATION::Enter(stack);
        LoadingAnimationManager_SetOkToStart(1);
    }
    int32_t CanAdvance() override { return contest_ == 0 || contest_ == 1 ? LOADING_ANIMATION::CanAdvance() : 0; }

private:
    int32_t contest_ = 0;
};

class LOADING_ANIMATION_FREEZE : public LOADING_ANIMATION {
public:
    LOADING_ANIMATION_FREEZE() : LOADING_ANIMATION({1, LOADINGSCREEN_MUSIC_CAREER, 1, nullptr, 0, 0, 3}) {}
    void Enter(MENUKIT_MENU_STACK* stack) override {
        LOADING_ANIMATION::Enter(stack);
        LoadingAnimationManager_SetOkToStart(0);
    }
    void Update(MENUKIT_MENU_STACK* stack) override {
        LOADING_ANIMATION::Update(stack);
        if (!LoadingAnimationManager_AreCharactersLoaded()) return;
        LoadingAnimationManager_ClearWaitText();
        LoadingAnimationManager_SetOkToStart(1);
    }
    int32_t CanAdvance() override { return 0; }
    void BuildStateQueue() override {
        LOADING_ANIMATION::BuildStateQueue();
        RemoveState(LoadingAnimationManager_GetState(9));
    }
};

bool LoadingScreen_AnyStartPressed() {
    for (int32_t slot = 0; slot < LOCKSTEP_SLOT_COUNT; ++slot)
        if (Lockstep_GetSlotPressedButtons(slot, 0) & LOADINGSCREEN_START_BUTTON) return true;
    return false;
}

}  // namespace

LOADING_ANIMATION_QBLTODAY::LOADING_ANIMATION_QBLTODAY()
    : LOADING_ANIMATION({1, LOADINGSCREEN_MUSIC_SEQUENCE, 0, "LoadingFlowSimplified.iff",
                         LOADINGSCREEN_QBLTODAY_CONTEXT, LOADINGSCREEN_QBLTODAY_LAYOUT, 0}) {}

void LOADING_ANIMATION_QBLTODAY::Enter(MENUKIT_MENU_STACK* stack) {
    LOADING_ANIMATION::Enter(stack);
    LoadingAnimationManager_SetOkToStart(0);
    panel_time_ = 0.0f;
    panel_switches_ = 0;
    finish_requested_ = 0;
}

void LOADING_ANIMATION_QBLTODAY::Exit(MENUKIT_MENU_STACK* stack) {
    LOADING_ANIMATION::Exit(stack);
    finish_requested_ = 0;
}

void LOADING_ANIMATION_QBLTODAY::BuildStateQueue() {
    LOADING_ANIMATION::BuildStateQueue();
    InsertStateBefore(LoadingAnimationManager_GetExtraState(1), LoadingAnimationManager_GetState(1));
}

void LOADING_ANIMATION_QBLTODAY::NextPanel() { ++panel_switches_; }

void LOADING_ANIMATION_QBLTODAY::Update(MENUKIT_MENU_STACK* stack) {
    if (!GetLayoutRoot()) {
        // Until its layout is shown the screen never lets the game start.
        LOADING_ANIMATION::Update(stack);
        LoadingAnimationManager_SetOkToStart(0);
        return;
    }
    LOADING_ANIMATION::Update(stack);
    panel_time_ += stack ? stack->frame_time : 0.0f;
    if (panel_time_ > LOADINGSCREEN_PANEL_TIME) {
        if (finish_requested_)
            LoadingAnimationManager_SetOkToStart(1);
        else
            NextPanel();
        panel_time_ = 0.0f;
    }
    if (!LoadingAnimationManager_AreCharactersLoaded() &&
        LoadingAnimationManager_GetLoadState() != LOADINGANIMATION_ABORTING)
        return;
    finish_requested_ = 1;
    LoadingAnimationManager_SetWaitText(LOADINGANIMATION_WAIT_TEXT_CHARACTERS_READY);
    // A local player starts the game with a press; without one the next
    // panel switch does.
    if (GetLocalPlayers() > 0 && !LoadingAnimationManager_IsOkToStart() && LoadingScreen_AnyStartPressed())
        LoadingAnimationManager_SetOkToStart(1);
}

float LoadingScreenStats_Ratio(float made, float attempted) { return attempted > 0.0f ? made / attempted : 0.0f; }

LOADING_ANIMATION* LoadingScreens_Create(int32_t kind) {
    switch (kind) {
    case 1: return new LOADING_ANIMATION_GENERIC();
    case 2: return new LOADING_ANIMATION_QBLTODAY();
    case 5: return new LOADING_ANIMATION_BLACKTOP();
    case 10: return new LOADING_ANIMATION_TESTSCREEN();
    case 11: return new LOADING_ANIMATION_ALLSTAR();
    case 12: return new LOADING_ANIMATION_FREEZE();
    default: return nullptr;
    }
}
