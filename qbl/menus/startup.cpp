#include "qbl/menus/startup.h"

#include <cstring>

#include "common/audio/gameservices.h"
#include "common/datastore/gamedatastore_saves.h"
#include "common/datastore/savekinds.h"
#include "common/kzui/kzui.h"
#include "common/main/datareload.h"
#include "common/main/main_frame.h"
#include "common/menus/dialog.h"
#include "common/menus/layoutmenu.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "common/online/online.h"
#include "common/online/onlineactions.h"
#include "common/online/signin.h"
#include "common/settings/settingsref.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "kzlibrary/report/kzdebugmessage.h"
#include "qbl/menus/elementhandler.h"
#include "qbl/menus/gamereload.h"
#include "qbl/menus/installscreens.h"
#include "qbl/menus/menukitmenuhost.h"
#include "qbl/menus/modeselect.h"
#include "qbl/menus/uiarena.h"
#include "qbl/storyenvironment/storyscenes.h"

namespace {

constexpr string_crc kStartupReportChannel = KZStringCrcConst("Startup_Update");
constexpr uint32_t kStartupSource = KZStringCrcConst("startup");
// The user-data and online texts the sequence shows.
constexpr uint32_t kStartupTextNewerSave = KZStringCrcConst("STARTUP_SETTINGS_FROM_NEWER_VERSION");
constexpr uint32_t kStartupTextSigningIn = KZStringCrcConst("STARTUP_SIGNING_IN");
constexpr uint32_t kStartupTextSignedOut = KZStringCrcConst("STARTUP_ONLINE_SIGNED_OUT");
constexpr uint32_t kStartupTextAccountTrouble = KZStringCrcConst("STARTUP_ONLINE_ACCOUNT_TROUBLE");
constexpr float kStartupNoticeSeconds = 20.0f;
// The busy message shows once the wait has run this long.
constexpr float kStartupBusyAfterSeconds = 2.0f;
constexpr string_crc kStartupArenaPressCommand = 0x98e7a23cu;
constexpr string_crc kStartupBackgroundFirst = 0x9fb328bdu;
constexpr string_crc kStartupBackgroundSecond = 0x08ff0e7au;
constexpr string_crc kStartupVisibleKey = KZStringCrcConst("Visible");
// The save kinds the front end needs, in the order they are waited for.
constexpr int32_t kStartupSaveKinds[STARTUP_SAVE_KIND_COUNT] = {0, 1, 3, 9, 7, 8};
constexpr int32_t kStartupMusicContext = 2;

STARTUP_STATE g_startup;
STARTUP_SETTINGS_SAVE g_startup_settings_outcome = STARTUP_SETTINGS_SAVE::MISSING;

float StartupFrameTime(MENUKIT_MENU_STACK* stack) { return stack ? stack->frame_time : Main_GetFrameTime(); }

bool StartupUserSignedIn() { return KZUsers_IsUserActive() != 0; }

bool StartupUserWaitsForSignIn() {
    for (int32_t slot = 0; slot < KZUSERS_MAX_SLOTS; ++slot)
        if (KZUsers_HasUserRecord(slot)) return !StartupUserSignedIn();
    return false;
}

bool StartupHasPrimaryProfile() { return UserProfile_GetPrimaryIndex() >= 0; }

void StartupPopBackground() {
    if (!g_startup.startupBackgroundUp) return;
    Menu_PopBackground(Menu_GetInterface());
    g_startup.startupBackgroundUp = 0;
}

void StartupStartMusic() {
    if (g_startup.musicStarted) return;
    g_startup.musicStarted = 1;
    Music_PushContext(kStartupMusicContext);
}

int StartupBusyDone(DIALOG_TASK*, DIALOG_CONTEXT*, float frame_time) {
    return Startup_PollSignInBusy(frame_time) ? 1 : 0;
}

// Step 0: true when the step is done, false to keep waiting.
bool StartupWaitForAccount(MENUKIT_MENU_STACK* stack) {
    const bool waiting = g_startup.signInWait > 0.0f && StartupUserSignedIn();
    if (waiting) {
        g_startup.signInWait -= StartupFrameTime(stack);
        const int32_t account = UserAccount_GetState();
        const bool still_signing_in = account == 0 || account == STARTUP_ACCOUNT_SIGNING_IN;
        if (still_signing_in && g_startup.signInWait < STARTUP_SIGN_IN_WAIT_SECONDS - kStartupBusyAfterSeconds) {
            ++g_startup.busyMessages;
            Dialog_ShowBusyMessage(kStartupTextSigningIn, StartupBusyDone, 0, nullptr);
        } else if (still_signing_in) {
            if (account == STARTUP_ACCOUNT_SIGNING_IN) {
                g_startup.signInSeen = 1;
                return false;
            }
            if (!g_startup.signInSeen) return false;
        }
    } else if (g_startup.relaunch && StartupUserWaitsForSignIn()) {
        Dialog_ShowTimedMessage(nullptr, kStartupTextSignedOut, kStartupNoticeSeconds, nullptr);
    }
    // The first pass would start the video-show and daily-video requests;
    // both ask nothing of an offline user, and no user is online here.
    g_startup.firstPass = 0;
    g_startup.signInWait = 0.0f;
    g_startup.signInSeen = 0;
    return true;
}

void StartupLoadSettingsSave() {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!GameDataStore_LoadSaveKind(DATASTORE_KIND_SETTINGS, &data, &size)) {
        g_startup_settings_outcome = STARTUP_SETTINGS_SAVE::MISSING;
        KZReport_Printf(kStartupReportChannel, u"no settings save: the defaults apply\n");
        return;
    }
    const bool parsed = GameDataStore_ParseSave(data, size);
    g_startup_settings_outcome = Startup_ExamineSettingsSave(data, size, parsed);
    switch (g_startup_settings_outcome) {
        case STARTUP_SETTINGS_SAVE::CURRENT: break;
        case STARTUP_SETTINGS_SAVE::NEWER_VERSION:
            Dialog_ShowMessage(kStartupTextNewerSave);
            // A newer save next to changed synchronised data: the data is reloaded first.
            if (Main_HasSyncDataChanged()) g_startup.reloadNeeded = 1;
            break;
        case STARTUP_SETTINGS_SAVE::TOO_SHORT:
            KZReport_Printf(kStartupReportChannel, u"settings save too short ({0} bytes)\n", size);
            break;
        case STARTUP_SETTINGS_SAVE::UNRECOGNISED:
            KZReport_Printf(kStartupReportChannel, u"settings save not recognised ({0} bytes)\n", size);
            break;
        default:
            KZReport_Printf(kStartupReportChannel, u"settings save refused ({0} bytes, parse {1})\n", size,
                            parsed ? 1 : 0);
            break;
    }
}

void StartupLoadUserData() {
    if (g_startup_settings_outcome != STARTUP_SETTINGS_SAVE::CURRENT) Settings_RestoreDefaults();
    for (int32_t i = 0; i < STARTUP_SAVE_KIND_COUNT; ++i)
        g_startup.kindLoaded[i] = GameDataStore_IsSaveKindLoaded(kStartupSaveKinds[i]) ? 1 : 0;
    g_startup.settingsApplied = 1;
}

void StartupCheckOnline(MENUKIT_MENU_STACK* stack) {
    const int32_t account = UserAccount_GetState();
    const bool settings_loaded = g_startup_settings_outcome == STARTUP_SETTINGS_SAVE::CURRENT;
    if (!g_startup.relaunch && settings_loaded && account != 3 && account != 4) {
        Online_FinishSignIn();
        return;
    }
    if (account == 1 || account == 3 || account == 4 || account == 5)
        Online_EnsureConnected(stack);
    else
        Online_FinishSignIn();
}

void StartupWaitForSaveKinds() {
    if ((!StartupHasPrimaryProfile()) && g_startup.startupBackgroundUp) StartupPopBackground();
    for (int32_t i = 0; i < STARTUP_SAVE_KIND_COUNT; ++i)
        if (i == 0 || !g_startup.kindLoaded[i]) GameDataStore_SaveAndWait(kStartupSaveKinds[i]);
}

// Step 7: true when the sequence goes on to its end.
bool StartupFinishAccount() {
    GameDataStore_SaveAndWait(DATASTORE_KIND_SETTINGS);
    const bool offline = Online_IsConnectionInterrupted() || !StartupHasPrimaryProfile();
    // Without the account screens there is nothing to wait for: the start
    // goes on offline rather than waiting for a menu that never comes.
    if (!offline && Menu_PushMenuByName(Menu_GetInterface(), STARTUP_ACCOUNT_MENU)) return false;
    StartupPopBackground();
    if (g_startup.musicRestorePending) {
        g_startup.musicRestorePending = 0;
        Music_PopContext();
    }
    StartupStartMusic();
    return true;
}

void StartupGoHome() {
    if (!g_startup.onlineMessageShown && Game_IsFullyInstalled() && StartupUserSignedIn()) {
        g_startup.onlineMessageShown = 1;
        const int32_t account = UserAccount_GetState();
        if (account == 3 || account == 4)
            Dialog_ShowTimedMessage(nullptr, kStartupTextAccountTrouble, kStartupNoticeSeconds, nullptr);
        else if (account == 0 || account == 5 || account > 8)
            OnlineStatusNotice_Show(0x5f39c96au, 0x2fd7b735u, kStartupNoticeSeconds);
    }
    // The switch runs after this menu update, never under the start-up's own event.
    Menu_QueueClearStackSwitchToByName(FrontEnd_GetHomeMenuId(), kStartupSource, __LINE__);
}

void StartupStep(MENUKIT_MENU_STACK* stack) {
    switch (g_startup.startupState) {
        case 0:
            if (!Game_IsFullyInstalled()) {
                g_startup.startupState = STARTUP_STATE_DONE;
                return;
            }
            if (StartupWaitForAccount(stack)) g_startup.startupState = 1;
            return;
        case 1: g_startup.startupState = 2; return;
        case 2: g_startup.startupState = 3; return;  // no content-delivery messages on this platform
        case 3:
            StartupLoadSettingsSave();
            if (g_startup.reloadNeeded) {
                // Taken here, so the start-up after the reload does not send
                // the user back to the reload screen for the same change.
                g_startup.reloadNeeded = 0;
                Menu_QueueSwitchToMenuByName(GAMERELOAD_MENU_NAME, kStartupSource, __LINE__);
                return;
            }
            g_startup.startupState = 4;
            return;
        case 4:
            StartupLoadUserData();
            g_startup.startupState = 5;
            return;
        case 5: {
            const int32_t account = UserAccount_GetState();
            if (account == 6 || account == 7 || account == 8) return;
            StartupCheckOnline(stack);
            g_startup.startupState = 6;
            return;
        }
        case 6:
            StartupWaitForSaveKinds();
            g_startup.startupState = 7;
            return;
        case 7:
            if (StartupFinishAccount()) g_startup.startupState = STARTUP_STATE_DONE;
            return;
        default: StartupGoHome(); return;
    }
}

// --- the screen ----------------------------------------------------------------------

class STARTUP_GAMEEVENT_HANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("STARTUP_GAMEEVENT_HANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& argument, const KZUIVALUE&,
                        KZUIELEMENT* element) override {
        if (event.GetStringCrc() != STARTUP_GAME_EVENT) return 0;
        if (!g_startup.startupElement || !element || !element->IsInside(g_startup.startupElement)) return 1;
        const string_crc command = argument.GetStringCrc();
        if (command == KZStringCrcConst("UPDATE")) {
            Startup_Update(Main_GetMainMenuStack());
        } else if (command == STARTUP_EVENT_PRESS) {
            if (!StartupUserSignedIn()) {
                Menu_QueueCloseOverlaysSwitchToByName(KZStringCrcConst("PushStart"), kStartupSource, __LINE__);
            } else if (UIArena_IsShown()) {
                UIArena_StopAttract();
                UIArena_SendCommand(kStartupArenaPressCommand, 0);
            }
        }
        return 1;
    }
};
STARTUP_GAMEEVENT_HANDLER g_startup_game_events;

class STARTUP_HANDLER final : public ELEMENT_HANDLER {
    KZ_CLASS("STARTUP_HANDLER", ELEMENT_HANDLER)
    bool HandlesElement(string_crc, string_crc alias) override { return alias == STARTUP_MENU_NAME; }
    void Init(KZUIELEMENT* element) override {
        ++g_startup.startupInits;
        KZUI_Get()->PrependGameEventHandler(&g_startup_game_events);
        g_startup.startupElement = element;
        if (!Game_IsFullyInstalled()) {
            InstallScreens_PushBackgroundSheet();
            InstallOverlay_Reveal();
            return;
        }
        if (!UIArena_IsShown()) UIArena_Show();
        KZUIELEMENT* background = Menu_FindLayoutElement(STARTUP_BACKGROUND_NAME);
        if (background && !KZUI_Get()->IsRoot(background) && !g_startup.startupBackgroundUp) {
            Menu_PushBackground(Menu_GetInterface(), STARTUP_BACKGROUND_NAME);
            g_startup.startupBackgroundUp = 1;
        }
    }
    void Deinit(KZUIELEMENT*) override {
        KZUI::RemoveHandler(&g_startup_game_events);
        g_startup.startupElement = nullptr;
        InstallScreens_PopBackgroundSheet();
        StartupPopBackground();
        g_startup.relaunch = 0;
        g_startup.returnVariant = 0;
    }
};
STARTUP_HANDLER g_startup_handler;

void StartupShowPiece(KZUIELEMENT* element, string_crc name, bool visible) {
    KZUIELEMENT* piece = element->FindChild(name);
    if (piece && piece->values) piece->values->SetValue(kStartupVisibleKey, KZUIVALUE::Int(visible ? 1 : 0));
}

class STARTUPBACKGROUND_HANDLER final : public ELEMENT_HANDLER {
    KZ_CLASS("STARTUPBACKGROUND_HANDLER", ELEMENT_HANDLER)
    bool HandlesElement(string_crc name, string_crc) override { return name == STARTUP_BACKGROUND_NAME; }
    void Init(KZUIELEMENT* element) override {
        g_startup.startupBackgroundElement = element;
        const bool variant = g_startup.returnVariant != 0;
        StartupShowPiece(element, kStartupBackgroundSecond, variant);
        StartupShowPiece(element, kStartupBackgroundFirst, !variant);
    }
    void Deinit(KZUIELEMENT*) override { g_startup.startupBackgroundElement = nullptr; }
};
STARTUPBACKGROUND_HANDLER g_startup_background_handler;

}  // namespace

STARTUP_STATE* Startup_GetState() { return &g_startup; }

void Startup_Reset(int32_t relaunch) {
    g_startup.firstPass = 1;
    g_startup.relaunch = relaunch;
    g_startup.signInWait = STARTUP_SIGN_IN_WAIT_SECONDS;
    g_startup.startupState = 0;
    g_startup.musicStarted = 0;
    for (int32_t& loaded : g_startup.kindLoaded) loaded = 0;
    g_startup.signInSeen = 0;
    g_startup.onlineMessageShown = 0;
}

void Startup_SetReturnVariant(int32_t value) { g_startup.returnVariant = value; }
bool Startup_IsFinished() { return g_startup.startupState == STARTUP_STATE_DONE; }
bool Startup_IsRunning() { return g_startup.startupState != 0; }
bool Startup_IsShown() { return g_startup.startupElement != nullptr; }

void Startup_Update(MENUKIT_MENU_STACK* stack) {
    // A dialog opened by a step runs the menu updates while it waits; those
    // must not start another step.
    if (g_startup.stepping) return;
    g_startup.stepping = 1;
    StartupStep(stack);
    g_startup.stepping = 0;
}

void Startup_ContinueToHome(MENUKIT_MENU_STACK*, uint64_t) {
    Startup_Reset(0);
    Menu_ClearStackSwitchToByName(Menu_GetInterface(), FrontEnd_GetHomeMenuId());
}

void Startup_EnterFrontEnd() {
    Startup_Reset(0);
    Menu_ClearStackSwitchToByName(Menu_GetInterface(), STARTUP_MENU_NAME);
}

void Startup_Restart(MENUKIT_MENU_STACK*) {
    MENUKITMENU_INTERFACE* menus = Menu_GetInterface();
    Menu_ClearStackSwitchToByName(menus, STARTUP_MENU_NAME);
    Menu_ClearStackSwitchToByName(menus, FrontEnd_GetHomeMenuId());
    ModeSelect_Lock();
    Menu_SwitchToMenuByName(menus, STARTUP_MENU_NAME);
}

bool Startup_PollSignInBusy(float frame_time) {
    if (!StartupUserSignedIn()) return true;
    g_startup.signInWait -= frame_time;
    if (g_startup.signInWait <= 0.0f) return true;
    const int32_t account = UserAccount_GetState();
    if (g_startup.signInSeen) return account != STARTUP_ACCOUNT_SIGNING_IN;
    if (account == 0) return false;
    if (account == STARTUP_ACCOUNT_SIGNING_IN) {
        g_startup.signInSeen = 1;
        return false;
    }
    return true;
}

string_crc FrontEnd_GetHomeMenuId() {
    if (!Game_IsFullyInstalled() || InstallLanding_IsActive()) return InstallScreens_GetLandingMenu();
    return KZStringCrcConst("ModeSelect");
}

// --- the settings save's bytes ------------------------------------------------------------

namespace {

constexpr uint8_t kSettingsSaveOuterMagic[4] = {'E', 'B', 'N', 'H'};
constexpr uint32_t kSettingsSaveOuterHeaderBytes = 8;
constexpr uint8_t kSettingsSaveChunkMagic[3] = {'B', 'N', 'H'};
constexpr uint8_t kSettingsSaveChunkVersionByte = 0x1a;
constexpr uint32_t kSettingsSaveVersionAt = 4;
constexpr uint32_t kSettingsSaveParseFloor = 7;

uint32_t SettingsSaveReadU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

STARTUP_SETTINGS_SAVE Startup_ExamineSettingsSave(const uint8_t* data, uint32_t size, bool parsed) {
    if (!data) return STARTUP_SETTINGS_SAVE::MISSING;
    if (!parsed && size <= kSettingsSaveParseFloor) return STARTUP_SETTINGS_SAVE::PARSE_FAILED;
    // The outer header is skipped only when it is really there.
    if (size >= kSettingsSaveOuterHeaderBytes && std::memcmp(data, kSettingsSaveOuterMagic, 4) == 0) {
        data += kSettingsSaveOuterHeaderBytes;
        size -= kSettingsSaveOuterHeaderBytes;
    }
    if (size < STARTUP_SETTINGS_SAVE_MINIMUM_BYTES) return STARTUP_SETTINGS_SAVE::TOO_SHORT;
    if (std::memcmp(data, kSettingsSaveChunkMagic, 3) != 0 || data[3] != kSettingsSaveChunkVersionByte)
        return STARTUP_SETTINGS_SAVE::UNRECOGNISED;
    return SettingsSaveReadU32(data + kSettingsSaveVersionAt) > STARTUP_SETTINGS_SAVE_VERSION
               ? STARTUP_SETTINGS_SAVE::NEWER_VERSION
               : STARTUP_SETTINGS_SAVE::CURRENT;
}

STARTUP_SETTINGS_SAVE Startup_GetLastSettingsSaveOutcome() { return g_startup_settings_outcome; }
