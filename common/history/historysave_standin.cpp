#include "common/history/historysave.h"

#include <cstring>

// The history does not save its events yet: its block is written empty and
// the offset and flag it is told are only kept.
namespace {
int64_t g_history_load_offset = -1;
int32_t g_history_save_flag = -1;
}  // namespace

void History_WriteSaveBlock(uint8_t* destination, uint32_t size) { std::memset(destination, 0, size); }
void History_SetLoadOffset(uint32_t offset) { g_history_load_offset = offset; }
void History_SetSaveFlag(int32_t saving) { g_history_save_flag = saving; }
int64_t History_GetLoadOffset() { return g_history_load_offset; }
int32_t History_GetSaveFlag() { return g_history_save_flag; }
