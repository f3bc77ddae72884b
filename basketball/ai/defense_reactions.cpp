// The pressure factor, the reaction rolls and the two help-support rules
// of the defence: they share the pressure level and the game clock.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basketball/ai/actor_message.h"
#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/defense_slot.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kReactLivePlay = 10;

bool ReactIsShooting(const AI_ACTOR* actor) {
    const int32_t type = Guard_GetStateType(actor);
    return type == 21 || type == 22 || type == 37;
}

float ReactCurve(float x, const MATH_POINT* points, int32_t count) {
    return Math_LookupPiecewiseLinear(x, points, count);
}

float ReactDistanceSq(const AI_ACTOR* a, const AI_ACTOR* b) {
    const float dx = a->position.x - b->position.x, dz = a->position.z - b->position.z;
    return dx * dx + dz * dz;
}

const AI_TEAM* ReactTeamOf(const AI_ACTOR* actor) {
    const AI_QBL_ACTOR* qbl = actor ? const_cast<AI_ACTOR*>(actor)->AsQblActor() : nullptr;
    return qbl ? qbl->team : nullptr;
}

// The attacker's position-slot help entry names him as the defender's
// assigned target.
bool ReactIsAssignedTarget(const AI_ACTOR* defender, const AI_ACTOR* attacker) {
    const AI_PLAYER* player = const_cast<AI_ACTOR*>(defender)->AsQblActor()
                                  ? const_cast<AI_ACTOR*>(defender)->AsQblActor()->AsPlayer()
                                  : nullptr;
    const TEAM_HELP_ENTRY* entry = player ? TeamAi_GetHelpEntry(ReactTeamOf(defender), player->position_slot) : nullptr;
    return entry && entry->target == attacker;
}

float ReactMultiplier(AI_ACTOR* defender, AI_ACTOR* attacker, bool driving, bool reacted) {
    const AI_TEAM* team = ReactTeamOf(defender);
    if (AiTeam_GetTeamAiState(team) == 20 &&
        (AI_GetMatchupOpponent(defender) == attacker || AI_GetSpecialDefender() == defender))
        return driving ? 2.0f : 10.0f;
    if ((TeamAi_GetDoubleTeamSecond(team) == defender && AI_GetBallPossessorPlayer() == attacker) ||
        ReactIsAssignedTarget(defender, attacker))
        return 2.0f;
    if (driving && !reacted) {
        static const MATH_POINT kPosition[] = {{0.15f, 0.4f}, {0.5f, 1.0f}, {1.2f, 1.25f}};
        return ReactCurve(DefenseSlot_GetPositionScore(defender, attacker), kPosition, 3);
    }
    return 1.0f;
}

// Close games at the end of a period: defenders react far more often.
float ReactEndOfClock(const AI_ACTOR* defender) {
    const float left = GameClock_GetPeriodTimeLeft();
    if (left >= 1.2f) return 1.0f;
    const int32_t period = GameClock_GetPeriod();
    const AI_TEAM* team = ReactTeamOf(defender);
    const int32_t side = team == AI_GetTeam(1) ? 1 : 0;
    const int32_t margin = GameStats_GetScoreMargin(side);
    if (period < 4 && std::abs(margin) < 10) return 10.0f;
    if (period >= 4 && margin >= 0 && margin <= 3) return 10.0f;
    return 1.0f;
}

}  // namespace

float Defense_GetPressureFactor(const AI_ACTOR* defender, const AI_ACTOR* man) {
    const float r = 1.0f;
    if (man && ReactIsShooting(man)) return r;
    switch (Def_GetPressureLevel(defender, man)) {
        case 1: return 0.0f;
        case 2: return (0.3f * Defense_GetPressureValue(defender, man) + 0.4f) * r;
        case 3:
        case 4: return r;
        default: return Defense_GetPressureValue(defender, man) * r;
    }
}

bool Defense_TryReaction(AI_ACTOR* defender, AI_ACTOR* attacker, int32_t kind, bool driving, bool reacted) {
    if (!defender || !attacker) return false;
    float chance = 1.0f;
    const float separation = ReactDistanceSq(defender, attacker);
    if (driving) {
        static const MATH_POINT kSlow[] = {{929.0304f, 1.0f}, {23225.758f, 0.9f}, {75251.47f, 0.1f}};
        static const MATH_POINT kFast[] = {{33445.098f, 1.0f}, {75251.47f, 0.9f}, {209031.84f, 0.0f}};
        const float speed = std::hypot(defender->velocity.x, defender->velocity.z);
        chance = speed < 243.84f ? ReactCurve(separation, kSlow, 3) : ReactCurve(separation, kFast, 3);
    }
    chance *= 2.0f * AI_GetActorAttribute(defender, 130);
    chance *= ReactMultiplier(defender, attacker, driving, reacted);
    // A defender running with his man at a chasing distance.
    if (AI_GetMatchupOpponent(defender) == attacker && separation > 33445.1f && separation < 182090.0f) {
        const float speed = std::hypot(defender->velocity.x, defender->velocity.z);
        const uint32_t moving = AI_HeadingOf(defender->velocity.x, defender->velocity.z);
        const uint32_t to_man = AI_HeadingOf(attacker->position.x - defender->position.x,
                                             attacker->position.z - defender->position.z);
        if (speed > 274.32f && std::abs(AI_AngleDifference(moving, to_man)) <= 8192) chance *= 3.0f;
    }
    static const MATH_POINT kDriving[] = {{182.88f, 2.0f}, {396.24f, 1.0f}, {762.0f, 0.4f}};
    static const MATH_POINT kStanding[] = {{152.4f, 3.0f}, {274.32f, 2.0f}, {457.2f, 1.0f}};
    const float basket = Guard_FloorDistance(attacker->position, Guard_GetAttackedBasket());
    chance *= driving ? ReactCurve(basket, kDriving, 3) : ReactCurve(basket, kStanding, 3);
    chance *= ReactEndOfClock(defender);
    const float draw = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
    if (draw >= std::min(1.0f, chance)) return false;
    return ActorMessage_Post(defender, kind, ACTOR_MESSAGE_PAYLOAD{{attacker, nullptr}, reacted ? 0 : 1});
}

bool Defense_React(AI_ACTOR* defender, AI_ACTOR* attacker, int32_t kind, bool driving, bool reacted) {
    return Defense_TryReaction(defender, attacker, kind, driving, reacted);
}

AI_ACTOR* DefenseHelp_FindCheaperRotator(AI_ACTOR* defender, AI_ACTOR* attacker) {
    if (!defender || !attacker) return nullptr;
    const AI_TEAM* team = ReactTeamOf(defender);
    if (!team) return nullptr;
    float best = 0.5f * DefenseHelp_GetDefenderCostFactor(defender) +
                 std::sqrt(ReactDistanceSq(attacker, defender)) - 60.96f;
    AI_ACTOR* chosen = nullptr;
    const AI_ACTOR* possessor = AI_GetBallPossessorPlayer();
    for (AI_PLAYER* q = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; q; q = q->next_teammate) {
        if (q == defender) continue;
        AI_ACTOR* man = AI_GetMatchupOpponent(q);
        if (man && man == possessor) continue;
        if (Def_GetPressureLevel(q, man) >= 3) continue;
        const TEAM_HELP_ENTRY* entry = TeamAi_GetHelpEntry(team, q->position_slot);
        if (entry && entry->kind) continue;
        const float value = 0.5f * DefenseHelp_GetDefenderCostFactor(q) + std::sqrt(ReactDistanceSq(attacker, q));
        if (value < best) best = value, chosen = q;
    }
    return chosen;
}

bool DefenseHelp_DropRotationIfCovered(AI_ACTOR* ball_handler, DEFENSE_HELP_SET* set) {
    if (!ball_handler || !set) return false;
    AI_ACTOR* helper = set->actors[2];
    AI_QBL_ACTOR* helper_qbl = helper ? helper->AsQblActor() : nullptr;
    if (helper_qbl && Bhv_IsTopHelpCommit(helper_qbl)) return false;
    const AI_TEAM_AI_RECORD* offense = AiTeam_GetAiRecord(ReactTeamOf(ball_handler));
    if (offense && offense->phase == 1) return false;
    if (!set->actors[3]) return false;
    AI_ACTOR* r = set->actors[1] ? set->actors[1] : AI_GetPlayerMatchedAgainst(ball_handler);
    AI_ACTOR* m = helper ? AI_GetMatchupOpponent(helper) : nullptr;
    if (!r || !m) return false;
    const AI_PLAYER* r_player = r->AsQblActor() ? r->AsQblActor()->AsPlayer() : nullptr;
    const TEAM_HELP_ENTRY* entry = r_player ? TeamAi_GetHelpEntry(ReactTeamOf(r), r_player->position_slot) : nullptr;
    if (entry && entry->kind) return false;
    const int32_t m_state = Guard_GetStateType(m);
    if (m_state == 34 || m_state == 35) return false;
    if (std::sqrt(ReactDistanceSq(r, m)) > 91.44f) return false;
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const uint32_t to_r = AI_HeadingOf(r->position.x - ball_handler->position.x, r->position.z - ball_handler->position.z);
    const uint32_t to_basket = AI_HeadingOf(basket.x - ball_handler->position.x, basket.z - ball_handler->position.z);
    if (std::abs(AI_AngleDifference(to_r, to_basket)) > 16384) return false;
    set->actors[3] = nullptr;
    set->actors[4] = nullptr;
    return true;
}
