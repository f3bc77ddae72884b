// Until the guard-context spot computation is built: a defender guards a
// man from the point 91.44 cm from him toward the basket his team defends,
// whatever the scheme or the separation angle; the line spot carries the
// line bits (0x204). Every man's threat is 0.5 unless a test sets it.
#include <cmath>
#include <map>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/defense_guard.h"

namespace {

constexpr float kGuardSpotsStandinGap = 91.44f;

KZVECTOR4 GuardSpotsStandinTowardBasket(AI_QBL_ACTOR* man) {
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(man);
    const float dx = basket.x - man->position.x, dz = basket.z - man->position.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length <= kGuardSpotsStandinGap) return basket;
    const float t = kGuardSpotsStandinGap / length;
    return KZVECTOR4{man->position.x + dx * t, 0, man->position.z + dz * t, 1};
}

}  // namespace

void AI_ComputeGuardPositionOnMan(AI_GUARD_POSITION* out, AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man) {
    *out = AI_GUARD_POSITION{};
    out->man = man;
    out->spot = man ? GuardSpotsStandinTowardBasket(man) : defender->position;
}

void AI_ComputeGuardLinePosition(AI_GUARD_POSITION* out, AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man,
                                 int32_t separation_angle) {
    (void)separation_angle;
    AI_ComputeGuardPositionOnMan(out, defender, man);
    out->flags = 0x204u;
}

namespace {

std::map<const AI_QBL_ACTOR*, float>& GuardSpotsStandinThreats() {
    static std::map<const AI_QBL_ACTOR*, float> threats;
    return threats;
}

}  // namespace

float AI_GetGuardThreat(AI_QBL_ACTOR* man) {
    const auto found = GuardSpotsStandinThreats().find(man);
    return found != GuardSpotsStandinThreats().end() ? found->second : 0.5f;
}

void AI_SetGuardThreatAnswer(const AI_QBL_ACTOR* man, float threat) {
    if (threat < 0.0f)
        GuardSpotsStandinThreats().erase(man);
    else
        GuardSpotsStandinThreats()[man] = threat;
}
