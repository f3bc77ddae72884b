#include "common/savesystem/savetypes.h"

#include <cstring>

#include "basketball/arena/tunedata.h"
#include "common/camera/gamecamerasettings.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

constexpr SAVE_TYPE_INFO kTypes[SAVE_TYPE_COUNT] = {
    {"Damaged", "NNN", 0},
    {"Settings", "STG", 0x1},
    {"User Profile", "USR", 0x4},
    {"Replay", "REP", 0x8},
    {"Pressbook", "PRE", 0x20000000},
    {"Roster", "ROS", 0x10},
    {"Exhibition", "EXG", 0x20},
    {"Playoff", "PMG", 0x80},
    {"Association", "FXG", 0x100},
    {"Team", "TMM", 0x200},
    {"Season", "RFG", 0x400},
    {"Snapshot", "SNP", 0x4000000},
    {"Game Records", "REC", 0x200000},
    {"Game Sliders", "SLD", 0x400000},
    {"Custom Playbook", "CPB", 0x80000},
    {"|MIXED_CASE|PROPATH|RESTORE_CASE|", "CMG", 0x40000},
    {"Online Profile", "OUS", 0x2000},
    {"Online Roster", "ORG", 0x4000},
    {"Share Roster", "SRO", 0x800000},
    {"Share Settings", "SST", 0x1000000},
    {"Share Game Sliders", "SSL", 0x8000000},
    {"Draft Class", "FDC", 0x40},
    {"Online Rosters", "ORS", 0x20000},
    {"Billboard", "TPT", 0x1000},
    {"QBL CAL", "STR", 0x10000},
    {"Quorvel", "LRF", 0x2},
    {"Brenvale", "LSC", 0x100000000ull},
};

// Files found on the device map back to types through this list: the two
// online roster kinds swap their extensions and the career-calendar kind
// reads as "SMG".
constexpr const char* kExtensionsToTypes[SAVE_TYPE_COUNT] = {
    "NNN", "STG", "USR", "REP", "PRE", "ROS", "EXG", "PMG", "FXG", "TMM", "RFG", "SNP", "REC", "SLD",
    "CPB", "CMG", "OUS", "ORS", "SRO", "SST", "SSL", "FDC", "ORG", "TPT", "SMG", "LRF", "LSC"};

SAVE_SIZE_INPUTS g_size_inputs;

constexpr uint64_t kSettingsFileBase = 19456;
constexpr uint64_t kUserProfileBase = 67068;

uint64_t RoundUp32(uint64_t size) { return (size + 31) & ~uint64_t{31}; }

bool IsKnownExtension(const char* text) {
    for (int type = 0; type < SAVE_TYPE_COUNT; ++type)
        if (std::strcmp(text, kTypes[type].extension) == 0 || std::strcmp(text, kExtensionsToTypes[type]) == 0)
            return true;
    return false;
}

bool IsBaseChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

void PutBig32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

uint32_t GetBig32(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | uint32_t{at[3]};
}

uint32_t Crc32(const uint8_t* bytes, uint64_t count) {
    uint32_t crc = 0xFFFFFFFFu;
    KZCrc32_Update(&crc, bytes, count);
    return ~crc;
}

}  // namespace

const SAVE_TYPE_INFO* SaveType_GetInfo(int type) {
    return (type >= 0 && type < SAVE_TYPE_COUNT) ? &kTypes[type] : nullptr;
}

int32_t SaveType_FromExtension(const char* extension) {
    if (!extension) return 0;
    for (int type = 0; type < SAVE_TYPE_COUNT; ++type)
        if (std::strcmp(extension, kExtensionsToTypes[type]) == 0) return type;
    return 0;
}

bool SaveName_IsValid(const char* name) {
    if (!name) return false;
    const size_t length = strnlen(name, SAVE_NAME_MAX_CHARS + 1);
    if (length == 0 || length > SAVE_NAME_MAX_CHARS) return false;
    const char* dot = std::strchr(name, '.');
    if (!dot || dot == name) return false;
    for (const char* c = name; c < dot; ++c)
        if (!IsBaseChar(*c)) return false;
    // One dot and a save extension: nothing else can follow, so no path
    // separator or drive mark can reach the device.
    return std::strchr(dot + 1, '.') == nullptr && IsKnownExtension(dot + 1);
}

const char* SaveName_GetBaseName(const char* name) {
    static char base[65];
    if (!name || !std::strchr(name, '.')) return name;
    std::strncpy(base, name, 64);
    base[64] = 0;
    if (char* dot = std::strchr(base, '.')) *dot = 0;
    return base;
}

void SaveType_SetSizeInputs(const SAVE_SIZE_INPUTS& inputs) { g_size_inputs = inputs; }

uint64_t SaveType_GetSize(int type) {
    const SAVE_SIZE_INPUTS& in = g_size_inputs;
    switch (type) {
        case 1: case 19: return kSettingsFileBase + TuneData_GetPackedSize() + GameCameraSettings_GetPackedSize();
        case 2: return kUserProfileBase + (in.userDataBits + 7) / 8;
        case 3: case 4: return in.pressbookBytes;
        case 5: case 18: return in.rosterBlockBytes + SAVE_HEADER_BYTES;
        case 6: case 7: case 8: case 10: case 12: case 15: case 21: case 24: return SAVE_HEADER_BYTES;
        case 9: return in.teamBlockBytes + SAVE_HEADER_BYTES;
        case 11: return in.snapshotBytes;
        case 13: case 20: return TuneData_GetPackedSize() + SAVE_HEADER_BYTES;
        default: return 0;
    }
}

bool SaveType_CheckSize(uint64_t size, int type) {
    const uint64_t rounded = RoundUp32(size);
    switch (type) {
        case 0: return true;
        case 1: case 2: case 3: case 4: case 5: case 9: case 11: case 12: case 13: case 18: case 19: case 20:
            return rounded == RoundUp32(SaveType_GetSize(type));
        case 6: case 7: case 8: case 10: case 15: case 21: case 24: return rounded == 32;
        case 14: case 23: case 26: return size == 0;
        default: return false;
    }
}

bool SaveHeader_Write(int type, uint8_t* buffer, uint32_t size, uint64_t reserved) {
    if (!buffer || size < SAVE_HEADER_BYTES) return false;
    PutBig32(buffer + 4, SAVE_HEADER_MAGIC);
    PutBig32(buffer + 8, static_cast<uint32_t>(type));
    PutBig32(buffer + 12, size);
    PutBig32(buffer + 16, static_cast<uint32_t>(reserved >> 32));
    PutBig32(buffer + 20, static_cast<uint32_t>(reserved));
    PutBig32(buffer, Crc32(buffer + 4, size - 4));
    return true;
}

bool SaveHeader_Check(const uint8_t* buffer, uint64_t available) {
    // The header itself must be there before any field of it is trusted.
    if (!buffer || available < SAVE_HEADER_BYTES) return false;
    const uint32_t size = GetBig32(buffer + 12);
    if (size < SAVE_HEADER_BYTES || size > available) return false;
    if (GetBig32(buffer + 8) >= SAVE_TYPE_COUNT || GetBig32(buffer + 4) != SAVE_HEADER_MAGIC) return false;
    return GetBig32(buffer) == Crc32(buffer + 4, size - 4);
}

int32_t SaveHeader_GetType(const uint8_t* buffer) { return static_cast<int32_t>(GetBig32(buffer + 8)); }
uint32_t SaveHeader_GetSize(const uint8_t* buffer) { return GetBig32(buffer + 12); }

// ---- the save heap -----------------------------------------------------------

namespace {
KZHEAP* g_save_heap = nullptr;
void* g_save_heap_block = nullptr;
}  // namespace

void MemoryCard_AllocateSaveHeap() {
    if (g_save_heap) return;
    void* block = KZ_ALLOCATE_ALIGNED(SAVE_HEAP_BYTES, SAVE_HEAP_ALIGNMENT);
    if (!block) return;
    g_save_heap_block = block;
    g_save_heap = new KZHEAP();
    g_save_heap->SetName(0, nullptr, 0, u"MemoryCard_AllocateSaveHeap");
    g_save_heap->AddRegion(block, SAVE_HEAP_BYTES, KZ_FILE_HASH, __LINE__, 0);
}

KZHEAPINTERFACE* MemoryCard_GetSaveHeap() { return g_save_heap; }

void MemoryCard_ReleaseSaveHeap() {
    if (!g_save_heap) return;
    g_save_heap->RemoveRegion(g_save_heap_block);
    delete g_save_heap;
    KZHeap_Free(g_save_heap_block);
    g_save_heap = nullptr;
    g_save_heap_block = nullptr;
}
