// The save manager: the 22 save slots, the queue of automatic saves, the
// save device's directory, and writing, reading and deleting save files.
//
// The save device is a host folder. A file is never written in place: it is
// written under a temporary name beside the target, flushed to the disk and
// renamed over the target in one step, so a failed or interrupted save leaves
// either the previous file or the new one whole. A file that fails its check
// is reported and kept; only the user deletes save files.
#pragma once

#include <cstdint>
#include <string>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/core/kztypes.h"

struct MENUKIT_MENU_STACK;
struct SAVE_REQUEST_ENTRY;

// What the save manager is doing.
enum SAVE_MANAGER_STATE : int32_t {
    SAVE_MANAGER_IDLE = 0,
    SAVE_MANAGER_OPENING = 2,
    SAVE_MANAGER_WRITING = 4,
    SAVE_MANAGER_READING = 5,
    SAVE_MANAGER_DELETING = 6,
    SAVE_MANAGER_REMOVING_FAILED = 7,
    // A mode save was loaded: the franchise's (8) or the career's (10).
    SAVE_MANAGER_LOADED_FRANCHISE = 8,
    SAVE_MANAGER_LOADED_CAREER = 10,
};
int32_t SaveManager_GetState();

// The device's state as the failure texts tell it.
enum SAVE_DEVICE_STATE : int32_t {
    SAVE_DEVICE_READY = 0,
    SAVE_DEVICE_SHORT_OF_SPACE = 1,
    SAVE_DEVICE_UNAVAILABLE = 3,
    SAVE_DEVICE_ABSENT = 4,
};

// Result words of the save flows besides the engine's own.
constexpr KZRESULT KZRESULT_SAVE_CREATE_FAILED = KZStringCrcConst("CREATE_FAILED");
constexpr KZRESULT KZRESULT_SAVE_WRITE_FAILED = KZStringCrcConst("WRITE_FAILED");
constexpr KZRESULT KZRESULT_SAVE_READ_FAILED = KZStringCrcConst("READ_FAILED");
constexpr KZRESULT KZRESULT_SAVE_NO_SPACE = KZStringCrcConst("NO_SPACE");

// The status the save screens show: what happened last and to which file.
enum SAVE_STATUS : int32_t {
    SAVE_STATUS_NONE,
    SAVE_STATUS_SAVING,
    SAVE_STATUS_SAVED,
    SAVE_STATUS_SAVE_FAILED,
    SAVE_STATUS_ALREADY_EXISTS,
    SAVE_STATUS_SAVE_ERROR,
    SAVE_STATUS_NOT_ENOUGH_SPACE,
    SAVE_STATUS_DEVICE_UNAVAILABLE,
    SAVE_STATUS_LOADING,
    SAVE_STATUS_LOAD_FAILED,
    SAVE_STATUS_NO_DEVICE,
    SAVE_STATUS_UNREADABLE,
    SAVE_STATUS_DELETING,
    SAVE_STATUS_DELETED,
    SAVE_STATUS_DELETE_FAILED,
};
SAVE_STATUS SaveManager_GetStatus();
const char* SaveManager_GetStatusFileName();
// The size (in whole units of 8 bytes) the not-enough-space status names.
uint64_t SaveManager_GetStatusSize();

// ---- the save device --------------------------------------------------------
// The host folder holding the save files; an empty root leaves the device absent.
void SaveDevice_SetRoot(const std::string& root);
const std::string& SaveDevice_GetRoot();

struct SAVE_DIRECTORY_ENTRY {
    uint64_t size;
    char name[64];
    int32_t kind;  // from the extension; 0 when no save type has it
};
constexpr int32_t SAVE_DIRECTORY_CAPACITY = 256;
// Lists the device's save files (names that pass the name rule).
void SaveManager_RefreshDirectory();
void SaveManager_ClearDirectory();
int32_t SaveManager_GetDirectoryCount();
const SAVE_DIRECTORY_ENTRY* SaveManager_GetDirectoryEntry(int32_t index);
// Kind 0 is unusable; replays, snapshots and a few kinds of open size always
// usable; any other kind when its stored size fails the kind's size check.
bool SaveManager_IsEntryUnusable(const SAVE_DIRECTORY_ENTRY* entry);
// The first entry named exactly so (case-sensitive); -1 for none or null.
int32_t SaveManager_FindEntry(const char* file_name);

// ---- slots and the queue ------------------------------------------------------
void SaveSlots_Clear(int32_t slot);
void SaveSlots_Set(int32_t slot, int32_t id1, int32_t id2, const kzwchar* file_name, const kzwchar* description,
                   int32_t state);
// Clears the slot holding that file (ids and name all equal).
void SaveSlots_ForgetFile(int32_t id1, int32_t id2, const kzwchar* file_name);
// Slot 21 never; otherwise both ids set and a file name.
bool SaveSlots_IsFilled(int32_t slot);
void SaveSlots_ClearQueue();
// Empties the queue and drops the extra save and the callback.
void SaveSlots_ResetPending();
// Adds a slot to the queue once; false when the queue is full or the slot is not a save slot.
bool SaveSlots_Enqueue(int32_t slot);
int32_t SaveSlots_GetQueuedCount();
// The queued slot of a row; -1 beyond the queue.
int32_t SaveSlots_GetQueued(int32_t row);
bool SaveSlots_IsAutoSaving();
// The kind of the slot being saved by the queue, 0 when none.
int32_t SaveSlots_GetAutoSavingKind();
// Whether queued saves of the slot are written: the user's auto-save switch
// (its online value while online rules are raised).
int32_t SaveSlots_GetAutoSave(int32_t slot);
// 8 for the primary user's profile, else 21.
int32_t SaveSlots_ProfileSlot(int32_t profile);
// Kind 2: the profile's slot; else the first slot of the kind, else 21.
int32_t SaveSlots_SlotOfKind(int32_t kind, int32_t profile = 0);

using SAVE_QUEUE_CALLBACK = void (*)();
// Runs once the queue has been written (even when nothing was written).
void SaveManager_SetQueueCallback(SAVE_QUEUE_CALLBACK callback);
// A save written after the queue; the buffer is the caller's until then.
void SaveManager_SetExtraSave(int32_t kind, const uint8_t* buffer, uint32_t size, const char* file_name);

// ---- writers ------------------------------------------------------------------
// A kind's packer fills the payload behind the header; 1 when there is something to write.
using SAVE_KIND_PACKER = int32_t (*)(uint8_t* payload, uint64_t payload_bytes);
// Sets the packer of a kind that has a writer (1, 5, 8, 7, 15, 24, 2, 13,
// 12, 10, 23, 26); false for any other kind. Null removes it.
bool SaveManager_SetKindPacker(int32_t kind, SAVE_KIND_PACKER packer);

// Writes every queued slot whose auto-save switch is on, then the extra
// save; clears the queue and runs the callback.
void SaveManager_ProcessQueue(MENUKIT_MENU_STACK* stack);
// Packs, seals and writes the request's kind under its file name; the result word.
KZRESULT SaveManager_SaveKind(MENUKIT_MENU_STACK* stack, int32_t kind, const SAVE_REQUEST_ENTRY* request);
// Writes a sealed buffer of size bytes atomically; the result word. A name
// breaking the name rule writes nothing. quiet keeps the status and slots as they are.
KZRESULT SaveManager_WriteFile(int32_t kind, const char* file_name, const uint8_t* buffer, uint32_t size,
                               bool quiet);
// Reads size bytes of a file into buffer + offset and checks them as the
// kind's file; 1 when read and sound. A file failing its check is reported and kept.
int32_t SaveManager_ReadFile(const char* file_name, int32_t kind, uint32_t size, uint8_t* buffer, uint32_t offset);
// Loads a directory entry and applies it by kind; 1 when it was applied.
int32_t SaveManager_LoadEntry(int32_t entry);
// Finds the file in the directory and loads it: 5 when missing or failed;
// after a mode save 2 for a franchise and 4 for an offline career; else 0.
int32_t SaveManager_LoadByName(MENUKIT_MENU_STACK* stack, uint32_t size, const char* file_name);
// Loads the file recorded in a slot; 1 when it loaded.
int32_t SaveManager_LoadSlot(MENUKIT_MENU_STACK* stack, int32_t slot);
// Deletes a directory entry; 1 when deleted.
int32_t SaveManager_DeleteEntry(int32_t entry);
void SaveManager_HandleUnreadableFile(const char* file_name);
void SaveManager_ReportSaveFailure(const char* file_name, uint64_t size, KZRESULT result);
void SaveManager_ReportLoadFailure(const char* file_name);

// Text ids of the save manager's dialogs.
constexpr uint32_t SAVE_TEXT_NO_CUSTOM_TEAM_SLOT = 0xEC9E750F;
constexpr uint32_t SAVE_TEXT_TEAM_IMPORT_FAILED = 0x5933E2E4;

// ---- fault injection for tests ------------------------------------------------
// The steps of an atomic write; a fault at a step makes it fail there, a
// kill stops the write there as if the process died (nothing cleaned up).
enum SAVE_WRITE_STEP : int32_t {
    SAVE_WRITE_STEP_NONE,
    SAVE_WRITE_STEP_OPEN,
    SAVE_WRITE_STEP_WRITE,
    SAVE_WRITE_STEP_FLUSH,
    SAVE_WRITE_STEP_RENAME,
    SAVE_WRITE_STEP_LIST,
};
void SaveManager_InjectWriteFault(SAVE_WRITE_STEP step, bool killed);
