#include "common/frontendscreens/gamemodesaves.h"

#include <cstring>

#include "common/ai/animationstate.h"
#include "common/conversation/gamestate.h"
#include "common/datastore/gamedatastore_saves.h"
#include "common/frontendscreens/ingamestate.h"
#include "common/frontendscreens/saveslots.h"
#include "common/history/historysave.h"
#include "common/main/main_frame.h"
#include "common/menus/dialog.h"
#include "common/menus/menukitmenu.h"
#include "common/online/online.h"
#include "common/online/telemetrysession.h"
#include "common/settings/settingsstash.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/gametypes/gametype_normal.h"
#include "kzlibrary/system/kzsystem.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/modeload.h"
#include "common/lockstep/lockstep.h"
#include "common/online/onlineactions.h"
#include "common/online/suspendsave.h"
#include "common/userdata/userdata.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "kzlibrary/report/kzdebugmessage.h"
#include "qbl/gamemodes/careersaves.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

// A game may be saved in the middle only in this application context (a
// suspended game handled by the mid-game save); any other running game
// must not be saved under it.
constexpr int32_t kAutoSaveGameContextKind = 3;

bool AutoSaveIsBlocked() {
    if (Lockstep_IsOnline()) return true;
    if (CareerMode_HasPlayerBackup()) return true;
    if (!KZUsers_IsUserActive()) return true;
    if (Online_IsConnectionInterrupted()) return true;
    if (GameDataStore_IsRosterLoading()) return true;
    if (Online_IsSuspendSaving()) return true;
    if (!UserData_GetPrimaryUser()) return true;
    return Game_IsActive() && Game_GetContextKind() != kAutoSaveGameContextKind;
}

}  // namespace

bool GameModeSaveMgr_MayAutoSave(int32_t skip) {
    const uint32_t kind = GameMode_GetKind();
    if (kind != GAMEMODE_FRANCHISE && kind != GAMEMODE_CAREERMODE) return false;
    const GAMEMODE_DATA* data = GameMode_GetData();
    if (!data || data->SaveSlot == 0) return false;
    if (kind == GAMEMODE_CAREERMODE && skip) return false;
    return !AutoSaveIsBlocked();
}

void GameModeSaveMgr_AutoSave(int32_t silent, int32_t skip) {
    KZReport_Printf(GAMEMODESAVEMGR_CHANNEL, u"AutoSave Triggered.\n");
    if (!GameModeSaveMgr_MayAutoSave(skip)) return;
    if (!GameDataStore_SaveAndWait(GAMEDATASTORE_SAVE_GAME_MODE) && !silent)
        KZReport_Printf(GAMEMODESAVEMGR_CHANNEL,
                        u"AutoSave could not be started at this time, as a save was in progress.\n");
    if (GameMode_GetKind() == GAMEMODE_CAREERMODE) GameDataStore_SaveAndWait(GAMEDATASTORE_SAVE_USER_DATA);
}

void GameModeSaveMgr_TriggerAutoSave(int32_t silent) {
    const uint32_t kind = GameMode_GetKind();
    if (kind == GAMEMODE_CAREERMODE && !CareerMode_IsStage79()) return;
    if (kind == GAMEMODE_CAREERMODE || kind == GAMEMODE_FRANCHISE) GameModeSaveMgr_AutoSave(silent, 0);
}

// The script passes no value: it saves as quietly as the code's own callers.
void GameModeSaveMgr_TriggerAutoSaveNative() { GameModeSaveMgr_TriggerAutoSave(1); }
void GameModeSaveMgr_TriggerAutoSaveBackground() { GameModeSaveMgr_TriggerAutoSave(0); }

void GameModeSaveMgr_AutoSaveNow() { GameModeSaveMgr_AutoSave(0, 0); }

void GameModeSaveMgr_AutoSaveUnlessCareer() {
    if (GameMode_GetKind() == GAMEMODE_CAREERMODE && !CareerMode_IsStage79()) return;
    GameModeSaveMgr_AutoSave(0, 0);
}

int32_t GameModeSaveMgr_SaveMidGame() {
    GAMEMODE_DATA* data = GameMode_GetData();
    const bool blocked = !KZUsers_IsUserActive() || !Animation_IsStateReady() || Online_IsConnectionInterrupted() ||
                         Online_IsSuspendSaving() || !UserData_GetPrimaryUser() || !data;
    if (blocked) {
        History_SetSaveFlag(0);
        return 0;
    }
    data->MidGameSaved = true;
    GAMEDATASTORE_INGAME_AREA* area = GameDataStore_GetInGameArea();
    area->control = 0;
    std::memset(area->buffer, 0, sizeof area->buffer);
    InGameState_Write(area->buffer, sizeof area->buffer);
    return GameDataStore_SaveAndWait(GAMEDATASTORE_SAVE_GAME_MODE);
}

bool GameModeSaveMgr_ResumeSuspendedGame() {
    GAMEMODE_DATA* data = GameMode_GetData();
    if (!data || !data->MidGameSaved) return false;
    GAMEDATASTORE_INGAME_AREA* area = GameDataStore_GetInGameArea();
    InGameState_Read(area->buffer, sizeof area->buffer);
    data->MidGameSaved = false;
    GameMode_SetResumingGame(true);
    return true;
}

// ---- loading a slot -----------------------------------------------------------------

namespace {

constexpr int32_t kModeLoadLoggedIn = 2;
constexpr int32_t kModeLoadRefused = 2;
constexpr uint32_t kModeLoadCareerSession = 3;
constexpr uint32_t kModeLoadCareerMultiSession = 4;
constexpr uint32_t kModeLoadCareerGameSession = 8;
constexpr int32_t kModeLoadSettingsSaveKind = 1;
constexpr string_crc kModeLoadSaveManagerElement = 0x2978A197u;
constexpr string_crc kModeLoadNewFrontOfficeMenu = 0x7A435B87u;
constexpr string_crc kModeLoadNewLeagueMenu = 0x76AC09B5u;
bool g_modeload_online_error_on_return = false;

// A franchise or a career away from the online service parks the online
// abort flag while it runs.
bool ModeLoadParksAbortFlag(uint32_t mode) {
    return mode == GAMEMODE_FRANCHISE || (mode == GAMEMODE_CAREERMODE && !GameMode_IsOnlineConnected());
}

void ModeLoadSendUiEvent(string_crc event) { Menu_SendGameEvent(Menu_GetInterface(), event, 0); }

bool ModeLoadFranchiseAtLimit() {
    const int32_t limit = GameModeSettings_GetStageLimit();
    const int32_t stage = GameMode_GetStage();
    return (GameMode_IsInSeasonSubMode() && stage >= limit - 1) || stage >= limit;
}

void ModeLoadRefuseAtLimit() {
    const bool front_office = Franchise_IsFrontOfficeMode();
    const int32_t confirmed = GameModeSaveMgr_Confirm(front_office ? GAMEMODESAVEMGR_TEXT_LIMIT_FRONT_OFFICE
                                                                   : GAMEMODESAVEMGR_TEXT_LIMIT_LEAGUE);
    Telemetry_StartModeSession(Franchise_GetSessionType());
    GameModeSaveMgr_AbandonMode();
    if (!confirmed) return;
    MENUKITMENU_INTERFACE* menus = Menu_GetInterface();
    if (GameModeSaveMgr_HasEmptyRecord())
        Menu_PushMenuByName(menus, front_office ? kModeLoadNewFrontOfficeMenu : kModeLoadNewLeagueMenu);
    else
        Menu_PushOverlayByName(menus, kModeLoadSaveManagerElement);  // free a slot first
}

// A career saved while connected: logged in, the service must know it;
// logged out, it may go on offline in a new slot.
bool ModeLoadCheckOnlineCareer(GAMEMODE_DATA* data) {
    if (UserAccount_GetState() == kModeLoadLoggedIn) {
        if (CareerMode_CheckOnline()) return true;
        Online_ShowErrorDialog(0x98BF80FCu, 0xDA661116u, 0, 0xA21468B6u);
        Telemetry_StartModeSession(kModeLoadCareerSession);
        return false;
    }
    const int32_t free_slot = GameModeSaveMgr_FindFreeSlot();
    if (!free_slot) GameModeSaveMgr_ShowMessage(GAMEMODESAVEMGR_TEXT_NO_FREE_SLOT);
    if (!free_slot || !GameModeSaveMgr_Confirm(GAMEMODESAVEMGR_TEXT_CONTINUE_OFFLINE)) {
        Telemetry_StartModeSession(kModeLoadCareerSession);
        return false;
    }
    data->SaveSlot = static_cast<uint32_t>(free_slot);
    int64_t now = 0;
    KZSystem_Get()->GetCurrentTime(&now);
    data->CloudSaveId = static_cast<uint32_t>(now);
    return true;
}

void ModeLoadEnterMode(uint32_t mode) {
    GameMode_SetKind(mode);
    if (mode == GAMEMODE_FRANCHISE) {
        if (Franchise_IsFrontOfficeMode()) {
            Franchise_PrepareFrontOffice();
            Franchise_StartFrontOffice();
        }
        Telemetry_StartModeSession(Franchise_GetSessionType());
        return;
    }
    Telemetry_StartModeSession(CareerMode_IsMultiSession() ? kModeLoadCareerMultiSession : kModeLoadCareerSession);
    CareerLook_ClearChangeFlags();
}

void ModeLoadResumeGame(uint32_t mode) {
    GameModeSaveMgr_ResumeSuspendedGame();
    GameDataStore_SetResumeRequest(1);
    if (mode == GAMEMODE_CAREERMODE) {
        CareerMode_Start(1);
        ModeLoadSendUiEvent(GAMEMODESAVEMGR_CAREER_STARTED_EVENT);
    } else {
        Franchise_PrepareForPlay();
        GameType_DestroyCurrent();
        GAMETYPE_DESCRIPTION description{};
        GameType_SetUpMode(&description, 1);
        GameType_SetCurrent(GameType_Construct<GAMETYPE_NORMAL>(description));
        Telemetry_StartGameSession(mode == GAMEMODE_FRANCHISE ? Franchise_GetSessionType()
                                                              : kModeLoadCareerGameSession);
        Menu_ClearStackSwitchToByName(Menu_GetInterface(), GAMEMODESAVEMGR_HOME_LAYOUT);
        GameMode_SetResumingGame(true);
    }
    ModeLoadSendUiEvent(GAMEMODESAVEMGR_HOME_EVENT);
}

void ModeLoadReturnHomeStep(MENUKIT_MENU_STACK*, uint64_t);

// Only the step: the load itself parks the abort flag afterwards.
void ModeLoadQueueReturnHome() {
    Menu_QueueDeferredCall(Menu_GetInterface(), &ModeLoadReturnHomeStep, 0, KZStringCrcConst("gamemodesaves"),
                           __LINE__);
}

void ModeLoadStartMode(uint32_t mode) {
    if (mode == GAMEMODE_CAREERMODE)
        CareerMode_Start(0);
    else
        Franchise_PrepareForPlay();
    CareerMode_ConnectLeague();
    if (Online_IsConnectionInterrupted()) Online_ShowErrorDialog(0x98BF80FCu, 0xDA661116u, 0, 0xA21468B6u);
    GameMode_SetResumingGame(false);
    if (mode == GAMEMODE_CAREERMODE)
        ModeLoadSendUiEvent(GAMEMODESAVEMGR_CAREER_STARTED_EVENT);
    else
        ModeLoadQueueReturnHome();
}

void ModeLoadReturnHomeStep(MENUKIT_MENU_STACK*, uint64_t) {
    if (CareerMode_HasPlayerBackup()) CareerMode_RestorePlayerBackup();
    if (g_modeload_online_error_on_return) {
        Online_SetErrorState(7);
        g_modeload_online_error_on_return = false;
    }
    Menu_ClearStackSwitchToByName(Menu_GetInterface(), GAMEMODESAVEMGR_HOME_LAYOUT);
    ModeLoadSendUiEvent(GAMEMODESAVEMGR_HOME_EVENT);
}

void ModeLoadRestoreAbortFlag() {
    if (!GameDataStore_IsAbortFlagParked()) return;
    Online_SetAbortFlag(GameDataStore_GetParkedAbortFlag());
    GameDataStore_ClearParkedAbortFlag();
}

}  // namespace

int32_t GameModeSaveMgr_LoadSlot(int32_t slot) {
    GameDataStore_WaitForAllFileIo();
    const int32_t result =
        GameDataStore_LoadGameModeSlot(Main_GetMainMenuStack(), GameModeSaveMgr_GetSlotInfo(slot).kind, slot);
    if (result != 1) {
        const bool logged_in = UserAccount_GetState() == kModeLoadLoggedIn;
        GameModeSaveMgr_ShowMessage(result != kModeLoadRefused ? GAMEMODESAVEMGR_TEXT_LOAD_FAILED
                                    : logged_in                ? GAMEMODESAVEMGR_TEXT_REFUSED_ONLINE
                                                               : GAMEMODESAVEMGR_TEXT_REFUSED_OFFLINE);
        GameModeSaveMgr_AbandonMode();
        return 0;
    }
    GAMEMODE_DATA* data = GameMode_GetData();
    const uint32_t mode = data ? data->Mode : 0;
    if (mode == GAMEMODE_FRANCHISE && ModeLoadFranchiseAtLimit()) {
        ModeLoadRefuseAtLimit();
        return 0;
    }
    if (mode != GAMEMODE_FRANCHISE && mode != GAMEMODE_CAREERMODE) {
        GameModeSaveMgr_ShowMessage(GAMEMODESAVEMGR_TEXT_LOAD_FAILED);
        GameModeSaveMgr_AbandonMode();
        return 0;
    }
    if (mode == GAMEMODE_CAREERMODE && GameMode_IsOnlineConnected() && !ModeLoadCheckOnlineCareer(data)) {
        GameModeSaveMgr_AbandonMode();
        return 0;
    }
    ModeLoadEnterMode(mode);
    CareerMode_AfterLoad(0);
    if (data->MidGameSaved)
        ModeLoadResumeGame(mode);
    else
        ModeLoadStartMode(mode);
    if (ModeLoadParksAbortFlag(mode)) {
        GameDataStore_ParkAbortFlag(Online_GetAbortFlag());
        Online_SetAbortFlag(0);
    } else {
        Online_SetAbortFlag(1);
    }
    return 1;
}

void GameModeSaveMgr_AbandonMode() {
    const uint32_t mode = GameMode_GetKind();
    if (mode == GAMEMODE_CAREERMODE) CareerMode_CloseMenus(1, 1);
    if (mode == GAMEMODE_FRANCHISE) Franchise_CloseMenus(1, 1);
    Franchise_ReleaseData();
    CareerMode_ResetData();
    GameMode_SetKind(GAMEMODE_NOGAME);
    SaveBuffer_UnpackSettings();
    CareerMode_DropScreens();
    if (GAMEMODE_DATA* data = GameMode_GetData()) data->SaveSlot = 0;
    GameMode_SetKind(GAMEMODE_NOGAME);
    if (ModeLoadParksAbortFlag(mode)) ModeLoadRestoreAbortFlag();
    GameDataStore_ReloadSaveKind(Main_GetMainMenuStack(), kModeLoadSettingsSaveKind);
}

void GameModeSaveMgr_LeaveMode(int32_t autosave_first) {
    if (autosave_first) GameModeSaveMgr_TriggerAutoSave(1);
    ModeLoadRestoreAbortFlag();
    GameDataStore_ReloadSaveKind(Main_GetMainMenuStack(), kModeLoadSettingsSaveKind);
}

void GameModeSaveMgr_ReturnToHome() {
    if (ModeLoadParksAbortFlag(GameMode_GetKind()) && !GameDataStore_IsAbortFlagParked()) {
        GameDataStore_ParkAbortFlag(Online_GetAbortFlag());
        Online_SetAbortFlag(0);
    }
    ModeLoadQueueReturnHome();
}

void GameModeSaveMgr_RequestOnlineErrorOnReturn() { g_modeload_online_error_on_return = true; }

void GameModeSaveMgr_ShowMessage(uint32_t text_id) { Dialog_ShowMessage(text_id); }

int32_t GameModeSaveMgr_Confirm(uint32_t text_id) { return Dialog_ShowConfirm(text_id) ? 1 : 0; }
