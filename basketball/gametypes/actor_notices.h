// Notices to a passer's actor about what became of his pass (badges and
// situations react to them).
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

void Actor_NotifyPassCaught(AI_QBL_ACTOR* passer);
void Actor_NotifyAssist(AI_QBL_ACTOR* passer, int32_t value_flag, int32_t controller_slot);
