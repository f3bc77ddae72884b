// The vocabulary around stat ids: keywords by name hash (upper-case ones in
// text tokens, mixed-case ones in box-score screens), the value class that
// sets how a value is shown and ranked, and the percentage stats.
#pragma once

#include <cstdint>

#include "common/stat/statids.h"

constexpr int STAT_CLASS_COUNT = 0;      // whole number
constexpr int STAT_CLASS_HUNDREDTHS = 1;  // two decimals
constexpr int STAT_CLASS_THOUSANDTHS = 2; // three decimals
constexpr int STAT_CLASS_FRACTION = 3;    // a fraction 0-1

// 0-3 by the tables; ids 239-244 first stand for their stat.
int Stat_GetValueClass(STAT_ID stat);
inline int Stat_GetKind(STAT_ID stat) { return Stat_GetValueClass(stat); }
bool Stat_IsPercentage(STAT_ID stat);

// Stat ids by keyword name hash, 0 when unknown.
STAT_ID Stat_FindByKeyword(uint32_t upper_hash);
STAT_ID Stat_FindByMixedKeyword(uint32_t mixed_hash);
// The scope of an upper-case scope keyword; -1 when unknown.
STAT_SCOPE Stat_FindScopeByKeyword(uint32_t upper_hash);
// The keyword of a stat id (spelled as in box-score screens), null for none.
const char* Stat_GetKeyword(STAT_ID stat);
const char* Stat_GetScopeKeyword(STAT_SCOPE scope);
