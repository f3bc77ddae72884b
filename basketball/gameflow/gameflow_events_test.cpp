#include "basketball/gameflow/gameflow_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketball/ai/ai_gameevents.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

// Writes what it receives into a shared log, tagged with its name.
class LOGGING_SUBSCRIBER : public AI_GAME_FLOW_EVENT_SUBSCRIBER {
public:
    LOGGING_SUBSCRIBER(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void QuarterStarted(int32_t period) override {
        log_->push_back(name_ + ":started" + std::to_string(period));
        if (on_started) on_started();
    }
    void QuarterEnded(int32_t period) override { log_->push_back(name_ + ":ended" + std::to_string(period)); }
    void GameEnded(int32_t word) override { log_->push_back(name_ + ":game" + std::to_string(word)); }

    void (*on_started)() = nullptr;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

std::vector<std::string> g_Log;
LOGGING_SUBSCRIBER* g_Late = nullptr;

class GameFlowEvents : public testing::Test, protected GAMEFLOW_TEST_WORLD {
protected:
    GameFlowEvents() { g_Log.clear(); }
    ~GameFlowEvents() override { g_Late = nullptr; }
    AI_GAME_FLOW_EVENT_MANAGER& Manager() { return *world->GetGameFlowEventManager(); }
};

TEST_F(GameFlowEvents, AnEventSentFromAHandlerReachesEverySubscriberAfterTheFirstOnce) {
    LOGGING_SUBSCRIBER a("a", &g_Log);
    LOGGING_SUBSCRIBER b("b", &g_Log);
    a.on_started = [] { GameFlow_SendQuarterEnded(7); };
    ASSERT_TRUE(Manager().Subscribe(&a));
    ASSERT_TRUE(Manager().Subscribe(&b));
    GameFlow_SendQuarterStarted(1);
    const std::vector<std::string> expected = {"a:started1", "b:started1", "a:ended7", "b:ended7"};
    EXPECT_EQ(g_Log, expected);
    EXPECT_FALSE(Manager().HasPendingEvents());
}

TEST_F(GameFlowEvents, ASubscriberAddedInsideAHandlerMissesThatEventButGetsTheNext) {
    LOGGING_SUBSCRIBER a("a", &g_Log);
    LOGGING_SUBSCRIBER late("late", &g_Log);
    g_Late = &late;
    a.on_started = [] {
        AI_GetGameWorld()->GetGameFlowEventManager()->Subscribe(g_Late);
    };
    Manager().Subscribe(&a);
    GameFlow_SendQuarterStarted(2);
    a.on_started = nullptr;
    GameFlow_SendGameEnded(4);
    const std::vector<std::string> expected = {"a:started2", "a:game4", "late:game4"};
    EXPECT_EQ(g_Log, expected);
}

TEST_F(GameFlowEvents, TheOpeningTipAnnouncesPeriodOneOnlyWithTheFullPeriodOnTheClock) {
    LOGGING_SUBSCRIBER a("a", &g_Log);
    Manager().Subscribe(&a);
    for (double clock : {700.0, 720.0}) {
        GameType_SetGameState(GAME_STATE_JUMP_BALL);
        State().period_clock.time = clock;
        GameFlow_OnPossessionGained(players[1][4], &ball);
        EXPECT_EQ(GameType_GetGameState(), GAME_STATE_LIVE);
        EXPECT_EQ(State().offense, AI_GetTeam(1));
        EXPECT_EQ(State().defense, AI_GetTeam(0));
    }
    EXPECT_EQ(g_Log, std::vector<std::string>{"a:started1"});
}

TEST_F(GameFlowEvents, ADefenderCatchingInLivePlayTakesTheBallUnlessPossessionTimeRanOut) {
    GameType_SetGameState(GAME_STATE_LIVE);
    GameType_SetRuleValue(0, 1);
    State().shot_clock.time = 10.0;
    GameFlow_OnPossessionGained(players[1][0], &ball);
    EXPECT_EQ(State().offense, AI_GetTeam(1));
    EXPECT_EQ(CountTrace("EVT_ShotClockViolation"), 0);
    State().shot_clock.time = 0.0;
    GameFlow_OnPossessionGained(players[0][0], &ball);
    EXPECT_EQ(State().offense, AI_GetTeam(1));
    EXPECT_EQ(CountTrace("EVT_ShotClockViolation"), 1);
    // Another object than the game ball changes nothing.
    AI_BALL other;
    GameFlow_OnPossessionGained(players[0][0], &other);
    EXPECT_EQ(CountTrace("EVT_ShotClockViolation"), 1);
}

TEST_F(GameFlowEvents, ABasketStagesTheDefenseInbound105CmBehindTheEndLine) {
    const COURT_GEOMETRY& court = *CourtGeometry_Get();
    const struct {
        float ball_x;
        int32_t direction;
        float ball_z;
        float spot_x;
        float spot_z;
    } cases[] = {
        {100.0f, 1, 500.0f, 335.28f, court.HalfLength + 105.0f},
        {-100.0f, -1, 500.0f, -335.28f, -(court.HalfLength + 105.0f)},
        {500.0f, 0, -300.0f, 500.0f, -(court.HalfLength + 105.0f)},
        {700.0f, 0, 0.0f, court.HalfWidth - 91.44f, -(court.HalfLength + 105.0f)},
    };
    for (const auto& c : cases) {
        GameType_SetGameState(GAME_STATE_LIVE);
        ball.body.position = {c.ball_x, 305.0f, c.ball_z, 1.0f};
        ball.flags = 0x20;
        GameFlow_OnBasketScored(players[0][0], &ball, c.direction);
        EXPECT_EQ(State().restart_team, AI_GetTeam(1));
        EXPECT_FLOAT_EQ(State().restart_spot.x, c.spot_x) << c.ball_x;
        EXPECT_FLOAT_EQ(State().restart_spot.z, c.spot_z) << c.ball_x;
        EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NEW_POSSESSION);
        EXPECT_EQ(ball.flags & 0x20u, 0u);
        EXPECT_EQ(State().made_basket, 1);
    }
    EXPECT_EQ(CountTrace("GameEvents_OnMadeShot"), 4);
}

TEST_F(GameFlowEvents, ABasketThatDoesNotCountStagesNothing) {
    GameType_SetGameState(GAME_STATE_LIVE);
    ball.flags = 0;
    GameFlow_OnBasketScored(players[0][0], &ball, 1);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_LIVE);
    EXPECT_EQ(CountTrace("GameEvents_OnMadeShot"), 0);
    EXPECT_EQ(State().made_basket, 1);
}

TEST_F(GameFlowEvents, AShootingFoulGivesThreeShotsOnAThreeAndTwoOnATwo) {
    MvsShotQueries_SetShooting(players[0][1], nullptr);
    ball.holder = players[0][2];
    for (uint32_t flags : {0x40u, 0u}) {
        ball.flags = flags;
        int32_t follows = 0;
        EXPECT_EQ(GameFlow_AwardFoulShots(players[0][1], players[1][1], 1, &follows, 0), 1);
        EXPECT_EQ(follows, 1);
        EXPECT_EQ(State().restart.kind, 1);
        EXPECT_EQ(State().restart.count, flags ? 3 : 2);
        EXPECT_EQ(State().restart.actor, players[0][1]);
    }
}

TEST_F(GameFlowEvents, APersonalFoulAtFiveTeamFoulsGivesTwoShotsOfKindThree) {
    GAME_TEAM_STAT_BLOCK away{};
    GameStats_SetTeamBlock(1, &away);
    ball.holder = players[0][0];
    ball.state = AIBALL_STATE_HELD;
    int32_t follows = 1;
    EXPECT_EQ(GameFlow_AwardFoulShots(players[0][3], players[1][3], 0, &follows, 0), 0);
    EXPECT_EQ(follows, 0);
    away.team_fouls[1] = 5;
    EXPECT_EQ(GameFlow_AwardFoulShots(players[0][3], players[1][3], 0, &follows, 0), 1);
    EXPECT_EQ(State().restart.kind, 3);
    EXPECT_EQ(State().restart.count, 2);
    EXPECT_EQ(follows, 0);
    // In the penalty of the team's game record the kind is 4.
    AI_GetTeam(1)->game_record->period_fouls = 5;
    EXPECT_EQ(GameFlow_AwardFoulShots(players[0][3], players[1][3], 0, &follows, 0), 1);
    EXPECT_EQ(State().restart.kind, 4);
    GameStats_SetTeamBlock(1, nullptr);
}

TEST_F(GameFlowEvents, ScrimmageSetUpsCallNoFouls) {
    GameMode_SetSetupMode(5);
    int32_t follows = 1;
    EXPECT_EQ(GameFlow_AwardFoulShots(players[0][1], players[1][1], 1, &follows, 1), 0);
    EXPECT_EQ(follows, 0);
}

TEST_F(GameFlowEvents, PeriodTwoStartsWithAnInboundAndAFreshClock) {
    LOGGING_SUBSCRIBER a("a", &g_Log);
    Manager().Subscribe(&a);
    AI_GetTeam(0)->game_record->period_fouls = 4;
    State().current_period = 2;
    State().period_ended = 1;
    State().alternating_team = AI_GetTeam(1);
    GameFlow_StartPeriod();
    EXPECT_EQ(State().period_ended, 0);
    EXPECT_DOUBLE_EQ(State().period_clock.time, 720.0);
    EXPECT_EQ(State().period_clock_shown, 720);
    EXPECT_DOUBLE_EQ(State().shot_clock.time, 24.0);
    EXPECT_EQ(State().restart_team, AI_GetTeam(1));
    EXPECT_EQ(State().alternating_team, AI_GetTeam(0));
    EXPECT_EQ(AI_GetTeam(0)->game_record->period_fouls, 0);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NEW_POSSESSION);
    EXPECT_EQ(State().period_started, 1);
    EXPECT_EQ(g_Log, std::vector<std::string>{"a:started2"});
}

TEST_F(GameFlowEvents, OvertimeKeepsTheFoulsOnlyUnderTheOvertimeFoulsRule) {
    for (int32_t rule : {1, 0}) {
        GameRules_SetValue(77, rule);
        AI_GetTeam(0)->game_record->period_fouls = 4;
        State().current_period = 5;
        GameFlow_StartPeriod();
        EXPECT_EQ(AI_GetTeam(0)->game_record->period_fouls, rule == 1 ? 4 : 0);
        EXPECT_DOUBLE_EQ(State().period_clock.time, 300.0);
        EXPECT_EQ(GameType_GetGameState(), GAME_STATE_JUMP_BALL);
    }
}

TEST_F(GameFlowEvents, TheInboundCatchPutsTheBallInPlayOnlyAfterTheInboundPass) {
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
    State().inbound_phase = 2;
    GameFlow_OnInboundPassCaught(players[0][1], players[0][0]);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NEW_POSSESSION);
    State().inbound_phase = 3;
    GameFlow_OnInboundPassCaught(players[0][1], players[0][0]);
    EXPECT_EQ(State().inbound_phase, 4);
    EXPECT_EQ(State().inbound_receiver, players[0][1]);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_LIVE);
}

TEST_F(GameFlowEvents, DeadBallRestartsFollowTheirTable) {
    GameType_SetFlag(&GameType_GetCurrent()->description, 8, 1);
    const struct {
        int32_t kind;
        int32_t free_throws;
        float delay;
        bool other_is_second;
    } cases[] = {{0, 1, 5.0f, false}, {1, 1, 3.0f, false}, {3, 2, 0.5f, true}, {4, 2, 3.0f, true}};
    for (const auto& c : cases) {
        GameFlow_CancelStoppage();
        GameFlow_StartDeadBallRestart(c.kind, players[1][0], players[0][2]);
        EXPECT_EQ(State().restart.count, c.free_throws) << c.kind;
        EXPECT_EQ(State().restart.actor->team, AI_GetTeam(0)) << c.kind;
        EXPECT_FLOAT_EQ(State().stoppage_record.earliest_resume - Now(), c.delay) << c.kind;
        EXPECT_EQ(State().stoppage_record.second_actor, c.other_is_second ? players[0][2] : nullptr) << c.kind;
        EXPECT_EQ(State().stoppage_record.whistle_pending, 1);
        EXPECT_EQ(GameType_GetGameState(), GAME_STATE_DEAD_BALL);
    }
    EXPECT_EQ(State().restart.actor, players[0][2]);
}

}  // namespace
