// Synchronisation of the primary profile with the online user storage (the
// "USERDATA" file: list, download, upload and their replies) and the online
// save record of a game mode (its "gamemode%08X" or "globalfranchise" file).
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzresult.h"

constexpr uint32_t USERDATASYNC_BUNDLE_BYTES = 339480;
constexpr uint32_t USERDATASYNC_WORK_BYTES = 1048576;
constexpr uint32_t USERDATASYNC_TAG_LIST = 0xD41E8733u;
constexpr uint32_t USERDATASYNC_TAG_DOWNLOAD = 0xBE291E3Cu;
constexpr uint32_t USERDATASYNC_TAG_UPLOAD = 0xE7452199u;

enum USERDATASYNC_STEP : int32_t {
    USERDATASYNC_STEP_LIST = 0,
    USERDATASYNC_STEP_LISTED = 1,
    USERDATASYNC_STEP_DOWNLOADED = 2,
    USERDATASYNC_STEP_UNPACKED = 3,
    USERDATASYNC_STEP_PACKED = 4,
    USERDATASYNC_STEP_UPLOADING = 5,
    USERDATASYNC_STEP_UPLOADED = 6,
    USERDATASYNC_STEP_IDLE = 7,
    USERDATASYNC_STEP_DISABLED = 8,
};

// One file of a storage listing, as the reply gives it.
struct USERDATASYNC_FILE_ENTRY {
    uint64_t fileId;
    int64_t dataSize;
    const char* fileName;
};
struct USERDATASYNC_STORAGE_REPLY {
    int32_t fileCount;
    const USERDATASYNC_FILE_ENTRY* files;
};

struct USERDATASYNC_STATE {
    bool idle;
    KZRESULT result;
    int32_t step;
    int32_t outcome;  // 1 unknown, 2 error, 3 no data online, 4 uploaded
    uint8_t* bundle;
    uint32_t bundleCapacity;
    uint8_t* work;
    uint32_t workCapacity;
    uint32_t dataSize;
    uint64_t fileId;  // 0: none found
};

// Allocates the two buffers; without them synchronisation is disabled.
void UserDataSync_Init();
void UserDataSync_Shutdown();
const USERDATASYNC_STATE* UserDataSync_GetState();

// The login facts the storage operations need: the account state and the
// user id of the login reply (0: none).
void UserDataSync_SetLoginUserId(uint64_t user_id);

// The three storage operations: "SUCCESS" when started (idle, logged in,
// with a user id), "FAILED" with nothing changed otherwise.
KZRESULT UserDataSync_ListFiles();
KZRESULT UserDataSync_Download();
KZRESULT UserDataSync_Upload();
void UserDataSync_OnStorageReply(const USERDATASYNC_STORAGE_REPLY* reply, KZRESULT result, uint32_t tag);
void UserDataSync_OnBundleDone(uint32_t size);
uint32_t UserDataSync_GetDialogTextId(int32_t dialog);

// The game mode's online save record: signature, 64-character description,
// mode value, checksum and the enciphered 2,192-byte payload.
constexpr uint32_t MODESYNC_RECORD_BYTES = 2336;
constexpr uint32_t MODESYNC_PAYLOAD_BYTES = 2192;
constexpr uint32_t MODESYNC_CHECKED_BYTES = 2188;
constexpr int MODESYNC_DESCRIPTION_CHARS = 64;
struct MODESYNC_RECORD {
    uint8_t signature[8];
    char16_t description[MODESYNC_DESCRIPTION_CHARS];
    uint32_t value;
    uint32_t checksum;
    uint8_t payload[MODESYNC_PAYLOAD_BYTES];
};
static_assert(sizeof(MODESYNC_RECORD) == MODESYNC_RECORD_BYTES);

// The record's signature and cipher key; settings so that a build can change
// them, with the program's values by default.
struct MODESYNC_SETTINGS {
    uint8_t signature[8];
    uint8_t key[8];
};
MODESYNC_SETTINGS* ModeSync_GetSettings();
void ModeSync_ResetSettings();

// Fills a record (the payload's first 2,188 bytes given) for upload.
void ModeSync_WriteRecord(MODESYNC_RECORD* record, const char16_t* description, uint32_t value,
                          const uint8_t* payload);
void ModeSync_DecipherPayload(uint8_t* payload, uint32_t size);

// The per-mode object's three states (list, download, upload): 0 none,
// 1 pending, then list 2 found / 3 none / 4 failed or cancelled, download
// and upload 2 failed / 3 done.
struct MODESYNC_OBJECT {
    int32_t listState;
    int32_t downloadState;
    int32_t uploadState;
    uint32_t modeValue;
    bool franchise;  // the league-wide franchise file
    uint64_t fileId;
    MODESYNC_RECORD record;
};
// The storage file name: "gamemode%08X" or "globalfranchise".
void ModeSync_GetFileName(const MODESYNC_OBJECT* object, char* out, uint32_t capacity);
void ModeSync_OnListDone(MODESYNC_OBJECT* object, const USERDATASYNC_STORAGE_REPLY* reply, KZRESULT result);
// The record arrived in object->record (received bytes given).
void ModeSync_OnDownloadDone(MODESYNC_OBJECT* object, KZRESULT result, uint32_t received_bytes);
void ModeSync_OnUploadDone(MODESYNC_OBJECT* object, KZRESULT result);
void ModeSync_CancelPending(MODESYNC_OBJECT* object);
