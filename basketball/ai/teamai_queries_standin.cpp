// Until the team AI compares lateral measures and leading bones: nearer is
// plain floor distance, false without the other.
#include "basketball/ai/ai_actor.h"
#include "basketball/ai/teamai_queries.h"

namespace {
float TeamAiNearerFloorSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}
}  // namespace

bool TeamAi_IsNearerThan(const KZVECTOR4& point, const AI_ACTOR* actor, const AI_ACTOR* other) {
    if (!actor || !other) return false;
    return TeamAiNearerFloorSquared(actor->position, point) < TeamAiNearerFloorSquared(other->position, point);
}
