#include "basketball/ai/mvs_bodyup.h"

#include <cmath>
#include <cstdlib>

#include "basketball/ai/shot_helpers.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/injurytypes.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kBodyUpRadiusSquared = 23225.758f;  // 152.4 cm
constexpr float kBodyUpDistanceUnit = 121.92f;
constexpr float kBodyUpBearingUnit = 6.0f / 65536.0f;
constexpr float kBodyUpBandBack = -30.48f;
constexpr float kBodyUpBandFront = 76.2f;
constexpr float kBodyUpMovingSpeed = 75.0f;

void BodyUpStartCooldown(AI_ACTOR* actor) {
    if (MVS_QBL_ACTOR_DATA* data = actor ? Mvs_GetQblData(actor) : nullptr)
        data->bodyup_cooldown_end = Shot_ClockNow() + BODYUP_COOLDOWN;
}

uint32_t BodyUpReferenceHeading(AI_ACTOR* ball_handler, int32_t type) {
    if (type == 0) return AI_HeadingOf(ball_handler->velocity.x, ball_handler->velocity.z);
    return Actor_GetHeadingTo(ball_handler, AI_GetTeamBasketPosition(ball_handler->AsQblActor()));
}

}  // namespace

void MVS_BODYUP_OFFENSE_STATE::End() {
    BodyUpStartCooldown(owner);
    MVS_BALL_HANDLER_STATE::End();
}

void MVS_BODYUP_DEFENSE_STATE::End() {
    BodyUpStartCooldown(owner);
    MVS_ANIM_GRAPH_MULTI_DEFENSE_BASE_STATE::End();
}

AI_ACTOR* BodyUp_FindDefender(AI_ACTOR* ball_handler, int32_t type) {
    AI_TEAM* opponents = Shot_GetOpposingTeam(ball_handler);
    if (!opponents) return nullptr;
    const uint32_t reference = BodyUpReferenceHeading(ball_handler, type);
    AI_ACTOR* best = nullptr;
    float best_cost = 0.0f;
    for (AI_PLAYER* p = opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        const float dx = p->position.x - ball_handler->position.x;
        const float dz = p->position.z - ball_handler->position.z;
        const float squared = dx * dx + dz * dz;
        if (squared > kBodyUpRadiusSquared) continue;
        const float distance = std::sqrt(squared) / kBodyUpDistanceUnit;
        const float bearing =
            static_cast<float>(std::abs(AI_AngleDifference(Actor_GetHeadingTo(ball_handler, p->position), reference))) *
            kBodyUpBearingUnit;
        const float cost = distance * distance + bearing * bearing;
        if (!best || cost < best_cost) {
            best = p;
            best_cost = cost;
        }
    }
    return best;
}

bool BodyUp_IsInCentreBand(AI_ACTOR* ball_handler) {
    AI_QBL_ACTOR* qbl = ball_handler ? ball_handler->AsQblActor() : nullptr;
    if (!qbl) return false;
    const float along = ball_handler->position.z * static_cast<float>(AI_GetActorAttackDirection(qbl));
    return along >= kBodyUpBandBack && along <= kBodyUpBandFront;
}

bool BodyUp_IsCooledDown(AI_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* data = actor ? Mvs_GetQblData(actor) : nullptr;
    return !data || Shot_ClockNow() >= data->bodyup_cooldown_end;
}

int32_t BodyUp_CanStart(AI_ACTOR* ball_handler, AI_ACTOR* defender, int32_t type) {
    if (!ball_handler || !defender) return 0;
    if (!BodyUp_IsCooledDown(ball_handler) || !BodyUp_IsCooledDown(defender)) return 0;
    const MVS_ACTOR_DATA* defense_data = defender->motion_data;
    if (defense_data && (defense_data->flags & MVS_FLAG_REQUEST_LOCK)) return 0;
    if (type == 0) {
        const float speed = std::sqrt(ball_handler->velocity.x * ball_handler->velocity.x +
                                      ball_handler->velocity.z * ball_handler->velocity.z);
        if (speed < kBodyUpMovingSpeed) return 0;
    }
    return 1;
}

int32_t BodyUp_TryStart(AI_ACTOR* ball_handler, int32_t type) {
    AI_ACTOR* defender = BodyUp_FindDefender(ball_handler, type);
    if (!defender || !BodyUp_CanStart(ball_handler, defender, type) || BodyUp_IsInCentreBand(ball_handler)) return 0;
    // The matched pairs come from the body-up candidate tables, which the
    // game data does not carry yet: no pair fits.
    return 0;
}

int32_t BodyUp_RollOutcomeWith(float a, float b, float u, float v) {
    const float e = std::fmax(1.0f - a - b, 0.0f) + a;
    if (v < b / (e + b)) return 2;
    return u >= a / e ? 1 : 0;
}

int32_t BodyUp_RollOutcome(float a, float b) {
    KZRANDOM* random = AI_GetRandomStreamA();
    const float u = KZRandom_ToUnitFloat(KZRandom_Next(random));
    const float v = KZRandom_ToUnitFloat(KZRandom_Next(random));
    return BodyUp_RollOutcomeWith(a, b, u, v);
}
