// Until the zone schemes' rule is built: the record keeps the ellipse,
// flags and kind it was given.
#include "basketball/ai/matchup_plan_update.h"

void MatchupPlan_ApplyZoneRule(MATCHUP_PLAN*, MATCHUP_DEFENDER_RECORD*, AI_ACTOR*) {}
