#include "basketball/ai/training_situation.h"

#include <cmath>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_clock.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// The one authored situation: a half-court possession, five attackers on
// the perimeter and the post against five defenders between them and the
// basket. Spots are relative to the attacked basket (toward centre court is
// -z) in one variant; target point 0 (the spot the drill scores) is enabled.
constexpr SITUATION_SPOT kSituationHalfCourtOffense[5] = {
    {{0.0f, 0.0f, -731.52f, 1.0f}, SITUATION_REFERENCE_BASKET, {}},
    {{-487.68f, 0.0f, -548.64f, 1.0f}, SITUATION_REFERENCE_BASKET, {}},
    {{487.68f, 0.0f, -548.64f, 1.0f}, SITUATION_REFERENCE_BASKET, {}},
    {{-670.56f, 0.0f, 0.0f, 1.0f}, SITUATION_REFERENCE_BASKET, {}},
    {{182.88f, 0.0f, -182.88f, 1.0f}, SITUATION_REFERENCE_BASKET, {}},
};
constexpr SITUATION_SPOT kSituationHalfCourtDefense[5] = {
    {{0.0f, 0.0f, -609.6f, 1.0f}, SITUATION_REFERENCE_BASKET, {}},
    {{-396.24f, 0.0f, -457.2f, 1.0f}, SITUATION_REFERENCE_BASKET, {}},
    {{396.24f, 0.0f, -457.2f, 1.0f}, SITUATION_REFERENCE_BASKET, {}},
    {{-548.64f, 0.0f, -60.96f, 1.0f}, SITUATION_REFERENCE_BASKET, {}},
    {{121.92f, 0.0f, -121.92f, 1.0f}, SITUATION_REFERENCE_BASKET, {}},
};
constexpr SITUATION_SPOT_TABLE kSituationHalfCourtOffenseTable{5, 1, {0, 0}, kSituationHalfCourtOffense};
constexpr SITUATION_SPOT_TABLE kSituationHalfCourtDefenseTable{5, 1, {0, 0}, kSituationHalfCourtDefense};
constexpr SITUATION_DESCRIPTOR kSituationHalfCourt{
    4, 0, {5, 5, 0, 0}, nullptr, &kSituationHalfCourtOffenseTable, &kSituationHalfCourtDefenseTable, 0, 1, 0x1u, 0u};

const SITUATION_DESCRIPTOR* const kSituationTable[SITUATION_COUNT] = {&kSituationHalfCourt};

struct SITUATION_STATE {
    uint32_t rule_flags1;
    uint32_t rule_flags2;
    KZVECTOR4 targets[SITUATION_TARGETS];
    int32_t user_side;
    AI_CLOCK clock;
    void (*delayed_operation)(int32_t);
    int32_t delayed_argument;
    float delayed_time;
    int32_t pending;
};

SITUATION_STATE g_situation{};
SITUATION_SETUP_WORDS g_situation_setup{};
SITUATION_HOOKS g_situation_hooks{};

const SITUATION_DESCRIPTOR* SituationCurrent() { return Situation_GetDescriptor(g_situation_setup.situation); }

KZVECTOR4 SituationConvert(const SITUATION_SPOT& spot) {
    KZVECTOR4 point = spot.position;
    if (spot.reference_kind == SITUATION_REFERENCE_BASKET) point.z += CourtGeometry_Get()->BasketZ;
    return point;
}

}  // namespace

const SITUATION_DESCRIPTOR* Situation_GetDescriptor(int32_t index) {
    return index >= 0 && index < SITUATION_COUNT ? kSituationTable[index] : nullptr;
}

void Situation_Setup(int32_t index, bool user_side) {
    g_situation.rule_flags1 = g_situation.rule_flags2 = 0;
    for (KZVECTOR4& target : g_situation.targets) target = {0.0f, 0.0f, 0.0f, 1.0f};
    g_situation_setup.situation = index;
    g_situation_setup.situation_mirror = index;
    g_situation.user_side = user_side ? 1 : 0;
    g_situation_setup.user_side_flag = user_side ? 1 : 0;
    g_situation_setup.situation_word = 1;
    const SITUATION_DESCRIPTOR* descriptor = Situation_GetDescriptor(index);
    if (!descriptor) return;
    int32_t second = 0;
    if (user_side) {
        g_situation_setup.side_word = descriptor->side != 1 ? 1 : 0;
        g_situation_setup.first_team = descriptor->second_team;
        second = descriptor->first_team;
    } else {
        g_situation_setup.side_word = descriptor->side != 0 ? 1 : 0;
        g_situation_setup.first_team = descriptor->first_team;
        second = descriptor->second_team;
    }
    g_situation_setup.second_team = second;
    g_situation.rule_flags1 = descriptor->rule_flags1;
    g_situation.rule_flags2 = descriptor->rule_flags2;
    Situation_SetRuleFlags(descriptor->rule_flags1, descriptor->rule_flags2);
    if (descriptor->setup) descriptor->setup(second);
}

const SITUATION_SETUP_WORDS* Situation_GetSetupWords() { return &g_situation_setup; }
uint32_t Situation_GetRuleFlags1() { return g_situation.rule_flags1; }
uint32_t Situation_GetRuleFlags2() { return g_situation.rule_flags2; }
SITUATION_HOOKS* Situation_GetHooks() { return &g_situation_hooks; }

int32_t Situation_GetOffenseSide() {
    const AI_TEAM* offense = AI_GetOffenseTeam();
    return offense && offense == AI_GetTeam(1) ? 1 : 0;
}

int32_t Situation_GetSpots(int32_t side, KZVECTOR4* positions, uint32_t* facings, int32_t* count) {
    *count = 0;
    const SITUATION_DESCRIPTOR* descriptor = SituationCurrent();
    const bool offense = side == Situation_GetOffenseSide();
    const int32_t hook = offense ? 0 : 1;
    const SITUATION_SPOT_TABLE* table = nullptr;
    if (g_situation_hooks.spot_override[hook]) {
        table = g_situation_hooks.spot_override[hook]();
    } else if (descriptor) {
        table = offense ? descriptor->offense_spots : descriptor->defense_spots;
    }
    if (!table || table->count <= 0 || table->variants <= 0) return 0;
    int32_t variant = 0;
    if (g_situation_hooks.variant_chooser) {
        variant = g_situation_hooks.variant_chooser();
    } else {
        variant = static_cast<int32_t>(KZRandom_Next(AI_GetRandom()) % static_cast<uint64_t>(table->variants));
    }
    if (variant < 0 || variant >= table->variants) variant = 0;
    const float direction = static_cast<float>(AI_GetOffenseDirection() < 0 ? -1 : 1);
    for (int32_t i = 0; i < table->count; ++i) {
        KZVECTOR4 point = SituationConvert(table->entries[variant * table->count + i]);
        point.x *= direction;
        point.z *= direction;
        positions[i] = point;
        if (!facings) continue;
        if (g_situation_hooks.facing_override[hook]) {
            facings[i] = g_situation_hooks.facing_override[hook](i, variant);
        } else {
            // Everyone faces the basket his team attacks.
            const bool forward = (offense && direction > 0.0f) || (!offense && direction < 0.0f);
            facings[i] = forward == offense ? 0u : 0x8000u;
        }
    }
    *count = table->count;
    return table->count;
}

int32_t Situation_GetTargetRing(int32_t target, const KZVECTOR4& position) {
    if (!Situation_IsRunning() || target < 0 || target >= SITUATION_TARGETS ||
        !(g_situation.rule_flags1 & (1u << target)))
        return 3;
    const KZVECTOR4& point = g_situation.targets[target];
    const float distance = std::hypot(position.x - point.x, position.z - point.z);
    return distance <= 60.96f ? 0 : distance <= 121.92f ? 1 : 2;
}

int32_t Situation_GetBallHandlerTargetRing(int32_t target) {
    AI_ACTOR* handler = AI_GetGameBallHandler();
    if (!handler) return 3;
    return Situation_GetTargetRing(target, handler->position);
}

void Situation_SetTargetPoint(int32_t target, const KZVECTOR4& point) {
    if (target >= 0 && target < SITUATION_TARGETS) g_situation.targets[target] = point;
}

void Situation_SetDelayedCall(void (*operation)(int32_t), int32_t argument, float seconds) {
    g_situation.delayed_operation = operation;
    g_situation.delayed_argument = argument;
    g_situation.delayed_time = seconds;
}

void Situation_UpdateDelayedCall(float step) {
    if (!g_situation.delayed_operation) return;
    g_situation.delayed_time -= step;
    if (g_situation.delayed_time > 0.0f) return;
    void (*operation)(int32_t) = g_situation.delayed_operation;
    const int32_t argument = g_situation.delayed_argument;
    g_situation.delayed_operation = nullptr;
    g_situation.delayed_argument = 0;
    g_situation.delayed_time = 0.0f;
    operation(argument);
}

void Situation_OnWorldEnd() {
    AiClock_Pause(&g_situation.clock);
    if (Situation_IsRunning() && g_situation_hooks.world_end) g_situation_hooks.world_end();
}

void Situation_ResetActors() {
    g_situation.pending = 0;
    g_situation.delayed_operation = nullptr;
    g_situation.delayed_argument = 0;
    g_situation.delayed_time = 0.0f;
    AiClock_Pause(&g_situation.clock);
}
