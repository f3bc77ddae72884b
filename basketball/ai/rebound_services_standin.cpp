// The least of the contact history, locomotion, hooks and roster weight
// that the rebounds read: no contact marks, everyone runs straight, no
// stance opponent, the hook recorded, a settable weight per actor.
#include "basketball/ai/rebound_services.h"

#include "common/ai/ai_calltrace.h"

namespace {

constexpr int rebound_service_weight_slots = 16;
struct REBOUND_SERVICE_WEIGHT {
    AI_ACTOR* actor;
    float weight;
};
REBOUND_SERVICE_WEIGHT rebound_service_weights[rebound_service_weight_slots] = {};

}  // namespace

bool Mvs_HasRecentContactMark(AI_ACTOR* actor, float window) {
    (void)actor, (void)window;
    return false;
}

bool Mvs_IsRunningStraight(AI_ACTOR* actor) {
    (void)actor;
    return true;
}

bool Mvs_FindStanceOpponent(AI_PLAYER* player, AI_PLAYER** opponent) {
    (void)player;
    if (opponent) *opponent = nullptr;
    return false;
}

void Ai_NotifyReboundSearchSuccess(AI_PLAYER* player) {
    (void)player;
    AiTrace_Record("Ai_NotifyReboundSearchSuccess");
}

float AI_GetPlayerWeightValue(AI_ACTOR* actor) {
    for (const REBOUND_SERVICE_WEIGHT& entry : rebound_service_weights)
        if (actor && entry.actor == actor) return entry.weight;
    return 220.0f;
}

void AI_SetPlayerWeightValue(AI_ACTOR* actor, float weight) {
    for (REBOUND_SERVICE_WEIGHT& entry : rebound_service_weights) {
        if (entry.actor == actor || !entry.actor) {
            entry = REBOUND_SERVICE_WEIGHT{actor, weight};
            return;
        }
    }
}

void ReboundServices_Reset() {
    for (REBOUND_SERVICE_WEIGHT& entry : rebound_service_weights) entry = REBOUND_SERVICE_WEIGHT{nullptr, 0.0f};
}
