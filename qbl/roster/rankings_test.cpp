#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "common/season/season_testing.h"
#include "common/season/seasonqueries.h"
#include "qbl/coaching/matchupanalysis.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/grades.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rankings.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

TEST(RankingTiers, ValueRankAndCombined) {
    EXPECT_EQ(Rankings_GetValueTier(95.0f), 5);
    EXPECT_EQ(Rankings_GetValueTier(89.9f), 4);
    EXPECT_EQ(Rankings_GetValueTier(-1.0f), 0);
    EXPECT_EQ(Rankings_GetRankTier(1, 100), 5);   // 0.01
    EXPECT_EQ(Rankings_GetRankTier(15, 100), 3);  // 0.15 is still tier 3
    EXPECT_EQ(Rankings_GetRankTier(50, 100), 0);
    // Value 95 at rank fraction 0.5: tier 5 pulled one step down.
    EXPECT_EQ(Rankings_CombineTiers(Rankings_GetValueTier(95.0f), Rankings_GetRankTier(1, 2)), 4);
    EXPECT_EQ(Rankings_CombineTiers(1, 5), 2);
    // A team rating of 88 ranked 8th: value tier 4, rank tier 3, tier 3.
    EXPECT_EQ(Rankings_GetTeamRankTier(8), 3);
    EXPECT_EQ(Rankings_CombineTiers(Rankings_GetValueTier(88.0f), Rankings_GetTeamRankTier(8)), 3);
    EXPECT_EQ(Rankings_GetTeamRankTier(3), 5);
    EXPECT_EQ(Rankings_GetTeamRankTier(30), 0);
}

TEST(RankingTables, StatsAndOrders) {
    EXPECT_EQ(Rankings_GetRankedStatId(0), 123);
    EXPECT_EQ(Rankings_GetRankedStatId(19), 202);
    EXPECT_TRUE(Rankings_IsAscendingStat(10));
    EXPECT_FALSE(Rankings_IsAscendingStat(12));
    for (int k : {13, 14, 15, 17, 18, 19}) EXPECT_TRUE(Rankings_IsTeamDependentStat(k)) << k;
    EXPECT_FALSE(Rankings_IsTeamDependentStat(16));
    EXPECT_EQ(Rankings_GetTeamRankedStatId(0), 0);
    EXPECT_EQ(Rankings_GetTeamRankedStatId(2), 224);
}

// Per-player facts the statistics and composite stand-ins answer from.
struct FACTS {
    float games = 10, minutes = 30;
    std::map<int, float> stats;
    float composite = 50;
};
std::map<const PLAYERDATA*, FACTS> g_ranking_facts;
std::map<const TEAMDATA*, std::map<int, float>> g_team_stats;

float RankingPlayerStat(const PLAYERDATA* player, int id, int) {
    const FACTS& facts = g_ranking_facts[player];
    if (id == RANKING_STAT_GAMES) return facts.games;
    if (id == RANKING_STAT_MINUTES) return facts.minutes;
    auto it = facts.stats.find(id);
    return it == facts.stats.end() ? 0.0f : it->second;
}
float RankingTeamStat(const TEAMDATA* team, int id, int) {
    auto& stats = g_team_stats[team];
    auto it = stats.find(id);
    if (it == stats.end()) return id == RANKING_STAT_GAMES ? 10.0f : 0.0f;
    return it->second;
}
float Composite(const PLAYERDATA* player, int, int) { return g_ranking_facts[player].composite; }

// Two teams of three players (positions 0, 0, 4) and two free agents.
class PlayerRankings : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_PLAYERS, 8);
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 2);
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
        for (int t = 0; t < 2; ++t) {
            TEAMDATA* team = Roster_GetTeamByIndex(t);
            for (int i = 0; i < 3; ++i) {
                PLAYERDATA* player = Player(t * 3 + i);
                team->Roster[i] = player;
                player->Team = team;
                Player_SetPosition(player, i == 2 ? 4 : 0);
            }
            team->RosterCount = 3;
        }
        for (int i = 0; i < 8; ++i) {
            Player(i)->PlayerId = static_cast<uint16_t>(100 + i);
            g_ranking_facts[Player(i)] = FACTS{};
        }
        Stat_SetSources(RankingTeamStat, RankingPlayerStat);
        Rating_SetCompositeEvaluator(Composite);
    }
    void TearDown() override {
        Rankings_ReleasePlayerRankings();
        Rankings_SetScoutingTeamIndex(-1);
        Stat_SetSources(nullptr, nullptr);
        Rating_SetCompositeEvaluator(nullptr);
        g_ranking_facts.clear();
        g_team_stats.clear();
        Roster_Bind(nullptr);
        GameMode_BindData(nullptr);
    }
    PLAYERDATA* Player(int i) { return Roster_GetPlayerByIndex(i); }
    const PLAYER_RANKING_RECORD& League(int i) { return *Rankings_GetLeagueRecord(Player(i)); }
    const PLAYER_POSITION_RANKING_RECORD& Position(int i) { return *Rankings_GetPositionRecord(Player(i)); }
    std::unique_ptr<RosterImageBuilder> m_Builder;
    GAMEMODE_DATA m_Mode = {};
};

TEST_F(PlayerRankings, RankedSetTakesTeamRostersInOrder) {
    Rankings_InitPlayerRankings();
    ASSERT_TRUE(Rankings_ArePlayerRankingsBuilt());
    EXPECT_EQ(Rankings_GetRankedCount(), 6);
    EXPECT_EQ(Rankings_GetRankedCountAtPosition(0), 4);
    EXPECT_EQ(Rankings_GetRankedCountAtPosition(4), 2);
    EXPECT_EQ(Player(4)->RankingSlot, 4);
    EXPECT_EQ(Player(6)->RankingSlot, 0xFFFF);
    EXPECT_EQ(League(4).PlayerId, 104);
    Rankings_ReleasePlayerRankings();
    EXPECT_EQ(Player(4)->RankingSlot, 0xFFFF);
    EXPECT_EQ(Rankings_GetLeagueRecord(Player(4)), nullptr);
}

TEST_F(PlayerRankings, FullRosterKindRanksFlaggedPlayers) {
    GameMode_SetKind(GAMEMODE_CARDSQUADMODE);
    Player_SetInFullRosterRanking(Player(7), true);
    Player_SetInFullRosterRanking(Player(2), true);
    Rankings_InitPlayerRankings();
    EXPECT_EQ(Rankings_GetRankedCount(), 2);
    EXPECT_EQ(Player(2)->RankingSlot, 0);
    EXPECT_EQ(Player(7)->RankingSlot, 1);
    GameMode_SetKind(GAMEMODE_NOGAME);
}

TEST_F(PlayerRankings, EqualValuesShareTheLeagueRankButNotThePositionRank) {
    const float points[6] = {20, 20, 15, 12, 25, 3};
    for (int i = 0; i < 6; ++i) g_ranking_facts[Player(i)].stats[123] = points[i];
    g_ranking_facts[Player(3)].games = 4;       // too few games
    g_ranking_facts[Player(5)].minutes = 9.9f;  // too few minutes
    Rankings_InitPlayerRankings();
    // Qualified: 4 (25), 0 and 1 (20), 2 (15).
    EXPECT_EQ(League(4).Rank[0], 1);
    EXPECT_EQ(League(0).Rank[0], 2);
    EXPECT_EQ(League(1).Rank[0], 2);
    EXPECT_EQ(League(2).Rank[0], 4);
    // Position 0 holds players 0, 1, 3 and 4: positions ranks never share.
    const int ranks[] = {Position(0).Rank[0], Position(1).Rank[0], Position(4).Rank[0]};
    EXPECT_EQ(ranks[2], 1);
    EXPECT_EQ(ranks[0] + ranks[1], 2 + 3);
    for (int i : {3, 5}) {
        EXPECT_FALSE(League(i).Flags & PLAYER_RANKING_QUALIFIED) << i;
        EXPECT_EQ(League(i).Valid[0], 0) << i;
    }
    EXPECT_TRUE(League(0).Flags & PLAYER_RANKING_QUALIFIED);
    STAT_REPORT_ENTRY entry = {};
    Rankings_GetStatEntry(&entry, Player(3), 0);
    EXPECT_EQ(entry.Qualified, 0);
    Rankings_GetStatEntry(&entry, Player(4), 0);
    EXPECT_EQ(entry.Qualified, 1);
    EXPECT_EQ(entry.LeagueRank, 1);
    EXPECT_EQ(entry.FirstStatId, 123);
    EXPECT_FLOAT_EQ(entry.FirstValue, 25.0f);
    EXPECT_EQ(entry.Per36, 1);
    EXPECT_FLOAT_EQ(entry.Per36Value, 30.0f);
    EXPECT_EQ(entry.TiersShown, 1);
}

TEST_F(PlayerRankings, AscendingStatsAndTeamStatsAndScope) {
    const float turnovers[6] = {3, 1, 2, 0, 5, 4};
    for (int i = 0; i < 6; ++i) {
        g_ranking_facts[Player(i)].stats[133] = turnovers[i];
        g_ranking_facts[Player(i)].stats[154] = 10.0f + i;
    }
    g_ranking_facts[Player(3)].games = 0;  // the lowest value, but unqualified
    Player(5)->Team = nullptr;     // no team: invalid in team stats
    Rankings_InitPlayerRankings();
    EXPECT_EQ(League(1).Rank[10], 1);
    EXPECT_EQ(League(2).Rank[10], 2);
    EXPECT_EQ(League(4).Rank[10], 5);
    EXPECT_EQ(League(3).Valid[10], 0);
    EXPECT_EQ(League(5).Valid[13], 0);
    EXPECT_EQ(League(4).Rank[13], 1);  // player 5's higher value does not push him down

    Rankings_BuildPlayerRankings(1, 2, 18);
    for (int i = 0; i < 6; ++i)
        for (int k : {13, 18, 19}) EXPECT_EQ(League(i).Valid[k], 0) << i << " stat " << k;
    EXPECT_EQ(League(4).Valid[14], 1);
}

TEST_F(PlayerRankings, RatingTiersCombineValueAndRankExceptInTheFullRosterKind) {
    const float composite[6] = {95, 95, 95, 95, 95, 40};
    for (int i = 0; i < 6; ++i) g_ranking_facts[Player(i)].composite = composite[i];
    Rankings_InitPlayerRankings();
    // All share rank 1 of 6: fraction 1/6 = 0.167, rank tier 2; value tier 5 -> 4.
    EXPECT_EQ(League(0).Tier[0], 4);
    EXPECT_EQ(League(5).Tier[0], 0);  // value tier 0, rank tier 0
    // Position 4 holds players 2 and 5: player 2 is 1st of 2 (0.5, tier 0).
    EXPECT_EQ(Position(2).Tier[0], 4);

    Rankings_ReleasePlayerRankings();
    GameMode_SetKind(GAMEMODE_CARDSQUADMODE);
    for (int i = 0; i < 6; ++i) Player_SetInFullRosterRanking(Player(i), true);
    Rankings_InitPlayerRankings();
    EXPECT_EQ(League(0).Tier[0], 5);
    GameMode_SetKind(GAMEMODE_NOGAME);
}

TEST_F(PlayerRankings, StrengthsAndWeaknessesFollowTheSortedTiers) {
    for (int i = 0; i < 6; ++i) g_ranking_facts[Player(i)].composite = 70;
    g_ranking_facts[Player(0)].composite = 95;  // a guard, best of six
    g_ranking_facts[Player(2)].composite = 30;  // a centre, worst of six
    Rankings_InitPlayerRankings();
    RATING_REPORT_ENTRY entry = {};
    Rankings_GetStrengthOrWeakness(&entry, Player(0), 0, 0);
    EXPECT_EQ(entry.Shown, 1);
    EXPECT_EQ(entry.LeagueTier, 4);  // value tier 5, rank 1 of 6 (tier 2)
    EXPECT_FLOAT_EQ(entry.Value, 95.0f);
    EXPECT_EQ(entry.Grade, CompositeRating_GetGrade(95.0f, entry.RatingIndex));
    EXPECT_EQ(entry.ValueShown, 1);
    // Players at tier 2 everywhere have neither strengths nor weaknesses.
    Rankings_GetStrengthOrWeakness(&entry, Player(1), 0, 0);
    EXPECT_EQ(entry.Shown, 0);
    Rankings_GetStrengthOrWeakness(&entry, Player(1), 1, 0);
    EXPECT_EQ(entry.Shown, 0);

    // The centre's weaknesses from the bottom of the list, skipping the
    // ratings that do not matter for a centre (1, 2, 4, 5 and 9).
    const int expected[] = {13, 12, 11, 10, 8, 7, 6, 3, 0};
    for (int n = 0; n < 9; ++n) {
        entry = {};
        Rankings_GetStrengthOrWeakness(&entry, Player(2), 1, n);
        EXPECT_EQ(entry.Shown, 1) << n;
        EXPECT_EQ(entry.RatingIndex, expected[n]) << n;
        EXPECT_EQ(entry.LeagueTier, 0) << n;
    }
    Rankings_GetStrengthOrWeakness(&entry, Player(2), 3, 9);
    EXPECT_EQ(entry.Shown, 0);
}

TEST_F(PlayerRankings, ScoutingLevelLimitsTheReport) {
    GameMode_SetKind(GAMEMODE_FRANCHISE);
    for (int t = 0; t < 2; ++t) GameMode_SetTeamAt(t, Roster_GetTeamByIndex(t));
    for (int i = 0; i < 6; ++i) g_ranking_facts[Player(i)].stats[123] = 10.0f + i;
    static int level = 4;
    FRANCHISE_RATING_SOURCES sources = {};
    sources.TeamStaffRating = [](const TEAMDATA*, int) { return static_cast<float>(level); };
    Franchise_SetRatingSources(&sources);
    Rankings_InitPlayerRankings();
    Rankings_SetScoutingTeam(Roster_GetTeamByIndex(1));
    EXPECT_EQ(Rankings_GetScoutingTeamIndex(), 1);
    EXPECT_EQ(Rankings_GetScoutingTeam(), Roster_GetTeamByIndex(1));
    EXPECT_EQ(Rankings_GetScoutingLevel(), 4);
    STAT_REPORT_ENTRY stat = {};
    Rankings_GetStatEntry(&stat, Player(5), 0);
    EXPECT_EQ(stat.Qualified, 1);
    EXPECT_EQ(stat.Per36, 0);  // level 4 does not show per-36 values
    EXPECT_EQ(stat.TiersShown, 1);
    level = 1;
    stat = {};
    Rankings_MarkStatRankingsDirty();
    Rankings_GetStatEntry(&stat, Player(5), 0);
    EXPECT_EQ(stat.TiersShown, 0);

    // Level 1 lists one strength only.
    for (int i = 0; i < 6; ++i) g_ranking_facts[Player(i)].composite = 20;
    g_ranking_facts[Player(5)].composite = 95;
    Rankings_MarkPlayerRankingsDirty();
    RATING_REPORT_ENTRY entry = {};
    Rankings_GetStrengthOrWeakness(&entry, Player(5), 0, 0);
    EXPECT_EQ(entry.Shown, 1);
    EXPECT_EQ(entry.ValueShown, 0);
    Rankings_GetStrengthOrWeakness(&entry, Player(5), 0, 1);
    EXPECT_EQ(entry.Shown, 0);

    Rankings_SetScoutingTeam(nullptr);
    EXPECT_EQ(Rankings_GetScoutingLevel(), 12);
    Rankings_GetStrengthOrWeakness(&entry, Player(5), 0, 1);
    EXPECT_EQ(entry.Shown, 1);
    Franchise_SetRatingSources(nullptr);
    GameMode_SetKind(GAMEMODE_NOGAME);
}

TEST_F(PlayerRankings, UnrankedPlayerReportsNothing) {
    Rankings_InitPlayerRankings();
    RATING_REPORT_ENTRY entry = {};
    entry.Shown = 1;
    Rankings_GetRatingEntry(&entry, Player(7), 0);
    EXPECT_EQ(entry.Shown, 0);
    STAT_REPORT_ENTRY stat = {};
    stat.Qualified = 1;
    Rankings_GetStatEntry(&stat, Player(7), 0);
    EXPECT_EQ(stat.Qualified, 0);
    Rankings_GetRatingEntry(nullptr, Player(0), 0);  // nothing happens
}

TEST(PlayerRankingCapacity, FullRosterKindRanksTheFirst3072FlaggedPlayers) {
    RosterImageBuilder builder;
    builder.Reserve(ROSTER_TABLE_PLAYERS, RANKING_CAPACITY + 5);
    ASSERT_NE(builder.Build(), nullptr);
    Roster_Bind(builder.GetImage());
    GAMEMODE_DATA mode = {};
    GameMode_BindData(&mode);
    GameMode_Reset();
    GameMode_SetKind(GAMEMODE_CARDSQUADMODE);
    for (uint32_t i = 0; i < Roster_GetPlayerCount(); ++i)
        Player_SetInFullRosterRanking(Roster_GetPlayerByIndex(i), true);
    Rankings_InitPlayerRankings();
    EXPECT_EQ(Rankings_GetRankedCount(), RANKING_CAPACITY);
    EXPECT_EQ(Roster_GetPlayerByIndex(RANKING_CAPACITY - 1)->RankingSlot, RANKING_CAPACITY - 1);
    EXPECT_EQ(Roster_GetPlayerByIndex(RANKING_CAPACITY)->RankingSlot, 0xFFFF);
    Rankings_ReleasePlayerRankings();
    GameMode_SetKind(GAMEMODE_NOGAME);
    Roster_Bind(nullptr);
    GameMode_BindData(nullptr);
}

// Thirty teams of one player each, in the franchise's team table.
class TeamRankings : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_PLAYERS, 30);
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 30);
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
        GameMode_SetKind(GAMEMODE_FRANCHISE);
        for (int t = 0; t < 30; ++t) {
            GameMode_SetTeamAt(t, Team(t));
            Team(t)->Roster[0] = Roster_GetPlayerByIndex(t);
            Team(t)->RosterCount = 1;
            g_ranking_facts[Roster_GetPlayerByIndex(t)].composite = 50;
        }
        Stat_SetSources(RankingTeamStat, RankingPlayerStat);
        Rating_SetCompositeEvaluator(Composite);
        Rankings_MarkTeamRankingsDirty();
    }
    void TearDown() override {
        Rankings_SetScoutingTeamIndex(-1);
        Franchise_SetRatingSources(nullptr);
        Stat_SetSources(nullptr, nullptr);
        Rating_SetCompositeEvaluator(nullptr);
        g_ranking_facts.clear();
        g_team_stats.clear();
        GameMode_SetKind(GAMEMODE_NOGAME);
        Roster_Bind(nullptr);
        GameMode_BindData(nullptr);
    }
    TEAMDATA* Team(int i) { return Roster_GetTeamByIndex(i); }
    std::unique_ptr<RosterImageBuilder> m_Builder;
    GAMEMODE_DATA m_Mode = {};
};

TEST_F(TeamRankings, StatRanksShareTiesAndLowFirstStatsRankTeamsWithoutGamesFirst) {
    for (int t = 0; t < 30; ++t) {
        g_team_stats[Team(t)][123] = 100.0f - t;
        g_team_stats[Team(t)][224] = 50.0f + t;
    }
    g_team_stats[Team(1)][123] = 100.0f;  // ties team 0
    g_team_stats[Team(29)][RANKING_STAT_GAMES] = 0.0f;
    Rankings_RefreshTeamRankings(0);
    EXPECT_EQ(Rankings_GetTeamStatRank(1, 0), 1);
    EXPECT_EQ(Rankings_GetTeamStatRank(1, 1), 1);
    EXPECT_EQ(Rankings_GetTeamStatRank(1, 2), 3);
    EXPECT_EQ(Rankings_GetTeamStatRank(1, 29), 30);  // no games: value 0
    EXPECT_EQ(Rankings_GetTeamStatRank(2, 29), 1);   // ... which ranks first when low is best
    EXPECT_EQ(Rankings_GetTeamStatRank(2, 0), 2);

    TEAM_STAT_REPORT_ENTRY entry = {};
    Rankings_GetTeamStatEntry(&entry, Team(2), 1);
    EXPECT_EQ(entry.Shown, 1);
    EXPECT_EQ(entry.Rank, 3);
    EXPECT_EQ(entry.RankTier, 5);
    EXPECT_FLOAT_EQ(entry.FirstValue, 98.0f);
    Rankings_GetTeamStatEntry(&entry, Team(2), 0);
    EXPECT_EQ(entry.Shown, 0);  // index 0 is no stat
}

TEST_F(TeamRankings, RatingTierOfTheEighthTeam) {
    for (int t = 0; t < 7; ++t) g_ranking_facts[Roster_GetPlayerByIndex(t)].composite = 95;
    g_ranking_facts[Roster_GetPlayerByIndex(7)].composite = 80.3f;
    EXPECT_EQ(Rankings_ScaleTeamRating(Team(7), 0), 88);
    EXPECT_EQ(Rankings_ScaleTeamRating(Team(0), 0), 99);
    EXPECT_EQ(Rankings_ScaleTeamRating(Team(8), 0), 25);
    Rankings_RebuildTeamRankings();
    EXPECT_EQ(Rankings_GetTeamRatingTier(0, 7), 3);
    EXPECT_EQ(Rankings_GetTeamRatingTier(0, 0), 5);

    RATING_REPORT_ENTRY entry = {};
    Rankings_GetTeamRatingEntry(&entry, Team(7), 0);
    EXPECT_EQ(entry.Shown, 1);
    EXPECT_FLOAT_EQ(entry.Value, 88.0f);
    EXPECT_EQ(entry.LeagueTier, 3);
    // Its best row is a rating whose scale reaches 99 (rating 6: 54-70).
    Rankings_GetTeamStrengthOrWeakness(&entry, Team(7), 0, 0);
    EXPECT_EQ(entry.Shown, 1);
    EXPECT_EQ(entry.LeagueTier, 5);
    EXPECT_FLOAT_EQ(entry.Value, 99.0f);
    // The 9th-30th teams share rank 9 (rank tier 3); their lowest rating has
    // value tier 0, pulled up to 1: still a weakness.
    Rankings_GetTeamStrengthOrWeakness(&entry, Team(8), 1, 0);
    EXPECT_EQ(entry.Shown, 1);
    EXPECT_EQ(entry.LeagueTier, 1);
    Rankings_GetTeamStrengthOrWeakness(&entry, Team(0), 1, 0);  // tier 5 everywhere: no weakness
    EXPECT_EQ(entry.Shown, 0);
    Rankings_GetTeamRatingEntry(&entry, Team(7), 5);
    EXPECT_EQ(entry.RatingIndex, 5);
    EXPECT_EQ(entry.Shown, 1);
}

TEST_F(TeamRankings, ScoutingLevelTwoReportsOneStrength) {
    for (int t = 0; t < 7; ++t) g_ranking_facts[Roster_GetPlayerByIndex(t)].composite = 95;
    FRANCHISE_RATING_SOURCES sources = {};
    sources.TeamStaffRating = [](const TEAMDATA*, int) { return 2.0f; };
    Franchise_SetRatingSources(&sources);
    Rankings_SetScoutingTeamIndex(3);
    EXPECT_EQ(Rankings_GetScoutingLevel(), 2);
    RATING_REPORT_ENTRY entry = {};
    Rankings_GetTeamStrengthOrWeakness(&entry, Team(0), 0, 0);
    EXPECT_EQ(entry.Shown, 1);
    EXPECT_EQ(entry.ValueShown, 0);  // level 2 hides rating values
    Rankings_GetTeamStrengthOrWeakness(&entry, Team(0), 0, 1);
    EXPECT_EQ(entry.Shown, 0);
}

// Team A's edge in measure i is i for team 0 against anyone, and 28 - i for
// every other pair; each team's players must be marked while it is analysed.
int g_evaluations = 0;
float Edge(const TEAMDATA* a, const TEAMDATA*, int measure) {
    ++g_evaluations;
    EXPECT_EQ((a->Roster[0]->CareerWord >> 10) & 3u, 0u);
    return a->TeamId == 0 ? static_cast<float>(measure) : static_cast<float>(28 - measure);
}

TEST_F(TeamRankings, MatchupKeysTakeTheBestMeasureOfEachGroup) {
    for (int t = 0; t < 30; ++t) Team(t)->TeamId = static_cast<uint16_t>(t);
    Coaching_SetMatchupEvaluator(Edge);
    MATCHUP_KEY key = {-1, 0.0f};
    // Group 0 holds measures 1-9, group 1 10-12, group 5 22-24.
    Rankings_GetMatchupKey(&key, Team(0), Team(1), 0);
    EXPECT_EQ(key.KeyType, 5);  // measure 9
    EXPECT_FLOAT_EQ(key.Value, 9.0f);
    Rankings_GetMatchupKey(&key, Team(0), Team(1), 5);
    EXPECT_EQ(key.KeyType, 19);  // measure 24
    EXPECT_EQ((Team(1)->Roster[0]->CareerWord >> 10) & 3u, 2u);
    const int evaluations = g_evaluations;
    Rankings_GetMatchupKey(&key, Team(0), Team(1), 1);  // cached
    EXPECT_EQ(g_evaluations, evaluations);
    EXPECT_EQ(key.KeyType, 9);  // measure 12
    // The other order is another pair: rebuilt, lowest measures win now.
    Rankings_GetMatchupKey(&key, Team(1), Team(0), 0);
    EXPECT_GT(g_evaluations, evaluations);
    EXPECT_EQ(key.KeyType, 5);  // measure 1
    EXPECT_FLOAT_EQ(key.Value, 27.0f);
    key = {-1, 0.0f};
    Rankings_GetMatchupKey(&key, Team(1), Team(0), 6);
    EXPECT_EQ(key.KeyType, -1);
    Coaching_SetMatchupEvaluator(nullptr);
}

TEST_F(TeamRankings, FavouredTeamByListPositionAndHomeCourt) {
    EXPECT_EQ(Rankings_GetFavouredTeam(Team(3), Team(5)), Team(3));
    EXPECT_EQ(Rankings_GetFavouredTeam(Team(5), Team(3)), Team(3));
    EXPECT_EQ(Rankings_GetFavouredTeam(Team(3), Team(3)), nullptr);
    EXPECT_EQ(Rankings_GetFavouredTeam(nullptr, Team(3)), nullptr);
    // Their next meeting is at team 5's arena: 5 - 5 = 0 beats 3.
    for (int t : {3, 5, 9}) Team(t)->TeamId = static_cast<uint16_t>(t);
    Roster_MarkTeamIdsDirty(Team(3));
    TEST_SEASON season;
    season.AddGame(Date_Make(2015, 0, 5, 19, 0), Team(3), Team(9));
    season.AddGame(Date_Make(2015, 0, 6, 19, 0), Team(5), Team(3));
    EXPECT_EQ(Rankings_GetFavouredTeam(Team(3), Team(5)), Team(5));
}

}  // namespace
