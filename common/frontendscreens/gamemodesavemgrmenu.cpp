#include "common/frontendscreens/gamemodesavemgrmenu.h"

#include <algorithm>

#include "common/datastore/gamedatastore_saves.h"
#include "common/frontendscreens/gamemodesavemgrlist.h"
#include "common/frontendscreens/gamemodesaves.h"
#include "common/main/main_frame.h"
#include "common/menus/dialog.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "qbl/gamemodes/careersaves.h"
#include "qbl/menus/uiarena.h"

namespace {

GAMEMODESAVEMGR_MENU g_gamemodesavemgr_menu;

constexpr string_crc kSaveMgrSource = KZStringCrcConst("gamemodesavemgrmenu");
constexpr string_crc kSaveMgrRoomToken = 0x0C4FC83Bu;
constexpr string_crc kSaveMgrConnectionToken = 0xCBD4D327u;
constexpr uint32_t kSaveMgrTextSlot = 0x3051ADB3u;
constexpr uint32_t kSaveMgrTextNoDescription = 0x5F1E8AC3u;

void SaveMgrMenuAppendInt(KZSTRINGBUFFER* buffer, uint32_t text_id, int32_t value) {
    const KZFORMAT_ARGUMENT argument = KZArg(value);
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &argument};
    KZLocalize_AppendText(buffer, text_id, &pack);
}

void SaveMgrMenuAppendText(KZSTRINGBUFFER* buffer, uint32_t text_id) {
    if (text_id) KZLocalize_AppendText(buffer, text_id, nullptr);
}

void SaveMgrMenuNewGameStep(MENUKIT_MENU_STACK* stack, uint64_t argument) {
    const auto mode = static_cast<int32_t>(argument);
    if (mode == GAMEMODESAVE_KIND_CAREER_OFFLINE) Dialog_ShowMessage(GAMEMODESAVEMGR_TEXT_OFFLINE_CAREER);
    UIArena_SetAttractRequested(0);
    if (stack) stack->Pop();
    GameModeSaveMgr_SetMode(mode);
    MENUKITMENU_INTERFACE* menus = Menu_GetInterface();
    switch (mode) {
        case GAMEMODESAVE_KIND_CAREER_ONLINE:
        case GAMEMODESAVE_KIND_CAREER_OFFLINE:
            CareerMode_DropScreens();
            Menu_PushMenuByName(menus, GAMEMODESAVEMGR_NEW_CAREER_MENU);
            break;
        case GAMEMODESAVE_KIND_FRONT_OFFICE: Menu_PushMenuByName(menus, GAMEMODESAVEMGR_NEW_FRONT_OFFICE_MENU); break;
        case GAMEMODESAVE_KIND_LEAGUE: Menu_PushMenuByName(menus, GAMEMODESAVEMGR_NEW_LEAGUE_MENU); break;
        default: GameModeSaveMgr_SetMode(0); break;
    }
}

void SaveMgrMenuDeleteStep(MENUKIT_MENU_STACK*, uint64_t) { GameModeSaveMgrList_DeleteSelected(); }

// Continues the selected save, unless its record no longer belongs to the
// mode (a disk check may have emptied it since the list was built).
void SaveMgrMenuLoadStep(MENUKIT_MENU_STACK* stack, uint64_t) {
    const int32_t slot = GameModeSaveMgrList_Get().selectedSlot;
    if (!GameModeSaveMgrList_KindMatchesMode(GameModeSaveMgr_GetSlotInfo(slot).kind, GameModeSaveMgr_GetMode()))
        return;
    if (stack) stack->Pop();
    GameDataStore_WaitForAllFileIo();
    GameModeSaveMgr_LoadSlot(slot);
}

void SaveMgrMenuQueue(MENU_DEFERRED_FUNCTION step, uint64_t argument, int32_t line) {
    Menu_QueueDeferredCall(Menu_GetInterface(), step, argument, kSaveMgrSource, line);
}

void SaveMgrMenuRowAction(int32_t row, string_crc action) {
    const int32_t entry = GameModeSaveMgrList_GetEntry(row);
    const bool in_list = row >= 0 && row < GameModeSaveMgrList_Get().entryCount;
    if (action == KZStringCrcConst("PRIMARY") && in_list && entry == GAMEMODESAVEMGR_NEW_SAVE_ENTRY) {
        GameDataStore_WaitForAllFileIo();
        SaveMgrMenuQueue(&SaveMgrMenuNewGameStep, static_cast<uint64_t>(GameModeSaveMgr_GetMode()), __LINE__);
        UIArena_StopAttract();
        return;
    }
    if (!GameModeSaveMgrList_SelectForAction(row, action)) return;
    if (action == KZStringCrcConst("ONLINE")) SaveMgrMenuQueue(&SaveMgrMenuDeleteStep, 0, __LINE__);
    if (action != KZStringCrcConst("PRIMARY")) return;
    SaveMgrMenuQueue(&SaveMgrMenuLoadStep, 0, __LINE__);
    UIArena_StopAttract();
}

void SaveMgrMenuWriteRow(int32_t entry, KZSTRINGBUFFER* buffer, const kzwchar** cursor) {
    const string_crc field = MenuKit_ReadTokenArgument(cursor);
    const bool new_save = entry == GAMEMODESAVEMGR_NEW_SAVE_ENTRY;
    const GAMEMODESAVEMGR_SLOT_INFO info = new_save ? GAMEMODESAVEMGR_SLOT_INFO{0, 0, nullptr}
                                                    : GameModeSaveMgr_GetSlotInfo(entry);
    if (field == KZStringCrcConst("FILE")) {
        if (new_save)
            SaveMgrMenuAppendText(buffer, GameModeSaveMgrList_NewSaveTextId(GameModeSaveMgr_GetMode()));
        else
            SaveMgrMenuAppendInt(buffer, kSaveMgrTextSlot, entry);
        return;
    }
    if (field != KZStringCrcConst("DESCRIPTION") || new_save) return;
    // The record's own token: its kind, its connection or its description.
    const string_crc part = MenuKit_ReadTokenArgument(cursor);
    if (part == KZStringCrcConst("FILE")) SaveMgrMenuAppendText(buffer, GameModeSaveMgrList_KindTextId(info.kind));
    if (part == kSaveMgrConnectionToken) SaveMgrMenuAppendText(buffer, GameModeSaveMgrList_ConnectionTextId(info.kind));
    if (part == KZStringCrcConst("DESCRIPTION") && info.description) {
        if (info.description[0])
            buffer->AppendWideString(info.description);
        else
            SaveMgrMenuAppendText(buffer, kSaveMgrTextNoDescription);
    }
}

}  // namespace

GAMEMODESAVEMGR_MENU* GameModeSaveMgr_GetMenu() { return &g_gamemodesavemgr_menu; }

bool GAMEMODESAVEMGR_MENU::HandlesElement(string_crc name, string_crc) { return name == GAMEMODESAVEMGR_ELEMENT; }

int GAMEMODESAVEMGR_MENU::HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE& second,
                                          KZUIELEMENT*) {
    const string_crc name = event.GetStringCrc();
    if (name == GAMEMODESAVEMGR_EVENT_LIST_STATE) {
        const string_crc state = first.GetStringCrc();
        if (state == KZStringCrcConst("INIT")) {
            GameModeSaveMgrList_Clear();
            WatchLists(&GAMEMODESAVEMGR_LIST_ELEMENT, 1);
        } else if (state == KZStringCrcConst("DEINIT")) {
            GameModeSaveMgrList_Clear();
        }
        return 1;
    }
    if (name == GAMEMODESAVEMGR_EVENT_BUILD) {
        GameModeSaveMgrList_Build();
        return 1;
    }
    if (name == GAMEMODESAVEMGR_EVENT_ROW_ACTION) {
        SaveMgrMenuRowAction(first.GetInt(), second.GetStringCrc());
        return 1;
    }
    return 0;
}

void GAMEMODESAVEMGR_MENU::ProcessParameter(KZUIELEMENT* element, KZLOCALIZE_PARAMETER_HANDLER*,
                                            KZSTRINGBUFFER* buffer, const kzwchar** cursor) {
    if (!buffer || !cursor || !*cursor || !**cursor) return;
    const string_crc token = MenuKit_ReadTokenArgument(cursor);
    if (token == kSaveMgrRoomToken) {
        const uint32_t text = GameModeSaveMgrList_RoomTextId();
        if (text == GAMEMODESAVEMGR_TEXT_ROOM)
            SaveMgrMenuAppendInt(buffer, text, SAVESLOT_COUNT);
        else
            SaveMgrMenuAppendText(buffer, text);
    } else if (token == KZStringCrcConst("ITEM")) {
        const int32_t row = MenuKit_GetAncestorIndex(element, 2);
        if (row < 0 || row >= GameModeSaveMgrList_Get().entryCount) return;
        SaveMgrMenuWriteRow(GameModeSaveMgrList_GetEntry(row), buffer, cursor);
    } else if (token == KZStringCrcConst("HELP")) {
        SaveMgrMenuAppendText(buffer, GameModeSaveMgrList_HelpTextId(GetListSelection(GAMEMODESAVEMGR_LIST_ELEMENT)));
    }
}

int GAMEMODESAVEMGR_MENU::GetDatabaseValue(string_crc key, KZUIVALUE* out) {
    int32_t value = 0;
    if (!out || !GameModeSaveMgrList_GetDatabaseInt(key, &value)) return 0;
    *out = KZUIVALUE::Int(value);
    return 1;
}

void GameModeSaveMgr_StartNew(int32_t mode, int32_t deferred) {
    GameModeSaveMgr_SetMode(mode);
    if (deferred)
        SaveMgrMenuQueue(&SaveMgrMenuNewGameStep, static_cast<uint64_t>(mode), __LINE__);
    else
        SaveMgrMenuNewGameStep(Main_GetMainMenuStack(), static_cast<uint64_t>(mode));
}
