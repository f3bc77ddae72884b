#include "common/datastore/savekinds.h"

#include <vector>

namespace {

// No save kind is read from the save device yet: a kind holds the bytes a
// test gives it, and the parser takes what it is told to.
constexpr int32_t kSaveKindsKept = 16;
std::vector<uint8_t> g_save_kind_bytes[kSaveKindsKept];
bool g_save_kind_present[kSaveKindsKept] = {};
bool g_save_parse_result = false;

bool SaveKindInRange(int32_t kind) { return kind >= 0 && kind < kSaveKindsKept; }

}  // namespace

bool GameDataStore_LoadSaveKind(int32_t kind, const uint8_t** data, uint32_t* size) {
    if (!SaveKindInRange(kind) || !g_save_kind_present[kind]) return false;
    *data = g_save_kind_bytes[kind].data();
    *size = static_cast<uint32_t>(g_save_kind_bytes[kind].size());
    return true;
}

bool GameDataStore_ParseSave(const uint8_t*, uint32_t) { return g_save_parse_result; }

bool GameDataStore_IsSaveKindLoaded(int32_t) { return false; }

void GameDataStore_SetSaveKindBytes(int32_t kind, const uint8_t* data, uint32_t size) {
    if (!SaveKindInRange(kind)) return;
    g_save_kind_present[kind] = data != nullptr;
    g_save_kind_bytes[kind].assign(data, data ? data + size : data);
}

void GameDataStore_SetParseResult(bool parsed) { g_save_parse_result = parsed; }
