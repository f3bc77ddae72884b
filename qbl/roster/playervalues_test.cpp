#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/season/seasonqueries.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/badges.h"
#include "qbl/roster/player.h"
#include "qbl/roster/playervalues.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/statrecords.h"

namespace {

// The statistics the tests give players and teams, by owner, id and scope.
struct STAT_FACT {
    const void* owner;
    int stat_id;
    int scope;
    float value;
};
std::vector<STAT_FACT> g_facts;

void SetStatFact(const void* owner, int stat_id, int scope, float value) {
    for (STAT_FACT& fact : g_facts)
        if (fact.owner == owner && fact.stat_id == stat_id && fact.scope == scope) {
            fact.value = value;
            return;
        }
    g_facts.push_back({owner, stat_id, scope, value});
}
float FindStatFact(const void* owner, int stat_id, int scope) {
    for (const STAT_FACT& fact : g_facts)
        if (fact.owner == owner && fact.stat_id == stat_id && fact.scope == scope) return fact.value;
    return 0.0f;
}
float TeamStat(const TEAMDATA* team, int stat_id, int scope) { return FindStatFact(team, stat_id, scope); }
float PlayerStat(const PLAYERDATA* player, int stat_id, int scope) { return FindStatFact(player, stat_id, scope); }

TEST(GameValue, StatAEarnsItsExtraShareBetweenThirtyAndFortyPerTeamGame) {
    struct Case {
        int a, g, h;
        float least, expected;
    } cases[] = {
        {400, 10, 10, 0.0f, (400 - 300) * 1.0f + 1.2f * 400},       // 40 a game: the full extra
        {350, 10, 10, 0.0f, (350 - 300) * 0.5f + 1.2f * 350},       // 35 a game: half of it
        {200, 10, 10, 0.0f, 1.2f * 200},                            // below 30 a game: no extra
        {200, 5, 10, 0.0f, (400 - 300) * 1.0f + 1.2f * 400},        // half the games: doubled up
        {9000, 6, 10, 7.0f, 0.0f},                                  // too few games count for nothing
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Stat_ComputeGameValue(c.a, 0, 0, 0, 0, 0, c.g, c.h, c.least, 1.0f), c.expected) << c.a;
    EXPECT_FLOAT_EQ(Stat_ComputeGameValue(0, 1, 1, 1, 1, 1, 1, 1, 0.0f, 2.0f), 2.0f * (1.4f + 1.4f + 2 + 2.5f + 3));
    // No games played: no value rather than a division by zero.
    EXPECT_EQ(Stat_ComputeGameValue(10, 0, 0, 0, 0, 0, 0, 10, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Stat_ComputeGameValue(10, 0, 0, 0, 0, 0, 3, 0, 0.0f, 1.0f), 0.0f);
}

class PlayerValues : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_PLAYERS, 3);
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 1);
        m_Builder->Reserve(ROSTER_TABLE_PLAYER_STATS, 4);
        m_Builder->Reserve(ROSTER_TABLE_TEAM_STATS, 2);
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
        for (uint32_t i = 0; i < Roster_GetPlayerCount(); ++i) {
            for (int16_t& index : Player(i)->StatRecordIndex) index = -1;
            Player_SetInUse(Player(i), true);
        }
        for (int16_t& index : Team()->StatRecordIndex) index = -1;
        Roster_RebuildPlayerStatFreeList();
        Roster_RebuildTeamStatFreeList();
        Stat_SetSources(TeamStat, PlayerStat);
    }
    void TearDown() override {
        Stat_SetSources(nullptr, nullptr);
        g_facts.clear();
        CareerMode_SetPlayerData(nullptr, nullptr);
        CareerMode_GetData()[CAREERMODE_SHORT_SEASON_BYTE] = 0;
        Roster_Bind(nullptr);
        Roster_ResetStatsMode();
        GameMode_BindData(nullptr);
    }
    PLAYERDATA* Player(int i) { return Roster_GetPlayerByIndex(i); }
    TEAMDATA* Team() { return Roster_GetTeamByIndex(0); }

    std::unique_ptr<RosterImageBuilder> m_Builder;
    GAMEMODE_DATA m_Mode = {};
};

TEST_F(PlayerValues, GameScaleReachesOneAtAFullSeasonOfMinutes) {
    EXPECT_FLOAT_EQ(Season_GetGameScale(48.0f), 1.0f);
    EXPECT_FLOAT_EQ(Season_GetGameScale(36.0f), 1.0f);
    EXPECT_FLOAT_EQ(Season_GetGameScale(18.0f), 2.0f);
    EXPECT_FLOAT_EQ(Season_GetGameScale(0.0f), 36.0f);  // raised to 1 first
    GameMode_SetKind(GAMEMODE_CAREERMODE);
    EXPECT_FLOAT_EQ(Season_GetGameScale(14.5f), 2.0f);
    CareerMode_GetData()[CAREERMODE_SHORT_SEASON_BYTE] = 1;
    EXPECT_FLOAT_EQ(Season_GetGameScale(13.0f), 2.0f);
    EXPECT_FLOAT_EQ(Season_GetGameScale(27.0f), 1.0f);
}

TEST_F(PlayerValues, SeasonValueReadsTheScopeAndNeedsATeam) {
    PLAYERDATA* player = Player(0);
    SetStatFact(player, 60, 19, 400.0f);
    SetStatFact(player, 75, 19, 10.0f);
    SetStatFact(Team(), 75, 19, 10.0f);
    EXPECT_EQ(Player_ComputeSeasonValue(player, 19, 0, 0.7f), 0.0f);  // no team yet
    player->Team = Team();
    EXPECT_FLOAT_EQ(Player_ComputeSeasonValue(player, 19, 0, 0.7f), 580.0f);
    EXPECT_EQ(Player_ComputeSeasonValue(player, 21, 0, 0.7f), 0.0f);

    // Three games of 48 minutes: still short of a full season, so scaled up.
    Team_SetSeasonStatField(Team(), 0, 2, 0, 0);
    Team_SetSeasonStatField(Team(), 1, 1, 0, 0);
    Team_SetSeasonStatField(Team(), 19, 54, 0, 0);
    EXPECT_FLOAT_EQ(Player_ComputeSeasonValue(player, 19, 0, 0.7f), 580.0f * 2.0f);

    SetStatFact(player, 75, 19, 6.0f);  // six of ten games: below the 0.7 share
    EXPECT_EQ(Player_ComputeSeasonValue(player, 19, 0, 0.7f), 0.0f);
}

TEST_F(PlayerValues, ProjectedValueAddsOneGameToPlayerAndTeam) {
    PLAYERDATA* player = Player(0);
    SetStatFact(player, 75, 52, 9.0f);
    SetStatFact(player, 60, 52, 360.0f);
    SetStatFact(Team(), 75, 52, 9.0f);
    EXPECT_FLOAT_EQ(Player_ComputeProjectedSeasonValue(Team(), player, 1, 40, 0, 0, 0, 0, 0), 580.0f);
    EXPECT_FLOAT_EQ(Player_ComputeProjectedSeasonValue(Team(), player, 1, 40, 0, 0, 0, -1, 0),
                    580.0f - 2.5f);
    EXPECT_EQ(Player_ComputeProjectedSeasonValue(Team(), player, -3, 40, 0, 0, 0, 0, 0), 0.0f);
}

TEST_F(PlayerValues, DefenseValueFollowsTheBetterLockdownBadge) {
    PLAYERDATA* player = Player(0);
    player->Team = Team();
    SetStatFact(Team(), 75, 23, 10.0f);
    Player_SetCurrentStat(player, Team(), 0, 10);
    Player_SetCurrentStat(player, Team(), 10, 10);
    Player_SetCurrentStat(player, Team(), 12, 5);
    const int full = 23;  // 0.8 x 10 + 3 x 5

    EXPECT_EQ(Player_ComputeDefenseValue(player), full / 2);
    struct Case { int kind, level, expected; } cases[] = {
        {BADGE_POST_LOCKDOWN, 3, full},
        {BADGE_PERIMETER_LOCKDOWN, 1, static_cast<int>(full * 0.8f)},
        {BADGE_PERIMETER_LOCKDOWN, 2, static_cast<int>(full * 0.9f)},
    };
    for (const Case& c : cases) {
        Player_SetBadgeLevel(player, BADGE_POST_LOCKDOWN, 0, 1);
        Player_SetBadgeLevel(player, BADGE_PERIMETER_LOCKDOWN, 0, 1);
        Player_SetBadgeLevel(player, c.kind, c.level, 1);
        EXPECT_EQ(Player_ComputeDefenseValue(player), c.expected) << c.kind << " " << c.level;
    }
    Player_SetBadgeLevel(player, BADGE_PERIMETER_LOCKDOWN, 0, 1);
    CareerMode_SetPlayerData(player, Team());
    EXPECT_EQ(Player_ComputeDefenseValue(player), full);

    SetStatFact(Team(), 75, 23, 13.0f);  // played under 80% of the team's games
    EXPECT_EQ(Player_ComputeDefenseValue(player), 0);
}

TEST_F(PlayerValues, AverageGameValueIsZeroWithoutASeason) {
    EXPECT_EQ(Player_ComputeAverageGameValue(Player(0), Team(), 0, 0xFFFFFFFFu), 0);
}

TEST_F(PlayerValues, LegacyScoreWeighsCareerTotals) {
    PLAYERDATA* player = Player(1);
    player->LegacyInput = 2.0f;
    EXPECT_FLOAT_EQ(Player_ComputeLegacyScore(player, 0), 10.0f);
    Player_SetCurrentStat(player, Team(), 24, 1);   // weight 5
    Player_SetCurrentStat(player, Team(), 17, 500); // weight 0.002
    Player_SetCurrentStat(player, Team(), 1, 900);  // not weighed
    EXPECT_FLOAT_EQ(Player_ComputeLegacyScore(player, 0), 10.0f + 5.0f + 1.0f);
    EXPECT_EQ(Player_ComputeLegacyScore(nullptr, 1), 0.0f);
}

}  // namespace
