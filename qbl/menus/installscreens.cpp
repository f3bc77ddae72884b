#include "qbl/menus/installscreens.h"

#include "common/kzui/kzui.h"
#include "common/kzui/spreadsheetregistry.h"
#include "common/main/main_frame.h"
#include "common/menus/layoutmenu.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "qbl/menus/elementhandler.h"
#include "qbl/menus/exhibitionstart.h"
#include "qbl/menus/startup.h"
#include "qbl/storyenvironment/storyscenes.h"

namespace {

constexpr uint32_t kInstallSource = KZStringCrcConst("installscreens");
constexpr string_crc kInstallVisibleKey = KZStringCrcConst("Visible");
constexpr string_crc kInstallShowEvent = KZStringCrcConst("Show");
constexpr int8_t kInstallOverlayLayer = static_cast<int8_t>(231 - 256);
constexpr int32_t kInstallOverlayFlags = 16;
constexpr int32_t kInstallLoadingContext = 12;
constexpr string_crc kInstallLeaveMenu = 0x2b33696au;
// The background's events that are its own and go no further.
constexpr string_crc kInstallBackgroundEvents[] = {0x78729da6u, 0x8f12debau, 0xf692b1e1u};

INSTALL_SCREENS_STATE g_install;

void InstallOverlaySetVisible(bool visible) {
    if (g_install.overlayRoot && g_install.overlayRoot->values)
        g_install.overlayRoot->values->SetValue(kInstallVisibleKey, KZUIVALUE::Int(visible ? 1 : 0));
}

void InstallOverlayHide() {
    InstallOverlaySetVisible(false);
    g_install.overlayHidden = 1;
}

void InstallStartGame(MENUKIT_MENU_STACK* stack, uint64_t) {
    Exhibition_Start(stack, g_install.startController, kInstallLoadingContext);
}

void InstallReturnToStart(MENUKIT_MENU_STACK*, uint64_t) {
    Startup_Reset(0);
    Menu_SwitchToMenuByName(Menu_GetInterface(), STARTUP_MENU_NAME);
}

void InstallStartPressed() {
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    g_install.startController = stack ? stack->GetActiveController() : 0;
    g_install.startCountdown = INSTALL_START_FRAMES;
    g_install.blinkTimer = INSTALL_PROMPT_SHOWN_SECONDS;
    g_install.installPromptShown = 0;
    InstallOverlayHide();
}

class GAMEINSTALLLANDING_GAMEEVENT_HANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("GAMEINSTALLLANDING_GAMEEVENT_HANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE&, const KZUIVALUE&, KZUIELEMENT*) override {
        switch (event.GetStringCrc()) {
            case INSTALL_EVENT_ANNOUNCE: InstallOverlay_Announce(); return 1;
            case INSTALL_EVENT_START: InstallStartPressed(); return 1;
            case INSTALL_EVENT_FRAME: {
                MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
                InstallLanding_Frame(stack, stack ? stack->frame_time : 0.0f);
                return 1;
            }
            case INSTALL_EVENT_LEAVE:
                if (!Startup_IsFinished()) Menu_QueueSwitchToMenuByName(kInstallLeaveMenu, kInstallSource, __LINE__);
                return 1;
            default: return 0;
        }
    }
};
GAMEINSTALLLANDING_GAMEEVENT_HANDLER g_install_landing_events;

class GAMEINSTALLLANDING_HANDLER final : public ELEMENT_HANDLER {
    KZ_CLASS("GAMEINSTALLLANDING_HANDLER", ELEMENT_HANDLER)
    bool HandlesElement(string_crc name, string_crc) override { return name == INSTALL_LANDING_NAME; }
    void Init(KZUIELEMENT*) override {
        KZUI_Get()->PrependGameEventHandler(&g_install_landing_events);
        Exhibition_SetUpTeams();
        if (g_install.overlayRoot && !Game_IsFullyInstalled()) {
            g_install.overlayHidden = 0;
            InstallOverlaySetVisible(true);
        }
        g_install.installPromptShown = 1;
        g_install.installLandingActive = 1;
        g_install.blinkTimer = INSTALL_PROMPT_SHOWN_SECONDS;
        g_install.startCountdown = 0;
    }
    void Deinit(KZUIELEMENT*) override {
        g_install.blinkTimer = INSTALL_PROMPT_SHOWN_SECONDS;
        g_install.installLandingActive = 0;
        g_install.installPromptShown = 1;
        g_install.startCountdown = 0;
        KZUI::RemoveHandler(&g_install_landing_events);
    }
};
GAMEINSTALLLANDING_HANDLER g_install_landing_handler;

class GAMEINSTALLOVERLAY_HANDLER final : public ELEMENT_HANDLER {
    KZ_CLASS("GAMEINSTALLOVERLAY_HANDLER", ELEMENT_HANDLER)
    bool HandlesElement(string_crc name, string_crc) override { return name == INSTALL_OVERLAY_NAME; }
    void Init(KZUIELEMENT* element) override {
        if (g_install.overlayHidden && element->values) element->values->SetValue(kInstallVisibleKey, KZUIVALUE::Int(0));
    }
    void Deinit(KZUIELEMENT*) override {}
};
GAMEINSTALLOVERLAY_HANDLER g_install_overlay_handler;

class GAMEINSTALLBACKGROUND_GAMEEVENT_HANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("GAMEINSTALLBACKGROUND_GAMEEVENT_HANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE&, const KZUIVALUE&, KZUIELEMENT*) override {
        for (string_crc own : kInstallBackgroundEvents)
            if (event.GetStringCrc() == own) return 1;
        return 0;
    }
};
GAMEINSTALLBACKGROUND_GAMEEVENT_HANDLER g_install_background_events;

class GAMEINSTALLBACKGROUND_HANDLER final : public ELEMENT_HANDLER {
    KZ_CLASS("GAMEINSTALLBACKGROUND_HANDLER", ELEMENT_HANDLER)
    bool HandlesElement(string_crc name, string_crc) override { return name == INSTALL_BACKGROUND_NAME; }
    void Init(KZUIELEMENT* element) override {
        KZUI_Get()->PrependGameEventHandler(&g_install_background_events);
        g_install.installBackgroundElement = element;
        g_install.backgroundSeen = 1;
    }
    void Deinit(KZUIELEMENT*) override {
        KZUI::RemoveHandler(&g_install_background_events);
        g_install.installBackgroundElement = nullptr;
    }
};
GAMEINSTALLBACKGROUND_HANDLER g_install_background_handler;

}  // namespace

INSTALL_SCREENS_STATE* InstallScreens_GetState() { return &g_install; }

void InstallScreens_ResetState() {
    KZUI::RemoveHandler(&g_install_landing_events);
    KZUI::RemoveHandler(&g_install_background_events);
    g_install = INSTALL_SCREENS_STATE{};
}

string_crc InstallScreens_GetLandingMenu() { return INSTALL_LANDING_NAME; }
bool InstallLanding_IsActive() { return g_install.installLandingActive != 0; }

void InstallScreens_PushBackgroundSheet() {
    if (g_install.backgroundSeen) return;
    Spreadsheet_SetActive(INSTALL_BACKGROUND_NAME, true);
    g_install.backgroundSheetShown = 1;
}

void InstallScreens_PopBackgroundSheet() {
    if (!g_install.backgroundSeen || !g_install.backgroundSheetShown) return;
    Spreadsheet_SetActive(INSTALL_BACKGROUND_NAME, false);
    g_install.backgroundSheetShown = 0;
}

void InstallOverlay_Show() {
    g_install.overlayRoot = nullptr;
    g_install.overlayHidden = 1;
    if (Game_IsFullyInstalled()) return;
    KZUIELEMENT* overlay = Menu_FindLayoutElement(INSTALL_OVERLAY_NAME);
    if (!overlay || KZUI_Get()->IsRoot(overlay)) return;
    g_install.overlayRoot = overlay;
    KZUI_Get()->PushRoot(overlay, kInstallOverlayLayer, kInstallOverlayFlags);
}

void InstallOverlay_Reveal() {
    if (!g_install.overlayRoot || Game_IsFullyInstalled()) return;
    g_install.overlayHidden = 0;
    InstallOverlaySetVisible(true);
}

void InstallOverlay_Announce() {
    if (g_install.overlayRoot && !g_install.overlayHidden)
        KZUI_Get()->SendEventToChildren(g_install.overlayRoot, kInstallShowEvent);
}

void InstallOverlay_HideWhenDone() {
    if (g_install.overlayRoot && !g_install.overlayHidden && Game_IsFullyInstalled()) InstallOverlayHide();
}

void InstallLanding_Frame(MENUKIT_MENU_STACK* stack, float frame_time) {
    if (stack && !stack->IsBusy() && Game_IsFullyInstalled() && g_install.startCountdown < 1) {
        Menu_QueueDeferredCall(Menu_GetInterface(), InstallReturnToStart, 0, kInstallSource, __LINE__);
        return;
    }
    if (g_install.startCountdown < 1) {
        g_install.blinkTimer -= frame_time;
        if (g_install.blinkTimer > 0.0f) return;
        g_install.installPromptShown = !g_install.installPromptShown;
        g_install.blinkTimer = g_install.installPromptShown ? INSTALL_PROMPT_SHOWN_SECONDS : INSTALL_PROMPT_HIDDEN_SECONDS;
        return;
    }
    if (--g_install.startCountdown > 0) return;
    if (Game_IsFullyInstalled())
        InstallOverlayHide();
    else
        InstallOverlay_Reveal();
    Menu_QueueDeferredCall(Menu_GetInterface(), InstallStartGame, 0, kInstallSource, __LINE__);
}
