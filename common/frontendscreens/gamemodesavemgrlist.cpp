#include "common/frontendscreens/gamemodesavemgrlist.h"

#include <algorithm>

#include "common/kzui/kzui.h"
#include "common/menus/dialog.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"

namespace {

GAMEMODESAVEMGR_LIST g_savemgr_list;
int32_t g_savemgr_mode = 0;

class GAMEMODESAVEMGR_FEATURE_CODE : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("GAMEMODESAVEMGR_FEATURE_CODE", KZFEATURECODE_INSTANCE)
public:
    GAMEMODESAVEMGR_FEATURE_CODE(string_crc name, bool boolean) {
        if (boolean)
            ConstructBool(name, 0);
        else
            ConstructInt64(name, 0);
    }
};
GAMEMODESAVEMGR_FEATURE_CODE g_savemgr_recovery_slot(GAMEMODESAVEMGR_RECOVERY_SLOT_CODE, false);
GAMEMODESAVEMGR_FEATURE_CODE g_savemgr_recovery_mode(GAMEMODESAVEMGR_RECOVERY_MODE_CODE, false);
GAMEMODESAVEMGR_FEATURE_CODE g_savemgr_qasave(GAMEMODESAVEMGR_QASAVE_CODE, true);

bool SaveMgrListIsCareerKind(uint32_t kind) {
    return kind == GAMEMODESAVE_KIND_CAREER_ONLINE || kind == GAMEMODESAVE_KIND_CAREER_OFFLINE;
}

void SaveMgrListAppend(int32_t entry) {
    if (g_savemgr_list.entryCount < SAVESLOT_COUNT) g_savemgr_list.entries[g_savemgr_list.entryCount++] = entry;
}

// A lost record of a save can be recreated by feature codes: the slot (1-5)
// and the kind it is given.
void SaveMgrListRecoverRecord() {
    KZFEATURECODES* codes = KZFeatureCode_GetList();
    const auto slot = static_cast<int64_t>(codes->GetInt64(GAMEMODESAVEMGR_RECOVERY_SLOT_CODE));
    const auto kind = static_cast<int64_t>(codes->GetInt64(GAMEMODESAVEMGR_RECOVERY_MODE_CODE));
    if (slot < 1 || slot > 5 || kind == 0) return;
    const int32_t record_slot = static_cast<int32_t>(slot);
    if (GameModeSaveMgr_GetSlotInfo(record_slot).kind != 0) return;
    GameModeSaveMgr_SetSlotInfo(record_slot, {static_cast<uint32_t>(kind), 1, u"RECOVERY"});
}

}  // namespace

void GameModeSaveMgr_SetMode(int32_t mode) { g_savemgr_mode = mode; }
int32_t GameModeSaveMgr_GetMode() { return g_savemgr_mode; }

const GAMEMODESAVEMGR_LIST& GameModeSaveMgrList_Get() { return g_savemgr_list; }

void GameModeSaveMgrList_Clear() { g_savemgr_list = {}; }

bool GameModeSaveMgrList_KindMatchesMode(uint32_t kind, int32_t mode) {
    if (kind == static_cast<uint32_t>(mode)) return true;
    return SaveMgrListIsCareerKind(kind) && SaveMgrListIsCareerKind(static_cast<uint32_t>(mode));
}

void GameModeSaveMgrList_Build() {
    GAMEMODESAVEMGR_LIST& list = g_savemgr_list;
    list.selectedSlot = 0;
    list.entryCount = 0;
    SaveMgrListRecoverRecord();
    int32_t recorded = 0;
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot) {
        const uint32_t kind = GameModeSaveMgr_GetSlotInfo(slot).kind;
        if (kind != 0) ++recorded;
        if (kind != 0 && GameModeSaveMgrList_KindMatchesMode(kind, g_savemgr_mode)) SaveMgrListAppend(slot);
    }
    if (recorded < SAVESLOT_COUNT) {
        list.roomFlag |= 1;
        const bool has_new_entry = std::find(list.entries, list.entries + list.entryCount,
                                             GAMEMODESAVEMGR_NEW_SAVE_ENTRY) != list.entries + list.entryCount;
        if (!has_new_entry) SaveMgrListAppend(GAMEMODESAVEMGR_NEW_SAVE_ENTRY);
        return;
    }
    // Every record is taken: unless this appearance already found room,
    // every slot is listed so that one can be freed.
    if (list.roomFlag & 1) return;
    list.selectedSlot = 0;
    list.entryCount = 0;
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot) SaveMgrListAppend(slot);
}

int32_t GameModeSaveMgrList_GetEntry(int32_t row) {
    if (row < 0 || row >= g_savemgr_list.entryCount) return GAMEMODESAVEMGR_NEW_SAVE_ENTRY;
    return g_savemgr_list.entries[row];
}

uint32_t GameModeSaveMgrList_RoomTextId() {
    return (g_savemgr_list.roomFlag & 1) ? GAMEMODESAVEMGR_TEXT_ROOM : GAMEMODESAVEMGR_TEXT_NO_ROOM;
}

uint32_t GameModeSaveMgrList_HelpTextId(int32_t selected_row) {
    const int32_t row = std::clamp(selected_row, 0, SAVESLOT_COUNT - 1);
    return GameModeSaveMgrList_GetEntry(row) == GAMEMODESAVEMGR_NEW_SAVE_ENTRY ? 0 : GAMEMODESAVEMGR_TEXT_HELP;
}

uint32_t GameModeSaveMgrList_NewSaveTextId(int32_t mode) {
    switch (mode) {
        case 0:
        case 1: return 0x24AA1D05u;
        case 2: return 0xCC765F39u;
        case 3: return 0x51D6D1BFu;
        case 4: return 0xE7ED1B6Du;
        default: return 0;
    }
}

uint32_t GameModeSaveMgrList_KindTextId(uint32_t kind) {
    switch (kind) {
        case 0: return 0xD2D9C1E4u;
        case 1:
        case 2: return 0x9F759F02u;
        case 3: return 0x9C1B5812u;
        case 4: return 0xF46D30E3u;
        default: return 0;
    }
}

uint32_t GameModeSaveMgrList_ConnectionTextId(uint32_t kind) {
    if (kind == GAMEMODESAVE_KIND_CAREER_ONLINE) return 0xD335FE81u;
    if (kind == GAMEMODESAVE_KIND_CAREER_OFFLINE) return 0x2F7BD13Bu;
    return 0;
}

bool GameModeSaveMgrList_GetDatabaseInt(string_crc key, int32_t* out) {
    if (key != GAMEMODESAVEMGR_NUM_ITEMS_KEY || !out) return false;
    *out = g_savemgr_list.entryCount;
    return true;
}

int32_t GameModeSaveMgrList_SelectForAction(int32_t row, string_crc action) {
    const int32_t entry = GameModeSaveMgrList_GetEntry(row);
    // An action on a missing row does nothing.
    if (entry == GAMEMODESAVEMGR_NEW_SAVE_ENTRY) return 0;
    const bool upload = action == KZStringCrcConst("SECONDARY");
    if (upload && !KZFeatureCode_GetList()->GetBool(GAMEMODESAVEMGR_QASAVE_CODE)) return 0;
    if (!upload && action != KZStringCrcConst("PRIMARY") && action != KZStringCrcConst("ONLINE")) return 0;
    g_savemgr_list.selectedSlot = entry;
    return entry;
}

void GameModeSaveMgrList_DeleteSelected() {
    const int32_t slot = g_savemgr_list.selectedSlot;
    if (GameModeSaveMgr_GetSlotInfo(slot).kind == 0) return;
    if (!Dialog_ShowConfirm(GAMEMODESAVEMGR_TEXT_DELETE_CONFIRM)) return;
    GameModeSaveMgr_DeleteSlot(slot);
    KZUI_Get()->SendEventToElement(0, GAMEMODESAVEMGR_LIST_REBUILD_EVENT);
}
