#include "basketball/ai/matchup_switch.h"

#include <cmath>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_help.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/double_team_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"

namespace {

constexpr uint32_t kSwitchQuietFlags = 0x4u | 0x40u;
constexpr int32_t kSwitchRuleFlag = 10;
constexpr int32_t kSwitchLiveState = 10;
constexpr int32_t kSwitchPostUpType = 34;
constexpr float kSwitchPredictTime = 0.3f;
constexpr float kSwitchClearMargin = 121.92f;
constexpr float kSwitchUserMargin = 60.96f;
constexpr float kSwitchPairGain = -30.48f;
constexpr float kSwitchManWeight = 0.75f;
constexpr int32_t kSwitchChainSteps = 10;

SWITCH_COST_MATRIX g_switch_matrix;
SWITCH_COST_RULE g_switch_cost_rule = nullptr;
// Per side and position slot: the man before the present one.
AI_ACTOR* g_switch_previous_man[2][SWITCH_SLOTS] = {};

int32_t SwitchSideOf(const AI_TEAM* team) {
    for (int32_t side = 0; side < 2; ++side)
        if (team != nullptr && AI_GetTeam(side) == team) return side;
    return -1;
}

AI_QBL_ACTOR* SwitchQbl(AI_ACTOR* actor) { return actor ? actor->AsQblActor() : nullptr; }

AI_PLAYER* SwitchPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = SwitchQbl(actor);
    return qbl ? qbl->AsPlayer() : nullptr;
}

AI_ACTOR** SwitchPreviousEntry(const AI_ACTOR* defender) {
    AI_PLAYER* player = SwitchPlayer(const_cast<AI_ACTOR*>(defender));
    const int32_t side = player ? SwitchSideOf(player->team) : -1;
    const int32_t index = player ? AI_GetMatchupPositionIndex(player) : -1;
    return side >= 0 && index >= 0 ? &g_switch_previous_man[side][index] : nullptr;
}

float SwitchFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

float SwitchPredictedDistance(const AI_ACTOR* a, const AI_ACTOR* b) {
    KZVECTOR4 pa{}, pb{};
    AI_PredictActorFloorPosition(&pa, a, kSwitchPredictTime);
    AI_PredictActorFloorPosition(&pb, b, kSwitchPredictTime);
    return SwitchFloorDistance(pa, pb);
}

void SwitchFlagDefence(AI_ACTOR* defender) {
    if (BHV_DEFENSE* defense = Bhv_FindAs<BHV_DEFENSE>(SwitchQbl(defender))) defense->restart = 1;
}

void SwitchSetEntry(AI_ACTOR* defender, AI_ACTOR* man) {
    AI_ACTOR* old = AI_GetMatchupOpponent(defender);
    if (old == man) return;
    if (AI_ACTOR** previous = SwitchPreviousEntry(defender)) *previous = old;
    AI_TakeMatchup(defender, man);
    if (man != nullptr) AI_SetMatchup(man, defender);
}

// Whether the attacker is in the chain of players screening the defender.
bool SwitchIsInScreenChain(AI_ACTOR* defender, AI_ACTOR* attacker) {
    AI_ACTOR* link = AI_GetContactPartner(defender);
    for (int32_t step = 0; link != nullptr && link != defender && step < kSwitchChainSteps; ++step) {
        if (link == attacker) return true;
        link = AI_GetContactPartner(link);
    }
    return false;
}

bool SwitchIsScreened(AI_ACTOR* defender) { return AI_GetContactPartner(defender) != nullptr; }

const TEAM_HELP_ENTRY* SwitchHelpEntry(AI_ACTOR* defender) {
    AI_PLAYER* player = SwitchPlayer(defender);
    return player ? TeamAi_GetHelpEntry(player->team, player->position_slot) : nullptr;
}

bool SwitchHoldsHelpRole(AI_ACTOR* defender) {
    const TEAM_HELP_ENTRY* entry = SwitchHelpEntry(defender);
    return entry && (entry->kind == TEAMAI_HELP_COMMIT || entry->kind == TEAMAI_HELP_ROTATE);
}

AI_ACTOR* SwitchHelpTarget(AI_ACTOR* defender, int32_t kind) {
    const TEAM_HELP_ENTRY* entry = SwitchHelpEntry(defender);
    return entry && entry->kind == kind ? entry->target : nullptr;
}

void SwitchFillEntry(SWITCH_COST_ENTRY* entry, AI_ACTOR* defender, AI_ACTOR* attacker, AI_ACTOR* ball_player) {
    *entry = SWITCH_COST_ENTRY{};
    AI_QBL_ACTOR* defender_actor = SwitchQbl(defender);
    const bool user = Bhv_IsUserDriven(defender_actor);
    AI_ACTOR* man = AI_GetMatchupOpponent(defender);
    AI_ACTOR* const* previous = SwitchPreviousEntry(defender);
    const bool was_previous = previous && *previous == attacker;
    entry->mismatch = Matchup_GetPositionLikeness(defender, attacker);
    entry->predictedDistance = SwitchPredictedDistance(defender, attacker);
    entry->distance = SwitchFloorDistance(defender->position, attacker->position);
    entry->attackerToBasket = AI_GetDistanceToOffenseBasket(attacker->position);
    entry->isCurrent = man == attacker || SwitchHelpTarget(defender, TEAMAI_HELP_COMMIT) == attacker;
    entry->assignedTime = AI_GetMatchupTime(defender);
    entry->userPrevious = user && was_previous;
    entry->userManDistance = user && man ? SwitchPredictedDistance(defender, man) : 0.0f;
    entry->defenderToBasket = AI_GetDistanceToOffenseBasket(defender->position);
    entry->isPrevious = was_previous;
    entry->userSwitchRequest = Con_IsSwitchActionPressed(defender) && !SwitchIsScreened(defender) &&
                               AI_GetNearestOpponent(SwitchQbl(attacker), nullptr) == defender;
    entry->screenedNotByAttacker = SwitchIsScreened(defender) && !SwitchIsInScreenChain(defender, attacker);
    AI_ACTOR* screener = AI_GetContactPartner(defender);
    entry->screenedByPlayer = SwitchPlayer(screener) != nullptr;
    entry->inHelpRole = SwitchHoldsHelpRole(defender);
    entry->attackerHasBall = attacker == ball_player;
    entry->attackerFree = Mvs_IsFreeMovingOrScreening(SwitchQbl(attacker), 0);
}

float SwitchCost(int32_t d, int32_t a) { return g_switch_matrix.entries[d][a].cost; }

int32_t SwitchSlotIndex(AI_ACTOR* actor) { return actor ? AI_GetMatchupPositionIndex(actor) : -1; }

int32_t SwitchPlayerCount(const AI_TEAM* team) {
    int32_t count = 0;
    for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate) ++count;
    return count;
}

void SwitchTake(AI_ACTOR* next, AI_ACTOR* ball_player) {
    if (SwitchHoldsHelpRole(next) && SwitchHelpTarget(next, TEAMAI_HELP_COMMIT) != ball_player) {
        if (SwitchHelpTarget(next, TEAMAI_HELP_ROTATE) == ball_player) return;
    }
    Def_SwitchOnto(next, ball_player, 0);
}

void SwitchOnTheBall(AI_TEAM* team, AI_ACTOR* ball_player) {
    const int32_t a = SwitchSlotIndex(ball_player);
    AI_ACTOR* current = AI_GetPlayerMatchedAgainst(ball_player);
    AI_ACTOR* next = nullptr;
    if (Guard_GetStateType(ball_player) == kSwitchPostUpType) {
        next = AI_GetContactPartner(ball_player);
    } else {
        for (int32_t d = 0; d < SWITCH_SLOTS; ++d) {
            if (g_switch_matrix.defenders[d] == nullptr) continue;
            if (next == nullptr || SwitchCost(d, a) < SwitchCost(SwitchSlotIndex(next), a))
                next = g_switch_matrix.defenders[d];
        }
    }
    if (next == nullptr || next == current || a < 0) return;
    const int32_t n = SwitchSlotIndex(next);
    const int32_t b = SwitchSlotIndex(current);
    const SWITCH_COST_ENTRY& next_entry = g_switch_matrix.entries[n][a];
    const float delta = current ? std::fabs(SwitchCost(b, a) - SwitchCost(n, a)) : 0.0f;
    float margin = 0.0f;
    if (!next_entry.isPrevious) {
        if (Bhv_IsUserDriven(SwitchQbl(next)) && !next_entry.userSwitchRequest) return;
        if (current && Bhv_IsUserDriven(SwitchQbl(current))) {
            if (delta <= kSwitchClearMargin) return;
            margin = kSwitchUserMargin;
        }
    }
    if (current != nullptr && delta >= kSwitchClearMargin && SwitchPlayerCount(team) < 4) {
        SwitchTake(next, ball_player);
        return;
    }
    AI_ACTOR* next_man = AI_GetMatchupOpponent(next);
    const int32_t m = SwitchSlotIndex(next_man);
    if (next_man == nullptr || current == nullptr || SwitchIsScreened(current) || next_entry.userSwitchRequest || m < 0) {
        SwitchTake(next, ball_player);
        return;
    }
    const float change = kSwitchManWeight * SwitchCost(b, m) + SwitchCost(n, a) -
                         (kSwitchManWeight * SwitchCost(n, m) + SwitchCost(b, a)) - margin;
    if (change <= 0.0f) SwitchTake(next, ball_player);
}

void SwitchAwayFromTheBall(AI_TEAM* team, AI_ACTOR* ball_player) {
    int32_t best_x = -1, best_y = -1;
    float best_gain = 0.0f;
    for (int32_t x = 0; x < SWITCH_SLOTS; ++x) {
        for (int32_t y = 0; y < SWITCH_SLOTS; ++y) {
            AI_ACTOR* dx = g_switch_matrix.defenders[x];
            AI_ACTOR* dy = g_switch_matrix.defenders[y];
            if (x == y || dx == nullptr || dy == nullptr) continue;
            AI_ACTOR* s = AI_GetMatchupOpponent(dx);
            AI_ACTOR* t = AI_GetMatchupOpponent(dy);
            if (!s || !t || s == ball_player || t == ball_player) continue;
            if (SwitchQbl(s)->team == team || SwitchQbl(t)->team == team) continue;
            const int32_t si = SwitchSlotIndex(s), ti = SwitchSlotIndex(t);
            const float gain = SwitchCost(x, ti) + SwitchCost(y, si) - SwitchCost(y, ti) - SwitchCost(x, si);
            if (best_x < 0 || gain < best_gain) {
                best_x = x;
                best_y = y;
                best_gain = gain;
            }
        }
    }
    if (best_x < 0 || !(best_gain < kSwitchPairGain)) return;
    AI_ACTOR* x_defender = g_switch_matrix.defenders[best_x];
    AI_ACTOR* t_defender = g_switch_matrix.defenders[best_y];
    AI_ACTOR* s = AI_GetMatchupOpponent(x_defender);
    AI_ACTOR* t = AI_GetMatchupOpponent(t_defender);
    if (!AI_IsSwitchLocked(t)) {
        SwitchFlagDefence(x_defender);
        SwitchFlagDefence(t_defender);
        Def_AssignMatchup(x_defender, t, t_defender, s, 0);
    }
    Bhv_PushHelpOnSwitch(SwitchQbl(t_defender), SwitchQbl(t), SwitchQbl(x_defender), 0.0f);
    Bhv_PushHelpOnSwitch(SwitchQbl(x_defender), SwitchQbl(s), SwitchQbl(t_defender), 0.0f);
}

}  // namespace

void Switch_SetCostRuleForTests(SWITCH_COST_RULE rule) { g_switch_cost_rule = rule; }
const SWITCH_COST_MATRIX* Switch_GetLastMatrix() { return &g_switch_matrix; }

AI_ACTOR* Switch_GetPreviousMan(const AI_ACTOR* defender) {
    AI_ACTOR** entry = SwitchPreviousEntry(defender);
    return entry ? *entry : nullptr;
}

void Switch_ResetAll() {
    g_switch_matrix = SWITCH_COST_MATRIX{};
    for (auto& side : g_switch_previous_man)
        for (AI_ACTOR*& man : side) man = nullptr;
}

void Def_AssignMatchup(AI_ACTOR* defender_a, AI_ACTOR* man_a, AI_ACTOR* defender_b, AI_ACTOR* man_b, int32_t force) {
    if (defender_a == nullptr) return;
    AI_PLAYER* player = SwitchPlayer(defender_a);
    const AI_TEAM_AI_RECORD* record = player ? AiTeam_GetAiRecord(player->team) : nullptr;
    if (!force && record && (static_cast<uint32_t>(record->flag_word) & kSwitchQuietFlags)) return;
    SwitchSetEntry(defender_a, man_a);
    if (defender_b != nullptr) SwitchSetEntry(defender_b, man_b);
    DoubleTeam_HandOver(defender_a, man_a, defender_b, man_b);
}

void Def_SwitchOnto(AI_ACTOR* defender, AI_ACTOR* attacker, int32_t force) {
    if (defender == nullptr || attacker == nullptr) return;
    if (AI_GetMatchupOpponent(defender) == attacker || AI_IsSwitchLocked(attacker)) return;
    AI_ACTOR* other = AI_GetPlayerMatchedAgainst(attacker);
    AI_ACTOR* old_man = AI_GetMatchupOpponent(defender);
    SwitchFlagDefence(defender);
    SwitchFlagDefence(other);
    Def_AssignMatchup(defender, attacker, other, old_man, force);
}

void TeamAi_UpdateSwitches(AI_TEAM* team) {
    const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    if (record == nullptr || (static_cast<uint32_t>(record->flag_word) & kSwitchQuietFlags)) return;
    if (GameType_GetRuleFlag(kSwitchRuleFlag) || GameType_GetGameState() != kSwitchLiveState) return;
    if (GameFlow_IsPossessionEnding() || GameSituation_IsHoldSubState()) return;
    AI_ACTOR* ball_player = AI_GetGameBallHoldingPlayer();
    if (ball_player == nullptr) ball_player = AI_GetBallPossessorPlayer();
    g_switch_matrix = SWITCH_COST_MATRIX{};
    int32_t help_mask = 0;
    for (AI_PLAYER* player = team->player_lists[0]; player; player = player->next_teammate) {
        const int32_t d = AI_GetMatchupPositionIndex(player);
        g_switch_matrix.defenders[d] = player;
        if (SwitchHoldsHelpRole(player)) help_mask |= 1 << d;
    }
    for (AI_PLAYER* player = team->opponent ? team->opponent->player_lists[0] : nullptr; player;
         player = player->next_teammate)
        g_switch_matrix.attackers[AI_GetMatchupPositionIndex(player)] = player;
    AI_TEAM_AI_RECORD* writable = AiTeam_GetAiRecord(team);
    const float step = AI_GetWorldClockLastStep();
    for (int32_t d = 0; d < SWITCH_SLOTS; ++d) {
        AI_ACTOR* defender = g_switch_matrix.defenders[d];
        if (defender == nullptr) continue;
        writable->matchup_time[d] += step;
        for (int32_t a = 0; a < SWITCH_SLOTS; ++a) {
            AI_ACTOR* attacker = g_switch_matrix.attackers[a];
            if (attacker == nullptr) continue;
            SWITCH_COST_ENTRY* entry = &g_switch_matrix.entries[d][a];
            SwitchFillEntry(entry, defender, attacker, ball_player);
            entry->cost = g_switch_cost_rule ? g_switch_cost_rule(entry, help_mask != 0, d, a)
                                             : Def_GetSwitchCost(entry, help_mask != 0);
        }
    }
    AI_PLAYER* ball_carrier = SwitchPlayer(ball_player);
    if (ball_carrier != nullptr && ball_carrier->team == AI_GetOffenseTeam()) SwitchOnTheBall(team, ball_player);
    SwitchAwayFromTheBall(team, ball_player);
}
