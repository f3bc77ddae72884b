// Mode settings in the cloud. The career and the general-manager franchise
// keep a 2,188-byte block of mode settings that follows the user between
// machines, stored as user content of the online content service under
// "gamemode%08X" (the mode's online id) or, for the franchise's shared block,
// "globalfranchise". On the wire a block travels in a 2,336-byte record:
//   0 magic "QWILTS!\0" | 8 description, 64 UTF-16 characters | 136 mode id |
//   140 CRC-32 of the 2,188 plain bytes | 144 the block and 4 more bytes,
//   enciphered as 2,192 bytes with the save-bundle cipher.
// Every field little-endian.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

constexpr uint32_t MODECLOUD_DATA_SIZE = 2188;
constexpr uint32_t MODECLOUD_CIPHER_SIZE = 2192;
constexpr uint32_t MODECLOUD_RECORD_SIZE = 2336;
constexpr uint32_t MODECLOUD_CONTENT_TYPE = 0x7EE096E5;
constexpr uint32_t MODECLOUD_SUBTYPE_MODE = 0xE8521E5A;
constexpr uint32_t MODECLOUD_SUBTYPE_GLOBAL_FRANCHISE = 0xFCBD99C7;
constexpr int32_t MODECLOUD_NAME_MODE = 0;
constexpr int32_t MODECLOUD_NAME_GLOBAL_FRANCHISE = 1;

// Request states: upload and download 1 running, 2 failed, 3 done; query
// 1 running, 2 found, 3 nothing stored, 4 failed.
constexpr int32_t MODECLOUD_RUNNING = 1;
constexpr int32_t MODECLOUD_FAILED = 2;
constexpr int32_t MODECLOUD_DONE = 3;
constexpr int32_t MODECLOUD_QUERY_FOUND = 2;
constexpr int32_t MODECLOUD_QUERY_NOTHING = 3;
constexpr int32_t MODECLOUD_QUERY_FAILED = 4;

// The key records are enciphered with. It is a setting of the build: writers
// and readers must agree. The default is the program's own.
void ModeCloud_SetCipherKey(const uint8_t key[8]);
void ModeCloud_GetCipherKey(uint8_t key[8]);

// Content name of a mode id or of the shared franchise block ("gamemode0000002A").
void ModeCloud_BuildName(int32_t name_kind, uint32_t mode_id, char name[32]);

// Writes a whole record; a null or empty description writes "NO DESCRIPTION".
void ModeCloud_BuildRecord(uint8_t record[MODECLOUD_RECORD_SIZE], uint32_t mode_id, const kzwchar* description,
                           const uint8_t data[MODECLOUD_DATA_SIZE]);

// Checks a received record field by field before anything of it is used: its
// size, magic, mode id (unless expected_mode_id is -1) and the CRC of the
// deciphered block. On success the block goes to data; on failure data is
// left untouched and the reason is answered.
enum class MODECLOUD_RECORD_CHECK { OK, WRONG_SIZE, WRONG_MAGIC, WRONG_MODE, WRONG_CHECKSUM };
MODECLOUD_RECORD_CHECK ModeCloud_ReadRecord(const uint8_t* record, uint32_t size, int64_t expected_mode_id,
                                            uint8_t data[MODECLOUD_DATA_SIZE]);

// The request state block: one for the process, guarded by its own lock.
struct MODECLOUD_STATE;
MODECLOUD_STATE* ModeCloud_GetState();
int32_t ModeCloud_GetUploadState(const MODECLOUD_STATE* state);
int32_t ModeCloud_GetDownloadState(const MODECLOUD_STATE* state);
int32_t ModeCloud_GetQueryState(const MODECLOUD_STATE* state);
bool ModeCloud_IsBusy(const MODECLOUD_STATE* state);
// The entry a finished query found (0 none) and the downloaded record.
uint64_t ModeCloud_GetFoundEntry(const MODECLOUD_STATE* state);
const uint8_t* ModeCloud_GetDownloadBuffer(const MODECLOUD_STATE* state);
void ModeCloud_ResetState(MODECLOUD_STATE* state);

// Start a request; a request while another direction is busy fails at once,
// one while the same direction runs is ignored.
void ModeCloud_Upload(MODECLOUD_STATE* state, uint32_t mode_id, int32_t name_kind,
                      const uint8_t data[MODECLOUD_DATA_SIZE]);
void ModeCloud_Download(MODECLOUD_STATE* state, uint64_t entry);
void ModeCloud_Query(MODECLOUD_STATE* state, uint32_t mode_id, int32_t name_kind);

// The completions the online content service calls.
void ModeCloud_OnUploadDone(MODECLOUD_STATE* state, bool success);
void ModeCloud_OnDownloadDone(MODECLOUD_STATE* state, bool success);
// found_entry 0: nothing stored under the name.
void ModeCloud_OnQueryDone(MODECLOUD_STATE* state, bool success, uint64_t found_entry);

// The shared franchise block: loaded on first use, uploaded after changes.
const uint8_t* ModeCloud_GetGlobalFranchise();
bool ModeCloud_IsGlobalFranchiseLoaded();
void ModeCloud_SetGlobalFranchise(const uint8_t data[MODECLOUD_DATA_SIZE]);
void ModeCloud_ForgetGlobalFranchise();
bool ModeCloud_SaveGlobalFranchise();
bool ModeCloud_LoadGlobalFranchise();

struct MENUKIT_MENU_STACK;

// The current mode's settings to the cloud: only in the career, the
// general-manager franchise or the online park mode, with a mode id and a
// logged-in account. shared_only: the franchise's shared block only,
// uploaded without waiting.
bool ModeCloud_SaveModeSettings(MENUKIT_MENU_STACK* context, bool shared_only);
// The current mode's settings from the cloud (defaults when nothing is
// stored or the stored record is not this mode's); true without loading
// when the mode's cloud-save feature code is off.
bool ModeCloud_LoadModeSettings(MENUKIT_MENU_STACK* context);
// Queues a cloud save of the mode as an online action.
void ModeCloud_QueueSave(MENUKIT_MENU_STACK* context);
// The queued save; on failure the user hears of it and the online error
// state becomes 7.
bool ModeCloud_OnSaveAction(uint32_t franchise_word);
constexpr uint32_t MODECLOUD_SAVE_FAILED_MESSAGE = 0x1D4B0D10u;
constexpr int32_t MODECLOUD_SAVE_FAILED_ERROR_STATE = 7;
