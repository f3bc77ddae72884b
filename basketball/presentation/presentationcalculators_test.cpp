#include "basketball/presentation/presentationcalculators.h"

#include <gtest/gtest.h>

#include <memory>

#include "basketball/gameflow/gameclock.h"
#include "basketball/presentation/playscorerecords.h"
#include "basketball/presentation/presentation_testing.h"
#include "basketball/presentation/presentationscopes.h"
#include "basketball/presentation/simulator.h"
#include "common/conversation/gamestate.h"
#include "common/season/seasonstatstorage.h"
#include "common/stat/stat_test_readers.h"
#include "common/stat/statquery.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/simseason.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/statrecords.h"

namespace {

constexpr STAT_SCOPE kSeason = 20;

// The league's 30 mode teams with values a test sets by (subject, stat, scope).
class PresentationCalculators : public PRESENTATION_LEAGUE_TEST {
protected:
    void SetUp() override {
        PRESENTATION_LEAGUE_TEST::SetUp();
        if (HasFatalFailure()) return;
        readers_ = std::make_unique<StatTestReaders>();
        ASSERT_EQ(GameMode_GetTeamCount(), 30);
        team_ = GameMode_GetTeam(0);
        player_ = team_->Roster[0];
    }
    void TearDown() override {
        readers_.reset();
        PlayScoreRecords_Clear();
        GameFlow_ResetFacts();
        Game_SetTeams(nullptr, nullptr);
        CareerMode_SetPlayerData(nullptr, nullptr);
        PRESENTATION_LEAGUE_TEST::TearDown();
    }
    void Set(const void* subject, std::initializer_list<std::pair<STAT_ID, float>> values, STAT_SCOPE scope = kSeason) {
        for (const auto& [stat, value] : values) readers_->Set(subject, stat, scope, value);
    }
    void SetEveryTeam(STAT_ID stat, float value) {
        for (int i = 0; i < GameMode_GetTeamCount(); ++i) readers_->Set(GameMode_GetTeam(i), stat, kSeason, value);
    }

    std::unique_ptr<StatTestReaders> readers_;
    TEAMDATA* team_ = nullptr;
    PLAYERDATA* player_ = nullptr;
};

// Rebounds (114) and minutes (186) are computed from offensive plus
// defensive rebounds and the first minutes part (77); points per game (123)
// and points allowed per game (224) from points, points allowed and games.
TEST_F(PresentationCalculators, RatesAgainstTheTeamAndTheLeague) {
    // Rebound rate: the other 29 teams average 2,900 rebounds, the team has
    // 3,000 in 19,680 minutes; the player 500 rebounds in 2,000 minutes.
    SetEveryTeam(14, 2900);
    Set(team_, {{14, 3000}, {77, 19680}});
    Set(player_, {{14, 500}, {77, 2000}});
    EXPECT_NEAR(Stat_GetPlayerStat(player_, 147, kSeason, 0), 19680.0 * 500 * 100 / (5900.0 * 2000), 1e-3);

    // Usage: every team scores 100 a game and the team allows 100, so the
    // pace factor is 1: (0.44 x 400 + 1200 + 0.33 x 300 + 200) x 40 / 2500.
    SetEveryTeam(60, 100);
    SetEveryTeam(75, 1);
    Set(team_, {{81, 100}});
    Set(player_, {{2, 400}, {4, 1200}, {19, 300}, {20, 200}, {77, 2500}});
    EXPECT_NEAR(Stat_GetPlayerStat(player_, 148, kSeason, 0), 26.8, 1e-3);
    Set(team_, {{81, -200}});  // no pace to measure
    EXPECT_EQ(Stat_GetPlayerStat(player_, 148, kSeason, 0), 0.0f);

    // Share score: a tenth of the minutes (x 30) and of the shots (x 10), the
    // other team totals 0; he played half the team's games: 4 / 0.5.
    Set(team_, {{77, 19680}, {4, 1000}, {2, 0}, {14, 0}, {19, 0}, {20, 0}, {16, 0}, {17, 0}, {75, 82}});
    Set(player_, {{77, 1968}, {4, 100}, {2, 5}, {14, 3}, {19, 2}, {20, 1}, {75, 41}});
    EXPECT_NEAR(Stat_GetPlayerStat(player_, 149, kSeason, 0), 8.0, 1e-4);
    Set(player_, {{75, 0}});  // no games ratio: the plain score
    EXPECT_NEAR(Stat_GetPlayerStat(player_, 149, kSeason, 0), 4.0, 1e-4);
    Set(player_, {{77, 0}});
    EXPECT_EQ(Stat_GetPlayerStat(player_, 147, kSeason, 0), 0.0f);
    EXPECT_EQ(Stat_GetPlayerStat(player_, 148, kSeason, 0), 0.0f);
    EXPECT_EQ(Stat_GetPlayerStat(player_, 149, kSeason, 0), 0.0f);
}

TEST_F(PresentationCalculators, CurrentGameSharesAnswerOnlyTheGame) {
    Set(player_, {{60, 20}}, 0);
    Set(team_, {{60, 100}}, 0);
    EXPECT_FLOAT_EQ(Stat_GetPlayerStat(player_, 195, 0, 0), 0.2f);
    Set(player_, {{60, 20}});
    Set(team_, {{60, 100}});
    EXPECT_EQ(Stat_GetPlayerStat(player_, 195, kSeason, 0), 0.0f);
    // Backcourt and frontcourt points split the whole roster's points.
    for (int i = 0; i < team_->RosterCount; ++i) Set(team_->Roster[i], {{60, 10}}, 0);
    const float back = Stat_GetTeamStat(team_, 196, 0, 0), front = Stat_GetTeamStat(team_, 197, 0, 0);
    EXPECT_GT(back, 0.0f);
    EXPECT_GT(front, 0.0f);
    EXPECT_EQ(back + front, 10.0f * team_->RosterCount);
    EXPECT_EQ(Stat_GetTeamStat(team_, 196, kSeason, 0), 0.0f);
}

TEST_F(PresentationCalculators, ScoreStoryReadsThePlayRecords) {
    Game_SetTeams(team_, GameMode_GetTeam(1));
    EXPECT_EQ(Stat_GetTeamStat(team_, 199, 0, 0), 0.0f);
    EXPECT_EQ(Stat_GetTeamStat(team_, 200, 0, 0), 0.0f);
    // Home leads by 6 in Q1, the away side by 4 in Q2, home by 9 in Q3.
    PlayScoreRecords_Add({{10, 4}, {6, 0}, 0, 0, 1});
    PlayScoreRecords_Add({{30, 34}, {6, 4}, 1, 1, 2});
    PlayScoreRecords_Add({{60, 51}, {9, 4}, 2, 1, 3});
    GAMEFLOW_FACTS facts{};
    facts.Period = 3;
    facts.PeriodLength = 720.0f;
    GameFlow_SetFacts(facts);
    EXPECT_EQ(Stat_GetTeamStat(team_, 199, 0, 0), 2.0f);
    EXPECT_EQ(Stat_GetTeamStat(team_, 201, 0, 0), 1.0f);
    struct {
        int argument;
        float home, away;
    } const cases[] = {
        {0, 9, 4},   // the whole game: the newest record's largest leads
        {1, 6, 0},   // first quarter
        {2, 0, 4},   // second quarter
        {5, 9, 0},   // the current period (Q3)
        {6, 0, 4},   // the previous period
        {7, 6, 4},   // first half
        {9, 9, 0},   // the current half
        {11, 0, 0},  // overtime
        {12, 0, 0},  // no such span
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Stat_GetTeamStat(team_, 200, 0, c.argument), c.home) << c.argument;
        EXPECT_EQ(Stat_GetTeamStat(GameMode_GetTeam(1), 200, 0, c.argument), c.away) << c.argument;
    }
    // A previous period in the first quarter does not exist.
    facts.Period = 1;
    GameFlow_SetFacts(facts);
    EXPECT_EQ(Stat_GetTeamStat(team_, 200, 0, 6), 0.0f);
    // A team outside the game has no lead.
    EXPECT_EQ(Stat_GetTeamStat(GameMode_GetTeam(2), 200, 0, 0), 0.0f);
    // While the simulator plays the game, its largest lead answers for any span.
    GAME_SIMULATOR* sim = Simulator_Get();
    const GAME_SIMULATOR kept = *sim;
    sim->active = 1;
    sim->team[0].team = GameMode_GetTeam(2);
    sim->team[1].team = team_;
    sim->team[1].largest_lead = 14;
    EXPECT_EQ(Stat_GetTeamStat(team_, 200, 0, 6), 14.0f);
    EXPECT_EQ(Stat_GetTeamStat(team_, 200, 0, 30), 14.0f);
    *sim = kept;
}

TEST_F(PresentationCalculators, CareerStatsBelongToTheCareersPlayer) {
    Set(player_, {{83, 1}, {84, 0}, {60, 12}, {58, 2}}, 0);
    CareerMode_SetPlayerData(player_, team_);
    EXPECT_EQ(Stat_GetPlayerStat(player_, 209, 0, 0), 0.0f);  // not a career
    GameMode_SetKind(GAMEMODE_CAREERMODE);
    struct {
        STAT_ID stat;
        float value;
    } const cases[] = {{209, 1}, {210, 0}, {211, 1}, {214, 1}};
    for (const auto& c : cases) EXPECT_EQ(Stat_GetPlayerStat(player_, c.stat, 0, 0), c.value) << c.stat;
    Set(player_, {{60, 9}, {58, 0}}, 0);
    EXPECT_EQ(Stat_GetPlayerStat(player_, 211, 0, 0), 0.0f);
    EXPECT_EQ(Stat_GetPlayerStat(player_, 214, 0, 0), 0.0f);
}

}  // namespace

namespace {

// A season-history record of two seasons: coach stat records 0 (this season)
// and 1 (last season), the rest none.
TEST_F(PresentationCalculators, SeasonHistoryStatsReadTheirSeasons) {
    ASSERT_GE(Roster_GetCount(ROSTER_TABLE_COACH_STATS), 2u);
    auto* current = static_cast<COACHSTATDATA*>(Roster_GetRecord(ROSTER_TABLE_COACH_STATS, 0));
    auto* last = static_cast<COACHSTATDATA*>(Roster_GetRecord(ROSTER_TABLE_COACH_STATS, 1));
    *current = {{50, 32, 4, 1}, {1, 0}};
    *last = {{41, 41, 0, 0}, {0, 1}};
    uint16_t history[SEASON_HISTORY_ENTRIES];
    for (uint16_t& entry : history) entry = 0xFFFF;
    history[0] = 0;
    history[1] = 1;
    struct {
        STAT_ID stat;
        STAT_SCOPE scope;
        int32_t argument;
        float value;
    } const cases[] = {
        {226, 20, 0, 50}, {227, 20, 0, 32}, {226, 21, 0, 41}, {226, 23, 1, 41}, {226, 23, 5, 0},
        {226, 24, 0, 91}, {227, 24, 0, 73}, {230, 20, 0, 1}, {231, 24, 0, 1},  {225, 20, 0, 0},
        {232, 20, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Stat_GetSeasonHistoryStat(history, c.stat, c.scope, c.argument), c.value) << c.stat << "/" << c.scope;
    EXPECT_EQ(Stat_GetSeasonHistoryStat(nullptr, 226, 20, 0), 0.0f);
}

}  // namespace
