#include "basketball/gameflow/gametips.h"

// The team AI's statistics conditions do not exist yet: none holds.
bool TipStats_TeamCondition(const TEAM_TIP_STATS*, int32_t) { return false; }
