#include "common/stat/statrank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#include "common/conversation/gamestate.h"
#include "common/history/history_hooks.h"
#include "common/main/displayframetime.h"
#include "common/stat/statquery.h"
#include "common/stat/statrank_storage.h"
#include "common/stat/statranktask.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"

namespace {

constexpr int kPointsPerGame = 3;     // ranked stat 123, descending
constexpr int kTurnoversPerGame = 5;  // ranked stat 127, ascending
constexpr int kSeasonRankScope = 0;   // scope 20

std::map<const PLAYERDATA*, float> g_rank_player_values;
std::map<const TEAMDATA*, float> g_rank_team_values;

float RankPlayerValue(const PLAYERDATA* player, int, int) {
    auto it = g_rank_player_values.find(player);
    return it == g_rank_player_values.end() ? 0.0f : it->second;
}
float RankTeamValue(const TEAMDATA* team, int, int) {
    auto it = g_rank_team_values.find(team);
    return it == g_rank_team_values.end() ? 0.0f : it->second;
}

// Thirty teams in six divisions, two players each (positions 0 and 2).
class StatRanks : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_PLAYERS, 60);
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 30);
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
        for (int t = 0; t < 30; ++t) {
            TEAMDATA* team = Team(t);
            Team_SetDivision(team, t / 5);
            team->TeamId = static_cast<uint16_t>(t + 1);
            for (int i = 0; i < 2; ++i) {
                PLAYERDATA* player = Player(t * 2 + i);
                player->PlayerId = static_cast<uint16_t>(1000 + t * 2 + i);
                player->Team = team;
                Player_SetPosition(player, i == 0 ? 0 : 2);
                team->Roster[i] = player;
            }
            team->RosterCount = 2;
        }
        Stat_SetSources(RankTeamValue, RankPlayerValue);
        StatRank_ResetForLeaders();
    }
    void TearDown() override {
        WaitForTask();
        GameType_SetOnline(false);
        Main_SetDisplayFrameTimeOverride(0.0f);
        StatRank_ResetForLeaders();
        Stat_SetSources(nullptr, nullptr);
        g_rank_player_values.clear();
        g_rank_team_values.clear();
        GameMode_BindData(nullptr);
        Roster_Bind(nullptr);
    }
    PLAYERDATA* Player(int i) { return Roster_GetPlayerByIndex(i); }
    // A league where every team and player has a value of every stat.
    void FillValues() {
        for (int t = 0; t < 30; ++t) g_rank_team_values[Team(t)] = static_cast<float>(80 + (t * 7) % 30);
        for (int i = 0; i < 60; ++i) g_rank_player_values[Player(i)] = static_cast<float>(1 + (i * 11) % 37);
    }
    static void WaitForTask() {
        for (int i = 0; i < 20000 && StatRank_IsTaskRunning(); ++i) {
            StatRank_Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The boards of every ranked stat and rank scope, to compare builds.
    static std::vector<uint32_t> Boards() {
        std::vector<uint32_t> words;
        for (int c = 0; c < STAT_RANK_CATEGORIES; ++c) {
            const STAT_RANK_CATEGORY& record = StatRankStorage_Category(c);
            const auto* begin = reinterpret_cast<const uint32_t*>(&record);
            words.insert(words.end(), begin, begin + offsetof(STAT_RANK_CATEGORY, State) / sizeof(uint32_t));
            words.push_back(record.State);
        }
        return words;
    }
    TEAMDATA* Team(int t) { return Roster_GetTeamByIndex(t); }

    std::unique_ptr<RosterImageBuilder> m_Builder;
    GAMEMODE_DATA m_Mode = {};
};

TEST_F(StatRanks, EqualKeysShareTheBetterRankInInsertionOrder) {
    uint32_t list[STAT_RANK_PLAYER_PLACES] = {};
    StatRank_InsertPlayer(list, STAT_RANK_PLAYER_PLACES, kPointsPerGame, Player(0), 20.0f);
    StatRank_InsertPlayer(list, STAT_RANK_PLAYER_PLACES, kPointsPerGame, Player(1), 25.0f);
    StatRank_InsertPlayer(list, STAT_RANK_PLAYER_PLACES, kPointsPerGame, Player(2), 25.0f);
    StatRank_InsertPlayer(list, STAT_RANK_PLAYER_PLACES, kPointsPerGame, Player(1), 40.0f);  // listed once
    EXPECT_EQ(StatRank_FindPlayerRank(list, STAT_RANK_PLAYER_PLACES, Player(1)), 1);
    EXPECT_EQ(StatRank_FindPlayerRank(list, STAT_RANK_PLAYER_PLACES, Player(2)), 1);
    EXPECT_EQ(StatRank_FindPlayerRank(list, STAT_RANK_PLAYER_PLACES, Player(0)), 3);
    EXPECT_EQ(StatRank_FindPlayerRank(list, STAT_RANK_PLAYER_PLACES, Player(3)), 0);
    EXPECT_EQ(list[0] & 0xFFFu, Roster_GetPlayerIndex(Player(1)) + 1);
    EXPECT_EQ(list[1] & 0xFFFu, Roster_GetPlayerIndex(Player(2)) + 1);
}

TEST_F(StatRanks, AFullListDropsTheWorstAndRefusesTheNotGoodEnough) {
    uint32_t list[2] = {};
    StatRank_InsertPlayer(list, 2, kTurnoversPerGame, Player(0), 3.0f);
    StatRank_InsertPlayer(list, 2, kTurnoversPerGame, Player(1), 1.0f);
    StatRank_InsertPlayer(list, 2, kTurnoversPerGame, Player(2), 2.0f);
    StatRank_InsertPlayer(list, 2, kTurnoversPerGame, Player(3), 9.0f);
    EXPECT_EQ(StatRank_FindPlayerRank(list, 2, Player(1)), 1);
    EXPECT_EQ(StatRank_FindPlayerRank(list, 2, Player(2)), 2);
    EXPECT_EQ(StatRank_FindPlayerRank(list, 2, Player(0)), 0);
    EXPECT_EQ(StatRank_FindPlayerRank(list, 2, Player(3)), 0);
}

TEST_F(StatRanks, TeamsWithoutAValueAreListedOnlyForAscendingStats) {
    uint32_t list[STAT_RANK_TEAM_PLACES] = {};
    StatRank_InsertTeam(list, STAT_RANK_TEAM_PLACES, kPointsPerGame, Team(0), 0.0f);
    EXPECT_EQ(list[0], 0u);
    StatRank_InsertTeam(list, STAT_RANK_TEAM_PLACES, kTurnoversPerGame, Team(0), 0.0f);
    EXPECT_EQ(StatRank_FindTeamRank(list, STAT_RANK_TEAM_PLACES, Team(0)), 1);
}

TEST_F(StatRanks, KeysFollowTheValueClass) {
    EXPECT_EQ(StatRank_QuantizeValue(60, 31.9f), 31);
    EXPECT_EQ(StatRank_QuantizeValue(145, 0.125f), 12);  // hundredths, ties to even
    EXPECT_EQ(StatRank_QuantizeValue(123, 12.3456f), 12346);
    EXPECT_EQ(StatRank_QuantizeValue(118, 0.5f), 8192);
    EXPECT_EQ(StatRank_QuantizeValue(123, 600000.0f), static_cast<int32_t>(524287.0f * 1000.0f));  // capped
    EXPECT_EQ(StatRank_QuantizeValue(60, 1e20f), INT32_MAX);
}

TEST_F(StatRanks, PlayersOfATeamWithoutAValueAreLeftOut) {
    g_rank_player_values[Player(0)] = 30.0f;
    g_rank_player_values[Player(2)] = 20.0f;
    g_rank_team_values[Team(1)] = 95.0f;
    StatRank_BuildCategoryScopeNow(kPointsPerGame, kSeasonRankScope);
    EXPECT_EQ(StatRank_GetPlayerAt(1, 0, kPointsPerGame, kSeasonRankScope, 0), Player(2));
    EXPECT_EQ(StatRank_GetPlayerAt(2, 0, kPointsPerGame, kSeasonRankScope, 0), nullptr);
}

TEST_F(StatRanks, TheLeadersBoardListsTheBestByValue) {
    for (int t = 0; t < 30; ++t) g_rank_team_values[Team(t)] = 100.0f;
    for (int i = 0; i < 60; ++i) g_rank_player_values[Player(i)] = static_cast<float>(i % 23);
    g_rank_player_values[Player(10)] = 30.0f;
    g_rank_player_values[Player(40)] = 30.0f;
    EXPECT_EQ(StatRank_GetPlayerAt(1, 0, kPointsPerGame, kSeasonRankScope, 0), nullptr);  // not built yet
    StatRank_BuildCategoryScopeNow(kPointsPerGame, kSeasonRankScope);
    ASSERT_TRUE(StatRank_IsCategoryReady(kPointsPerGame));
    EXPECT_EQ(StatRank_GetPlayerAt(1, 0, kPointsPerGame, kSeasonRankScope, 0), Player(10));
    EXPECT_EQ(StatRank_GetPlayerAt(2, 0, kPointsPerGame, kSeasonRankScope, 0), Player(40));
    EXPECT_EQ(StatRank_GetPlayerRank(Player(40), 0, kPointsPerGame, kSeasonRankScope, 0), 1);
    // Value 22 is held by players 22 and 45; both follow the two leaders.
    EXPECT_EQ(StatRank_GetPlayerRank(Player(22), 0, kPointsPerGame, kSeasonRankScope, 0), 3);
    EXPECT_EQ(StatRank_GetPlayerRank(Player(45), 0, kPointsPerGame, kSeasonRankScope, 0), 3);
    EXPECT_EQ(StatRank_GetPlayerAt(0, 0, kPointsPerGame, kSeasonRankScope, 0), nullptr);
    EXPECT_EQ(StatRank_GetPlayerAt(21, 0, kPointsPerGame, kSeasonRankScope, 0), nullptr);
    EXPECT_EQ(StatRank_GetPlayerRank(Player(10), 2, kPointsPerGame, kSeasonRankScope, 0), 0);
    // Player 10 (team 5, division 1) plays in conference 1; player 40 (team
    // 20, division 4) in conference 0.
    EXPECT_EQ(StatRank_GetPlayerAt(1, 2, kPointsPerGame, kSeasonRankScope, 0), Player(10));
    EXPECT_EQ(StatRank_GetPlayerAt(1, 1, kPointsPerGame, kSeasonRankScope, 0), Player(40));
    // Group 5 holds the centres (position 2): odd roster indices.
    EXPECT_EQ(StatRank_GetPlayerAt(1, 0, kPointsPerGame, kSeasonRankScope, 5), Player(45));
}

TEST_F(StatRanks, TeamBoardsByLeagueConferenceAndDivision) {
    for (int t = 0; t < 30; ++t) g_rank_team_values[Team(t)] = static_cast<float>(100 + t);
    g_rank_team_values[Team(28)] = 129.0f;
    StatRank_BuildCategoryScopeNow(kPointsPerGame, kSeasonRankScope);
    // Teams 28 and 29 tie; the one listed first keeps the first place.
    EXPECT_EQ(StatRank_GetTeamAt(1, 0, kPointsPerGame, kSeasonRankScope), Team(28));
    EXPECT_EQ(StatRank_GetTeamRank(Team(29), 0, kPointsPerGame, kSeasonRankScope), 1);
    EXPECT_EQ(StatRank_GetTeamPlace(Team(29), 0, kPointsPerGame, kSeasonRankScope), 2);
    EXPECT_TRUE(StatRank_IsTeamRankShared(Team(28), 0, kPointsPerGame, kSeasonRankScope));
    EXPECT_FALSE(StatRank_IsTeamRankShared(Team(27), 0, kPointsPerGame, kSeasonRankScope));
    EXPECT_EQ(StatRank_GetTeamRank(Team(27), 2, kPointsPerGame, kSeasonRankScope), 3);  // division 5
    EXPECT_EQ(StatRank_GetTeamRank(Team(14), 1, kPointsPerGame, kSeasonRankScope), 1);  // conference 1
    EXPECT_EQ(StatRank_GetTeamAt(1, 0, kPointsPerGame, 2), nullptr);  // no career team boards
}

TEST_F(StatRanks, ABoardBuiltForOneScopeCountsAsComplete) {
    g_rank_player_values[Player(3)] = 9.0f;
    g_rank_team_values[Team(1)] = 90.0f;
    StatRank_BuildCategoryScopeNow(kPointsPerGame, 1);
    EXPECT_TRUE(StatRank_IsCategoryReady(kPointsPerGame));
    StatRank_BuildCategoryScopeNow(kPointsPerGame, kSeasonRankScope);
    EXPECT_EQ(StatRank_GetPlayerAt(1, 0, kPointsPerGame, kSeasonRankScope, 0), nullptr);
    EXPECT_EQ(StatRank_GetPlayerAt(1, 0, kPointsPerGame, 1, 0), Player(3));
    StatRank_ResetForLeaders();
    EXPECT_FALSE(StatRank_HasLeader(0, kPointsPerGame, 1, 0));
}

TEST_F(StatRanks, CategoriesAndRankScopesLookUpBothWays) {
    EXPECT_EQ(StatRank_FindCategory(123), kPointsPerGame);
    EXPECT_EQ(StatRank_FindCategory(999), 0);
    EXPECT_EQ(StatRank_GetCategoryStat(kPointsPerGame), 123);
    EXPECT_EQ(StatRank_FindRankScope(48), 8);
    EXPECT_EQ(StatRank_GetRankScope(7), 12);
    EXPECT_EQ(StatRank_FindRankScope(22), 0);
}

TEST_F(StatRanks, SlicedBuildsResumeWhereTheyStopped) {
    FillValues();
    Main_SetDisplayFrameTimeOverride(10.0f);
    StatRank_ResetAtLoad();
    for (int i = 0; i < 10000 && !StatRank_IsComplete(); ++i) StatRank_Pump();
    ASSERT_TRUE(StatRank_IsComplete());
    const std::vector<uint32_t> whole = Boards();

    // Online games slice by work units: many pumps, the same boards.
    GameType_SetOnline(true);
    StatRank_ResetAtLoad();
    int pumps = 0;
    for (; pumps < 100000 && !StatRank_IsComplete(); ++pumps) StatRank_Pump();
    ASSERT_TRUE(StatRank_IsComplete());
    EXPECT_GT(pumps, 10);
    EXPECT_EQ(Boards(), whole);
    EXPECT_EQ(StatRank_GetPlayerAt(1, 0, kPointsPerGame, kSeasonRankScope, 0), Player(10));  // 1 + (10 x 11) % 37 = 37
}

TEST_F(StatRanks, TheTaskBuildsEveryBoardOnItsWorker) {
    FillValues();
    Main_SetDisplayFrameTimeOverride(10.0f);
    StatRank_ResetAtLoad();
    for (int i = 0; i < 10000 && !StatRank_IsComplete(); ++i) StatRank_Pump();
    const std::vector<uint32_t> sliced = Boards();

    StatRank_ResetForGame();
    EXPECT_EQ(StatRank_GetPhase(), 1);
    StatRank_Pump();
    WaitForTask();
    EXPECT_FALSE(StatRank_IsTaskRunning());
    EXPECT_TRUE(StatRank_IsComplete());
    EXPECT_FALSE(StatRank_IsTaskActive());
    EXPECT_EQ(Boards(), sliced);
}

std::atomic<int> g_rank_task_holds{0};
std::atomic<int> g_rank_task_waiting{0};
float HeldPlayerValue(const PLAYERDATA* player, int id, int scope) {
    g_rank_task_waiting.store(1);
    while (g_rank_task_holds.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return RankPlayerValue(player, id, scope);
}

TEST_F(StatRanks, AStopRequestLeavesNoHalfBuiltBoards) {
    FillValues();
    g_rank_task_holds.store(1);
    g_rank_task_waiting.store(0);
    Stat_SetSources(RankTeamValue, HeldPlayerValue);
    StatRank_ResetForGame();
    StatRank_Pump();
    ASSERT_TRUE(StatRank_IsTaskRunning());
    while (!g_rank_task_waiting.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(StatRank_IsTaskActive());
    StatRank_RequestStop();
    g_rank_task_holds.store(0);
    WaitForTask();
    EXPECT_EQ(StatRank_GetPhase(), 0);
    EXPECT_FALSE(StatRank_IsComplete());
    for (int c = 0; c < STAT_RANK_CATEGORIES; ++c) EXPECT_FALSE(StatRank_IsCategoryReady(c)) << c;
    EXPECT_EQ(StatRank_GetTeamAt(1, 0, 0, 0), nullptr);
}

TEST_F(StatRanks, RankQuestionsByLevel) {
    for (int t = 0; t < 30; ++t) g_rank_team_values[Team(t)] = static_cast<float>(100 + t);
    for (int i = 0; i < 60; ++i) g_rank_player_values[Player(i)] = static_cast<float>(i);
    Game_SetTeams(Team(3), Team(4));
    STAT_RANK_QUERY query{nullptr, Player(7), 1, kPointsPerGame, 0, 0};
    EXPECT_EQ(StatRank_Query(&query), 3);  // players 6-9: 9 and 8 lead
    query.Level = 0;
    EXPECT_EQ(StatRank_Query(&query), 1);  // ahead of player 6 in his team
    query = {Team(3), nullptr, 1, kPointsPerGame, 0, 0};
    EXPECT_EQ(StatRank_Query(&query), 2);  // 103 against 104
    query.Team = Team(4);
    EXPECT_EQ(StatRank_Query(&query), 1);
    query.Team = Team(5);
    EXPECT_EQ(StatRank_Query(&query), 0);  // not in the game
    StatRank_BuildCategoryScopeNow(kPointsPerGame, kSeasonRankScope);
    query = {Team(4), nullptr, 4, kPointsPerGame, 2, 0};
    EXPECT_EQ(StatRank_Query(&query), 26);
    query.Level = 2;
    EXPECT_EQ(StatRank_Query(&query), 1);  // best of division 0 (teams 0-4)
    query = {nullptr, Player(59), 4, kPointsPerGame, 2, 0};
    EXPECT_EQ(StatRank_Query(&query), 1);
    Game_SetTeams(nullptr, nullptr);
}

TEST_F(StatRanks, RanksWithinATeam) {
    g_rank_player_values[Player(4)] = 3.0f;
    g_rank_player_values[Player(5)] = 7.0f;
    EXPECT_EQ(StatRank_GetRankInTeam(Player(5), Team(2), kPointsPerGame, 20), 1);
    EXPECT_EQ(StatRank_GetRankInTeam(Player(4), Team(2), kPointsPerGame, 20), 2);
    EXPECT_EQ(StatRank_GetTeamPlayerAt(0, Team(2), kPointsPerGame, 20), Player(5));
}

}  // namespace
