// Until the shooting motion states answer for themselves: a player is set
// for a shot, and a shot has advanced, only as a test says; the rim-attack
// range is the unscaled 579.12 cm; the opponent in front is found by plain
// floor geometry.
#include <cmath>
#include <map>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_shoot.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/mvs_shot_readiness.h"
#include "basketball/ai/shot_helpers.h"

namespace {

std::map<const AI_QBL_ACTOR*, bool>& ShotReadinessSet() {
    static std::map<const AI_QBL_ACTOR*, bool> answers;
    return answers;
}

std::map<const AI_QBL_ACTOR*, float>& ShotReadinessProgress() {
    static std::map<const AI_QBL_ACTOR*, float> answers;
    return answers;
}

}  // namespace

bool Mvs_IsSetForShot(const AI_QBL_ACTOR* actor) {
    const auto found = ShotReadinessSet().find(actor);
    return found != ShotReadinessSet().end() && found->second;
}

float Mvs_GetRimAttackRange(const AI_QBL_ACTOR* actor) { return (void)actor, 579.12f; }

float Mvs_GetShotProgress(const AI_QBL_ACTOR* actor) {
    const auto found = ShotReadinessProgress().find(actor);
    return found != ShotReadinessProgress().end() ? found->second : 0.0f;
}

AI_QBL_ACTOR* Mvs_FindOpponentInFront(AI_QBL_ACTOR* actor, float range, int32_t arc) {
    AI_TEAM* opponents = actor ? Shot_GetOpposingTeam(actor) : nullptr;
    if (!opponents) return nullptr;
    const uint32_t to_basket = Bhv_GetHeadingToOwnBasket(actor);
    AI_QBL_ACTOR* nearest = nullptr;
    float nearest_distance = range;
    for (AI_PLAYER* opponent = opponents->player_lists[0]; opponent; opponent = opponent->next_teammate) {
        const float dx = opponent->position.x - actor->position.x, dz = opponent->position.z - actor->position.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        if (distance > nearest_distance) continue;
        if (std::abs(Defense_HeadingDifference(Defense_HeadingOf(dx, dz), to_basket)) > arc) continue;
        nearest = opponent;
        nearest_distance = distance;
    }
    return nearest;
}

void MvsShotReadiness_SetSet(const AI_QBL_ACTOR* actor, bool set) { ShotReadinessSet()[actor] = set; }
void MvsShotReadiness_SetProgress(const AI_QBL_ACTOR* actor, float progress) {
    ShotReadinessProgress()[actor] = progress;
}
void MvsShotReadiness_Clear() {
    ShotReadinessSet().clear();
    ShotReadinessProgress().clear();
}
