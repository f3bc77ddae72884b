#include "common/frontendscreens/saveslots.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/datastore/gamedatastore.h"
#include "common/datastore/gamedatastore_saves.h"
#include "common/loadsavebug/loadsavebug.h"
#include "common/menus/standarddialog.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/thread/kzasyncthread.h"

namespace {

constexpr const char* kSaveSlotGameModeKindNames[GAMEMODESAVE_KIND_COUNT] = {"GameMode", "ProPath", "ProPathOffline",
                                                                            "FrontOffice", "CircuitDesk"};
constexpr const char* kSaveSlotRosterKindNames[ROSTERSAVE_KIND_COUNT] = {"UnknownRoster", "Roster", "DraftClass"};
// The disk checks and deletions use narrow names cut at this length.
constexpr int32_t kSaveSlotNarrowChars = 64;
constexpr float kSaveSlotCheckMinimumBugSeconds = 1.5f;

SAVESLOT_USED_SET g_gamemode_used_slots;
SAVESLOT_USED_SET g_roster_used_slots;

bool SaveSlotIsValid(int32_t slot) { return slot >= 1 && slot <= SAVESLOT_COUNT; }

GAMEMODESAVEMGR_DATA* SaveSlotGameModeData() { return GameDataStore_GetGameModeSaveMgrData(); }
ROSTERMGR_DATA* SaveSlotRosterData() { return GameDataStore_GetRosterMgrData(); }
GAMEMODESAVEMGR_SLOT_RECORD& SaveSlotGameModeRecord(int32_t slot) { return SaveSlotGameModeData()->slots[slot - 1]; }
ROSTERMGR_SLOT_RECORD& SaveSlotRosterRecord(int32_t slot) { return SaveSlotRosterData()->slots[slot - 1]; }

void SaveSlotSetBit(SAVESLOT_USED_SET& set, int32_t slot, bool used) {
    if (!SaveSlotIsValid(slot)) return;
    uint64_t& word = set.words[slot < 64 ? 0 : 1];
    const uint64_t bit = uint64_t{1} << (slot < 64 ? slot : slot - 64);
    word = used ? word | bit : word & ~bit;
}

bool SaveSlotGetBit(const SAVESLOT_USED_SET& set, int32_t slot) {
    if (!SaveSlotIsValid(slot)) return false;
    return (set.words[slot < 64 ? 0 : 1] >> (slot < 64 ? slot : slot - 64)) & 1u;
}

int32_t SaveSlotLowestFree(const SAVESLOT_USED_SET& set) {
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot)
        if (!SaveSlotGetBit(set, slot)) return slot;
    return 0;
}

// Copies at most 63 characters and terminates; an empty text for null.
void SaveSlotCopyText(kzwchar* destination, const kzwchar* source) {
    int32_t length = 0;
    if (source)
        while (length < SAVESLOT_TEXT_CHARS - 1 && source[length]) ++length;
    std::copy(source, source + length, destination);
    destination[length] = 0;
}

int32_t SaveSlotFormatName(const char* kind_name, int32_t slot, kzwchar* buffer, int32_t capacity) {
    char narrow[kSaveSlotNarrowChars];
    const int32_t length = std::snprintf(narrow, sizeof narrow, "SAVE:%s%04i", kind_name, slot);
    if (!buffer || capacity <= 0) return length;
    const int32_t kept = std::min<int32_t>({length, capacity - 1, kSaveSlotNarrowChars - 1});
    for (int32_t i = 0; i < kept; ++i) buffer[i] = static_cast<kzwchar>(narrow[i]);
    buffer[kept] = 0;
    return length;
}

void SaveSlotNarrowName(const kzwchar* wide, char* narrow) {
    int32_t i = 0;
    for (; i < kSaveSlotNarrowChars - 1 && wide[i]; ++i) narrow[i] = static_cast<char>(wide[i]);
    narrow[i] = 0;
}

void SaveSlotDeleteFile(const kzwchar* file_name) {
    char narrow[kSaveSlotNarrowChars];
    SaveSlotNarrowName(file_name, narrow);
    KZRESULT result = KZRESULT_SUCCESS;
    KZFile_Get()->DeleteSimple(&result, narrow);  // a missing file changes the tables all the same
}

// Which of the 100 files of a kind exist.
template <typename FORMAT>
void SaveSlotFindFiles(uint32_t kind, FORMAT format, int32_t* exists) {
    char names[SAVESLOT_COUNT][kSaveSlotNarrowChars];
    const char* pointers[SAVESLOT_COUNT];
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot) {
        kzwchar wide[kSaveSlotNarrowChars];
        format(kind, slot, wide, kSaveSlotNarrowChars);
        SaveSlotNarrowName(wide, names[slot - 1]);
        pointers[slot - 1] = names[slot - 1];
    }
    GameDataStore_FilesExist(GameDataStore_Get(), pointers, exists, SAVESLOT_COUNT);
}

// The disk checks run as requests of the global asynchronous thread; the
// main thread sits in a task dialog until the completion clears pendingId.
class SAVESLOT_DISKINFOCHECKER : public KZASYNCTHREAD_REQUEST {
    KZ_CLASS("SAVESLOT_DISKINFOCHECKER", KZASYNCTHREAD_REQUEST)
    void OnComplete() override { pendingId = -1; }
    int64_t pendingId = -1;
};

int SaveSlotCheckIsDone(void* request) {
    LoadSaveBug_SetMinimumTime(kSaveSlotCheckMinimumBugSeconds);
    return static_cast<SAVESLOT_DISKINFOCHECKER*>(request)->pendingId == -1 ? 1 : 0;
}

void SaveSlotRunCheck(SAVESLOT_DISKINFOCHECKER* request) {
    request->pendingId = -1;
    KZASYNCTHREAD* thread = KZAsyncThread_GetGlobal();
    if (thread) request->pendingId = thread->QueueRequest(request, 0, KZASYNCTHREAD::QUEUE_LOW);
    // A thread that does not take the request leaves everything as it was.
    if (request->pendingId == -1) return;
    TASK_BLOCKER blocker;
    TASKDIALOG::RunUntilDone(&blocker, 0, &SaveSlotCheckIsDone, request);
    // A dialog that ended early (the program quitting) must not leave the
    // worker running a request whose object is about to go.
    if (request->pendingId != -1) thread->WaitForRequest(request);
}

}  // namespace

class GAMEMODESAVEMGR_DISKINFOCHECKER final : public SAVESLOT_DISKINFOCHECKER {
    KZ_CLASS("GAMEMODESAVEMGR_DISKINFOCHECKER", SAVESLOT_DISKINFOCHECKER)
    void Execute() override { GameModeSaveMgr_RunDiskCheck(); }
};

class ROSTERMGR_DISKINFOCHECKER final : public SAVESLOT_DISKINFOCHECKER {
    KZ_CLASS("ROSTERMGR_DISKINFOCHECKER", SAVESLOT_DISKINFOCHECKER)
    void Execute() override { RosterMgr_RunDiskCheck(); }
};

// ---- game-mode slots ----------------------------------------------------------

int32_t GameModeSaveMgr_FormatSlotFileName(uint32_t kind, int32_t slot, kzwchar* buffer, int32_t capacity) {
    if (kind >= GAMEMODESAVE_KIND_COUNT) return -1;
    return SaveSlotFormatName(kSaveSlotGameModeKindNames[kind], slot, buffer, capacity);
}

GAMEMODESAVEMGR_SLOT_INFO GameModeSaveMgr_GetSlotInfo(int32_t slot) {
    if (!SaveSlotIsValid(slot)) return {0, 0, nullptr};
    const GAMEMODESAVEMGR_SLOT_RECORD& record = SaveSlotGameModeRecord(slot);
    return {record.kind, record.online, record.description};
}

void GameModeSaveMgr_SetSlotInfo(int32_t slot, const GAMEMODESAVEMGR_SLOT_INFO& info) {
    if (!SaveSlotIsValid(slot)) return;
    GAMEMODESAVEMGR_SLOT_RECORD& record = SaveSlotGameModeRecord(slot);
    record.kind = info.kind;
    record.online = info.online;
    SaveSlotCopyText(record.description, info.description);
}

void GameModeSaveMgr_MarkSlot(uint32_t kind, int32_t slot, int32_t used) {
    SaveSlotSetBit(g_gamemode_used_slots, slot, used != 0);
    if (!SaveSlotIsValid(slot)) return;
    GAMEMODESAVEMGR_SLOT_RECORD& record = SaveSlotGameModeRecord(slot);
    if (!used) {
        record = {};
    } else if (record.kind != kind) {
        record = {};
        record.kind = kind;
    }
}

void GameModeSaveMgr_RememberSlot(uint32_t kind, int32_t slot) {
    if (kind >= GAMEMODESAVE_KIND_COUNT) return;
    SaveSlotGameModeData()->lastSlot[kind] = static_cast<uint8_t>(std::clamp(slot, 0, SAVESLOT_COUNT));
}

int32_t GameModeSaveMgr_FindSlotOfKind(uint32_t kind) {
    if (kind >= GAMEMODESAVE_KIND_COUNT) return 0;
    const int32_t last = SaveSlotGameModeData()->lastSlot[kind];
    if (SaveSlotIsValid(last) && SaveSlotGameModeRecord(last).kind == kind) return last;
    for (int32_t slot = SAVESLOT_COUNT; slot >= 1; --slot)
        if (SaveSlotGameModeRecord(slot).kind == kind) return slot;
    return 0;
}

bool GameModeSaveMgr_HasSlotOfKind(uint32_t kind) { return GameModeSaveMgr_FindSlotOfKind(kind) != 0; }

int32_t GameModeSaveMgr_FindFreeSlot() { return SaveSlotLowestFree(g_gamemode_used_slots); }

bool GameModeSaveMgr_IsSlotUsed(int32_t slot) { return SaveSlotGetBit(g_gamemode_used_slots, slot); }

int32_t GameModeSaveMgr_HasEmptyRecord() {
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot)
        if (SaveSlotGameModeRecord(slot).kind == 0) return 1;
    return 0;
}

void GameModeSaveMgr_DeleteSlot(int32_t slot) {
    if (!SaveSlotIsValid(slot)) return;
    const uint32_t old_kind = SaveSlotGameModeRecord(slot).kind;
    GameModeSaveMgr_MarkSlot(0, slot, 0);
    kzwchar file_name[kSaveSlotNarrowChars];
    if (GameModeSaveMgr_FormatSlotFileName(old_kind, slot, file_name, kSaveSlotNarrowChars) >= 0)
        SaveSlotDeleteFile(file_name);
    GameDataStore_SaveAndWait(GAMEDATASTORE_SAVE_GAME_MODE_MANIFEST);
}

void GameModeSaveMgr_SetProgressValue(uint32_t value) { SaveSlotGameModeData()->progressValue = value; }

void GameModeSaveMgr_RunDiskCheck() {
    g_gamemode_used_slots = {};
    static int32_t exists[GAMEMODESAVE_KIND_COUNT][SAVESLOT_COUNT];
    // Kind 0 is never written by a mode: it counts as having no files.
    for (uint32_t kind = 1; kind < GAMEMODESAVE_KIND_COUNT; ++kind)
        SaveSlotFindFiles(kind, &GameModeSaveMgr_FormatSlotFileName, exists[kind]);
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot) {
        GAMEMODESAVEMGR_SLOT_RECORD& record = SaveSlotGameModeRecord(slot);
        bool found = false;
        // Ascending: a slot with files of several kinds ends with the highest.
        for (uint32_t kind = 1; kind < GAMEMODESAVE_KIND_COUNT; ++kind) {
            if (!exists[kind][slot - 1]) continue;
            found = true;
            SaveSlotSetBit(g_gamemode_used_slots, slot, true);
            if (record.kind != kind) {
                record.kind = kind;
                record.online = 0;
                record.description[0] = 0;
            }
        }
        if (!found && record.kind != 0) record = {};
    }
}

void GameModeSaveMgr_CheckDisk(MENUKIT_MENU_STACK*) {
    GameModeSaveMgr_RepairData(SaveSlotGameModeData());
    GAMEMODESAVEMGR_DISKINFOCHECKER request;
    SaveSlotRunCheck(&request);
}

const SAVESLOT_USED_SET& GameModeSaveMgr_GetUsedSet() { return g_gamemode_used_slots; }

// ---- roster slots -------------------------------------------------------------

int32_t RosterMgr_FormatSlotFileName(uint32_t kind, int32_t slot, kzwchar* buffer, int32_t capacity) {
    if (kind >= ROSTERSAVE_KIND_COUNT) return -1;
    return SaveSlotFormatName(kSaveSlotRosterKindNames[kind], slot, buffer, capacity);
}

ROSTERMGR_SLOT_RECORD* RosterMgr_GetSlotRecord(int32_t slot) {
    return SaveSlotIsValid(slot) ? &SaveSlotRosterRecord(slot) : nullptr;
}

void RosterMgr_SetSlotRecord(int32_t slot, const ROSTERMGR_SLOT_RECORD& record) {
    if (!SaveSlotIsValid(slot)) return;
    ROSTERMGR_SLOT_RECORD& stored = SaveSlotRosterRecord(slot);
    stored.kind = record.kind;
    SaveSlotCopyText(stored.name, record.name);
}

void RosterMgr_MarkSlot(uint32_t kind, int32_t slot, int32_t used) {
    SaveSlotSetBit(g_roster_used_slots, slot, used != 0);
    if (!SaveSlotIsValid(slot)) return;
    ROSTERMGR_SLOT_RECORD& record = SaveSlotRosterRecord(slot);
    if (!used) {
        record = {};
    } else if (record.kind != kind) {
        record = {};
        record.kind = kind;
    }
}

void RosterMgr_RememberSlot(uint32_t kind, int32_t slot) {
    if (kind >= ROSTERSAVE_KIND_COUNT) return;
    SaveSlotRosterData()->lastSlot[kind] = static_cast<uint8_t>(std::clamp(slot, 0, SAVESLOT_COUNT));
}

bool RosterMgr_IsSlotUsed(int32_t slot) { return SaveSlotGetBit(g_roster_used_slots, slot); }

namespace {
int32_t SaveSlotCountUsedRosterKind(uint32_t kind) {
    int32_t count = 0;
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot)
        if (RosterMgr_IsSlotUsed(slot) && SaveSlotRosterRecord(slot).kind == kind) ++count;
    return count;
}
}  // namespace

int32_t RosterMgr_CountRosters() { return SaveSlotCountUsedRosterKind(ROSTERSAVE_KIND_ROSTER); }
int32_t RosterMgr_CountDraftClasses() { return SaveSlotCountUsedRosterKind(ROSTERSAVE_KIND_DRAFT_CLASS); }

int32_t RosterMgr_FindFreeSlot() {
    const int32_t slot = SaveSlotLowestFree(g_roster_used_slots);
    return slot ? slot : -1;
}

int32_t RosterMgr_FindSlotByName(const kzwchar* name) {
    if (!name) return -1;
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot) {
        const kzwchar* stored = SaveSlotRosterRecord(slot).name;
        int32_t i = 0;
        while (i < SAVESLOT_TEXT_CHARS && stored[i] && stored[i] == name[i]) ++i;
        if (i < SAVESLOT_TEXT_CHARS && stored[i] == name[i]) return slot;
    }
    return -1;
}

int32_t RosterMgr_GetNthSlotOfKind(uint32_t kind, int32_t n, kzwchar* file_name, int32_t capacity) {
    int32_t seen = 0;
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot) {
        if (!RosterMgr_IsSlotUsed(slot) || SaveSlotRosterRecord(slot).kind != kind) continue;
        if (seen++ != n) continue;
        if (file_name) RosterMgr_FormatSlotFileName(kind, slot, file_name, capacity);
        return slot;
    }
    return -1;
}

int32_t RosterMgr_GetNthSlotOfKind(uint32_t kind, int32_t n) { return RosterMgr_GetNthSlotOfKind(kind, n, nullptr, 0); }

void RosterMgr_DeleteSlot(int32_t slot) {
    if (!SaveSlotIsValid(slot)) return;
    const uint32_t old_kind = SaveSlotRosterRecord(slot).kind;
    RosterMgr_MarkSlot(0, slot, 0);
    kzwchar file_name[kSaveSlotNarrowChars];
    if (RosterMgr_FormatSlotFileName(old_kind, slot, file_name, kSaveSlotNarrowChars) >= 0)
        SaveSlotDeleteFile(file_name);
    GameDataStore_SaveAndWait(GAMEDATASTORE_SAVE_ROSTER_MANIFEST);
}

void RosterMgr_RunDiskCheck() {
    g_roster_used_slots = {};
    static int32_t exists[ROSTERSAVE_KIND_COUNT][SAVESLOT_COUNT];
    for (uint32_t kind = 1; kind < ROSTERSAVE_KIND_COUNT; ++kind)
        SaveSlotFindFiles(kind, &RosterMgr_FormatSlotFileName, exists[kind]);
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot) {
        ROSTERMGR_SLOT_RECORD& record = SaveSlotRosterRecord(slot);
        bool found = false;
        for (uint32_t kind = 1; kind < ROSTERSAVE_KIND_COUNT; ++kind) {
            if (!exists[kind][slot - 1]) continue;
            found = true;
            SaveSlotSetBit(g_roster_used_slots, slot, true);
            if (record.kind != kind) {
                record = {};
                record.kind = kind;
            }
        }
        if (!found) RosterMgr_MarkSlot(0, slot, 0);
    }
}

void RosterMgr_CheckDisk(MENUKIT_MENU_STACK*) {
    RosterMgr_RepairData(SaveSlotRosterData());
    ROSTERMGR_DISKINFOCHECKER request;
    SaveSlotRunCheck(&request);
}

const SAVESLOT_USED_SET& RosterMgr_GetUsedSet() { return g_roster_used_slots; }

// ---- stored tables --------------------------------------------------------------

namespace {
int32_t SaveSlotRepairLastSlots(uint8_t* last_slots, int32_t count) {
    int32_t repairs = 0;
    for (int32_t i = 0; i < count; ++i)
        if (last_slots[i] > SAVESLOT_COUNT) {
            last_slots[i] = 0;
            ++repairs;
        }
    return repairs;
}

int32_t SaveSlotTerminate(kzwchar* text) {
    if (std::find(text, text + SAVESLOT_TEXT_CHARS, kzwchar{0}) != text + SAVESLOT_TEXT_CHARS) return 0;
    text[SAVESLOT_TEXT_CHARS - 1] = 0;
    return 1;
}
}  // namespace

int32_t GameModeSaveMgr_RepairData(GAMEMODESAVEMGR_DATA* data) {
    if (!data) return 0;
    int32_t repairs = SaveSlotRepairLastSlots(data->lastSlot, GAMEMODESAVE_KIND_COUNT);
    for (GAMEMODESAVEMGR_SLOT_RECORD& record : data->slots) {
        if (record.kind >= GAMEMODESAVE_KIND_COUNT) {
            record = {};
            ++repairs;
        }
        repairs += SaveSlotTerminate(record.description);
    }
    return repairs;
}

int32_t RosterMgr_RepairData(ROSTERMGR_DATA* data) {
    if (!data) return 0;
    int32_t repairs = SaveSlotRepairLastSlots(data->lastSlot, ROSTERSAVE_KIND_COUNT);
    // The fourth byte belongs to no kind.
    for (ROSTERMGR_SLOT_RECORD& record : data->slots) {
        if (record.kind >= ROSTERSAVE_KIND_COUNT) {
            record = {};
            ++repairs;
        }
        repairs += SaveSlotTerminate(record.name);
    }
    return repairs;
}

void GameModeSaveMgr_ResetTables() {
    *SaveSlotGameModeData() = {};
    *SaveSlotRosterData() = {};
    g_gamemode_used_slots = {};
    g_roster_used_slots = {};
}
