// Until the zone schemes' rule is built: a man plan guards the tracked
// attacker; a zone record keeps the ellipse, flags and kind it was given.
#include "basketball/ai/matchup_plan.h"
#include "basketball/ai/matchup_plan_update.h"

void MatchupPlan_ApplyZoneRule(MATCHUP_PLAN* plan, MATCHUP_DEFENDER_RECORD* record, AI_ACTOR*) {
    if (plan && record && plan->mode_word == 0) record->active |= MATCHUP_ACTIVE_GUARD;
}
