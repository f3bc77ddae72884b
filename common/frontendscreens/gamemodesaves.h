// Saving a running career or franchise: the autosave that modes and menus
// trigger at fixed moments (also from screen scripts).
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"

// The report channel of the mode saves.
constexpr string_crc GAMEMODESAVEMGR_CHANNEL = 0x172F897Bu;  // "GAMEMODESAVEMGR"

// Saves the running mode into its slot when nothing forbids it: silent
// suppresses the busy report, skip cancels the autosave of a career.
void GameModeSaveMgr_AutoSave(int32_t silent, int32_t skip);
// In a career only at the stage that allows it (79); in a franchise always.
void GameModeSaveMgr_TriggerAutoSave(int32_t silent);
// The script natives: the trigger quietly, and with the busy report.
void GameModeSaveMgr_TriggerAutoSaveNative();
void GameModeSaveMgr_TriggerAutoSaveBackground();
// The autosave without the career's stage rule.
void GameModeSaveMgr_AutoSaveNow();
void GameModeSaveMgr_AutoSaveUnlessCareer();
// Whether an autosave may run now (the mode, its slot and every guard).
bool GameModeSaveMgr_MayAutoSave(int32_t skip);
