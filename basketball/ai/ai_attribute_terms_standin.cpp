#include "basketball/ai/ai_attribute_terms.h"

// No difficulty tables, team effects, badge terms or team upgrades
// exist yet: every term is neutral, which is what a fresh player at the
// default difficulty reads anyway.
void AI_AdjustAttributeForDifficulty(float*, int32_t, int32_t, float) {}
float AI_GetTeamEffectTerm(const AI_TEAM*, const AI_PLAYER*, int32_t, bool) { return 0.0f; }
float AI_GetBadgeTerm(const AI_PLAYER*, int32_t, float) { return 0.0f; }
float AI_GetTeamUpgradeBonus(const AI_TEAM*, int32_t) { return 0.0f; }
