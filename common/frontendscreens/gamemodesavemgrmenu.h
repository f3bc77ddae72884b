// The save-manager menu: the screen that lists the game-mode saves of one
// mode family and lets the user continue one, delete one, or start a new
// game of that mode in a free slot. Its script drives it through game
// events, fills its rows through text tokens and reads its row count from
// its database.
#pragma once

#include <cstdint>

#include "common/frontendscreens/menukitmenubase.h"

constexpr string_crc GAMEMODESAVEMGR_NAME = 0x172F897Bu;     // "GAMEMODESAVEMGR"
constexpr string_crc GAMEMODESAVEMGR_ELEMENT = 0x2978A197u;  // the screen's element
constexpr string_crc GAMEMODESAVEMGR_LIST_ELEMENT = 0x0084F8C1u;
// The game events of the screen's script.
constexpr string_crc GAMEMODESAVEMGR_EVENT_LIST_STATE = 0xF7A06476u;  // "INIT" / "DEINIT"
constexpr string_crc GAMEMODESAVEMGR_EVENT_BUILD = 0x58E2B8BDu;
constexpr string_crc GAMEMODESAVEMGR_EVENT_ROW_ACTION = 0x1EF35CD2u;  // row index, action
// The menus that start a new game of a mode.
constexpr string_crc GAMEMODESAVEMGR_NEW_CAREER_MENU = 0x2D6D5512u;
constexpr string_crc GAMEMODESAVEMGR_NEW_FRONT_OFFICE_MENU = 0x7A435B87u;
constexpr string_crc GAMEMODESAVEMGR_NEW_LEAGUE_MENU = 0x76AC09B5u;
constexpr uint32_t GAMEMODESAVEMGR_TEXT_OFFLINE_CAREER = 0x3DC4F352u;

class GAMEMODESAVEMGR_MENU final : public MENUKIT_MENU_BASE {
    KZ_CLASS("GAMEMODESAVEMGR_MENU", MENUKIT_MENU_BASE)

    GAMEMODESAVEMGR_MENU() : MENUKIT_MENU_BASE(GAMEMODESAVEMGR_NAME, GAMEMODESAVEMGR_NAME, 0, 1) {}
    bool HandlesElement(string_crc name, string_crc alias) override;
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE& second,
                        KZUIELEMENT* source) override;
    void ProcessParameter(KZUIELEMENT* element, KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                          const kzwchar** cursor) override;
    int GetDatabaseValue(string_crc key, KZUIVALUE* out) override;
};

GAMEMODESAVEMGR_MENU* GameModeSaveMgr_GetMenu();
// Sets the mode and runs its new-game step now, or from the menu's deferred
// calls when deferred is set.
void GameModeSaveMgr_StartNew(int32_t mode, int32_t deferred);
