// What every kind of save file shares: the type table with names and file
// extensions, the file-name rules, each type's expected size, the 24-byte
// header and the save heap the save manager takes its buffers from.
#pragma once

#include <cstdint>

class KZHEAPINTERFACE;

constexpr int SAVE_TYPE_COUNT = 27;
enum SAVE_TYPE : int32_t {
    SAVE_TYPE_DAMAGED = 0,
    SAVE_TYPE_SETTINGS = 1,
    SAVE_TYPE_USER_PROFILE = 2,
    SAVE_TYPE_REPLAY = 3,
    SAVE_TYPE_PRESSBOOK = 4,
    SAVE_TYPE_ROSTER = 5,
    SAVE_TYPE_TEAM = 9,
    SAVE_TYPE_SNAPSHOT = 11,
    SAVE_TYPE_GAME_SLIDERS = 13,
    SAVE_TYPE_SHARE_SETTINGS = 19,
};

struct SAVE_TYPE_INFO {
    const char* displayName;
    const char* extension;
    uint64_t bit;  // the type's bit in the save manager's type masks (0: none)
};
// Null outside 0..26.
const SAVE_TYPE_INFO* SaveType_GetInfo(int type);
// The type whose extension (in the list that maps extensions back to types)
// equals the text; 0 for null or an unknown extension.
int32_t SaveType_FromExtension(const char* extension);

// The longest save file name, terminator excluded.
constexpr int SAVE_NAME_MAX_CHARS = 63;
// A save name is a base of letters, digits and blanks, one '.', and the
// extension of a save type; nothing that could leave the save directory.
bool SaveName_IsValid(const char* name);
// The name cut at its first '.' (at most 64 characters), in a buffer shared
// by all callers that lives until the next call.
const char* SaveName_GetBaseName(const char* name);

// The sizes the expected file sizes depend on besides the packed game
// sliders (T) and camera settings (C), which come from the tuning and camera
// code: the user data's bit count, the press book, the roster and team
// blocks and the snapshot, as their owners report them.
struct SAVE_SIZE_INPUTS {
    uint64_t userDataBits = 0;
    uint64_t pressbookBytes = 0;
    uint64_t rosterBlockBytes = 0;
    uint64_t teamBlockBytes = 0;
    uint64_t snapshotBytes = 0;
};
void SaveType_SetSizeInputs(const SAVE_SIZE_INPUTS& inputs);
uint64_t SaveType_GetSize(int type);
// Both sizes rounded up to 32 bytes must agree (or the type's own rule).
bool SaveType_CheckSize(uint64_t size, int type);

// The header: CRC-32 of bytes 4..size-1, magic, type, total size and eight
// reserved bytes, every number big-endian; the payload follows.
constexpr uint32_t SAVE_HEADER_BYTES = 24;
constexpr uint32_t SAVE_HEADER_MAGIC = 0x4E4E4E4E;
// Writes the header into a buffer of size bytes whose payload is in place;
// false (nothing written) for a size below the header.
bool SaveHeader_Write(int type, uint8_t* buffer, uint32_t size, uint64_t reserved);
// True when the header's size fits the available bytes and the type, magic
// and checksum agree; nothing is read beyond available.
bool SaveHeader_Check(const uint8_t* buffer, uint64_t available);
// The type and total size a checked header names.
int32_t SaveHeader_GetType(const uint8_t* buffer);
uint32_t SaveHeader_GetSize(const uint8_t* buffer);

// The save heap: 15 MiB, 32-byte aligned, carved from the global heap once.
constexpr uint64_t SAVE_HEAP_BYTES = 0xF00000;
constexpr uint32_t SAVE_HEAP_ALIGNMENT = 32;
// Creates it once; when the global heap cannot give the block nothing is
// recorded and a later call tries again.
void MemoryCard_AllocateSaveHeap();
KZHEAPINTERFACE* MemoryCard_GetSaveHeap();
// Gives the block back (shut-down and tests).
void MemoryCard_ReleaseSaveHeap();
