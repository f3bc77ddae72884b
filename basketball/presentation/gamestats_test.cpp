#include "basketball/presentation/gamestats.h"

#include <gtest/gtest.h>

#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gamestatblock.h"
#include "common/conversation/gamestate.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// Actors are only keys of the stat blocks here.
const AI_ACTOR* FakeActor(int n) { return reinterpret_cast<const AI_ACTOR*>(static_cast<uintptr_t>(0x1000 + 16 * n)); }

class GameStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStats_ResetStandIn();
        GameFlow_ResetFacts();
        Game_SetTeams(&home_, &away_);
        Game_SetActive(true);
        GameStats_SetPeriodStats(FakeActor(0), &player_);
        GameStats_SetTeamBlock(0, &home_block_);
        GameStats_SetTeamBlock(1, &away_block_);
    }
    void TearDown() override {
        GameStats_ResetStandIn();
        GameFlow_ResetFacts();
        Game_SetActive(false);
        Game_SetTeams(nullptr, nullptr);
    }
    void SetPeriod(int period) {
        GAMEFLOW_FACTS facts{period, 720.0f, 360.0f, 1, {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
    }
    // Points p in each quarter 1-4 and overtime: 1, 2, 4, 8, 16.
    void FillQuarterPoints() {
        const int points[GAME_STAT_PERIODS] = {31, 1, 2, 4, 8, 16};
        for (int r = 0; r < GAME_STAT_PERIODS; ++r) {
            player_.scoring[r].points = points[r];
            home_block_.scoring[r].points = points[r];
        }
    }
    TEAMDATA home_{}, away_{};
    GAME_PLAYER_STAT_BLOCK player_{};
    GAME_TEAM_STAT_BLOCK home_block_{}, away_block_{};
};

TEST_F(GameStatsTest, MinutesRoundUpAfterTheFirstSecond) {
    struct {
        double player_seconds;
        float player_minutes;
        double team_seconds;
        float team_minutes;
    } const cases[] = {{60.0, 1.0f, 60.0, 1.0f}, {61.0, 1.0f, 61.0, 2.0f}, {62.0, 2.0f, 0.0, 0.0f}, {0.5, 0.0f, 119.9, 2.0f}};
    for (const auto& c : cases) {
        player_.total_seconds_played = c.player_seconds;
        home_block_.possession_seconds = c.team_seconds;
        EXPECT_EQ(GameStats_GetPlayerPeriodStat(FakeActor(0), 77, 3), c.player_minutes) << c.player_seconds;
        EXPECT_EQ(GameStats_GetTeamPeriodStat(&home_, 77, 0), c.team_minutes) << c.team_seconds;
    }
}

TEST_F(GameStatsTest, PeriodIndexAboveFiveReadsOvertime) {
    FillQuarterPoints();
    for (int index : {5, 7, 40}) EXPECT_EQ(GameStats_GetPlayerPeriodStat(FakeActor(0), 60, index), 16.0f) << index;
    EXPECT_EQ(GameStats_GetPlayerPeriodStat(FakeActor(0), 60, 0), 31.0f);
}

TEST_F(GameStatsTest, SpansOfTheCurrentGame) {
    FillQuarterPoints();
    struct {
        int period;  // the clock's 1-based period
        int span;
        float points;
    } const cases[] = {
        {1, STAT_SPAN_PREVIOUS_PERIOD, 0.0f}, {3, STAT_SPAN_PREVIOUS_PERIOD, 2.0f},
        {3, STAT_SPAN_CURRENT_HALF, 12.0f},   {2, STAT_SPAN_CURRENT_HALF, 3.0f},
        {2, STAT_SPAN_PREVIOUS_HALF, 0.0f},   {6, STAT_SPAN_PREVIOUS_HALF, 3.0f},
        {6, STAT_SPAN_CURRENT_PERIOD, 16.0f}, {2, STAT_SPAN_OVERTIME, 16.0f},
        {2, STAT_SPAN_GAME, 31.0f},           {2, 12, 0.0f},
    };
    for (const auto& c : cases) {
        SetPeriod(c.period);
        EXPECT_EQ(GameStats_GetPlayerSpanStat(FakeActor(0), 60, c.span), c.points) << c.period << "/" << c.span;
        EXPECT_EQ(GameStats_GetTeamSpanStat(&home_, 60, c.span), c.points) << c.period << "/" << c.span;
    }
}

TEST_F(GameStatsTest, SpanQueriesAnswerOnlyDuringAGame) {
    FillQuarterPoints();
    SetPeriod(2);
    EXPECT_EQ(GameStats_GetTeamSpanStat(&home_, 75, STAT_SPAN_GAME), 1.0f);
    EXPECT_EQ(GameStats_GetTeamPeriodStat(&home_, 75, 4), 1.0f);
    Game_SetActive(false);
    EXPECT_EQ(GameStats_GetTeamSpanStat(&home_, 75, STAT_SPAN_GAME), 0.0f);
    EXPECT_EQ(GameStats_GetPlayerSpanStat(FakeActor(0), 60, STAT_SPAN_GAME), 0.0f);
    Game_SetStarting(true);
    EXPECT_EQ(GameStats_GetPlayerSpanStat(FakeActor(0), 60, STAT_SPAN_GAME), 31.0f);
    Game_SetStarting(false);
    // A player without a block answers 0, as do the computed percentages.
    Game_SetActive(true);
    EXPECT_EQ(GameStats_GetPlayerSpanStat(FakeActor(1), 60, STAT_SPAN_GAME), 0.0f);
    for (int id : {115, 116, 117, 118, 141}) EXPECT_EQ(GameStats_GetPlayerSpanStat(FakeActor(0), id, STAT_SPAN_GAME), 0.0f);
}

TEST_F(GameStatsTest, OpponentTurnoversReadTheOtherSide) {
    away_block_.play[0].turnovers = 9;
    away_block_.team_turnovers[0] = 2;
    home_block_.play[0].turnovers = 4;
    EXPECT_EQ(GameStats_GetTeamPeriodStat(&home_, 24, 0), 11.0f);
    EXPECT_EQ(GameStats_GetTeamPeriodStat(&away_, 24, 0), 4.0f);
    EXPECT_EQ(GameStats_GetTeamPeriodStat(&away_, 20, 0), 11.0f);
}

TEST_F(GameStatsTest, ShotValueScalesDunkPoints) {
    player_.scoring[0].dunks_made = 3;
    EXPECT_EQ(GameStats_GetPlayerPeriodStat(FakeActor(0), 11, 0), 6.0f);
    GameRules_SetShotValue(1);
    EXPECT_EQ(GameStats_GetPlayerPeriodStat(FakeActor(0), 11, 0), 3.0f);
}

TEST_F(GameStatsTest, ImpactStatsArePlayerOnlyFloats) {
    player_.play[0].steals = 1;
    player_.rebounds[0].defensive = 3;
    player_.scoring[0].points = 7;
    player_.play[0].assists = 1;
    EXPECT_FLOAT_EQ(GameStats_GetPlayerPeriodStat(FakeActor(0), 61, 0), 7.5f);
    EXPECT_FLOAT_EQ(GameStats_GetPlayerPeriodStat(FakeActor(0), 62, 0), 8.5f);
    EXPECT_FLOAT_EQ(GameStats_GetPlayerPeriodStat(FakeActor(0), 63, 0), 16.0f);
    EXPECT_EQ(GameStats_GetTeamPeriodStat(&home_, 61, 0), 0.0f);
}

TEST_F(GameStatsTest, MultiDoublesCountCategoriesAndPlayers) {
    player_.scoring[0].points = 10;
    player_.rebounds[0].offensive = 4;
    player_.rebounds[0].defensive = 6;
    player_.play[0].assists = 9;
    EXPECT_EQ(GameStats_GetPlayerPeriodStat(FakeActor(0), 83, 0), 1.0f);
    EXPECT_EQ(GameStats_GetPlayerPeriodStat(FakeActor(0), 84, 0), 0.0f);
    GAME_PLAYER_STAT_BLOCK second{};
    second.scoring[0].points = 20;
    second.play[0].assists = 12;
    GameStats_SetPeriodStats(FakeActor(1), &second);
    GameStats_AddSidePlayer(0, FakeActor(0));
    GameStats_AddSidePlayer(0, FakeActor(1));
    EXPECT_EQ(GameStats_GetTeamPeriodStat(&home_, 83, 0), 2.0f);
    EXPECT_EQ(GameStats_GetTeamPeriodStat(&away_, 83, 0), 0.0f);
}

TEST_F(GameStatsTest, IdsWithoutGettersAnswerZero) {
    for (int id : {0, 76, 79, 80, 81, 86, 95, 110, -1}) {
        EXPECT_FALSE(GameStats_HasPlayerGetter(id) && GameStats_HasTeamGetter(id)) << id;
        EXPECT_EQ(GameStats_GetPlayerPeriodStat(FakeActor(0), id, 0), 0.0f) << id;
        EXPECT_EQ(GameStats_GetTeamPeriodStat(&home_, id, 0), 0.0f) << id;
    }
    EXPECT_EQ(GameStats_GetPlayerPeriodStat(nullptr, 60, 0), 0.0f);
}

}  // namespace
