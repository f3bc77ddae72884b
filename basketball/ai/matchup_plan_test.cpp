#include "basketball/ai/matchup_plan.h"

#include <gtest/gtest.h>

#include "basketball/ai/teamai_test_scene.h"
#include "common/ai/ai_calltrace.h"

namespace {

class MatchupPlan : public ::testing::Test {
protected:
    MatchupPlan() {
        for (int32_t n = 0; n < 5; ++n) world_.MatchUp(n);
        world_.SetTime(50.0);
    }
    MATCHUP_DEFENDER_RECORD& RecordOf(int32_t n) { return Matchup_GetPlan()->records[n]; }
    TEAMAI_TEST_SCENE world_;
};

TEST_F(MatchupPlan, ThePossessorsAssignedDefenderIsRePairedOnlyAfterAThirdOfASecond) {
    // Defender 1's plan says attacker 0 (who has the ball); his current man is attacker 1.
    MATCHUP_DEFENDER_RECORD& record = RecordOf(1);
    record.active = 1;
    record.assigned_attacker = world_.Attacker(0);
    world_.GiveBall(world_.Attacker(0));
    world_.Place(world_.Attacker(0), 0.0f, 0.0f);
    world_.Place(world_.Defender(1), 243.84f, 0.0f);  // 8 ft away
    record.assignment_time = 49.8f;  // 0.2 s ago
    Matchup_Rebalance(Matchup_GetPlan());
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(1)), world_.Attacker(1));
    record.assignment_time = 49.6f;  // 0.4 s ago
    Matchup_Rebalance(Matchup_GetPlan());
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(1)), world_.Attacker(0));
    EXPECT_FLOAT_EQ(record.assignment_time, 50.0f);
}

TEST_F(MatchupPlan, FiveOpenDefendersAreNotSearched) {
    world_.GiveBall(world_.Attacker(0));
    for (int32_t n = 0; n < 5; ++n)
        for (int32_t a = 0; a < 5; ++a) RecordOf(n).pairs[a].cost = a == (n + 1) % 5 ? 0.0f : 100.0f;
    AiTrace_Clear();
    Matchup_Rebalance(Matchup_GetPlan());
    EXPECT_EQ(AiTrace_CountNamed("Mvs_RequestMatchupSwitch"), 0);
}

TEST_F(MatchupPlan, TheSearchRequestsTheBalancedSwitchOnlyForSettledAssignments) {
    // Defender 0 is re-paired to the possessor; the other four are searched.
    RecordOf(0).active = 1;
    RecordOf(0).assigned_attacker = world_.Attacker(0);
    world_.GiveBall(world_.Attacker(0));
    world_.Place(world_.Attacker(0), 0.0f, 0.0f);
    world_.Place(world_.Defender(0), 30.0f, 0.0f);
    // Defenders 1 and 2 are cheaper on each other's men.
    for (int32_t n = 1; n < 5; ++n)
        for (int32_t a = 0; a < 5; ++a) RecordOf(n).pairs[a].cost = a == n ? 10.0f : 300.0f;
    RecordOf(1).pairs[1].cost = 300.0f;
    RecordOf(1).pairs[2].cost = 10.0f;
    RecordOf(2).pairs[2].cost = 300.0f;
    RecordOf(2).pairs[1].cost = 10.0f;
    RecordOf(1).assignment_time = 49.5f;  // younger than 0.67 s: no request
    RecordOf(2).assignment_time = 10.0f;
    AiTrace_Clear();
    Matchup_Rebalance(Matchup_GetPlan());
    ASSERT_EQ(AiTrace_CountNamed("Mvs_RequestMatchupSwitch"), 1);
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
        if (std::string(entry->name) != "Mvs_RequestMatchupSwitch") continue;
        EXPECT_EQ(entry->first, static_cast<float>(world_.Defender(2)->actor_id));
        EXPECT_EQ(entry->second, static_cast<float>(world_.Attacker(1)->actor_id));
    }
}

TEST_F(MatchupPlan, EqualCostsPreferKeepingAssignedAttackers) {
    MATCHUP_SEARCH_STATE state{};
    state.plan = Matchup_GetPlan();
    state.best_score = 3.4028235e38f;
    state.defenders[0] = 0;
    state.defenders[1] = 1;
    state.attackers[0] = 0;
    state.attackers[1] = 1;
    state.attacker_actors[0] = world_.Attacker(0);
    state.attacker_actors[1] = world_.Attacker(1);
    RecordOf(0).assignment_index = 1;
    RecordOf(1).assignment_index = 2;
    // Both assignments cost 40 in all: 10 + 30 either way.
    RecordOf(0).pairs[0].cost = 10.0f;
    RecordOf(0).pairs[1].cost = 30.0f;
    RecordOf(1).pairs[0].cost = 10.0f;
    RecordOf(1).pairs[1].cost = 30.0f;
    RecordOf(0).assigned_attacker = world_.Attacker(1);
    RecordOf(1).assigned_attacker = world_.Attacker(0);
    const int32_t straight[2] = {0, 1};
    const int32_t crossed[2] = {1, 0};
    Matchup_ScoreAssignment(straight, 2, &state);
    Matchup_ScoreAssignment(crossed, 2, &state);
    EXPECT_EQ(state.best[0], 1);  // the crossed one keeps both on their assigned men
    EXPECT_EQ(state.best[1], 0);
}

TEST_F(MatchupPlan, KeyPlayerModeGivesTheTwoBestAttackersDefendersFirst) {
    AI_TEAM_AI_RECORD* defence = AiTeam_GetAiRecord(AI_GetTeam(1));
    for (int32_t n = 0; n < 5; ++n) {
        AI_PLAYER* a = world_.Attacker(n);
        a->attribute_cache[134] = a->base_attribute_cache[134] = 0.9f - 0.1f * static_cast<float>(n);
        defence->default_matchup[n] = a;
    }
    // The best rating of all, but without the bonus of positions below 3.
    world_.Attacker(3)->attribute_cache[134] = world_.Attacker(3)->base_attribute_cache[134] = 1.0f;
    Coach_SetDefensiveModeForTests(MATCHUP_KEY_PLAYER_MODE);
    Matchup_ResetPlan(AI_GetTeam(1), 0);
    const MATCHUP_PLAN* plan = Matchup_GetPlan();
    // Scores: 1.9, 1.8, 1.7, 1.0, 0.5 — the guard bonus puts slots 1 and 2 first.
    EXPECT_EQ(plan->key_attackers[0], world_.Attacker(0));
    EXPECT_EQ(plan->key_attackers[1], world_.Attacker(1));
    EXPECT_EQ(plan->records[0].kind, MATCHUP_KIND_KEY_PLAYER);
    EXPECT_EQ(plan->records[0].assignment_index, 0);
    EXPECT_EQ(plan->records[1].assignment_index, 1);
    EXPECT_EQ(plan->records[2].kind, MATCHUP_KIND_ORDINARY);
    EXPECT_EQ(plan->records[2].assignment_index, 2);
    EXPECT_EQ(plan->records[4].assignment_index, 4);
    EXPECT_EQ(plan->index_map[0], 0);
    EXPECT_EQ(plan->index_map[3], 3);
    EXPECT_EQ(plan->records[3].mode, 2);
    // The ordinary defenders' matchups are cleared for the plan to fill.
    EXPECT_EQ(defence->current_matchup[3], nullptr);
    EXPECT_EQ(defence->current_matchup[0], world_.Attacker(0));
}

TEST_F(MatchupPlan, RankingAddsOneForGuardsAndKeepsListOrderOnTies) {
    for (int32_t n = 0; n < 5; ++n) {
        AI_PLAYER* a = world_.Attacker(n);
        a->attribute_cache[134] = a->base_attribute_cache[134] = 0.5f;
    }
    world_.Attacker(4)->attribute_cache[134] = world_.Attacker(4)->base_attribute_cache[134] = 1.4f;
    AI_PLAYER* best[3] = {};
    Matchup_RankKeyPlayers(best, AI_GetTeam(0), 3);
    EXPECT_EQ(best[0], world_.Attacker(0));  // 1.5, first in list order among equals
    EXPECT_EQ(best[1], world_.Attacker(1));
    EXPECT_EQ(best[2], world_.Attacker(2));
    world_.Attacker(4)->attribute_cache[134] = world_.Attacker(4)->base_attribute_cache[134] = 1.6f;
    Matchup_RankKeyPlayers(best, AI_GetTeam(0), 1);
    EXPECT_EQ(best[0], world_.Attacker(4));
}

TEST_F(MatchupPlan, ASchemeWithAllFlagsHalvesTheScales) {
    Matchup_SetSchemeFlags(0x35);
    Matchup_ResetPlan(AI_GetTeam(1), 1);
    EXPECT_FLOAT_EQ(Matchup_GetPlan()->records[0].first_scale, 0.5f);
    EXPECT_FLOAT_EQ(Matchup_GetPlan()->records[0].second_scale, 0.5f);
    EXPECT_EQ(Matchup_GetPlan()->records[0].scheme_flag, 1);
    EXPECT_EQ(Matchup_GetPlan()->mode_word, 1);
    Matchup_SetSchemeFlags(0x31);
    Matchup_ResetPlan(AI_GetTeam(1), 0);
    EXPECT_FLOAT_EQ(Matchup_GetPlan()->records[0].first_scale, 1.0f);
    EXPECT_FLOAT_EQ(Matchup_GetPlan()->records[0].second_scale, 0.0f);
}

}  // namespace
