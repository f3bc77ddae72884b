// The names of record kinds and stat kinds, as text ids of the string tables.
#pragma once

#include <cstdint>

// A record kind's long and short name (by kind number).
uint32_t RecordKind_GetLongNameText(int32_t kind);
uint32_t RecordKind_GetShortNameText(int32_t kind);
// A stat kind's name and its value display (one number parameter); 0-31.
uint32_t StatKind_GetNameText(int32_t kind);
uint32_t StatKind_GetValueText(int32_t kind);
