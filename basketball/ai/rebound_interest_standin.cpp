// The rebounders' interest words are not kept yet: a refresh is counted.
#include "basketball/ai/rebound_services.h"

namespace {
int32_t g_rebound_interest_refreshes[2] = {0, 0};
}  // namespace

void Ball_RefreshReboundInterest(AI_QBL_ACTOR* actor, bool offensive) {
    if (actor) ++g_rebound_interest_refreshes[offensive ? 1 : 0];
}
int32_t Ball_GetReboundInterestRefreshes(bool offensive) { return g_rebound_interest_refreshes[offensive ? 1 : 0]; }
void Ball_ResetReboundInterestRefreshes() { g_rebound_interest_refreshes[0] = g_rebound_interest_refreshes[1] = 0; }
