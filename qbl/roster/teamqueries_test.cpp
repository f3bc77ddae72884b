#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>

#include "qbl/roster/roster_testing.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/teamqueries.h"
#include "qbl/roster/teamratings.h"
#include "qbl/roster/tradehistory.h"

namespace {

TEST(TeamMembership, ByIdAndByRecord) {
    PLAYERDATA a = BlankPlayer(), b = BlankPlayer(), copy = BlankPlayer();
    a.PlayerId = 7;
    b.PlayerId = 9;
    copy.PlayerId = 7;
    TEAMDATA team = BlankRecord<TEAMDATA>();
    team.Roster[0] = &a;
    team.Roster[1] = &b;
    team.RosterCount = 1;  // b sits beyond the count
    EXPECT_TRUE(Team_HasPlayerId(&team, 7));
    EXPECT_FALSE(Team_HasPlayerId(&team, 9));
    EXPECT_TRUE(Team_HasPlayer(&team, &copy));
    EXPECT_FALSE(Team_ContainsPlayer(&team, &copy));
    EXPECT_TRUE(Team_ContainsPlayer(&team, &a));
    EXPECT_FALSE(Team_HasPlayer(&team, nullptr));
    EXPECT_FALSE(Team_HasPlayerId(nullptr, 7));
}

TEST(TeamMembership, HoldingTeamIsFoundAmongTheRosterTeams) {
    RosterImageBuilder builder;
    builder.Reserve(ROSTER_TABLE_TEAMS, 3);
    ASSERT_NE(builder.Build(), nullptr);
    Roster_Bind(builder.GetImage());
    PLAYERDATA player = BlankPlayer();
    player.PlayerId = 44;
    Roster_GetTeamByIndex(2)->Roster[0] = &player;
    Roster_GetTeamByIndex(2)->RosterCount = 1;
    EXPECT_EQ(Roster_FindTeamHoldingPlayer(&player), Roster_GetTeamByIndex(2));
    player.PlayerId = 45;
    PLAYERDATA other = BlankPlayer();
    other.PlayerId = 44;
    EXPECT_EQ(Roster_FindTeamHoldingPlayer(&other), nullptr);
    Roster_Bind(nullptr);
}

std::map<const TEAMDATA*, std::array<int, 3>> g_ratings;
// Ratings listed as key A, key B, overall.
int Ratings(const TEAMDATA* team, int kind, int) {
    const size_t column = kind == TEAM_RATING_KEY_A ? 0 : kind == TEAM_RATING_KEY_B ? 1 : 2;
    return g_ratings[team][column];
}

TEST(TeamRanking, TiesBreakOnTheSumThenTheTeamId) {
    TEAMDATA teams[4] = {BlankRecord<TEAMDATA>(), BlankRecord<TEAMDATA>(), BlankRecord<TEAMDATA>(),
                         BlankRecord<TEAMDATA>()};
    const int ids[4] = {12, 11, 10, 13};
    const std::array<int, 3> ratings[4] = {{80, 70, 75}, {80, 72, 75}, {80, 72, 75}, {60, 90, 50}};
    TEAM_RANK_ENTRY entries[4] = {};
    for (int i = 0; i < 4; ++i) {
        teams[i].TeamId = static_cast<uint16_t>(ids[i]);
        g_ratings[&teams[i]] = ratings[i];
        entries[i].Team = &teams[i];
    }
    TeamRating_SetSource(Ratings);
    ASSERT_TRUE(Team_RankByRatings(entries, 4));
    // Key A: 1 and 2 tie with the higher sum; 2 has the lower id.
    EXPECT_EQ(entries[2].Values[0], 0);
    EXPECT_EQ(entries[1].Values[0], 1);
    EXPECT_EQ(entries[0].Values[0], 2);
    EXPECT_EQ(entries[3].Values[0], 3);
    EXPECT_EQ(entries[3].Values[1], 0);  // key B
    EXPECT_EQ(entries[3].Values[2], 3);  // overall

    TEAM_RANK_ENTRY many[31] = {};
    for (TEAM_RANK_ENTRY& entry : many) entry.Team = &teams[0];
    EXPECT_FALSE(Team_RankByRatings(many, 31));
    entries[1].Team = nullptr;
    EXPECT_FALSE(Team_RankByRatings(entries, 4));
    TeamRating_SetSource(nullptr);
    g_ratings.clear();
}

TEST(TradeHistoryMoves, IdsAreHeldToTheirFields) {
    TRADE_HISTORY_DATA record = {};
    EXPECT_FALSE(TradeHistory_IsUsed(&record));
    EXPECT_FALSE(TradeHistory_IsUsed(nullptr));
    PLAYERDATA player = BlankPlayer();
    player.PlayerId = 9000;
    TEAMDATA team = BlankRecord<TEAMDATA>();
    team.TeamId = 21;
    record.Moves[0].PlayerWord = 0xC000;  // the two high bits stay
    TradeHistory_SetSlot(&record, 0, 0x1B, &player, &team, 7);
    EXPECT_EQ(TradeHistory_GetPlayerId(&record, 0), 8191);
    EXPECT_EQ(record.Moves[0].PlayerWord & 0xC000, 0xC000);
    EXPECT_EQ(TradeHistory_GetPickTeamId(&record, 0), 21);
    EXPECT_EQ(TradeHistory_GetValue4(&record, 0), 0xB);
    EXPECT_EQ(TradeHistory_GetValue2(&record, 0), 3);
    EXPECT_EQ(record.Moves[0].KindWord & 0x3Fu, (0xBu << 2) | 3u);
    TradeHistory_SetSlot(&record, 1, 1, nullptr, nullptr, 1);
    EXPECT_EQ(TradeHistory_GetPlayerId(&record, 1), -1);
    EXPECT_EQ(TradeHistory_GetPickTeamId(&record, 1), -1);

    TradeHistory_SetSlot(&record, 11, 0xA, &player, &team, 2);
    EXPECT_EQ(record.Moves[11].KindWord & 0x3Fu, 0xAu | (2u << 4));
    TradeHistory_SetSlot(&record, 12, 1, &player, &team, 1);  // no such move: nothing

    team.TeamId = 0x5000;
    TradeHistory_SetGivingTeam(&record, 3, &team);
    TradeHistory_SetReceivingTeam(&record, 3, &team);
    EXPECT_EQ(TradeHistory_GetGivingTeamId(&record, 3), 0x3FFF);
    EXPECT_EQ(TradeHistory_GetReceivingTeamId(&record, 3), 0x3FFF);
    record.Date = 5;
    EXPECT_TRUE(TradeHistory_IsUsed(&record));
}

}  // namespace
