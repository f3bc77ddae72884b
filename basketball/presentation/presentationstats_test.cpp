#include "basketball/presentation/presentationstats.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/stat/statquery.h"
#include "common/stat/statreaders.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// A player's and his team's values, answered instead of the stat query.
struct QUALIFY_FACTS {
    float team_games = 82.0f;
    float team_minutes = 82.0f * 48.0f;
    float games = 0.0f;
    float free_throws_made = 0.0f;
    float points = 0.0f;
    float minutes_per_game = 0.0f;
};
QUALIFY_FACTS g_facts;

float QualifyTeamSource(const TEAMDATA*, int stat, int) {
    if (stat == 75) return g_facts.team_games;
    if (stat == 77) return g_facts.team_minutes;
    return 0.0f;
}

float QualifyPlayerSource(const PLAYERDATA*, int stat, int) {
    switch (stat) {
        case 75: return g_facts.games;
        case 1: return g_facts.free_throws_made;
        case 60: return g_facts.points;
        case 134: return g_facts.minutes_per_game;
        default: return 0.0f;
    }
}

class LeaderQualification : public ::testing::Test {
protected:
    void SetUp() override {
        g_facts = QUALIFY_FACTS{};
        Stat_SetSources(&QualifyTeamSource, &QualifyPlayerSource);
    }
    void TearDown() override { Stat_SetSources(nullptr, nullptr); }
    PLAYERDATA player_{};
    TEAMDATA team_{};
};

TEST_F(LeaderQualification, ByTotalsGamesOrBoth) {
    struct {
        int stat;
        float games, free_throws, points, mpg;
        int qualifies;
    } const cases[] = {
        // Free-throw percentage needs 125 made free throws whatever the games.
        {116, 82, 124, 0, 0, 0},
        {116, 10, 125, 0, 0, 1},
        // Points per game: 58 of 82 games (round(57.4) = 57) or 1,400 points.
        {123, 58, 0, 10, 0, 1},
        {123, 56, 0, 1399, 0, 0},
        {123, 20, 0, 1400, 0, 1},
        // Stat 146: 49 games (82 x 0.6 truncated) and 15 minutes per game.
        {146, 49, 0, 0, 15, 1},
        {146, 48, 0, 0, 30, 0},
        {146, 82, 0, 0, 14.9f, 0},
        // Plain counts always qualify.
        {60, 0, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        g_facts.games = c.games;
        g_facts.free_throws_made = c.free_throws;
        g_facts.points = c.points;
        g_facts.minutes_per_game = c.mpg;
        EXPECT_EQ(Stat_QualifiesForLeaders(&player_, &team_, c.stat, 20), c.qualifies)
            << c.stat << " games " << c.games;
        EXPECT_EQ(PresentationStats_IsPlayerQualified(&player_, &team_, c.stat, 20), c.qualifies);
    }
}

TEST_F(LeaderQualification, RefusesWhatCannotBeJudged) {
    g_facts.games = 82;
    g_facts.points = 3000;
    EXPECT_EQ(Stat_QualifiesForLeaders(nullptr, &team_, 123, 20), 0);
    EXPECT_EQ(Stat_QualifiesForLeaders(&player_, nullptr, 123, 20), 0);
    EXPECT_EQ(Stat_QualifiesForLeaders(&player_, &team_, 245, 20), 0);
    EXPECT_EQ(Stat_QualifiesForLeaders(&player_, &team_, 123, 53), 0);
    g_facts.team_games = 0;
    EXPECT_EQ(Stat_QualifiesForLeaders(&player_, &team_, 123, 20), 0);
    // The career scope asks only for more than 30 games.
    g_facts.games = 31;
    EXPECT_EQ(Stat_QualifiesForLeaders(&player_, &team_, 123, 24), 1);
    g_facts.games = 30;
    EXPECT_EQ(Stat_QualifiesForLeaders(&player_, &team_, 123, 24), 0);
}

TEST(PresentationStats, ComputedScopes) {
    for (int scope : {0, 11, 12, 14, 19, 20, 21, 30, 45, 48})
        EXPECT_TRUE(Stat_IsComputedScope(scope)) << scope;
    for (int scope : {15, 18, 22, 27, 29, 46, 47, 49, 52}) EXPECT_FALSE(Stat_IsComputedScope(scope)) << scope;
}

TEST(PresentationStats, SeasonRecordFieldsOfStats) {
    EXPECT_EQ(PresentationStats_GetPlayerRecordField(60), 17);
    EXPECT_EQ(PresentationStats_GetTeamRecordField(60), 2);
    EXPECT_EQ(PresentationStats_GetPlayerRecordField(5), -1);
    EXPECT_EQ(PresentationStats_GetTeamRecordField(79), 0);
    EXPECT_EQ(PresentationStats_GetTeamRecordField(102), -1);
    EXPECT_EQ(PresentationStats_GetPlayerRecordField(113), -1);
    // A team answers nothing for scope 25 or the player-only windows.
    TEAMDATA team{};
    for (int scope : {25, 38, 39, 40, 46, 47}) EXPECT_EQ(PresentationStats_ComputeTeamStat(&team, 60, scope, 0), 0.0f);
    EXPECT_EQ(PresentationStats_ComputePlayerStat(nullptr, 60, 20, 0), 0.0f);
}

TEST(PresentationStats, ReadersInstallThemselvesAtStartUp) {
    bool listed = false;
    for (KZLIBRARY::INIT_FUNCTION* node = KZLibrary_FirstInitFunction(); node; node = KZLibrary_NextInitFunction(node))
        if (auto* call = KZ_Cast<KZLIBRARY::INIT_FUNCTION_CALL>(node))
            listed |= call->function == &PresentationStats_InstallReaders;
    ASSERT_TRUE(listed);
    PresentationStats_InstallReaders();
    EXPECT_EQ(Stat_GetGameReaders().IsPlayerQualified, &Stat_QualifiesForLeaders);
    EXPECT_EQ(Stat_GetGameReaders().ComputePlayerStat, &PresentationStats_ComputePlayerStat);
    Stat_SetGameReaders(nullptr);
    EXPECT_NE(Stat_GetGameReaders().IsPlayerQualified, &Stat_QualifiesForLeaders);
}

}  // namespace

namespace {

// Division standings answered from a table of wins and losses by team.
struct STANDING_ROW {
    const TEAMDATA* team;
    float wins, losses, opponent_points, games;
};
std::vector<STANDING_ROW> g_standings;

float StandingsTeamSource(const TEAMDATA* team, int stat, int) {
    for (const STANDING_ROW& row : g_standings) {
        if (row.team != team) continue;
        if (stat == 79) return row.wins;
        if (stat == 80) return row.losses;
        if (stat == 81) return row.opponent_points;
        if (stat == 75) return row.games;
    }
    return 0.0f;
}

TEST(PresentationStats, GamesBehindTheLeaderAndOpponentPoints) {
    TEAMDATA teams[3] = {};
    // Three teams outside any bound roster: games behind needs the league's
    // teams, so it answers 0 here; opponents' points per game reads the pair.
    g_standings = {{&teams[0], 10, 5, 1500, 15}, {&teams[1], 9, 6, 0, 0}};
    Stat_SetSources(&StandingsTeamSource, nullptr);
    EXPECT_FLOAT_EQ(PresentationStats_TeamOpponentPointsPerGame(&teams[0], 20, 0), 100.0f);
    EXPECT_EQ(PresentationStats_TeamOpponentPointsPerGame(&teams[1], 20, 0), 0.0f);
    EXPECT_EQ(PresentationStats_TeamOpponentPointsPerGame(&teams[0], 30, 0), 0.0f);
    EXPECT_EQ(PresentationStats_TeamGamesBehindDivision(&teams[1], 21, 0), 0.0f);
    Stat_SetSources(nullptr, nullptr);
    g_standings.clear();
}

}  // namespace
