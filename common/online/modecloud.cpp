#include "common/online/modecloud.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "common/menus/dialog.h"
#include "common/online/online.h"
#include "common/online/onlineactions.h"
#include "common/savesystem/savebundlecipher.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/modecloudsettings.h"

namespace {

constexpr char kMagic[8] = {'Q', 'W', 'I', 'L', 'T', 'S', '!', 0};
constexpr uint32_t kDescriptionOffset = 8;
constexpr uint32_t kDescriptionCharacters = 64;
constexpr uint32_t kModeIdOffset = 136;
constexpr uint32_t kChecksumOffset = 140;
constexpr uint32_t kPayloadOffset = 144;
constexpr int32_t kMaxQueryEntries = 100;

// The program's own default; a build may set another through ModeCloud_SetCipherKey.
uint8_t g_cipher_key[8] = {'q', 'b', 'l', 'm', 'o', 'd', 'e', '1'};

void WriteLittleEndian(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t ReadLittleEndian(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

SAVEBUNDLE_CIPHER MakeCipher() {
    SAVEBUNDLE_CIPHER cipher;
    SaveBundle_CipherSetKey(&cipher, g_cipher_key, sizeof(g_cipher_key));
    return cipher;
}

void WriteDescription(uint8_t* field, const kzwchar* description) {
    static const char16_t kNone[] = u"NO DESCRIPTION";
    const kzwchar* text = description && description[0] ? description : kNone;
    for (uint32_t i = 0; i < kDescriptionCharacters - 1 && text[i]; ++i) {
        field[2 * i] = static_cast<uint8_t>(text[i]);
        field[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
}

}  // namespace

struct MODECLOUD_STATE {
    std::recursive_mutex lock;
    int32_t upload_state = 0;
    int32_t download_state = 0;
    int32_t query_state = 0;
    int32_t query_name_kind = 0;
    uint32_t query_mode_id = 0;
    uint64_t found_entry = 0;
    bool busy = false;  // one flag for the three directions
    uint8_t upload_record[MODECLOUD_RECORD_SIZE] = {};
    uint8_t download_buffer[MODECLOUD_RECORD_SIZE] = {};
};

namespace {

MODECLOUD_STATE g_state;
uint8_t g_global_franchise[MODECLOUD_DATA_SIZE] = {};
bool g_global_franchise_loaded = false;

void UploadDone(void* argument, bool success, uint64_t) {
    ModeCloud_OnUploadDone(static_cast<MODECLOUD_STATE*>(argument), success);
}
void DownloadDone(void* argument, bool success, uint64_t) {
    ModeCloud_OnDownloadDone(static_cast<MODECLOUD_STATE*>(argument), success);
}
void QueryDone(void* argument, bool success, uint64_t entry) {
    ModeCloud_OnQueryDone(static_cast<MODECLOUD_STATE*>(argument), success, entry);
}

uint32_t SubtypeOf(int32_t name_kind) {
    return name_kind == MODECLOUD_NAME_GLOBAL_FRANCHISE ? MODECLOUD_SUBTYPE_GLOBAL_FRANCHISE : MODECLOUD_SUBTYPE_MODE;
}

}  // namespace

void ModeCloud_SetCipherKey(const uint8_t key[8]) { std::memcpy(g_cipher_key, key, sizeof(g_cipher_key)); }
void ModeCloud_GetCipherKey(uint8_t key[8]) { std::memcpy(key, g_cipher_key, sizeof(g_cipher_key)); }

void ModeCloud_BuildName(int32_t name_kind, uint32_t mode_id, char name[32]) {
    if (name_kind == MODECLOUD_NAME_GLOBAL_FRANCHISE) {
        std::snprintf(name, 32, "globalfranchise");
    } else {
        std::snprintf(name, 32, "gamemode%08X", mode_id);
    }
}

void ModeCloud_BuildRecord(uint8_t record[MODECLOUD_RECORD_SIZE], uint32_t mode_id, const kzwchar* description,
                           const uint8_t data[MODECLOUD_DATA_SIZE]) {
    std::memset(record, 0, MODECLOUD_RECORD_SIZE);
    std::memcpy(record, kMagic, sizeof(kMagic));
    WriteDescription(record + kDescriptionOffset, description);
    WriteLittleEndian(record + kModeIdOffset, mode_id);
    WriteLittleEndian(record + kChecksumOffset, KZCrc32_Compute(data, MODECLOUD_DATA_SIZE));
    std::memcpy(record + kPayloadOffset, data, MODECLOUD_DATA_SIZE);
    const SAVEBUNDLE_CIPHER cipher = MakeCipher();
    SaveBundle_CipherEncrypt(&cipher, record + kPayloadOffset, MODECLOUD_CIPHER_SIZE);
}

MODECLOUD_RECORD_CHECK ModeCloud_ReadRecord(const uint8_t* record, uint32_t size, int64_t expected_mode_id,
                                            uint8_t data[MODECLOUD_DATA_SIZE]) {
    if (!record || size != MODECLOUD_RECORD_SIZE) return MODECLOUD_RECORD_CHECK::WRONG_SIZE;
    if (std::memcmp(record, kMagic, sizeof(kMagic)) != 0) return MODECLOUD_RECORD_CHECK::WRONG_MAGIC;
    if (expected_mode_id >= 0 && ReadLittleEndian(record + kModeIdOffset) != expected_mode_id) {
        return MODECLOUD_RECORD_CHECK::WRONG_MODE;
    }
    uint8_t payload[MODECLOUD_CIPHER_SIZE];
    std::memcpy(payload, record + kPayloadOffset, sizeof(payload));
    const SAVEBUNDLE_CIPHER cipher = MakeCipher();
    SaveBundle_CipherDecrypt(&cipher, payload, sizeof(payload));
    if (KZCrc32_Compute(payload, MODECLOUD_DATA_SIZE) != ReadLittleEndian(record + kChecksumOffset)) {
        return MODECLOUD_RECORD_CHECK::WRONG_CHECKSUM;
    }
    std::memcpy(data, payload, MODECLOUD_DATA_SIZE);
    return MODECLOUD_RECORD_CHECK::OK;
}

MODECLOUD_STATE* ModeCloud_GetState() { return &g_state; }
int32_t ModeCloud_GetUploadState(const MODECLOUD_STATE* state) { return state->upload_state; }
int32_t ModeCloud_GetDownloadState(const MODECLOUD_STATE* state) { return state->download_state; }
int32_t ModeCloud_GetQueryState(const MODECLOUD_STATE* state) { return state->query_state; }
bool ModeCloud_IsBusy(const MODECLOUD_STATE* state) { return state->busy; }
uint64_t ModeCloud_GetFoundEntry(const MODECLOUD_STATE* state) { return state->found_entry; }
const uint8_t* ModeCloud_GetDownloadBuffer(const MODECLOUD_STATE* state) { return state->download_buffer; }

void ModeCloud_ResetState(MODECLOUD_STATE* state) {
    std::lock_guard<std::recursive_mutex> hold(state->lock);
    state->upload_state = state->download_state = state->query_state = 0;
    state->query_name_kind = 0;
    state->query_mode_id = 0;
    state->found_entry = 0;
    state->busy = false;
    std::memset(state->download_buffer, 0, sizeof(state->download_buffer));
}

void ModeCloud_Upload(MODECLOUD_STATE* state, uint32_t mode_id, int32_t name_kind,
                      const uint8_t data[MODECLOUD_DATA_SIZE]) {
    std::lock_guard<std::recursive_mutex> hold(state->lock);
    if (state->busy) {
        state->upload_state = MODECLOUD_FAILED;
        return;
    }
    if (state->upload_state == MODECLOUD_RUNNING) return;
    // The game mode keeps no description text yet, so records say "NO DESCRIPTION".
    ModeCloud_BuildRecord(state->upload_record, mode_id, nullptr, data);
    char name[32];
    ModeCloud_BuildName(name_kind, mode_id, name);
    state->upload_state = MODECLOUD_RUNNING;
    state->busy = true;
    if (!OnlineContent_Upload(MODECLOUD_CONTENT_TYPE, SubtypeOf(name_kind), name, nullptr, state->upload_record,
                              MODECLOUD_RECORD_SIZE, UploadDone, state)) {
        state->upload_state = MODECLOUD_FAILED;
        state->busy = false;
    }
}

void ModeCloud_Download(MODECLOUD_STATE* state, uint64_t entry) {
    std::lock_guard<std::recursive_mutex> hold(state->lock);
    if (state->busy) {
        state->download_state = MODECLOUD_FAILED;
        return;
    }
    if (state->download_state == MODECLOUD_RUNNING) return;
    state->download_state = MODECLOUD_RUNNING;
    state->busy = true;
    if (!OnlineContent_Download(entry, state->download_buffer, MODECLOUD_RECORD_SIZE, DownloadDone, state)) {
        state->download_state = MODECLOUD_FAILED;
        state->busy = false;
    }
}

void ModeCloud_Query(MODECLOUD_STATE* state, uint32_t mode_id, int32_t name_kind) {
    std::lock_guard<std::recursive_mutex> hold(state->lock);
    if (state->busy) {
        state->query_state = MODECLOUD_QUERY_FAILED;
        return;
    }
    if (state->query_state == MODECLOUD_RUNNING) return;
    state->query_mode_id = mode_id;
    state->query_name_kind = name_kind;
    state->found_entry = 0;
    char name[32];
    ModeCloud_BuildName(name_kind, mode_id, name);
    state->query_state = MODECLOUD_RUNNING;
    state->busy = true;
    if (!OnlineContent_Query(nullptr, MODECLOUD_CONTENT_TYPE, SubtypeOf(name_kind), name, MODECLOUD_RECORD_SIZE,
                             kMaxQueryEntries, QueryDone, state)) {
        state->query_state = MODECLOUD_QUERY_FAILED;
        state->busy = false;
    }
}

void ModeCloud_OnUploadDone(MODECLOUD_STATE* state, bool success) {
    std::lock_guard<std::recursive_mutex> hold(state->lock);
    state->upload_state = success ? MODECLOUD_DONE : MODECLOUD_FAILED;
    state->busy = false;
}

void ModeCloud_OnDownloadDone(MODECLOUD_STATE* state, bool success) {
    std::lock_guard<std::recursive_mutex> hold(state->lock);
    state->busy = false;
    // A record that fails any check is never applied: its bytes are dropped.
    uint8_t data[MODECLOUD_DATA_SIZE];
    if (!success || ModeCloud_ReadRecord(state->download_buffer, MODECLOUD_RECORD_SIZE, -1, data) !=
                        MODECLOUD_RECORD_CHECK::OK) {
        std::memset(state->download_buffer, 0, sizeof(state->download_buffer));
        state->download_state = MODECLOUD_FAILED;
        return;
    }
    state->download_state = MODECLOUD_DONE;
}

void ModeCloud_OnQueryDone(MODECLOUD_STATE* state, bool success, uint64_t found_entry) {
    std::lock_guard<std::recursive_mutex> hold(state->lock);
    state->busy = false;
    state->found_entry = success ? found_entry : 0;
    if (!success) state->query_state = MODECLOUD_QUERY_FAILED;
    else state->query_state = found_entry ? MODECLOUD_QUERY_FOUND : MODECLOUD_QUERY_NOTHING;
}

const uint8_t* ModeCloud_GetGlobalFranchise() { return g_global_franchise; }
bool ModeCloud_IsGlobalFranchiseLoaded() { return g_global_franchise_loaded; }
void ModeCloud_SetGlobalFranchise(const uint8_t data[MODECLOUD_DATA_SIZE]) {
    std::memcpy(g_global_franchise, data, MODECLOUD_DATA_SIZE);
}
void ModeCloud_ForgetGlobalFranchise() {
    std::memset(g_global_franchise, 0, sizeof(g_global_franchise));
    g_global_franchise_loaded = false;
}

namespace {

// Stands for the mode's blocking wait dialog: the service is turned until the
// request it waits for has finished (a service that never answers fails it).
void WaitWhileRunning(int32_t* request_state, int32_t failure) {
    for (int32_t turns = 0; *request_state == MODECLOUD_RUNNING; ++turns) {
        if (turns == 10000) {
            ModeCloud_ResetState(&g_state);
            *request_state = failure;
            return;
        }
        OnlineContent_Update();
    }
}

void WaitForUpload() { WaitWhileRunning(&g_state.upload_state, MODECLOUD_FAILED); }
void WaitForDownload() { WaitWhileRunning(&g_state.download_state, MODECLOUD_FAILED); }
void WaitForQuery() { WaitWhileRunning(&g_state.query_state, MODECLOUD_QUERY_FAILED); }

}  // namespace

bool ModeCloud_SaveGlobalFranchise() {
    if (!g_global_franchise_loaded) return false;
    ModeCloud_Upload(&g_state, 0, MODECLOUD_NAME_GLOBAL_FRANCHISE, g_global_franchise);
    WaitForUpload();
    return g_state.upload_state == MODECLOUD_DONE;
}

bool ModeCloud_LoadGlobalFranchise() {
    if (g_global_franchise_loaded) return true;
    if (UserAccount_GetState() != 2) return false;
    ModeCloud_Query(&g_state, 0, MODECLOUD_NAME_GLOBAL_FRANCHISE);
    WaitForQuery();
    if (g_state.query_state == MODECLOUD_QUERY_NOTHING) {
        // Nothing stored yet: store a zeroed block first, then fetch it back.
        std::memset(g_global_franchise, 0, sizeof(g_global_franchise));
        g_global_franchise_loaded = true;
        const bool saved = ModeCloud_SaveGlobalFranchise();
        g_global_franchise_loaded = false;
        if (!saved) return false;
        ModeCloud_Query(&g_state, 0, MODECLOUD_NAME_GLOBAL_FRANCHISE);
        WaitForQuery();
    }
    if (g_state.query_state != MODECLOUD_QUERY_FOUND) return false;
    ModeCloud_Download(&g_state, g_state.found_entry);
    WaitForDownload();
    if (g_state.download_state != MODECLOUD_DONE) return false;
    uint8_t data[MODECLOUD_DATA_SIZE];
    if (ModeCloud_ReadRecord(g_state.download_buffer, MODECLOUD_RECORD_SIZE, -1, data) != MODECLOUD_RECORD_CHECK::OK) {
        return false;
    }
    std::memcpy(g_global_franchise, data, sizeof(data));
    g_global_franchise_loaded = true;
    return true;
}

namespace {

constexpr int32_t kLoggedIn = 2;

bool IsCareer() { return GameMode_GetKind() == GAMEMODE_CAREERMODE; }
bool IsManagerFranchise() { return GameMode_GetKind() == GAMEMODE_FRANCHISE && Franchise_IsFrontOfficeMode(); }
uint32_t CurrentModeId() { return GameMode_GetData() ? GameMode_GetData()->CloudSaveId : 0; }
bool IsFeatureOn(string_crc name) { return KZFeatureCode_GetList()->GetBool(name) != 0; }

// The cloud-save switches of the two modes; on unless a build turns them off.
class MODECLOUD_FEATURE_CODE : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("MODECLOUD_FEATURE_CODE", KZFEATURECODE_INSTANCE)
public:
    explicit MODECLOUD_FEATURE_CODE(string_crc name) { ConstructBool(name, 1); }
};
MODECLOUD_FEATURE_CODE g_franchise_cloud_save(KZStringCrcConst("ENABLE_FRANCHISE_CLOUD_SAVE"));
MODECLOUD_FEATURE_CODE g_career_cloud_save(KZStringCrcConst("ENABLE_CAREER_CLOUD_SAVE"));

void WriteModeBlock(uint8_t block[MODECLOUD_DATA_SIZE]) {
    if (IsCareer() || OnlinePark_IsActive())
        CareerMode_WriteCloudSettings(block);
    else
        Franchise_WriteCloudSettings(block);
}

}  // namespace

bool ModeCloud_SaveModeSettings(MENUKIT_MENU_STACK*, bool shared_only) {
    if (!(IsCareer() || IsManagerFranchise() || OnlinePark_IsActive())) return false;
    const uint32_t mode_id = CurrentModeId();
    if (mode_id == 0 || UserAccount_GetState() != kLoggedIn) return false;
    uint8_t block[MODECLOUD_DATA_SIZE];
    WriteModeBlock(block);
    if (shared_only) {
        if (g_state.upload_state != MODECLOUD_RUNNING) {
            std::memcpy(g_global_franchise, block, sizeof block);
            ModeCloud_Upload(&g_state, 0, MODECLOUD_NAME_GLOBAL_FRANCHISE, g_global_franchise);
        }
        return true;
    }
    ModeCloud_Upload(&g_state, mode_id, MODECLOUD_NAME_MODE, block);
    WaitForUpload();
    if (g_state.upload_state != MODECLOUD_DONE) return false;
    if (IsManagerFranchise()) {
        std::memcpy(g_global_franchise, block, sizeof block);
        ModeCloud_SaveGlobalFranchise();
    }
    return true;
}

bool ModeCloud_LoadModeSettings(MENUKIT_MENU_STACK*) {
    const bool career = IsCareer();
    if (!(career || IsManagerFranchise())) return false;
    const uint32_t mode_id = CurrentModeId();
    if (mode_id == 0 || UserAccount_GetState() != kLoggedIn) return false;
    if (!IsFeatureOn(career ? KZStringCrcConst("ENABLE_CAREER_CLOUD_SAVE") : KZStringCrcConst("ENABLE_FRANCHISE_CLOUD_SAVE")))
        return true;
    ModeCloud_Query(&g_state, mode_id, MODECLOUD_NAME_MODE);
    WaitForQuery();
    uint8_t block[MODECLOUD_DATA_SIZE];
    bool counted = false;
    if (g_state.query_state == MODECLOUD_QUERY_FOUND) {
        ModeCloud_Download(&g_state, g_state.found_entry);
        WaitForDownload();
        if (g_state.download_state != MODECLOUD_DONE) return false;
        // Only a whole, intact record of this very mode is applied.
        counted = ModeCloud_ReadRecord(g_state.download_buffer, MODECLOUD_RECORD_SIZE, mode_id, block) ==
                  MODECLOUD_RECORD_CHECK::OK;
    } else if (g_state.query_state != MODECLOUD_QUERY_NOTHING) {
        return false;
    }
    if (!career && !ModeCloud_LoadGlobalFranchise()) return false;
    if (!counted) WriteModeBlock(block);
    if (career)
        CareerMode_ApplyCloudSettings(block);
    else
        Franchise_ApplySharedCloudSettings(block);
    return true;
}

void ModeCloud_QueueSave(MENUKIT_MENU_STACK*) {
    if (CareerMode_IsCloudSaveHeld() || !Online_IsConnected() || UserAccount_GetState() != kLoggedIn) return;
    OnlineAction_Queue(CurrentModeId(), ModeCloud_OnSaveAction, Franchise_GetPendingSaveWord());
}

bool ModeCloud_OnSaveAction(uint32_t franchise_word) {
    Franchise_SetPendingSaveWord(franchise_word);
    if (GameMode_GetKind() == GAMEMODE_FRANCHISE) Franchise_WaitForFileWork();
    if (!Online_IsConnectionInterrupted() && ModeCloud_SaveModeSettings(nullptr, false)) return true;
    Dialog_ShowMessage(MODECLOUD_SAVE_FAILED_MESSAGE);
    Online_SetErrorState(MODECLOUD_SAVE_FAILED_ERROR_STATE);
    return false;
}
