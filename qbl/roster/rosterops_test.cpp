#include <gtest/gtest.h>

#include <memory>

#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/rosterops.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/roster_testing.h"

namespace {

class DraftPicks : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_PLAYERS, 1);
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 3);
        m_Builder->Reserve(ROSTER_TABLE_DRAFT_PICKS, DRAFT_YEARS * DRAFT_PICKS_PER_YEAR);
        m_Builder->Reserve(ROSTER_TABLE_TEAM_STATS, 4);
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
        for (int i = 0; i < DRAFT_YEARS * DRAFT_PICKS_PER_YEAR; ++i) DraftPick_SetNumber(Pick(i), i % 60);
    }
    void TearDown() override {
        GameMode_BindData(nullptr);
        Roster_Bind(nullptr);
        Roster_ResetStatsMode();
    }
    DRAFTPICKDATA* Pick(int i) { return static_cast<DRAFTPICKDATA*>(Roster_GetDraftPickByIndex(i)); }
    TEAMDATA* Team(int i) { return Roster_GetTeamByIndex(i); }

    std::unique_ptr<RosterImageBuilder> m_Builder;
    GAMEMODE_DATA m_Mode = {};
};

TEST_F(DraftPicks, NumbersSplitIntoRoundAndPick) {
    DRAFTPICKDATA pick = {};
    DraftPick_SetNumber(&pick, 45);
    EXPECT_EQ(DraftPick_GetRound(&pick), 1);
    EXPECT_EQ(DraftPick_GetPickInRound(&pick), 15);
    EXPECT_EQ(DraftPick_GetRoundNumber(&pick), 2);
    EXPECT_EQ(DraftPick_GetPickNumber(&pick), 16);
}

TEST_F(DraftPicks, YearsStartEverySixtyPicks) {
    EXPECT_EQ(Roster_GetDraftPick(0, 0), Pick(0));
    EXPECT_EQ(Roster_GetDraftPick(5, 2), Pick(125));
    EXPECT_EQ(Roster_GetDraftPick(-1, 2), nullptr);
    EXPECT_EQ(Roster_GetDraftPick(60, 5), nullptr);  // past the table
    EXPECT_EQ(Roster_GetDraftPickByRound(1, 4, 3), Pick(180 + 34));
    EXPECT_EQ(Roster_GetDraftPickByRound(0, -1, 1), Pick(59));
    EXPECT_EQ(Roster_GetDraftPickByRound(0, -1, 0), nullptr);

    Pick(60 + 30 + 7)->Issuer = Team(1);
    Pick(60 + 30 + 12)->Issuer = Team(1);
    Pick(60 + 3)->Issuer = Team(1);  // round 0: not looked at
    EXPECT_EQ(Roster_FindIssuedDraftPick(Team(1), 1, 1), Pick(97));
    EXPECT_EQ(Roster_FindIssuedDraftPick(Team(2), 1, 1), nullptr);
}

TEST_F(DraftPicks, OpenPicksCoverTheNextFourDrafts) {
    PLAYERDATA* chosen = Roster_GetPlayerByIndex(0);
    EXPECT_EQ(Team_GetOpenDraftPick(Team(1), 0), nullptr);
    Pick(3)->Owner = Team(1);
    Pick(70)->Owner = Team(1);
    Pick(71)->Owner = Team(1);
    Pick(71)->Player = chosen;  // used
    Pick(239)->Owner = Team(1);
    Pick(240)->Owner = Team(1);  // year 4: beyond the window
    EXPECT_EQ(Team_CountOpenDraftPicks(Team(1)), 3);
    EXPECT_EQ(Team_GetOpenDraftPick(Team(1), 0), Pick(3));
    EXPECT_EQ(Team_GetOpenDraftPick(Team(1), 1), Pick(70));
    EXPECT_EQ(Team_GetOpenDraftPick(Team(1), 2), Pick(239));
    EXPECT_EQ(Team_GetOpenDraftPick(Team(1), 3), nullptr);
    EXPECT_TRUE(DraftPick_HasPlayer(Pick(71)));
    EXPECT_FALSE(DraftPick_HasPlayer(Pick(70)));
}

TEST_F(DraftPicks, CopyCarriesTheTwoFlagsAndResetGoesBackToTheModeTeam) {
    DRAFTPICKDATA source = {Team(1), Team(2), Roster_GetPlayerByIndex(0), 0, 0};
    DraftPick_SetNumber(&source, 12);
    source.Word |= (1u << 13) | (1u << 14) | (1u << 10);
    DRAFTPICKDATA copy = {};
    DraftPick_SetNumber(&copy, 32);
    DraftPick_CopyFrom(&source, &copy);
    EXPECT_EQ(copy.Owner, Team(1));
    EXPECT_EQ(copy.Issuer, Team(2));
    EXPECT_EQ(copy.Player, source.Player);
    EXPECT_EQ(copy.Word, 32u | (1u << 13) | (1u << 14));

    // Pick 2 of its round goes back to the mode's team 2.
    DraftPick_Reset(&copy);
    EXPECT_EQ(copy.Owner, Team(2));
    EXPECT_EQ(copy.Issuer, Team(2));
    EXPECT_EQ(copy.Player, nullptr);
    EXPECT_EQ(copy.Word, 32u | (1u << 14));
}

TEST_F(DraftPicks, MinutesPerGameDefaultsToAFullGame) {
    TEAMDATA* team = Team(0);
    for (int16_t& index : team->StatRecordIndex) index = -1;
    Roster_RebuildTeamStatFreeList();
    EXPECT_FLOAT_EQ(Team_GetMinutesPerGame(team), 48.0f);
    Team_SetSeasonStatField(team, 0, 2, 0, 0);
    Team_SetSeasonStatField(team, 1, 2, 0, 0);
    Team_SetSeasonStatField(team, 19, 212, 0, 0);
    EXPECT_FLOAT_EQ(Team_GetMinutesPerGame(team), 53.0f);
    EXPECT_FLOAT_EQ(Team_GetLastSeasonMinutesPerGame(team), 48.0f);
    Team_SetSeasonStatField(team, 0, 1, 1, 0);
    Team_SetSeasonStatField(team, 19, 50, 1, 0);
    EXPECT_FLOAT_EQ(Team_GetLastSeasonMinutesPerGame(team), 50.0f);
}

TEST(StyleFields, EachFamilyKeepsItsOwnBits) {
    PLAYERDATA player = BlankPlayer();
    Player_SetStyleH(&player, 1, 0xFF);
    Player_SetStyleI(&player, 0, 0xFF);
    Player_SetStyleJ(&player, 3, 0xFF);
    EXPECT_EQ(Player_GetStyleH(&player, 1), 31);
    EXPECT_EQ(Player_GetStyleI(&player, 0), 63);
    EXPECT_EQ(Player_GetStyleJ(&player, 3), 127);
    EXPECT_EQ(Player_GetStyleH(&player, 0), 0);
    EXPECT_EQ(Player_GetStyleI(&player, 1), 0);
    uint32_t word2, word1, word4;
    memcpy(&word1, reinterpret_cast<uint8_t*>(&player) + 700, 4);
    memcpy(&word2, reinterpret_cast<uint8_t*>(&player) + 712, 4);
    memcpy(&word4, reinterpret_cast<uint8_t*>(&player) + 720, 4);
    EXPECT_EQ(word1, 63u << 26);
    EXPECT_EQ(word2, 31u << 25);
    EXPECT_EQ(word4, 127u);

    Player_SetStyleJ(&player, 4, 5);  // beyond the family: nothing
    EXPECT_EQ(Player_GetStyleJ(&player, 4), 0);
    EXPECT_EQ(Player_GetStyleH(nullptr, 0), 0);
    Player_SetStyleH(nullptr, 0, 1);
    EXPECT_TRUE(StyleB_IsExcludedValue(68));
    EXPECT_TRUE(StyleB_IsExcludedValue(74));
    EXPECT_FALSE(StyleB_IsExcludedValue(75));
    EXPECT_FALSE(StyleB_IsExcludedValue(67));
}

TEST(StyleFields, ResetPreviousTeams) {
    PLAYERDATA player = BlankPlayer();
    player.PreviousTeamUntil[2] = 99;
    Player_ResetPreviousTeams(&player);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(player.PreviousTeamId[i], 0xFFFF);
        EXPECT_EQ(player.PreviousTeamUntil[i], 0u);
    }
    Player_ResetPreviousTeams(nullptr);
}

TEST(RatingTables, AttributeMapsAndHudPositions) {
    EXPECT_EQ(Attribute_MapX(132), 132);
    EXPECT_EQ(Attribute_MapX(133), 135);
    EXPECT_EQ(Attribute_MapX(136), 133);
    EXPECT_EQ(Attribute_MapY(133), 136);
    EXPECT_EQ(Attribute_MapY(135), 133);
    EXPECT_TRUE(Attribute_IsMapXPrimary(136));
    EXPECT_TRUE(Attribute_IsMapXPrimary(133));
    EXPECT_FALSE(Attribute_IsMapXPrimary(134));
    EXPECT_EQ(Position_GetHudIndex(0), 5);
    EXPECT_EQ(Position_GetHudIndex(5), 4);
}

TEST(RatingTables, AdjustmentFactorsByKind) {
    struct Case { int kind; float a; int flag; float expected; } cases[] = {
        {1, 30, 0, 1.1f}, {1, 0, 0, 0.7f}, {1, 16.5f, 0, 0.9f},
        {2, 30, 0, 0.9f}, {2, 0, 0, 1.3f},
        {6, 0, 1, 0.6f}, {6, 0, 0, 1.0f}, {7, 0, 1, 1.3f}, {8, 0, 0, 0.75f}, {8, 0, 1, 1.0f}, {3, 50, 1, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Rating_GetAdjustmentFactor(c.kind, c.a, c.flag), c.expected) << c.kind << " " << c.a;
    EXPECT_FLOAT_EQ(Rating_GetWeightedPowerSum(1, 1, 1, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(Rating_GetWeightedPowerSum(1, 1, 1, 5.0f), 3.6f);
    EXPECT_FLOAT_EQ(Rating_GetWeightedPowerSum(1, 1, 1, -5.0f), 2.4f);
    EXPECT_TRUE(Franchise_IsListedKind(2));
    EXPECT_TRUE(Franchise_IsListedKind(27));
    EXPECT_FALSE(Franchise_IsListedKind(16));
}

TEST(GamePlanList, PositionsStepWithinTheirMeasureGroup) {
    // Group 0 holds positions 1-6; group 1 positions 7-9; group 5 positions 19-21.
    EXPECT_EQ(GamePlan_FindNextInGroup(0, 1), 7);
    EXPECT_EQ(GamePlan_FindNextInGroup(5, 99), 6);
    EXPECT_EQ(GamePlan_FindNextInGroup(6, 0), 0);
    EXPECT_EQ(GamePlan_FindNextInGroup(22, 0), 0);
    EXPECT_EQ(GamePlan_FindPreviousInGroup(0, 0), 6);
    EXPECT_EQ(GamePlan_FindPreviousInGroup(0, 5), 21);
    EXPECT_EQ(GamePlan_FindPreviousInGroup(8, 0), 7);
    EXPECT_EQ(GamePlan_FindPreviousInGroup(7, 1), 0);
    // Positions 13 and 14 hold measures 17 and 16, both group 3 with 15.
    EXPECT_EQ(GamePlan_FindNextInGroup(13, 0), 14);
    EXPECT_EQ(GamePlan_FindPreviousInGroup(15, 0), 14);
}

}  // namespace
