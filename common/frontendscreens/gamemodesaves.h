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

// Saves the mode with the running game packed into it so that a later load
// resumes the game; the save's answer, 0 when it may not be made now (the
// history is then told that no save is being made).
int32_t GameModeSaveMgr_SaveMidGame();
// The load's half: when the loaded mode holds a suspended game, its state is
// restored (a blob that fails its checks is skipped), the mark is cleared
// and the game is asked to resume. True when a suspended game was there.
bool GameModeSaveMgr_ResumeSuspendedGame();

// ---- loading a slot and leaving a mode -----------------------------------------
// Texts and menus of the load flow.
constexpr uint32_t GAMEMODESAVEMGR_TEXT_LOAD_FAILED = 0xBD4915E7u;
constexpr uint32_t GAMEMODESAVEMGR_TEXT_REFUSED_ONLINE = 0xDF1A360Eu;
constexpr uint32_t GAMEMODESAVEMGR_TEXT_REFUSED_OFFLINE = 0x653FFFABu;
constexpr uint32_t GAMEMODESAVEMGR_TEXT_LIMIT_FRONT_OFFICE = 0xA1ED1761u;
constexpr uint32_t GAMEMODESAVEMGR_TEXT_LIMIT_LEAGUE = 0xB3ECCC89u;
constexpr uint32_t GAMEMODESAVEMGR_TEXT_NO_FREE_SLOT = 0xD582DD2Fu;
constexpr uint32_t GAMEMODESAVEMGR_TEXT_CONTINUE_OFFLINE = 0xBC357BDDu;
constexpr string_crc GAMEMODESAVEMGR_HOME_LAYOUT = 0x354C1BB2u;
constexpr string_crc GAMEMODESAVEMGR_CAREER_STARTED_EVENT = 0xE5AA8B6Du;
constexpr string_crc GAMEMODESAVEMGR_HOME_EVENT = 0xA6D4EF25u;

// Loads the slot's save and enters its mode; 1 when the mode was entered.
// Every refusal or failure ends in the abandon path.
int32_t GameModeSaveMgr_LoadSlot(int32_t slot);
// Back to no mode, the settings of the save buffer and no slot.
void GameModeSaveMgr_AbandonMode();
void GameModeSaveMgr_LeaveMode(int32_t autosave_first);
// Queues the return to the front end's home screen.
void GameModeSaveMgr_ReturnToHome();
void GameModeSaveMgr_RequestOnlineErrorOnReturn();
void GameModeSaveMgr_ShowMessage(uint32_t text_id);
// 1 when the second button was chosen.
int32_t GameModeSaveMgr_Confirm(uint32_t text_id);
