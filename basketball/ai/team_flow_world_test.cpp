// End to end on the generated league's default match (home team 25 against
// away team 10): the world start binds the rosters and resets the team
// defence, the opening possession stages an inbound, a scripted home basket
// gives the ball to the away side behind its own end line, the inbound is
// staged with its behaviours and the inbound pass is scored.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_inbound.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/defense_help_graph.h"
#include "basketball/ai/game_start.h"
#include "basketball/ai/gameflow_possession.h"
#include "basketball/ai/inbound_setup.h"
#include "basketball/ai/pass_record.h"
#include "basketball/ai/pass_target.h"
#include "basketball/ai/teamai_states.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/ai_clock.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"

namespace {

struct TEAM_FLOW_RESULT {
    std::vector<float> reset_states;
    bool graph_load_answered = false;
    int32_t opening_state = 0;
    int32_t offense_direction = 0;
    bool away_is_offense = false;
    double period_clock = 0.0;
    bool period_clock_running = true;
    KZVECTOR4 restart_spot{};
    int32_t state_after_score = 0;
    bool throw_pass = false;
    bool move_to_point = false;
    int32_t receive_pushes = 0;
    float risk = -1.0f;
    float chosen_risk = -2.0f;
    uint64_t trace_hash = 0;
};

class TeamFlowWorld : public testing::Test {
protected:
    TeamFlowWorld() {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameType_ResetFacts();
        AiTrace_Clear();
    }
    ~TeamFlowWorld() override {
        Inbound_ClearRecord();
        AI_EndGameWorld();
        GameType_ResetFacts();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }

    TEAM_FLOW_RESULT Run(uint32_t seed) {
        TEAM_FLOW_RESULT result;
        KZRandom_Seed(seed);
        GameMode_SetSetupMode(0);
        AI_StartGameWorld(0);
        const bool own_game_type = GameType_GetCurrent() == nullptr;
        if (own_game_type) GameType_StartNormalGame();
        AI_BindRosters();
        AiTrace_Clear();
        const int32_t failures = DefenseHelp_GetLoadFailureCount();
        Team_ResetDefenceForGame();
        // The graph is held, or its absence was counted (a tree without content).
        result.graph_load_answered = DefenseHelp_GetGraph() != nullptr || DefenseHelp_GetLoadFailureCount() > failures;
        for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
            const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
            if (std::string(entry->name) == "TeamAi_EnterStateForReset") result.reset_states.push_back(entry->first);
        }
        AI_TEAM* home = AI_GetTeam(0);
        AI_TEAM* away = AI_GetTeam(1);
        GAME_FLOW_STATE* flow = GameFlow_GetState();
        flow->offense = home;
        flow->defense = away;
        Game_SetUpOpeningPossession();
        result.opening_state = GameType_GetGameState();

        // A scripted home basket: the away side takes the ball.
        AiClock_Resume(&flow->period_clock);
        flow->period_clock.time = 0.04;
        GameFlow_GiveBallAfterScore(away);
        result.offense_direction = AiTeam_GetAttackDirection(flow->offense);
        result.away_is_offense = flow->offense == away && flow->defense == home;
        result.period_clock = flow->period_clock.time;
        result.period_clock_running = AiClock_IsRunning(&flow->period_clock);
        result.restart_spot = flow->restart_spot;
        result.state_after_score = GameType_GetGameState();

        Inbound_ChooseParticipants(away);
        Inbound_AssignBehaviours();
        const INBOUND_RECORD* record = Inbound_GetRecord();
        AI_PLAYER* inbounder = record->participants[INBOUND_INBOUNDER];
        AI_PLAYER* receiver = record->participants[INBOUND_RECEIVER];
        if (inbounder) {
            result.throw_pass = Bhv_HasInbounderThrowPass(inbounder) != 0;
            result.move_to_point = Bhv_HasInbounderMoveToPoint(inbounder) != 0;
        }
        result.receive_pushes = receiver && Bhv_IsActorTopBehaviour(receiver, Bhv_IsReceiveHalfCourtInbound) ? 1 : 0;
        if (inbounder && receiver) {
            PASS_RECORD pass{};
            result.risk = Pass_ScoreReceiver(&pass, inbounder, receiver, 0);
            result.chosen_risk = pass.Chosen().risk;
        }
        result.trace_hash = AiTrace_GetHash();
        Inbound_ClearRecord();
        if (own_game_type) GameType_DestroyCurrent();
        AI_EndGameWorld();
        return result;
    }

    RosterImageBuilder builder_;
};

TEST_F(TeamFlowWorld, AHomeBasketGivesTheAwaySideAStagedInboundBehindItsEndLine) {
    ASSERT_EQ(GameMode_GetHomeTeam()->TeamId, 25);
    ASSERT_EQ(GameMode_GetAwayTeam()->TeamId, 10);
    const TEAM_FLOW_RESULT result = Run(11u);

    EXPECT_TRUE(result.graph_load_answered);
    // The defence reset enters every team-AI state once, in table order.
    ASSERT_EQ(result.reset_states.size(), static_cast<size_t>(TEAMAI_STATE_COUNT));
    for (int32_t s = 0; s < TEAMAI_STATE_COUNT; ++s) EXPECT_EQ(result.reset_states[s], static_cast<float>(s));
    EXPECT_EQ(result.opening_state, 8);

    EXPECT_TRUE(result.away_is_offense);
    EXPECT_GE(result.period_clock, 0.105 - 1e-6);
    EXPECT_FALSE(result.period_clock_running);
    EXPECT_EQ(result.state_after_score, 8);
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    EXPECT_NEAR(result.restart_spot.x, -335.28f, 1e-3f);
    // Behind the away side's own end line, clamped a foot inside the bounds.
    const float direction = static_cast<float>(result.offense_direction);
    const float behind = std::fmin(court->HalfLength + 105.0f, court->PlayAreaHalfZ - 30.48f);
    EXPECT_NEAR(result.restart_spot.z, -direction * behind, 1e-3f);

    EXPECT_TRUE(result.throw_pass);
    EXPECT_TRUE(result.move_to_point);
    EXPECT_EQ(result.receive_pushes, 1);
    EXPECT_FLOAT_EQ(result.risk, result.chosen_risk);
}

TEST_F(TeamFlowWorld, TheSameSeedGivesTheSameTrace) {
    const TEAM_FLOW_RESULT first = Run(5u);
    const TEAM_FLOW_RESULT second = Run(5u);
    EXPECT_EQ(first.trace_hash, second.trace_hash);
    EXPECT_FLOAT_EQ(first.risk, second.risk);
}

}  // namespace
