#include "basketball/ai/matchup_plan.h"

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchup_plan_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/gameflow/gameflow_state.h"
#include "qbl/roster/player.h"

namespace {

MATCHUP_PLAN g_matchup_plan{};
uint32_t g_matchup_scheme_flags = 0;

constexpr uint32_t kMatchupHalvingFlags = 0x35;
constexpr float kMatchupWeights[MATCHUP_PLAN_SLOTS] = {1.5f, 1.0f, 1.0f, 1.0f, 2.0f};
constexpr float kMatchupKeepDiscount = 0.9f;
constexpr float kMatchupRepairAge = 0.33f;
constexpr float kMatchupSwitchAge = 0.67f;
constexpr float kMatchupNearSq = 75251.47f;  // 9 ft
constexpr float kMatchupHighest = 3.4028235e38f;

bool MatchupSchemeHalves() { return (g_matchup_scheme_flags & kMatchupHalvingFlags) == kMatchupHalvingFlags; }

int32_t MatchupRecordIndex(const AI_PLAYER* player) { return Coach_GetSlotEntry(player ? player->position_slot : 0); }

float MatchupFloorDistanceSq(const AI_ACTOR* a, const AI_ACTOR* b) {
    const float dx = a->position.x - b->position.x;
    const float dz = a->position.z - b->position.z;
    return dx * dx + dz * dz;
}

AI_TEAM* MatchupDefense() {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    return flow ? flow->defense : nullptr;
}
AI_TEAM* MatchupOffense() {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    return flow ? flow->offense : nullptr;
}

// Every choice of `count` attackers in increasing index order, each in
// every ordering, scored in turn.
void MatchupPermute(int32_t* chosen, int32_t count, int32_t depth, MATCHUP_SEARCH_STATE* state) {
    if (depth == count) {
        Matchup_ScoreAssignment(chosen, count, state);
        return;
    }
    for (int32_t i = depth; i < count; ++i) {
        std::swap(chosen[depth], chosen[i]);
        MatchupPermute(chosen, count, depth + 1, state);
        std::swap(chosen[depth], chosen[i]);
    }
}

void MatchupChoose(int32_t* chosen, int32_t count, int32_t depth, int32_t first, int32_t available,
                   MATCHUP_SEARCH_STATE* state) {
    if (depth == count) {
        int32_t ordering[MATCHUP_PLAN_SLOTS];
        for (int32_t i = 0; i < count; ++i) ordering[i] = chosen[i];
        MatchupPermute(ordering, count, 0, state);
        return;
    }
    for (int32_t a = first; a < available; ++a) {
        chosen[depth] = a;
        MatchupChoose(chosen, count, depth + 1, a + 1, available, state);
    }
}

}  // namespace

MATCHUP_PLAN* Matchup_GetPlan() { return &g_matchup_plan; }
void Matchup_SetSchemeFlags(uint32_t flags) { g_matchup_scheme_flags = flags; }

void Matchup_ResetPlan(AI_TEAM* team, int32_t mode_word) {
    AiTeam_ResetMatchups(team);
    g_matchup_plan = MATCHUP_PLAN{};
    int32_t players = 0;
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate)
        ++players;
    if (players != MATCHUP_PLAN_SLOTS) return;
    g_matchup_plan.mode_word = mode_word;
    Matchup_InitPlan(&g_matchup_plan, team);
    // The offense against this defence attacks the other way.
    const int32_t side = -AiTeam_GetAttackDirection(team) < 0 ? 1 : 0;
    for (MATCHUP_DEFENDER_RECORD& record : g_matchup_plan.records) {
        record.side = side;
        record.cleared_a = record.cleared_b = 0;
        for (int32_t& word : record.zeroed_block) word = 0;
        record.mode = 2;
        record.first_scale = MatchupSchemeHalves() ? 0.5f : 1.0f;
        record.second_scale = MatchupSchemeHalves() ? 0.5f : 0.0f;
    }
}

void Matchup_InitPlan(MATCHUP_PLAN* plan, AI_TEAM* team) {
    for (MATCHUP_DEFENDER_RECORD& record : plan->records) {
        record.assignment_index = -1;
        record.kind = MATCHUP_KIND_ORDINARY;
        record.assigned_attacker = nullptr;
        record.cleared_actor = nullptr;
        record.cleared_c = 0;
        record.scheme_flag = MatchupSchemeHalves() ? 1 : 0;
    }
    for (int32_t& entry : plan->index_map) entry = 0;
    plan->key_attackers[0] = plan->key_attackers[1] = nullptr;

    int32_t next_index = 0;
    AI_TEAM_AI_RECORD* defence = AiTeam_GetAiRecord(team);
    if (Coach_GetDefensiveMode(team) == MATCHUP_KEY_PLAYER_MODE && team && team->opponent) {
        AI_PLAYER* keys[2] = {};
        Matchup_RankKeyPlayers(keys, team->opponent, 2);
        for (int32_t i = 0; i < 2; ++i) {
            for (AI_PLAYER* d = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; d && keys[i]; d = d->next_teammate) {
                if (AI_GetMatchupOpponent(d) != keys[i]) continue;
                MATCHUP_DEFENDER_RECORD& record = plan->records[MatchupRecordIndex(d)];
                record.assignment_index = i;
                record.kind = MATCHUP_KIND_KEY_PLAYER;
                record.assigned_attacker = keys[i];
                plan->key_attackers[i] = keys[i];
                plan->index_map[i] = MatchupRecordIndex(d);
                break;
            }
        }
        next_index = 2;
    }
    for (int32_t slot = 1; slot <= MATCHUP_PLAN_SLOTS; ++slot) {
        AI_PLAYER* player = AiTeam_GetPlayerAtSlot(team, slot);
        if (!player) continue;
        MATCHUP_DEFENDER_RECORD& record = plan->records[slot - 1];
        if (record.assignment_index >= 0) continue;
        if (next_index < MATCHUP_PLAN_SLOTS) plan->index_map[next_index] = slot - 1;
        record.assignment_index = next_index++;
        if (defence && defence->current_matchup[slot - 1]) {
            defence->current_matchup[slot - 1] = nullptr;
            defence->matchup_time[slot - 1] = 0.0f;
        }
    }
}

void Matchup_RankKeyPlayers(AI_PLAYER** out, AI_TEAM* team, int32_t n) {
    AI_PLAYER* players[8] = {};
    float scores[8] = {};
    int32_t count = 0;
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p && count < 8;
         p = p->next_teammate) {
        const int32_t roster_position = p->roster_record ? Player_GetPosition(p->roster_record) : p->position_slot - 1;
        players[count] = p;
        scores[count++] = AI_GetPlayerAttribute(p, 134) + (roster_position < 3 ? 1.0f : 0.0f);
    }
    // Adjacent swaps only when strictly smaller: equal scores keep list order.
    for (int32_t pass = 0; pass < count; ++pass)
        for (int32_t i = 0; i + 1 < count; ++i)
            if (scores[i] < scores[i + 1]) {
                std::swap(scores[i], scores[i + 1]);
                std::swap(players[i], players[i + 1]);
            }
    for (int32_t i = 0; i < n; ++i) out[i] = i < count ? players[i] : nullptr;
}

void Matchup_ScoreAssignment(const int32_t* assignment, int32_t count, MATCHUP_SEARCH_STATE* state) {
    if (count <= 0) return;
    float costs[MATCHUP_PLAN_SLOTS];
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const MATCHUP_DEFENDER_RECORD& record = state->plan->records[state->defenders[i]];
        costs[i] = record.pairs[state->attackers[assignment[i]]].cost;
        sum += costs[i];
    }
    const float mean = sum / static_cast<float>(count);
    float score = mean * mean;
    for (int32_t i = 0; i < count; ++i) {
        const MATCHUP_DEFENDER_RECORD& record = state->plan->records[state->defenders[i]];
        const int32_t index = record.assignment_index;
        const float weight = index >= 0 && index < MATCHUP_PLAN_SLOTS ? kMatchupWeights[index] : 1.0f;
        const float keep = record.assigned_attacker == state->attacker_actors[assignment[i]] ? kMatchupKeepDiscount : 1.0f;
        const float term = (mean - costs[i]) * weight * keep;
        score += term * term;
    }
    if (score < state->best_score) {
        state->best_score = score;
        for (int32_t i = 0; i < count; ++i) state->best[i] = assignment[i];
    }
}

void Matchup_Rebalance(MATCHUP_PLAN* plan) {
    const float now = Bhv_GetGameTime();
    AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
    AI_TEAM* defense = MatchupDefense();
    AI_TEAM* offense = MatchupOffense();
    if (!possessor || !defense || !offense) return;
    bool defender_taken[MATCHUP_PLAN_SLOTS] = {};
    bool attacker_taken[MATCHUP_PLAN_SLOTS] = {};
    for (AI_PLAYER* d = defense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; d; d = d->next_teammate) {
        MATCHUP_DEFENDER_RECORD& record = plan->records[MatchupRecordIndex(d)];
        if (!(record.active & 1u) || record.assigned_attacker != possessor) continue;
        AI_ACTOR* opponent = AI_GetMatchupOpponent(d);
        const bool repair = !opponent || (now - record.assignment_time > kMatchupRepairAge &&
                                          (MatchupFloorDistanceSq(d, possessor) < kMatchupNearSq || !plan->proximity));
        if (!repair) continue;
        record.assigned_attacker = possessor;
        record.assignment_time = now;
        if (opponent != possessor) AI_SetMatchup(d, possessor);
        defender_taken[MatchupRecordIndex(d)] = true;
        attacker_taken[MatchupRecordIndex(possessor)] = true;
    }
    MATCHUP_SEARCH_STATE state{};
    state.plan = plan;
    state.best_score = kMatchupHighest;
    int32_t open_attackers = 0;
    int32_t open_defenders = 0;
    for (int32_t slot = 1; slot <= MATCHUP_PLAN_SLOTS; ++slot) {
        if (AI_PLAYER* a = AiTeam_GetPlayerAtSlot(offense, slot); a && !attacker_taken[slot - 1]) {
            state.attackers[open_attackers] = slot - 1;
            state.attacker_actors[open_attackers++] = a;
        }
        if (AiTeam_GetPlayerAtSlot(defense, slot) && !defender_taken[slot - 1]) state.defenders[open_defenders++] = slot - 1;
    }
    if (open_attackers > 4 || open_defenders > 4 || open_defenders == 0 || open_defenders > open_attackers) return;
    int32_t chosen[MATCHUP_PLAN_SLOTS] = {};
    MatchupChoose(chosen, open_defenders, 0, 0, open_attackers, &state);
    if (state.best_score >= kMatchupHighest) return;
    for (int32_t i = 0; i < open_defenders; ++i) {
        AI_PLAYER* defender = AiTeam_GetPlayerAtSlot(defense, state.defenders[i] + 1);
        AI_ACTOR* attacker = state.attacker_actors[state.best[i]];
        if (!defender || AI_GetMatchupOpponent(defender) == attacker) continue;
        if (plan->records[state.defenders[i]].assignment_time + kMatchupSwitchAge >= now) continue;
        Mvs_RequestMatchupSwitch(defender, attacker);
    }
}
