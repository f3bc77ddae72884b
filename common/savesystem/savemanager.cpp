#include "common/savesystem/savemanager.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "basketball/arena/tunedata.h"
#include "common/camera/gamecamerasettings.h"
#include "common/menus/dialog.h"
#include "common/savesystem/saverequests.h"
#include "common/savesystem/savetypes.h"
#include "common/settings/settingsaccess.h"
#include "common/settings/settingssave.h"
#include "common/settings/settingsstash.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "platform/fs/plat_fs.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterimport.h"
#include "qbl/roster/rosteronloaded.h"
#include "qbl/roster/rosterlists.h"

namespace {

// ---- state --------------------------------------------------------------------

int32_t g_savemgr_state = SAVE_MANAGER_IDLE;
SAVE_STATUS g_savemgr_status = SAVE_STATUS_NONE;
char g_savemgr_status_file_name[64] = {};
uint64_t g_savemgr_status_size = 0;
std::string g_savemgr_device_root;

SAVE_DIRECTORY_ENTRY g_savemgr_directory[SAVE_DIRECTORY_CAPACITY];
int32_t g_savemgr_directory_count = 0;

int32_t g_savemgr_queue[SAVE_REQUEST_NO_SLOT];
int32_t g_savemgr_queue_count = 0;
bool g_savemgr_queue_running = false;
int32_t g_savemgr_auto_saving_kind = 0;
SAVE_QUEUE_CALLBACK g_savemgr_queue_callback = nullptr;

struct SAVEMGR_EXTRA_SAVE {
    int32_t kind = 0;
    const uint8_t* buffer = nullptr;
    uint32_t size = 0;
    char file_name[64] = {};
};
SAVEMGR_EXTRA_SAVE g_savemgr_extra_save;

SAVE_WRITE_STEP g_savemgr_fault_step = SAVE_WRITE_STEP_NONE;
bool g_savemgr_fault_kills = false;

// The kinds with a writer, in the writer table's order.
constexpr int32_t kSaveMgrWriterKinds[] = {1, 5, 8, 7, 15, 24, 2, 13, 12, 10, 23, 26};
constexpr int32_t kSaveMgrWriterCount = sizeof(kSaveMgrWriterKinds) / sizeof(kSaveMgrWriterKinds[0]);

int32_t SaveMgrPackSettings(uint8_t* payload, uint64_t payload_bytes) {
    return payload_bytes >= SettingsSave_GetSize() ? SettingsSave_Write(payload) : 0;
}

SAVE_KIND_PACKER g_savemgr_packers[kSaveMgrWriterCount] = {SaveMgrPackSettings};

int32_t SaveMgrWriterIndex(int32_t kind) {
    for (int32_t i = 0; i < kSaveMgrWriterCount; ++i) {
        if (kSaveMgrWriterKinds[i] == kind) return i;
    }
    return -1;
}

// ---- names ----------------------------------------------------------------------

void SaveMgrSetStatus(SAVE_STATUS status, const char* file_name) {
    g_savemgr_status = status;
    std::snprintf(g_savemgr_status_file_name, sizeof g_savemgr_status_file_name, "%s", file_name ? file_name : "");
}

// The device name of a slot's wide name; a character outside ASCII becomes
// one the name rule refuses, so it can never name another file.
void SaveMgrNarrowName(const kzwchar* wide, char* out, size_t capacity) {
    size_t at = 0;
    for (; wide && wide[at] && at + 1 < capacity; ++at) out[at] = wide[at] < 0x80 ? static_cast<char>(wide[at]) : '/';
    out[at] = 0;
}

void SaveMgrWidenName(const char* narrow, kzwchar* out, size_t capacity) {
    size_t at = 0;
    for (; narrow && narrow[at] && at + 1 < capacity; ++at) out[at] = static_cast<unsigned char>(narrow[at]);
    out[at] = 0;
}

bool SaveMgrSameWideName(const kzwchar* a, const kzwchar* b) {
    size_t i = 0;
    for (; a[i] && a[i] == b[i]; ++i) {}
    return a[i] == b[i];
}

std::string SaveMgrTemporaryName(const char* file_name) { return std::string(file_name) + ".~save"; }

bool SaveMgrDeviceMounted() {
    if (g_savemgr_device_root.empty()) return false;
    plat::fs::Entry entry;
    return plat::fs::HostFolder(g_savemgr_device_root, false).Stat("", &entry).ok();
}

plat::fs::HostFolder SaveMgrDevice() { return plat::fs::HostFolder(g_savemgr_device_root, false); }

int32_t SaveMgrDeviceState() { return SaveMgrDeviceMounted() ? SAVE_DEVICE_READY : SAVE_DEVICE_ABSENT; }

// ---- buffers --------------------------------------------------------------------

// Kind 2 (user profiles) takes its buffer from the global heap, every other
// kind from the save heap.
uint8_t* SaveMgrAllocate(int32_t kind, uint64_t size) {
    const uint64_t rounded = (size + SAVE_HEAP_ALIGNMENT - 1) & ~uint64_t{SAVE_HEAP_ALIGNMENT - 1};
    if (kind == SAVE_TYPE_USER_PROFILE) return static_cast<uint8_t*>(KZ_ALLOCATE_ALIGNED(rounded, SAVE_HEAP_ALIGNMENT));
    KZHEAPINTERFACE* heap = MemoryCard_GetSaveHeap();
    if (!heap) return nullptr;
    return static_cast<uint8_t*>(heap->Allocate(rounded, SAVE_HEAP_ALIGNMENT, 0, KZ_FILE_HASH, __LINE__));
}

void SaveMgrFree(int32_t kind, uint8_t* buffer) {
    if (!buffer) return;
    if (kind == SAVE_TYPE_USER_PROFILE) {
        KZHeap_Free(buffer);
        return;
    }
    MemoryCard_GetSaveHeap()->Free(buffer, KZ_FILE_HASH, __LINE__);
}

// ---- the atomic write -------------------------------------------------------------

// What the injected fault does at a step: nothing, fail, or stop dead.
enum class SaveMgrFault { None, Fail, Kill };
SaveMgrFault SaveMgrFaultAt(SAVE_WRITE_STEP step) {
    if (g_savemgr_fault_step != step) return SaveMgrFault::None;
    return g_savemgr_fault_kills ? SaveMgrFault::Kill : SaveMgrFault::Fail;
}

KZRESULT SaveMgrResultOf(const plat::fs::Outcome& outcome, KZRESULT failure) {
    if (outcome.ok()) return KZRESULT_SUCCESS;
    return outcome.status == plat::fs::Status::NoSpace ? KZRESULT_SAVE_NO_SPACE : failure;
}

// Writes the temporary file and renames it over the target. The temporary
// file is removed on a failure before the rename; the target is only ever
// replaced whole. A kill leaves things as they stand at that step.
KZRESULT SaveMgrWriteAtomically(const char* file_name, const uint8_t* buffer, uint32_t size, bool* killed) {
    const plat::fs::HostFolder device = SaveMgrDevice();
    const std::string temporary = SaveMgrTemporaryName(file_name);
    auto fail = [&](KZRESULT result) {
        device.Delete(temporary);
        return result;
    };

    g_savemgr_state = SAVE_MANAGER_OPENING;
    plat::fs::OpenMode mode;
    mode.write = true;
    mode.write_through = true;
    mode.create = plat::fs::Create::Truncate;
    plat::fs::File file;
    SaveMgrFault fault = SaveMgrFaultAt(SAVE_WRITE_STEP_OPEN);
    if (fault == SaveMgrFault::Kill) return *killed = true, KZRESULT_SAVE_CREATE_FAILED;
    plat::fs::Outcome outcome = fault == SaveMgrFault::Fail ? plat::fs::Outcome{plat::fs::Status::Failed, 0}
                                                            : device.Open(temporary, mode, &file);
    if (!outcome.ok()) return fail(SaveMgrResultOf(outcome, KZRESULT_SAVE_CREATE_FAILED));

    g_savemgr_state = SAVE_MANAGER_WRITING;
    fault = SaveMgrFaultAt(SAVE_WRITE_STEP_WRITE);
    // A kill in the middle of the write leaves half a temporary file.
    const uint32_t written = fault == SaveMgrFault::None ? size : size / 2;
    outcome = file.WriteAt(0, buffer, written);
    if (fault == SaveMgrFault::Kill) return *killed = true, KZRESULT_SAVE_WRITE_FAILED;
    if (fault == SaveMgrFault::Fail) outcome = plat::fs::Outcome{plat::fs::Status::Failed, 0};
    if (!outcome.ok()) {
        file.Close();
        return fail(SaveMgrResultOf(outcome, KZRESULT_SAVE_WRITE_FAILED));
    }

    fault = SaveMgrFaultAt(SAVE_WRITE_STEP_FLUSH);
    if (fault == SaveMgrFault::Kill) return *killed = true, KZRESULT_SAVE_WRITE_FAILED;
    outcome = file.Close();
    if (fault == SaveMgrFault::Fail) outcome = plat::fs::Outcome{plat::fs::Status::Failed, 0};
    if (!outcome.ok()) return fail(SaveMgrResultOf(outcome, KZRESULT_SAVE_WRITE_FAILED));

    fault = SaveMgrFaultAt(SAVE_WRITE_STEP_RENAME);
    if (fault == SaveMgrFault::Kill) return *killed = true, KZRESULT_SAVE_WRITE_FAILED;
    outcome = fault == SaveMgrFault::Fail ? plat::fs::Outcome{plat::fs::Status::Failed, 0}
                                          : device.Rename(temporary, file_name);
    if (!outcome.ok()) return fail(SaveMgrResultOf(outcome, KZRESULT_SAVE_WRITE_FAILED));
    return KZRESULT_SUCCESS;
}

void SaveMgrRecordFileInSlot(int32_t kind, const char* file_name) {
    const int32_t slot = SaveSlots_SlotOfKind(kind);
    if (slot == SAVE_REQUEST_NO_SLOT) return;
    kzwchar wide_name[SAVE_REQUEST_NAME_CAPACITY];
    kzwchar wide_base[SAVE_REQUEST_NAME_CAPACITY];
    SaveMgrWidenName(file_name, wide_name, SAVE_REQUEST_NAME_CAPACITY);
    SaveMgrWidenName(SaveName_GetBaseName(file_name), wide_base, SAVE_REQUEST_NAME_CAPACITY);
    SaveSlots_Set(slot, 0, 0, wide_name, wide_base, 0);
}

// ---- applying a loaded file -------------------------------------------------------

void SaveMgrImportTeamFile(uint8_t* file, uint32_t size) {
    TEAMDATA* slot = Roster_FindFreeCustomTeamSlot();
    if (!slot) {
        Dialog_ShowMessage(SAVE_TEXT_NO_CUSTOM_TEAM_SLOT);
        return;
    }
    if (!Roster_ImportTeam(file + SAVE_HEADER_BYTES, size - SAVE_HEADER_BYTES, slot))
        Dialog_ShowMessage(SAVE_TEXT_TEAM_IMPORT_FAILED);
}

// The mode's own data comes in through the data store; here the settings
// stash is refreshed and the running mode says what was loaded.
void SaveMgrApplyModeSave(int32_t kind, const char* file_name) {
    SaveBuffer_PackSettings();
    if (GameMode_GetKind() == GAMEMODE_FRANCHISE) {
        g_savemgr_state = SAVE_MANAGER_LOADED_FRANCHISE;
        SaveMgrRecordFileInSlot(kind, file_name);
    } else if (GameMode_GetKind() == GAMEMODE_CAREERMODE) {
        g_savemgr_state = SAVE_MANAGER_LOADED_CAREER;
        if (!GameMode_IsOnlineConnected()) SaveMgrRecordFileInSlot(kind, file_name);
    }
}

// The buffer is the applier's: a team image is relocated in place.
int32_t SaveMgrApplyLoadedFile(int32_t kind, const char* file_name, uint8_t* file, uint32_t size) {
    const uint8_t* payload = file + SAVE_HEADER_BYTES;
    switch (kind) {
        case 1: case 19:
            SettingsSave_Apply(payload);
            GameCameraSettings_Unpack(payload + SettingsSave_GetFrontSize());
            SaveMgrRecordFileInSlot(kind, file_name);
            return 1;
        case 5: case 18:
            Roster_ApplySaveData(payload, 1);
            SaveMgrRecordFileInSlot(kind, file_name);
            return 1;
        case 9:
            SaveMgrImportTeamFile(file, size);
            return 1;
        case 12:
            SaveMgrRecordFileInSlot(kind, file_name);
            return 1;
        case 13: case 20:
            TuneData_Unpack(payload);
            return 1;
        case 6: case 7: case 8: case 10: case 15: case 24:
            SaveMgrApplyModeSave(kind, file_name);
            return 1;
        default:
            // Replays, press books and mode saves are read and checked; their
            // viewers and modes take them from here.
            return 1;
    }
}

}  // namespace

// ---- status and device ------------------------------------------------------------

int32_t SaveManager_GetState() { return g_savemgr_state; }
SAVE_STATUS SaveManager_GetStatus() { return g_savemgr_status; }
const char* SaveManager_GetStatusFileName() { return g_savemgr_status_file_name; }
uint64_t SaveManager_GetStatusSize() { return g_savemgr_status_size; }

void SaveDevice_SetRoot(const std::string& root) {
    g_savemgr_device_root = root;
    SaveManager_RefreshDirectory();
}
const std::string& SaveDevice_GetRoot() { return g_savemgr_device_root; }

void SaveManager_RefreshDirectory() {
    g_savemgr_directory_count = 0;
    if (g_savemgr_device_root.empty()) return;
    std::vector<plat::fs::Entry> entries;
    if (!SaveMgrDevice().List("*.*", &entries).ok()) return;
    for (const plat::fs::Entry& entry : entries) {
        if (g_savemgr_directory_count == SAVE_DIRECTORY_CAPACITY) break;
        // Temporary files of unfinished writes fail the name rule and stay hidden.
        if (entry.is_folder || !SaveName_IsValid(entry.name.c_str())) continue;
        if (SaveMgrFaultAt(SAVE_WRITE_STEP_LIST) == SaveMgrFault::Fail && entry.name == g_savemgr_status_file_name) continue;
        SAVE_DIRECTORY_ENTRY& out = g_savemgr_directory[g_savemgr_directory_count++];
        out.size = entry.size;
        std::snprintf(out.name, sizeof out.name, "%s", entry.name.c_str());
        const char* dot = std::strrchr(out.name, '.');
        out.kind = SaveType_FromExtension(dot ? dot + 1 : "");
    }
}

void SaveManager_ClearDirectory() { g_savemgr_directory_count = 0; }
int32_t SaveManager_GetDirectoryCount() { return g_savemgr_directory_count; }

const SAVE_DIRECTORY_ENTRY* SaveManager_GetDirectoryEntry(int32_t index) {
    return index >= 0 && index < g_savemgr_directory_count ? &g_savemgr_directory[index] : nullptr;
}

bool SaveManager_IsEntryUnusable(const SAVE_DIRECTORY_ENTRY* entry) {
    if (!entry || entry->kind == 0) return true;
    switch (entry->kind) {
        case 3: case 4: case 11: case 16: case 17: case 22: case 25: return false;
        default: return !SaveType_CheckSize(entry->size, entry->kind);
    }
}

int32_t SaveManager_FindEntry(const char* file_name) {
    if (!file_name) return -1;
    for (int32_t i = 0; i < g_savemgr_directory_count; ++i) {
        if (std::strcmp(g_savemgr_directory[i].name, file_name) == 0) return i;
    }
    return -1;
}

// ---- slots and the queue ----------------------------------------------------------

void SaveSlots_Clear(int32_t slot) {
    SAVE_REQUEST_ENTRY* entry = SaveRequest_GetEntry(slot);
    if (!entry) return;
    std::memset(entry, 0, sizeof *entry);
    entry->first_word = -1;
    entry->second_word = -1;
}

void SaveSlots_Set(int32_t slot, int32_t id1, int32_t id2, const kzwchar* file_name, const kzwchar* description,
                   int32_t state) {
    SAVE_REQUEST_ENTRY* entry = SaveRequest_GetEntry(slot);
    if (!entry || slot == SAVE_REQUEST_NO_SLOT) return;
    SaveSlots_Clear(slot);
    entry->status = state;
    entry->first_word = id1;
    entry->second_word = id2;
    for (int32_t i = 0; file_name && file_name[i] && i < SAVE_REQUEST_NAME_CAPACITY - 1; ++i) entry->file_name[i] = file_name[i];
    for (int32_t i = 0; description && description[i] && i < SAVE_REQUEST_NAME_CAPACITY - 1; ++i)
        entry->display_name[i] = description[i];
}

void SaveSlots_ForgetFile(int32_t id1, int32_t id2, const kzwchar* file_name) {
    if (!file_name) return;
    for (int32_t slot = 0; slot < SAVE_REQUEST_NO_SLOT; ++slot) {
        const SAVE_REQUEST_ENTRY* entry = SaveRequest_GetEntry(slot);
        if (entry->first_word == id1 && entry->second_word == id2 && SaveMgrSameWideName(entry->file_name, file_name))
            SaveSlots_Clear(slot);
    }
}

bool SaveSlots_IsFilled(int32_t slot) {
    const SAVE_REQUEST_ENTRY* entry = SaveRequest_GetEntry(slot);
    if (!entry || slot == SAVE_REQUEST_NO_SLOT) return false;
    return entry->first_word != -1 && entry->second_word != -1 && entry->file_name[0] != 0;
}

void SaveSlots_ClearQueue() { g_savemgr_queue_count = 0; }

void SaveSlots_ResetPending() {
    SaveSlots_ClearQueue();
    g_savemgr_extra_save = SAVEMGR_EXTRA_SAVE{};
    g_savemgr_queue_callback = nullptr;
}

bool SaveSlots_Enqueue(int32_t slot) {
    if (slot < 0 || slot >= SAVE_REQUEST_NO_SLOT) return false;
    for (int32_t row = 0; row < g_savemgr_queue_count; ++row) {
        if (g_savemgr_queue[row] == slot) return true;
    }
    g_savemgr_queue[g_savemgr_queue_count++] = slot;
    return true;
}

int32_t SaveSlots_GetQueuedCount() { return g_savemgr_queue_count; }
int32_t SaveSlots_GetQueued(int32_t row) { return row >= 0 && row < g_savemgr_queue_count ? g_savemgr_queue[row] : -1; }
bool SaveSlots_IsAutoSaving() { return g_savemgr_auto_saving_kind != 0; }
int32_t SaveSlots_GetAutoSavingKind() { return g_savemgr_auto_saving_kind; }

int32_t SaveSlots_GetAutoSave(int32_t slot) {
    if (slot < 0 || slot >= SAVE_REQUEST_NO_SLOT) return 0;
    return Settings_GetAutoSave() != 0 ? 1 : 0;
}

int32_t SaveSlots_ProfileSlot(int32_t profile) { return profile == 0 ? 8 : SAVE_REQUEST_NO_SLOT; }

int32_t SaveSlots_SlotOfKind(int32_t kind, int32_t profile) {
    if (kind == SAVE_TYPE_USER_PROFILE) return SaveSlots_ProfileSlot(profile);
    return SaveRequest_GetSlot(kind);
}

void SaveManager_SetQueueCallback(SAVE_QUEUE_CALLBACK callback) { g_savemgr_queue_callback = callback; }

void SaveManager_SetExtraSave(int32_t kind, const uint8_t* buffer, uint32_t size, const char* file_name) {
    g_savemgr_extra_save.kind = kind;
    g_savemgr_extra_save.buffer = buffer;
    g_savemgr_extra_save.size = size;
    std::snprintf(g_savemgr_extra_save.file_name, sizeof g_savemgr_extra_save.file_name, "%s", file_name ? file_name : "");
}

bool SaveManager_SetKindPacker(int32_t kind, SAVE_KIND_PACKER packer) {
    const int32_t index = SaveMgrWriterIndex(kind);
    if (index < 0) return false;
    g_savemgr_packers[index] = packer;
    return true;
}

// ---- flows --------------------------------------------------------------------------

void SaveManager_ProcessQueue(MENUKIT_MENU_STACK* stack) {
    if (g_savemgr_queue_running) return;
    g_savemgr_queue_running = true;
    for (int32_t row = 0; row < g_savemgr_queue_count; ++row) {
        const int32_t slot = g_savemgr_queue[row];
        if (!SaveSlots_GetAutoSave(slot)) continue;
        const int32_t kind = SaveRequest_GetSlotKind(slot);
        g_savemgr_auto_saving_kind = kind;
        SettingsSave_SetAutoSavePass(true);
        SaveManager_SaveKind(stack, kind, SaveRequest_GetEntry(slot));
        SettingsSave_SetAutoSavePass(false);
        g_savemgr_auto_saving_kind = 0;
        if (kind == 8 || kind == 15) GameMode_UpdateSaveDescription();
    }
    if (g_savemgr_extra_save.buffer)
        SaveManager_WriteFile(g_savemgr_extra_save.kind, g_savemgr_extra_save.file_name, g_savemgr_extra_save.buffer, g_savemgr_extra_save.size, false);
    const SAVE_QUEUE_CALLBACK callback = g_savemgr_queue_callback;
    SaveSlots_ResetPending();
    g_savemgr_queue_running = false;
    if (callback) callback();
}

KZRESULT SaveManager_SaveKind(MENUKIT_MENU_STACK*, int32_t kind, const SAVE_REQUEST_ENTRY* request) {
    const int32_t writer = SaveMgrWriterIndex(kind);
    if (writer < 0 || !g_savemgr_packers[writer] || !request) return KZRESULT_NOT_SUPPORTED;
    char file_name[SAVE_REQUEST_NAME_CAPACITY];
    SaveMgrNarrowName(request->file_name, file_name, sizeof file_name);
    const uint64_t size = SaveType_GetSize(kind);
    if (size < SAVE_HEADER_BYTES || size > UINT32_MAX) return KZRESULT_INVALID_PARAMETER;

    if (SaveManager_FindEntry(file_name) < 0 && SaveMgrDeviceMounted()) {
        uint64_t free_bytes = 0, total_bytes = 0;
        if (SaveMgrDevice().GetSpace(&free_bytes, &total_bytes).ok() && free_bytes < size) {
            SaveManager_ReportSaveFailure(file_name, size, KZRESULT_SAVE_NO_SPACE);
            return KZRESULT_SAVE_NO_SPACE;
        }
    }
    uint8_t* buffer = SaveMgrAllocate(kind, size);
    if (!buffer) return KZRESULT_OUT_OF_MEMORY;
    std::memset(buffer, 0, size);
    SaveMgrSetStatus(SAVE_STATUS_SAVING, file_name);
    KZRESULT result = KZRESULT_SUCCESS;
    if (g_savemgr_packers[writer](buffer + SAVE_HEADER_BYTES, size - SAVE_HEADER_BYTES) == 1) {
        SaveHeader_Write(kind, buffer, static_cast<uint32_t>(size), 0);
        result = SaveManager_WriteFile(kind, file_name, buffer, static_cast<uint32_t>(size), true);
    }
    SaveMgrFree(kind, buffer);
    return result;
}

KZRESULT SaveManager_WriteFile(int32_t kind, const char* file_name, const uint8_t* buffer, uint32_t size,
                               bool quiet) {
    if (!file_name || !SaveName_IsValid(file_name) || !buffer) {
        SaveManager_ReportSaveFailure(file_name, size, KZRESULT_INVALID_PARAMETER);
        return KZRESULT_INVALID_PARAMETER;
    }
    if (!SaveMgrDeviceMounted()) {
        SaveManager_ReportSaveFailure(file_name, size, KZRESULT_SAVE_CREATE_FAILED);
        return KZRESULT_SAVE_CREATE_FAILED;
    }
    std::snprintf(g_savemgr_status_file_name, sizeof g_savemgr_status_file_name, "%s", file_name);
    bool killed = false;
    KZRESULT result = SaveMgrWriteAtomically(file_name, buffer, size, &killed);
    if (killed) return result;
    if (result == KZRESULT_SUCCESS) {
        SaveManager_RefreshDirectory();
        if (SaveManager_FindEntry(file_name) < 0) result = KZRESULT_SAVE_CREATE_FAILED;
    }
    if (result != KZRESULT_SUCCESS) {
        // Only the temporary file can be partial, and it is gone by now: the
        // named file is either the previous save or the new one, both whole.
        SaveManager_ReportSaveFailure(file_name, size, result);
        g_savemgr_state = SAVE_MANAGER_IDLE;
        return result;
    }
    if (!quiet) {
        SaveMgrSetStatus(SAVE_STATUS_SAVED, file_name);
        SaveMgrRecordFileInSlot(kind, file_name);
    }
    g_savemgr_state = SAVE_MANAGER_IDLE;
    return result;
}

void SaveManager_ReportSaveFailure(const char* file_name, uint64_t size, KZRESULT result) {
    SaveManager_RefreshDirectory();
    const int32_t device_state = SaveMgrDeviceState();
    if (device_state == SAVE_DEVICE_ABSENT) {
        SaveMgrSetStatus(SAVE_STATUS_DEVICE_UNAVAILABLE, file_name);
    } else if (result == KZRESULT_SAVE_NO_SPACE) {
        SaveMgrSetStatus(SAVE_STATUS_NOT_ENOUGH_SPACE, file_name);
        g_savemgr_status_size = (size + 7) / 8;
    } else if (result == KZRESULT_SAVE_WRITE_FAILED || result == KZRESULT_SAVE_CREATE_FAILED) {
        SaveMgrSetStatus(SAVE_STATUS_SAVE_FAILED, file_name);
    } else if (result == KZRESULT_ALREADY_EXISTS) {
        SaveMgrSetStatus(SAVE_STATUS_ALREADY_EXISTS, file_name);
    } else {
        SaveMgrSetStatus(SAVE_STATUS_SAVE_ERROR, file_name);
    }
    g_savemgr_state = SAVE_MANAGER_IDLE;
}

void SaveManager_ReportLoadFailure(const char* file_name) {
    SaveMgrSetStatus(SaveMgrDeviceMounted() ? SAVE_STATUS_LOAD_FAILED : SAVE_STATUS_NO_DEVICE, file_name);
    g_savemgr_state = SAVE_MANAGER_IDLE;
}

void SaveManager_HandleUnreadableFile(const char* file_name) {
    // The file is kept: a save the game cannot read may still be the user's
    // only copy, and a later version or a repair may read it.
    SaveMgrSetStatus(SAVE_STATUS_UNREADABLE, file_name);
    g_savemgr_state = SAVE_MANAGER_IDLE;
}

int32_t SaveManager_ReadFile(const char* file_name, int32_t kind, uint32_t size, uint8_t* buffer, uint32_t offset) {
    if (!file_name || !buffer || !SaveName_IsValid(file_name) || !SaveMgrDeviceMounted()) {
        SaveManager_ReportLoadFailure(file_name);
        return 0;
    }
    g_savemgr_state = SAVE_MANAGER_READING;
    SaveMgrSetStatus(SAVE_STATUS_LOADING, file_name);
    plat::fs::File file;
    plat::fs::Outcome outcome = SaveMgrDevice().Open(file_name, plat::fs::OpenMode{}, &file);
    if (outcome.ok()) outcome = file.ReadAt(0, buffer + offset, size);
    file.Close();
    if (!outcome.ok()) {
        SaveManager_ReportLoadFailure(file_name);
        return 0;
    }
    const uint8_t* data = buffer + offset;
    const bool sound = SaveHeader_Check(data, size) && SaveHeader_GetType(data) == kind &&
                       SaveType_CheckSize(SaveHeader_GetSize(data), kind);
    if (!sound) {
        SaveManager_HandleUnreadableFile(file_name);
        return 0;
    }
    g_savemgr_state = SAVE_MANAGER_IDLE;
    return 1;
}

int32_t SaveManager_LoadEntry(int32_t index) {
    const SAVE_DIRECTORY_ENTRY* entry = SaveManager_GetDirectoryEntry(index);
    if (!entry) return 0;
    // Copied: applying a file may refresh the directory under the entry.
    const SAVE_DIRECTORY_ENTRY loaded = *entry;
    if (SaveManager_IsEntryUnusable(&loaded)) {
        SaveManager_HandleUnreadableFile(loaded.name);
        return 0;
    }
    switch (loaded.kind) {
        case 0: case 2: case 16: case 17: case 22: case 25: return 0;
        default: break;
    }
    if (loaded.size < SAVE_HEADER_BYTES || loaded.size > UINT32_MAX) {
        SaveManager_HandleUnreadableFile(loaded.name);
        return 0;
    }
    const uint32_t size = static_cast<uint32_t>(loaded.size);
    uint8_t* buffer = SaveMgrAllocate(loaded.kind, size);
    if (!buffer) {
        SaveManager_ReportLoadFailure(loaded.name);
        return 0;
    }
    int32_t applied = 0;
    if (SaveManager_ReadFile(loaded.name, loaded.kind, size, buffer, 0))
        applied = SaveMgrApplyLoadedFile(loaded.kind, loaded.name, buffer, size);
    SaveMgrFree(loaded.kind, buffer);
    return applied;
}

int32_t SaveManager_LoadByName(MENUKIT_MENU_STACK*, uint32_t, const char* file_name) {
    SaveManager_RefreshDirectory();
    const int32_t index = SaveManager_FindEntry(file_name);
    g_savemgr_state = SAVE_MANAGER_IDLE;
    if (index < 0 || !SaveManager_LoadEntry(index)) return 5;
    const int32_t loaded = g_savemgr_state;
    g_savemgr_state = SAVE_MANAGER_IDLE;
    if (loaded == SAVE_MANAGER_LOADED_FRANCHISE) return 2;
    if (loaded == SAVE_MANAGER_LOADED_CAREER) return GameMode_IsOnlineConnected() ? 0 : 4;
    return 0;
}

int32_t SaveManager_LoadSlot(MENUKIT_MENU_STACK* stack, int32_t slot) {
    const SAVE_REQUEST_ENTRY* entry = SaveRequest_GetEntry(slot);
    if (!entry || slot == SAVE_REQUEST_NO_SLOT || entry->file_name[0] == 0) return 0;
    char file_name[SAVE_REQUEST_NAME_CAPACITY];
    SaveMgrNarrowName(entry->file_name, file_name, sizeof file_name);
    return SaveManager_LoadByName(stack, 0, file_name) == 0 ? 1 : 0;
}

int32_t SaveManager_DeleteEntry(int32_t index) {
    const SAVE_DIRECTORY_ENTRY* entry = SaveManager_GetDirectoryEntry(index);
    if (!entry || !SaveMgrDeviceMounted()) return 0;
    const SAVE_DIRECTORY_ENTRY deleted = *entry;
    SaveMgrSetStatus(SAVE_STATUS_DELETING, deleted.name);
    g_savemgr_state = SAVE_MANAGER_DELETING;
    const bool ok = SaveMgrDevice().Delete(deleted.name).ok();
    if (ok) {
        kzwchar wide[SAVE_REQUEST_NAME_CAPACITY];
        SaveMgrWidenName(deleted.name, wide, SAVE_REQUEST_NAME_CAPACITY);
        for (int32_t slot = 0; slot < SAVE_REQUEST_NO_SLOT; ++slot) {
            if (SaveMgrSameWideName(SaveRequest_GetEntry(slot)->file_name, wide)) SaveSlots_Clear(slot);
        }
        SaveMgrSetStatus(SAVE_STATUS_DELETED, deleted.name);
        SaveManager_RefreshDirectory();
    } else {
        SaveMgrSetStatus(SAVE_STATUS_DELETE_FAILED, deleted.name);
    }
    g_savemgr_state = SAVE_MANAGER_IDLE;
    return ok ? 1 : 0;
}

void SaveManager_InjectWriteFault(SAVE_WRITE_STEP step, bool killed) {
    g_savemgr_fault_step = step;
    g_savemgr_fault_kills = killed;
}
