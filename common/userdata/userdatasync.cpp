#include "common/userdata/userdatasync.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "common/online/online.h"
#include "common/savesystem/savebundlecipher.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

constexpr KZRESULT kFailed = KZStringCrcConst("FAILED");
constexpr int32_t kLoggedIn = 2;
constexpr uint8_t kDefaultSignature[8] = {'Q', 'B', 'L', 'M', 'O', 'D', 'E', 0};
constexpr uint8_t kDefaultKey[8] = {0x5A, 0x11, 0xC3, 0x7E, 0x29, 0xB4, 0x60, 0x0D};

USERDATASYNC_STATE g_sync{true, kFailed, USERDATASYNC_STEP_LIST, 1, nullptr, 0, nullptr, 0, 0, 0};
uint64_t g_login_user_id = 0;
MODESYNC_SETTINGS g_mode_settings;
bool g_mode_settings_set = false;
// The mode objects' states may be written by the web-service threads.
std::mutex g_mode_lock;

bool CanStartStorageOperation() {
    return g_sync.idle && g_sync.bundle && UserAccount_GetState() == kLoggedIn && g_login_user_id != 0;
}

KZRESULT StartStorageOperation(int32_t step) {
    if (!CanStartStorageOperation()) return kFailed;
    g_sync.result = kFailed;
    g_sync.idle = false;
    g_sync.step = step;
    return KZRESULT_SUCCESS;
}

uint32_t Crc32(const uint8_t* bytes, uint32_t count) {
    uint32_t crc = 0xFFFFFFFFu;
    KZCrc32_Update(&crc, bytes, count);
    return ~crc;
}

// The description as received, always terminated within its 64 characters.
bool DescriptionIsDisabled(MODESYNC_RECORD* record) {
    record->description[MODESYNC_DESCRIPTION_CHARS - 1] = 0;
    char narrow[MODESYNC_DESCRIPTION_CHARS];
    int i = 0;
    for (; record->description[i] != 0; ++i) narrow[i] = static_cast<char>(record->description[i]);
    narrow[i] = 0;
    return std::strcmp(narrow, "DISABLED") == 0;
}

void CipherPayload(uint8_t* payload, uint32_t size, bool encipher) {
    SAVEBUNDLE_CIPHER cipher;
    SaveBundle_CipherSetKey(&cipher, ModeSync_GetSettings()->key, sizeof ModeSync_GetSettings()->key);
    if (encipher) SaveBundle_CipherEncrypt(&cipher, payload, size);
    else SaveBundle_CipherDecrypt(&cipher, payload, size);
}

}  // namespace

void UserDataSync_Init() {
    g_sync.step = USERDATASYNC_STEP_LIST;
    g_sync.outcome = 1;
    g_sync.idle = true;
    g_sync.bundle = static_cast<uint8_t*>(KZ_ALLOCATE_ALIGNED(USERDATASYNC_BUNDLE_BYTES, 16));
    g_sync.work = static_cast<uint8_t*>(KZ_ALLOCATE_ALIGNED(USERDATASYNC_WORK_BYTES, 16));
    if (!g_sync.bundle || !g_sync.work) {
        UserDataSync_Shutdown();
        g_sync.step = USERDATASYNC_STEP_DISABLED;
        g_sync.outcome = 2;
        return;
    }
    g_sync.bundleCapacity = USERDATASYNC_BUNDLE_BYTES;
    g_sync.workCapacity = USERDATASYNC_WORK_BYTES;
}

void UserDataSync_Shutdown() {
    if (g_sync.bundle) KZHeap_Free(g_sync.bundle);
    if (g_sync.work) KZHeap_Free(g_sync.work);
    g_sync.bundle = g_sync.work = nullptr;
    g_sync.bundleCapacity = g_sync.workCapacity = 0;
    g_sync.dataSize = 0;
    g_sync.fileId = 0;
    g_sync.idle = true;
}

const USERDATASYNC_STATE* UserDataSync_GetState() { return &g_sync; }
void UserDataSync_SetLoginUserId(uint64_t user_id) { g_login_user_id = user_id; }

KZRESULT UserDataSync_ListFiles() { return StartStorageOperation(USERDATASYNC_STEP_LISTED); }
KZRESULT UserDataSync_Download() {
    if (g_sync.fileId == 0) return kFailed;
    return StartStorageOperation(USERDATASYNC_STEP_DOWNLOADED);
}
KZRESULT UserDataSync_Upload() { return StartStorageOperation(USERDATASYNC_STEP_PACKED); }

void UserDataSync_OnStorageReply(const USERDATASYNC_STORAGE_REPLY* reply, KZRESULT result, uint32_t tag) {
    g_sync.result = kFailed;
    if (result == KZRESULT_SUCCESS && tag == USERDATASYNC_TAG_LIST) {
        if (reply && reply->fileCount > 0 && reply->files) {
            const int64_t size = reply->files[0].dataSize;
            // A size the buffer cannot hold (or none at all) is never
            // downloaded.
            if (size <= 0 || size > static_cast<int64_t>(g_sync.bundleCapacity)) {
                g_sync.fileId = 0;
                g_sync.dataSize = 0;
                g_sync.idle = true;
                return;
            }
            g_sync.dataSize = static_cast<uint32_t>(size);
            g_sync.fileId = reply->files[0].fileId;
        } else {
            g_sync.fileId = 0;
        }
    }
    if (result == KZRESULT_SUCCESS &&
        (tag == USERDATASYNC_TAG_LIST || tag == USERDATASYNC_TAG_DOWNLOAD || tag == USERDATASYNC_TAG_UPLOAD))
        g_sync.result = KZRESULT_SUCCESS;
    g_sync.idle = true;
}

void UserDataSync_OnBundleDone(uint32_t size) {
    g_sync.dataSize = size;
    g_sync.idle = true;
    g_sync.result = size != 0 ? KZRESULT_SUCCESS : kFailed;
}

uint32_t UserDataSync_GetDialogTextId(int32_t dialog) {
    switch (dialog) {
        case 0: return 0x21133883u;
        case 1: return 0xADDE1CAFu;
        case 2: return 0x39F5B1B5u;
        default: return 0;
    }
}

// ---- game-mode online save record -------------------------------------------

MODESYNC_SETTINGS* ModeSync_GetSettings() {
    if (!g_mode_settings_set) ModeSync_ResetSettings();
    return &g_mode_settings;
}

void ModeSync_ResetSettings() {
    std::memcpy(g_mode_settings.signature, kDefaultSignature, sizeof kDefaultSignature);
    std::memcpy(g_mode_settings.key, kDefaultKey, sizeof kDefaultKey);
    g_mode_settings_set = true;
}

void ModeSync_WriteRecord(MODESYNC_RECORD* record, const char16_t* description, uint32_t value,
                          const uint8_t* payload) {
    std::memset(record, 0, sizeof *record);
    std::memcpy(record->signature, ModeSync_GetSettings()->signature, sizeof record->signature);
    const char16_t* text = description ? description : u"NO DESCRIPTION";
    for (int i = 0; i < MODESYNC_DESCRIPTION_CHARS - 1 && text[i]; ++i) record->description[i] = text[i];
    record->value = value;
    std::memcpy(record->payload, payload, MODESYNC_CHECKED_BYTES);
    record->checksum = Crc32(record->payload, MODESYNC_CHECKED_BYTES);
    CipherPayload(record->payload, MODESYNC_PAYLOAD_BYTES, true);
}

void ModeSync_DecipherPayload(uint8_t* payload, uint32_t size) { CipherPayload(payload, size, false); }

void ModeSync_GetFileName(const MODESYNC_OBJECT* object, char* out, uint32_t capacity) {
    if (object->franchise) std::snprintf(out, capacity, "globalfranchise");
    else std::snprintf(out, capacity, "gamemode%08X", object->modeValue);
}

void ModeSync_OnListDone(MODESYNC_OBJECT* object, const USERDATASYNC_STORAGE_REPLY* reply, KZRESULT result) {
    std::lock_guard<std::mutex> lock(g_mode_lock);
    if (object->listState == 4) return;
    if (result != KZRESULT_SUCCESS) {
        object->listState = 4;
        return;
    }
    char name[32];
    ModeSync_GetFileName(object, name, sizeof name);
    object->fileId = 0;
    for (int32_t i = 0; reply && reply->files && i < reply->fileCount && object->fileId == 0; ++i) {
        const USERDATASYNC_FILE_ENTRY& entry = reply->files[i];
        if (!entry.fileName || std::strcmp(entry.fileName, name) != 0) continue;
        if (entry.dataSize != MODESYNC_RECORD_BYTES) continue;  // not a record of ours
        object->fileId = entry.fileId;
    }
    object->listState = object->fileId != 0 ? 2 : 3;
}

void ModeSync_OnDownloadDone(MODESYNC_OBJECT* object, KZRESULT result, uint32_t received_bytes) {
    std::lock_guard<std::mutex> lock(g_mode_lock);
    if (object->downloadState == 2) return;
    MODESYNC_RECORD& record = object->record;
    if (result != KZRESULT_SUCCESS || received_bytes != MODESYNC_RECORD_BYTES || DescriptionIsDisabled(&record)) {
        std::memset(record.payload, 0, sizeof record.payload);
        object->downloadState = 2;
        return;
    }
    ModeSync_DecipherPayload(record.payload, MODESYNC_PAYLOAD_BYTES);
    const bool signed_ours = std::memcmp(record.signature, ModeSync_GetSettings()->signature, 8) == 0;
    if (!signed_ours || Crc32(record.payload, MODESYNC_CHECKED_BYTES) != record.checksum)
        std::memset(record.payload, 0, sizeof record.payload);
    object->downloadState = 3;
}

void ModeSync_OnUploadDone(MODESYNC_OBJECT* object, KZRESULT result) {
    std::lock_guard<std::mutex> lock(g_mode_lock);
    if (object->uploadState == 2) return;
    object->uploadState = result == KZRESULT_SUCCESS ? 3 : 2;
}

void ModeSync_CancelPending(MODESYNC_OBJECT* object) {
    std::lock_guard<std::mutex> lock(g_mode_lock);
    if (object->downloadState == 1) object->downloadState = 2;
    if (object->listState == 1) object->listState = 4;
    if (object->uploadState == 1) object->uploadState = 2;
}
