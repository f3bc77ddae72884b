// Until the team AI answers its geometry questions: nearer is plain floor
// distance, the spacing is open unless a test closes it, and an approach
// point stays where it is.
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/teamai_queries.h"

namespace {
bool g_teamai_queries_spacing_open = true;
float TeamAiQueriesFloorSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}
}  // namespace

bool TeamAi_IsNearerThan(const KZVECTOR4& point, const AI_ACTOR* actor, const AI_ACTOR* other) {
    if (!actor || !other) return false;
    return TeamAiQueriesFloorSquared(actor->position, point) < TeamAiQueriesFloorSquared(other->position, point);
}

bool TeamAi_IsSpacingOpen(float a, float b, float c) { return (void)a, (void)b, (void)c, g_teamai_queries_spacing_open; }

void TeamAi_SetSpacingOpenForTesting(bool open) { g_teamai_queries_spacing_open = open; }

void TeamAi_LimitApproach(KZVECTOR4* point, const KZVECTOR4& anchor) { (void)point, (void)anchor; }
