#include "common/frontendscreens/gamemodesaves.h"

#include "common/conversation/gamestate.h"
#include "common/datastore/gamedatastore_saves.h"
#include "common/lockstep/lockstep.h"
#include "common/online/onlineactions.h"
#include "common/online/suspendsave.h"
#include "common/userdata/userdata.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "kzlibrary/report/kzdebugmessage.h"
#include "qbl/gamemodes/careersaves.h"
#include "qbl/gamemodes/gamemode.h"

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
