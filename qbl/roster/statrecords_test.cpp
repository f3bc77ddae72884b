#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/statrecords.h"

namespace {

TEST(PlayerStatFields, SaturationGroupsAndSignedField) {
    PLAYERSTATDATA record = {};
    PlayerStat_SetField(&record, 0, 300);
    EXPECT_EQ(PlayerStat_GetField(&record, 0), 127u);
    PlayerStat_SetField(&record, 2, 0xFFFFFFFFu);  // a negative value saturates too
    EXPECT_EQ(PlayerStat_GetField(&record, 2), 8191u);
    EXPECT_EQ(PlayerStat_GetField(&record, 1), 0u);
    PlayerStat_SetField(&record, 11, 70000);
    EXPECT_EQ(PlayerStat_GetField(&record, 11), 0xFFFFu);

    PlayerStat_SetField(&record, 25, 5);
    EXPECT_EQ(PlayerStat_GetField(&record, 25), 1u);
    EXPECT_EQ(PlayerStat_GetField(&record, 24), 0u);
    EXPECT_EQ(PlayerStat_GetField(&record, 26), 0u);
    PlayerStat_SetField(&record, 26, 1);
    EXPECT_EQ(PlayerStat_GetField(&record, 25), 0u);
    EXPECT_EQ(PlayerStat_GetField(&record, 26), 1u);

    PlayerStat_SetField(&record, 18, static_cast<uint32_t>(-3));
    EXPECT_EQ(static_cast<int32_t>(PlayerStat_GetField(&record, 18)), -3);
    PlayerStat_SetField(&record, 17, 0x12345);
    EXPECT_EQ(PlayerStat_GetField(&record, 17), 0x2345u);
    EXPECT_EQ(static_cast<int32_t>(PlayerStat_GetField(&record, 18)), -3);
    PlayerStat_SetField(&record, 32, 9);
    EXPECT_EQ(PlayerStat_GetField(&record, 32), 1u);
    EXPECT_EQ(PlayerStat_GetField(&record, 16), 0u);
    EXPECT_EQ(PlayerStat_GetField(&record, 33), 0u);
    EXPECT_EQ(PlayerStat_GetField(&record, 34), 0xFFFFFFFFu);
}

TEST(TeamStatFields, ComputedFieldsAndSlots) {
    TEAMSTATDATA record = {};
    record.Bytes[0] = 50;
    record.Bytes[1] = 32;
    record.Bytes[10] = 40;  // field 5
    record.Bytes[14] = 15;  // field 7
    EXPECT_EQ(TeamStat_GetField(&record, 28), 82);
    EXPECT_EQ(TeamStat_GetField(&record, 26), 25);
    EXPECT_EQ(Team_GetStatSlot(3, 1), 7);
    EXPECT_EQ(Team_GetStatSlot(-1, 0), -1);
}

class StatPools : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_PLAYERS, 4);
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 2);
        m_Builder->Reserve(ROSTER_TABLE_COACHES, 2);
        m_Builder->Reserve(ROSTER_TABLE_PLAYER_STATS, 6);
        m_Builder->Reserve(ROSTER_TABLE_TEAM_STATS, 5);
        m_Builder->Reserve(ROSTER_TABLE_COACH_STATS, 3);
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
        for (uint32_t i = 0; i < Roster_GetPlayerCount(); ++i)
            for (int16_t& index : Roster_GetPlayerByIndex(i)->StatRecordIndex) index = -1;
        for (uint32_t i = 0; i < Roster_GetTeamCount(); ++i)
            for (int16_t& index : Roster_GetTeamByIndex(i)->StatRecordIndex) index = -1;
        for (uint32_t i = 0; i < Roster_GetCoachCount(); ++i)
            for (int slot = 0; slot < COACH_STAT_SLOTS; ++slot) Coach_SetStatIndex(Roster_GetCoachByIndex(i), slot, -1);
    }
    void TearDown() override {
        Roster_Bind(nullptr);
        Roster_ResetStatsMode();
        GameMode_BindData(nullptr);
    }
    PLAYERDATA* Player(int i) { return Roster_GetPlayerByIndex(i); }
    std::unique_ptr<RosterImageBuilder> m_Builder;
    GAMEMODE_DATA m_Mode = {};
};

TEST_F(StatPools, RebuildKeepsRecordsInUseAndHandsOutTheHighestFree) {
    PLAYERDATA* owner = Player(0);
    Player_SetInUse(owner, true);
    owner->StatRecordIndex[0] = 5;
    owner->StatRecordIndex[PLAYER_PLAYOFF_STAT_SLOT] = 4;
    Player(1)->StatRecordIndex[3] = 2;  // not in use: loses the record
    Roster_RebuildPlayerStatFreeList();
    EXPECT_EQ(Franchise_GetStatFreeList(FRANCHISE_POOL_PLAYER)->Count, 4);
    EXPECT_EQ(Player(1)->StatRecordIndex[3], -1);
    EXPECT_EQ(Roster_AllocPlayerStatRecord(), 3);  // 4 (the playoff record) and 5 stay with the owner
    EXPECT_EQ(Franchise_GetStatFreeList(FRANCHISE_POOL_PLAYER)->LowWater, 3);
}

TEST_F(StatPools, ExhaustedPoolWithoutHistoryDropsTheWrite) {
    Roster_RebuildPlayerStatFreeList();
    Franchise_GetStatFreeList(FRANCHISE_POOL_PLAYER)->Count = 0;
    EXPECT_EQ(Roster_AllocPlayerStatRecord(), -1);
    EXPECT_FALSE(Player_SetCurrentStat(Player(0), nullptr, 1, 5));
    for (int16_t index : Player(0)->StatRecordIndex) EXPECT_EQ(index, -1);
}

TEST_F(StatPools, ExhaustedPoolStealsTheOldestComputerHistory) {
    TEAMDATA* team = Roster_GetTeamByIndex(0);
    team->Roster[0] = Player(2);
    team->RosterCount = 1;
    Player_SetInUse(Player(2), true);
    Player(2)->StatRecordIndex[7] = 1;
    Player(2)->StatRecordIndex[12] = 4;
    Roster_RebuildPlayerStatFreeList();
    Franchise_GetStatFreeList(FRANCHISE_POOL_PLAYER)->Count = 0;
    EXPECT_EQ(Roster_AllocPlayerStatRecord(), 4);
    EXPECT_EQ(Player(2)->StatRecordIndex[12], -1);
    EXPECT_EQ(Player(2)->StatRecordIndex[7], 1);
}

TEST_F(StatPools, CurrentStatTakesARecordAndTracksTheTeams) {
    Roster_RebuildPlayerStatFreeList();
    TEAMDATA* a = Roster_GetTeamByIndex(0);
    TEAMDATA* b = Roster_GetTeamByIndex(1);
    TEAMDATA c = {};
    EXPECT_TRUE(Player_AddCurrentStat(Player(0), a, 1, 12));
    EXPECT_TRUE(Player_AddCurrentStat(Player(0), b, 1, 3));
    EXPECT_EQ(Player_GetCurrentStat(Player(0), 1), 15u);
    EXPECT_EQ(Player_GetSeasonTeam(Player(0), 0, 0, 0), a);
    EXPECT_EQ(Player_GetSeasonTeam(Player(0), 1, 0, 0), b);
    Player_AddCurrentStat(Player(0), &c, 1, 1);
    EXPECT_EQ(Player_GetSeasonTeam(Player(0), 1, 0, 0), &c);
    Roster_PushPlayoffStatsMode();
    EXPECT_EQ(Player_GetSeasonStat(Player(0), 1, 1), 0u);
    EXPECT_EQ(Player_GetCurrentStat(Player(0), 1), 0u);  // the playoff record is empty
}

TEST_F(StatPools, TeamWritesTakeRecordsAndRefuseUnknownFields) {
    Roster_RebuildTeamStatFreeList();
    TEAMDATA* team = Roster_GetTeamByIndex(0);
    EXPECT_TRUE(Team_AddCurrentStat(team, 0, 3));
    EXPECT_EQ(Team_GetCurrentStatField(team, 0), 3);
    EXPECT_EQ(team->StatRecordIndex[0], 4);
    EXPECT_FALSE(Team_SetSeasonStatField(team, 26, 1, 0, 0));
    EXPECT_FALSE(Team_SetSeasonStatField(team, 1, 1, -1, 0));
    EXPECT_EQ(Team_GetSeasonStatField(team, 0, -1, 0), -1);
    Franchise_GetStatFreeList(FRANCHISE_POOL_TEAM)->Count = 0;
    EXPECT_FALSE(Team_SetSeasonStatField(team, 1, 1, 1, 0));
    EXPECT_EQ(team->StatRecordIndex[2], -1);
}

TEST_F(StatPools, TeamRolloverMovesSeasonZeroBack) {
    Roster_RebuildTeamStatFreeList();
    TEAMDATA* team = Roster_GetTeamByIndex(1);
    Team_SetSeasonStatField(team, 0, 40, 0, 0);
    Team_SetSeasonStatField(team, 0, 9, 1, 0);
    int old_season = team->StatRecordIndex[2];
    int before = Franchise_GetStatFreeList(FRANCHISE_POOL_TEAM)->Count;
    Roster_RollOverTeamStats();
    EXPECT_EQ(Team_GetSeasonStatField(team, 0, 1, 0), 40);
    EXPECT_EQ(team->StatRecordIndex[0], -1);
    // The old season-1 record went back; the season-0 playoff record was taken for the season-end values.
    EXPECT_EQ(Franchise_GetStatFreeList(FRANCHISE_POOL_TEAM)->Count, before);
    EXPECT_NE(team->StatRecordIndex[2], old_season);
}

TEST_F(StatPools, CoachRebuildDropsRecordsOfCoachesWithAStatus) {
    COACHDATA* employed = Roster_GetCoachByIndex(0);
    COACHDATA* released = Roster_GetCoachByIndex(1);
    Coach_SetStatIndex(employed, 0, 2);
    Coach_SetStatIndex(released, 0, 1);
    Bits_Set(&released->RoleWord, 28, 2, 1);
    Roster_RebuildCoachStatFreeList();
    EXPECT_EQ(Franchise_GetStatFreeList(FRANCHISE_POOL_COACH)->Count, 2);
    EXPECT_EQ(Coach_GetStatIndex(released, 0), -1);
    EXPECT_EQ(Roster_AllocCoachStatRecord(), 1);
}

TEST_F(StatPools, ValidIndexNeedsTheHighBitClear) {
    EXPECT_FALSE(Roster_IsValidPlayerStatIndex(0x8000));
    EXPECT_TRUE(Roster_IsValidPlayerStatIndex(5));
    EXPECT_FALSE(Roster_IsValidPlayerStatIndex(6));
}

}  // namespace
