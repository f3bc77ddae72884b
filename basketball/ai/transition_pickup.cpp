#include "basketball/ai/transition_pickup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/teamai_state_services.h"
#include "basketball/ai/teamai_states.h"
#include "basketball/gameflow/gameclock.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kPickupHuge = std::numeric_limits<float>::max();
constexpr float kPickupOutOfPlay = 2.322576e8f;
// How much a defender of each position slot (1..5) prefers to be the one
// who gets back first: the bigs stay home.
constexpr float kPickupFirstPreference[6] = {0.0f, 0.0f, 0.0f, 0.0f, -121.92f, -182.88f};
constexpr float kPickupBonus[6][5] = {{304.8f, 304.8f, 396.24f, 0, 0},  {457.2f, 396.24f, 243.84f, 0, 0},
                                      {365.76f, 457.2f, 304.8f, 0, 0},  {304.8f, 365.76f, 457.2f, 0, 0},
                                      {304.8f, 304.8f, 396.24f, 0, 0},  {304.8f, 304.8f, 396.24f, 0, 0}};
constexpr float kLikenessLow[3] = {0.0f, 0.1f, 0.15f};
constexpr float kLikenessHigh[3] = {0.0f, 0.4f, 0.55f};

TRANSITION_RECORD g_transition = {};

float PickupNow() { return static_cast<float>(AI_GetGameClock()->time); }

AI_PLAYER* PickupPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->AsPlayer() : nullptr;
}

int32_t PickupSlot(AI_ACTOR* actor) {
    const AI_PLAYER* p = PickupPlayer(actor);
    return p ? std::clamp(p->position_slot, 0, TRANSITION_SLOTS - 1) : 0;
}

float PickupCurve(float x, const MATH_POINT* points, int32_t count) { return Math_LookupPiecewiseLinear(x, points, count); }

float PickupBasketSq(const AI_ACTOR* actor) {
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const float dx = actor->position.x - basket.x, dz = actor->position.z - basket.z;
    return dx * dx + dz * dz;
}

// How far the actor is behind mid-court in his attack direction (negative
// when past it).
float PickupBehindMidCourt(const AI_ACTOR* actor) {
    return -static_cast<float>(AI_GetOffenseDirection()) * actor->position.z;
}

bool PickupLocked(AI_ACTOR* defender) { return defender && g_transition.locks[PickupSlot(defender)] != 0; }

// The assign operation: the defender guards the attacker (his previous
// guard let go), the slot is locked for the rest of the frame and stamped
// when the attacker is not his natural opponent.
void PickupAssign(AI_ACTOR* defender, AI_ACTOR* attacker) {
    if (!defender || !attacker) return;
    if (AI_GetMatchupOpponent(defender) != attacker) AI_TakeMatchup(defender, attacker);
    const int32_t slot = PickupSlot(defender);
    g_transition.locks[slot] = 1;
    if (PickupSlot(attacker) != slot) g_transition.taken_time[slot] = PickupNow();
}

// Bubble sort by squared distance to the attacked basket, ties in list order.
int32_t PickupSorted(AI_TEAM* team, AI_ACTOR** out) {
    int32_t count = 0;
    float keys[5] = {};
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p && count < 5;
         p = p->next_teammate) {
        out[count] = p;
        keys[count++] = p->IsActive() ? PickupBasketSq(p) : kPickupOutOfPlay;
    }
    for (int32_t pass = 0; pass < count; ++pass)
        for (int32_t i = 0; i + 1 < count - pass; ++i)
            if (keys[i] > keys[i + 1]) {
                std::swap(keys[i], keys[i + 1]);
                std::swap(out[i], out[i + 1]);
            }
    return count;
}

int32_t PickupPositionCode(int32_t slot) { return slot >= 1 && slot <= 5 ? slot - 1 : 5; }

int32_t PickupLikenessOfCodes(int32_t a, int32_t b) {
    if (a == 5 || b == 5) return 0;
    if (a == b) return 2;
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    return ((lo == 0 && hi == 1) || (lo == 1 && hi == 2) || (lo == 3 && hi == 4)) ? 1 : 0;
}

bool PickupTransitionTypeEngages() {
    const TEAMAI_ROLE_TABLE* roles = Roles_GetTable();
    const int32_t type = roles ? roles->transition_type : 0;
    return (type >= 0 && type <= 5) || type == 7;
}

void PickupUpdateEngaged(AI_ACTOR* lead) {
    const float now = PickupNow();
    if (now - g_transition.engaged_time < 1.0f) return;
    const AI_BALL* ball = AI_GetGameBall();
    const bool ball_behind = ball && -static_cast<float>(AI_GetOffenseDirection()) * ball->body.position.z > 0.0f;
    const int32_t engaged = lead && PickupBehindMidCourt(lead) < 487.68f && (PickupTransitionTypeEngages() || ball_behind);
    if (engaged != g_transition.engaged) {
        g_transition.engaged = engaged;
        g_transition.engaged_time = now;
    }
}

// Near-basket possessor: the first defender takes him, or first and second
// swap when the first is better placed on a dangerous drive; the other near
// attacker may become the switch target.
void PickupNearBasketPossessor(AI_ACTOR* possessor, AI_ACTOR* other_near) {
    AI_ACTOR* guard = AI_GetPlayerMatchedAgainst(possessor);
    AI_ACTOR* first = g_transition.first;
    if (!first) return;
    if (guard != first) {
        const float s = guard ? Matchup_GetScore(guard, possessor) : 0.0f;
        const float g = guard ? s + 0.2f * std::clamp(s, 0.5f, 1.0f) : -kPickupHuge;
        if (Matchup_GetScore(first, possessor) > g && DefenseHelp_GetDrivingThreat() > 0.8f) {
            std::swap(g_transition.first, g_transition.second);
            g_transition.swap_done = 1;
        }
    }
    if (!other_near || !g_transition.first) return;
    AI_ACTOR* m_guard = AI_GetPlayerMatchedAgainst(other_near);
    const float first_score = Matchup_GetScore(g_transition.first, other_near);
    if (m_guard && m_guard != g_transition.first) {
        if (first_score > Matchup_GetScore(m_guard, other_near) + 0.2f) g_transition.switch_target = other_near;
    } else if (first_score > 0.7f) {
        g_transition.switch_target = other_near;
    }
}

}  // namespace

TRANSITION_RECORD* TransitionPickup_GetRecord() { return &g_transition; }
void TransitionPickup_Reset() { g_transition = TRANSITION_RECORD{}; }
AI_ACTOR* Transition_GetFirstDefender() { return g_transition.first; }

float Matchup_GetScore(AI_ACTOR* defender, AI_ACTOR* attacker) {
    if (!defender || !attacker) return 0.0f;
    static const MATH_POINT kFarDistance[] = {{152.4f, 1.0f}, {304.8f, 0.9f}, {914.4f, 0.6f}, {2743.2f, 0.1f}};
    static const MATH_POINT kFarSeparation[] = {{121.92f, 1.0f}, {243.84f, 0.5f}, {1219.2f, 0.1f}};
    static const MATH_POINT kNearDistance[] = {{0.0f, 1.0f}, {365.76f, 0.6f}, {914.4f, 0.3f}, {2743.2f, 0.1f}};
    static const MATH_POINT kNearSeparation[] = {{60.96f, 1.0f}, {152.4f, 0.5f}, {487.68f, 0.2f}, {914.4f, 0.1f}};
    const float s = Def_GetRaceMargin(defender, attacker, 0.0f, 0.0f);
    const float d = Guard_FloorDistance(defender->position, attacker->position);
    const float l = Guard_FloorDistance(attacker->position, Guard_GetAttackedBasket());
    const float far = PickupCurve(d, kFarDistance, 4) * PickupCurve(s, kFarSeparation, 3);
    const float near = PickupCurve(d, kNearDistance, 4) * PickupCurve(s, kNearSeparation, 4);
    const float blend = near + (far - near) * (l - 365.76f) / 548.64f;
    return std::clamp(blend, std::min(near, far), std::max(near, far));
}

int32_t Matchup_GetPositionLikeness(AI_ACTOR* defender, AI_ACTOR* attacker) {
    const AI_PLAYER* d = PickupPlayer(defender);
    const AI_PLAYER* a = PickupPlayer(attacker);
    if (!d || !a) return 0;
    // Slot code first; roster positions join when the roster gives them.
    const int32_t d_codes[1] = {PickupPositionCode(d->position_slot)};
    const int32_t a_codes[1] = {PickupPositionCode(a->position_slot)};
    int32_t best = 0;
    for (int32_t dc : d_codes)
        for (int32_t ac : a_codes) best = std::max(best, PickupLikenessOfCodes(dc, ac));
    return best;
}

void Matchup_HandOver(AI_ACTOR* defender_a, AI_ACTOR* defender_b) {
    if (!defender_a || !defender_b || defender_a == defender_b) return;
    AI_ACTOR* man_a = AI_GetMatchupOpponent(defender_a);
    AI_ACTOR* man_b = AI_GetMatchupOpponent(defender_b);
    const bool a_on_bs = man_a && man_a == AI_GetAssignedMatchup(defender_b);
    const bool b_on_as = man_b && man_b == AI_GetAssignedMatchup(defender_a);
    if (a_on_bs == b_on_as) return;
    if (man_b) AI_TakeMatchup(defender_a, man_b);
    else AI_SetMatchup(defender_a, nullptr);
    if (man_a) AI_TakeMatchup(defender_b, man_a);
    else AI_SetMatchup(defender_b, nullptr);
}

void Transition_PickBallGuard(AI_ACTOR* attacker, AI_ACTOR* const* candidates, int32_t count) {
    if (!attacker) return;
    AI_ACTOR* best = AI_GetPlayerMatchedAgainst(attacker);
    float best_score = best ? Matchup_GetScore(best, attacker) + 0.15f : -kPickupHuge;
    for (int32_t i = 0; i < count; ++i) {
        AI_ACTOR* c = candidates[i];
        if (!c || c == best || PickupLocked(c)) continue;
        const float score = Matchup_GetScore(c, attacker);
        if (score > best_score) best = c, best_score = score;
    }
    if (best && !PickupLocked(best)) PickupAssign(best, attacker);
}

void Transition_PickFor(AI_ACTOR* attacker, AI_ACTOR* const* candidates, int32_t count, bool is_possessor) {
    if (!attacker) return;
    AI_ACTOR* present = AI_GetPlayerMatchedAgainst(attacker);
    if (PickupLocked(present)) return;
    const float b = is_possessor ? 0.0f
                                 : std::clamp((std::sqrt(PickupBasketSq(attacker)) - 1219.2f) / 1066.8f, 0.0f, 1.0f);
    AI_ACTOR* best = nullptr;
    float best_total = -kPickupHuge;
    const float now = PickupNow();
    for (int32_t i = 0; i < count; ++i) {
        AI_ACTOR* p = candidates[i];
        if (!p || PickupLocked(p)) continue;
        const float d = Matchup_GetScore(p, attacker);
        float g = 0.5f - std::min(0.5f, now - g_transition.taken_time[PickupSlot(p)]);
        g *= p == present ? 0.25f : -0.2f;
        const float h = PickupSlot(p) == PickupSlot(attacker) ? 0.2f : 0.0f;
        const int32_t likeness = Matchup_GetPositionLikeness(p, attacker);
        const float o = kLikenessLow[likeness] + (kLikenessHigh[likeness] - kLikenessLow[likeness]) * b;
        float total = g + d + o;
        const float t = std::clamp(total, 0.1f, 1.0f);
        total += t * (p == present ? h + 0.2f : h);
        // Ties keep the first candidate.
        if (total > best_total) best = p, best_total = total;
    }
    if (best) PickupAssign(best, attacker);
}

AI_ACTOR* Transition_PickSecond(AI_ACTOR* const* nearest_attackers, AI_ACTOR* possessor) {
    AI_ACTOR* present = g_transition.second;
    if (present && possessor && PickupSlot(present) == PickupSlot(possessor)) return present;
    AI_ACTOR* best = nullptr;
    float best_cost = kPickupHuge;
    const int32_t possessor_slot = possessor ? PickupSlot(possessor) : 0;
    for (int32_t i = 0; i < 3; ++i) {
        AI_ACTOR* candidate = nearest_attackers[i];
        if (!candidate) break;
        if (candidate == g_transition.first) continue;
        const int32_t slot = PickupSlot(candidate);
        float cost = Guard_FloorDistance(candidate->position, possessor ? possessor->position : candidate->position);
        if (candidate == present) cost -= 91.44f;
        cost -= slot >= 1 && slot <= 5 ? kPickupBonus[possessor_slot][slot - 1] : 0.0f;
        cost -= 304.8f * (possessor ? Matchup_GetScore(candidate, possessor) : 0.0f);
        if (cost < best_cost) best = candidate, best_cost = cost;
    }
    return best;
}

AI_ACTOR* Transition_ChooseFirstDefender(AI_ACTOR* nearest, AI_ACTOR* next) {
    AI_ACTOR* present = g_transition.first;
    if (present && (PickupSlot(present) == 4 || PickupSlot(present) == 5) && PickupBehindMidCourt(present) < 0.0f &&
        (present == nearest || present == next))
        return present;
    if (!nearest || !next) return nearest;
    float margin = kPickupFirstPreference[PickupSlot(next)] - kPickupFirstPreference[PickupSlot(nearest)] +
                   (std::sqrt(PickupBasketSq(next)) - std::sqrt(PickupBasketSq(nearest)));
    if (nearest == present) margin += 91.44f;
    return margin < 0.0f ? next : nearest;
}

void Transition_Update(AI_TEAM* team) {
    if (!team) return;
    AI_TEAM* offense = team == AI_GetTeam(0) ? AI_GetTeam(1) : AI_GetTeam(0);
    AI_ACTOR* attackers[5] = {};
    const int32_t attacker_count = PickupSorted(offense, attackers);
    g_transition.defender_count = PickupSorted(team, g_transition.sorted_defenders);
    g_transition.nearest_attacker = attacker_count ? attackers[0] : nullptr;
    PickupUpdateEngaged(g_transition.nearest_attacker);
    for (int32_t& lock : g_transition.locks) lock = 0;
    AI_ACTOR* possessor = AI_GetBallPossessorPlayer();
    if (possessor && PickupPlayer(possessor)->team == team) possessor = nullptr;
    if (possessor != g_transition.last_possessor) {
        g_transition.first = g_transition.second = g_transition.switch_target = nullptr;
        g_transition.swap_done = 0;
        g_transition.last_possessor = possessor;
    }
    AI_ACTOR* first_attacker = nullptr;
    bool assigned_possessor = false;
    if (!g_transition.engaged) {
        g_transition.first = g_transition.second = nullptr;
        g_transition.swap_done = 0;
    } else {
        if (!g_transition.swap_done) {
            g_transition.first = Transition_ChooseFirstDefender(g_transition.sorted_defenders[0],
                                                                g_transition.sorted_defenders[1]);
            if (g_transition.second == g_transition.first) g_transition.second = Transition_PickSecond(attackers, possessor);
        }
        const int32_t possessor_rank = possessor == attackers[0] ? 0 : (possessor == attackers[1] ? 1 : -1);
        const TEAMAI_ROLE_TABLE* roles = Roles_GetTable();
        const float limit = roles && roles->transition_type >= 3 ? 728359.8f : 209031.84f;
        if (possessor && possessor_rank >= 0 && PickupBasketSq(possessor) < limit) {
            if (AI_GetPlayerMatchedAgainst(possessor) == g_transition.first) {
                first_attacker = possessor;
            } else {
                PickupNearBasketPossessor(possessor, attackers[1 - possessor_rank]);
            }
        }
        if (!first_attacker && attacker_count) {
            first_attacker = attackers[attacker_count - 1];
            if (first_attacker == possessor && attacker_count > 1) first_attacker = attackers[attacker_count - 2];
        }
        if (g_transition.reconsider) {
            g_transition.reconsider = 0;
            static const MATH_POINT kDrop[] = {{0.0f, 0.5f}, {0.8f, 0.1f}, {1.0f, 0.02f}};
            const float chance = PickupCurve(AI_GetActorAttribute(g_transition.first, 25), kDrop, 3);
            if (KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())) < chance) {
                g_transition.first = nullptr;
                g_transition.engaged = 0;
                g_transition.swap_done = 0;
                g_transition.engaged_time = PickupNow() - 0.5f;
                first_attacker = nullptr;
            }
        }
        if (g_transition.first && first_attacker && !PickupLocked(g_transition.first)) {
            PickupAssign(g_transition.first, first_attacker);
            assigned_possessor = first_attacker == possessor;
        }
    }
    const bool possessor_behind = !possessor || PickupBehindMidCourt(possessor) > 152.4f;
    if (possessor && !assigned_possessor) {
        AI_ACTOR* guard = AI_GetPlayerMatchedAgainst(possessor);
        AI_ACTOR* second = g_transition.second;
        float score = guard ? Matchup_GetScore(guard, possessor) : -kPickupHuge;
        AI_ACTOR* chosen = guard;
        if (second && Matchup_GetScore(second, possessor) > score + 0.05f)
            chosen = second, score = Matchup_GetScore(second, possessor);
        if (possessor_behind) {
            if (second) PickupAssign(second, possessor);
        } else if (chosen && score >= 0.6f) {
            if (!PickupLocked(chosen)) PickupAssign(chosen, possessor);
        } else if (!(chosen && PickupLocked(chosen))) {
            Transition_PickBallGuard(possessor, g_transition.sorted_defenders, g_transition.defender_count);
        }
    }
    if (possessor_behind)
        for (int32_t i = 0; i < attacker_count; ++i)
            if (attackers[i] != first_attacker)
                Transition_PickFor(attackers[i], g_transition.sorted_defenders, g_transition.defender_count,
                                   attackers[i] == possessor);
    for (int32_t i = 0; i < g_transition.defender_count; ++i) {
        AI_ACTOR* d = g_transition.sorted_defenders[i];
        if (d == g_transition.first || AI_GetMatchupOpponent(d)) continue;
        for (int32_t j = attacker_count - 1; j >= 0; --j)
            if (!AI_GetPlayerMatchedAgainst(attackers[j])) {
                PickupAssign(d, attackers[j]);
                break;
            }
    }
}

void Transition_StateUpdate(AI_TEAM* team) { TeamAi_UpdateTransitionPickup(team); }

int32_t TeamAi_UpdateTransitionPickup(AI_TEAM* team) {
    if (!team) return 0;
    const int32_t ended = TeamAi_CheckTransitionEnd(team);
    if (ended == 0 && AI_GetOffenseTeam() != team) Transition_Update(team);
    return ended;
}
