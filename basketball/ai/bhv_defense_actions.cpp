#include "basketball/ai/bhv_defense_actions.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_shoot.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/world_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kDefenseActionLivePlay = 10;
constexpr float kDefenseActionStealWindow = 0.8f;
constexpr float kDefenseActionFoulWindow = 5.0f;
constexpr int32_t kDefenseActionStealRequest = 123;

float DefenseActionDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

float DefenseActionAttribute(AI_QBL_ACTOR* actor, int32_t attribute) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    return player ? AI_GetPlayerAttribute(player, attribute) : 0.0f;
}

float DefenseActionLookup(float x, float x0, float y0, float x1, float y1, float x2, float y2) {
    const MATH_POINT points[] = {{x0, y0}, {x1, y1}, {x2, y2}};
    return Math_LookupPiecewiseLinear(x, points, 3);
}

float DefenseActionLerpBetween(float low, float high, float t) {
    return std::clamp(low + (high - low) * t, std::min(low, high), std::max(low, high));
}

float DefenseActionFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float DefenseActionSpeed(const AI_QBL_ACTOR* actor) {
    return std::sqrt(actor->velocity.x * actor->velocity.x + actor->velocity.z * actor->velocity.z);
}

// The time a block decision must be made in: the period, or the shot clock
// when it runs shorter.
float DefenseActionTimeLeft() {
    const float period_left = GameClock_GetPeriodTimeLeft();
    if (!GameType_GetRuleValue(0)) return period_left;
    const float shot_left = GameClock_IsShotClockOn() ? GameClock_GetShotClockOrLength() : GameClock_GetShotClockLength();
    return std::min(period_left, shot_left);
}

constexpr float kDefenseActionPersonnelFactor[5] = {1.0f, 0.5f, 1.0f, 1.5f, 2.0f};
constexpr float kDefenseActionAttemptFactor[4] = {1.0f, 0.5f, 0.25f, 0.05f};

CON_COMMAND* DefenseActionCommand(AI_QBL_ACTOR* actor) {
    return actor && actor->controller ? &actor->controller->input : nullptr;
}

}  // namespace

float AI_GetShooterSkillAtDistance(AI_QBL_ACTOR* shooter, float distance) {
    const float inside = AI_RatingCurveAtDistance(distance, DefenseActionAttribute(shooter, 6),
                                                  DefenseActionAttribute(shooter, 8), DefenseActionAttribute(shooter, 10));
    const float outside = AI_RatingCurveAtDistance(
        distance, DefenseActionAttribute(shooter, 74), DefenseActionAttribute(shooter, 75),
        std::max(DefenseActionAttribute(shooter, 76), DefenseActionAttribute(shooter, 79)));
    return (2.0f * inside + outside) / 3.0f;
}

int32_t AI_DecideBlockAttempt(AI_QBL_ACTOR* blocker, AI_QBL_ACTOR* shooter, int32_t attempt) {
    if (!blocker || !shooter) return 0;
    // At the buzzer anything goes.
    if (DefenseActionTimeLeft() < 1.5f) return 1;
    const float shot_distance = Bhv_GetDistanceToOwnBasket(shooter);
    if (shot_distance > 838.2f) return 0;
    if (attempt >= 4) return 0;
    const float f = DefenseActionAttribute(blocker, 27) * 0.75f + (1.0f - DefenseActionAttribute(blocker, 129)) * 0.25f;
    const float near_value = DefenseActionLookup(f, 0.25f, 0.4f, 0.75f, 0.25f, 0.99f, 0.15f);
    const float far_value = DefenseActionLookup(f, 0.25f, 1.0f, 0.75f, 0.35f, 0.99f, 0.15f);
    const float gap = DefenseActionFloorDistance(blocker->position, shooter->position);
    const float u = DefenseActionLerpBetween(near_value, far_value, (gap - 182.88f) / 182.88f);
    const float skill = DefenseActionLookup(AI_GetShooterSkillAtDistance(shooter, shot_distance), 0.05f, 0.0f, 0.7f, 0.5f,
                                            0.99f, 1.1f);
    const float w = u * skill;
    const float close_value = DefenseActionLookup(f, 0.25f, 0.5f, 0.75f, 0.25f, 0.99f, 0.1f);
    float p = DefenseActionLerpBetween(close_value, w, (shot_distance - 152.4f) / 152.4f);
    p *= kDefenseActionPersonnelFactor[std::clamp(AI_GetShooterPersonnelKind(shooter), 0, 4)];
    if (DefenseActionSpeed(blocker) > 274.32f && gap > 121.92f) p *= 2.0f;
    p *= kDefenseActionAttemptFactor[attempt];
    return DefenseActionDraw() < p ? 1 : 0;
}

// ---- steal

int32_t BHV_STEAL::Update(AI_QBL_ACTOR* actor) {
    if (GameType_GetGameState() != kDefenseActionLivePlay) return BHV_RESULT_FINISHED;
    CON_COMMAND* command = DefenseActionCommand(actor);
    if (!command) return BHV_RESULT_FINISHED;
    const float now = Bhv_GetGameTime();
    if (start_time <= 0.0f) start_time = now;
    if (test && test(actor)) {
        started = 1;
        command->stickSpeed = 0.0f;
        return 0;
    }
    if (started) {
        // The reach is over: step back into the defence after a beat.
        command->stickSpeed = 0.0f;
        Bhv_PopTopBehaviourIfUnlocked(actor);
        Bhv_PushDefenseDelay(actor, 0.15f, 0.0f, BHV_DEFENSE_KEEP_DIRECTION);
        return BHV_RESULT_RUN_AGAIN;
    }
    if (now - start_time > kDefenseActionStealWindow) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    if (!target || AI_GetGameBallHoldingPlayer() != target) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    const float gap = DefenseActionFloorDistance(actor->position, target->position);
    if (gap >= 121.92f) {
        Bhv_MoveTowardPointSimple(actor, target->position, 1.0f, 121.92f, 0, 0.0f);
        return 0;
    }
    // Close enough: the reach goes out with its roll in the two low flag bits.
    const float rating = DefenseActionAttribute(actor, 23);
    const float chance = kind == 4 ? 0.0f : DefenseActionLerpBetween(0.3f, 0.0f, (rating - 0.25f) / 0.74f);
    if (steal_command == kDefenseActionStealRequest && last_test_result == 0) {
        command->request = kDefenseActionStealRequest;
        command->inputFlags = (command->inputFlags & ~0x3u) | (DefenseActionDraw() < chance ? 1u : 0u);
        last_test_result = 1;
    }
    command->stickSpeed = 0.0f;
    return 0;
}

// ---- intentional foul

namespace {

// Every defender is AI-driven and already behind a moving ball handler:
// nobody can catch him.
bool FoulNobodyCanCatch(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* handler) {
    if (DefenseActionSpeed(handler) <= 0.0f) return false;
    const float direction = static_cast<float>(AI_GetActorAttackDirection(handler));
    for (AI_PLAYER* mate = defender->team ? defender->team->player_lists[0] : nullptr; mate; mate = mate->next_teammate) {
        if (mate->controller && mate->controller->slot >= 0 && !mate->controller->aiOverride) return false;
        if (mate->position.z * direction >= handler->position.z * direction) return false;
    }
    return true;
}

}  // namespace

int32_t BHV_INTENTIONALFOUL::Update(AI_QBL_ACTOR* actor) {
    const float now = Bhv_GetGameTime();
    if (start_time <= 0.0f) start_time = now;
    if (now - start_time > kDefenseActionFoulWindow) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    AI_PLAYER* handler = AI_GetGameBallHoldingPlayer();
    if (GameType_GetGameState() != kDefenseActionLivePlay || !handler || handler->team == actor->team)
        return BHV_RESULT_FINISHED;
    if (FoulNobodyCanCatch(actor, handler)) return BHV_RESULT_FINISHED;
    const KZVECTOR4 ahead{handler->position.x + handler->velocity.x * 0.5f, 0,
                          handler->position.z + handler->velocity.z * 0.5f, 1};
    Bhv_MoveTowardPointSimple(actor, ahead, 1.0f, 0.0f, 0, 0.0f);
    if (CON_COMMAND* command = DefenseActionCommand(actor)) command->inputFlags |= CON_COMMAND_SPRINT;
    return 0;
}
