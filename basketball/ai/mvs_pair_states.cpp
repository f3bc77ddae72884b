#include "basketball/ai/mvs_pair_states.h"

#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_clock.h"

namespace {

constexpr float kPostupReachSquared = 45522.49f;  // 213.36 cm
constexpr float kPostupNearest = 152.4f;
constexpr float kPostupFarthest = 609.6f;
constexpr double kPostupRepeatDelay = 1.0;
constexpr int32_t kPostupLiveState = 10;  // seconds before a defender is posted up again

bool PairStates_IsOpponent(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* other) {
    return other != actor && other->kind == AI_KIND_COURT_PLAYER && other->IsActive() &&
           (!actor->team || other->team != actor->team);
}

float PairStates_DistanceToTeamBasket(AI_QBL_ACTOR* actor) {
    return Actor_GetDistanceTo(actor, AI_GetTeamBasketPosition(actor));
}

}  // namespace

AI_QBL_ACTOR* Mvs_FindPostupDefender(AI_QBL_ACTOR* actor) {
    const uint32_t to_basket = Actor_GetHeadingTo(actor, AI_GetTeamBasketPosition(actor));
    AI_QBL_ACTOR* best = nullptr;
    float best_score = 0.0f;
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (!PairStates_IsOpponent(actor, other)) continue;
        const float squared = Actor_GetDistanceSquaredTo(actor, other->position);
        if (squared > kPostupReachSquared) continue;
        const float bearing_error =
            static_cast<float>(std::abs(AI_AngleDifference(Actor_GetHeadingTo(actor, other->position), to_basket)));
        const float distance_term = std::sqrt(squared) * 0.0082021f;
        const float bearing_term = bearing_error * 0.00010986596f;
        const float score = distance_term * distance_term + bearing_term * bearing_term;
        if (!best || score < best_score) best = other, best_score = score;
    }
    return best;
}

MVS_PAIR_CHECK Mvs_CheckPostupPair(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* defender, int32_t kind) {
    if (!defender) defender = Mvs_FindPostupDefender(actor);
    if (!defender) return MVS_PAIR_NO_DEFENDER;
    MVS_STATE* defender_state = Mvs_GetCurrentState(defender);
    if (defender->motion_data && (defender->motion_data->flags & MVS_FLAG_REQUEST_LOCK)) {
        // Whether a locked defender is free to react is told by his game
        // state record, which does not exist yet: only the two pair kinds
        // that can take him over are allowed.
        const int32_t type = defender_state ? defender_state->GetStateType() : 0;
        if (type != 4 && type != 17) return MVS_PAIR_DEFENDER_BUSY;
    }
    const MVS_QBL_ACTOR_DATA* defender_data = Mvs_GetQblData(defender);
    const AI_CLOCK* clock = AI_GetGameClock();
    if ((kind == 0 || kind == 1) && defender_data && clock &&
        clock->time - defender_data->postup_end_time < kPostupRepeatDelay)
        return MVS_PAIR_TOO_SOON;
    if (kind != 2 && kind != 3) {
        const float distance = PairStates_DistanceToTeamBasket(actor);
        if (distance < kPostupNearest || distance > kPostupFarthest) return MVS_PAIR_OUT_OF_RANGE;
    }
    // The entries need both players' post-up records and the graph's pair
    // data, which arrive with the players' game state records.
    return MVS_PAIR_NO_ENTRY;
}

int32_t Mvs_TryStartPostupPair(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* defender, int32_t kind) {
    return Mvs_CheckPostupPair(actor, defender, kind) == MVS_PAIR_READY ? 1 : 0;
}

int32_t Mvs_TryStartPostup(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* defender, int32_t kind) {
    if (!actor || !GameType_IsActive() || GameType_GetGameState() != kPostupLiveState) return 0;
    if (!defender) defender = Mvs_FindPostupDefender(actor);
    if (!defender) return 0;
    return Mvs_TryStartPostupPair(actor, defender, kind);
}
