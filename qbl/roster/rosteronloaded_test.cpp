#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/coach.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosteronloaded.h"
#include "qbl/roster/statrecords.h"

namespace {

std::vector<int> g_Steps;
void RecordStep(int step) { g_Steps.push_back(step); }

class PostLoad : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_PLAYERS, 6);
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 3);
        m_Builder->Reserve(ROSTER_TABLE_ARENAS, 1);
        m_Builder->Reserve(ROSTER_TABLE_COACHES, 2);
        m_Builder->Reserve(ROSTER_TABLE_SPECIAL_TEAMS, 1);
        m_Builder->Reserve(ROSTER_TABLE_PLAYER_STATS, 10);
        m_Builder->Reserve(ROSTER_TABLE_TEAM_STATS, 8);
        m_Builder->Reserve(ROSTER_TABLE_COACH_STATS, 4);
        m_Builder->Reserve(ROSTER_TABLE_PLAYER_BOOSTS, 3);
        m_Builder->Reserve(ROSTER_TABLE_MODIFIER_POOL_B, 1);
        ASSERT_NE(m_Builder->Build(), nullptr);
        ROSTER_DATABASE* image = m_Builder->GetImage();
        for (int i = 0; i < 6; ++i) {
            PLAYERDATA* player = m_Builder->Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, i);
            player->PlayerId = static_cast<uint16_t>(100 + i);
            for (int16_t& index : player->StatRecordIndex) index = -1;
            Player_SetInUse(player, true);
        }
        uint16_t ids[3] = {25, 10, 7};
        for (int t = 0; t < 3; ++t) {
            TEAMDATA* team = m_Builder->Record<TEAMDATA>(ROSTER_TABLE_TEAMS, t);
            team->TeamId = ids[t];
            for (int16_t& index : team->StatRecordIndex) index = -1;
        }
        Team(0)->Arena = m_Builder->Record<STADIUMDATA>(ROSTER_TABLE_ARENAS, 0);
        Team(0)->StatRecordIndex[0] = 3;
        m_Builder->Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, 0)->StatRecordIndex[0] = 9;
        m_Builder->Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, 1)->StatRecordIndex[PLAYER_PLAYOFF_STAT_SLOT] = 8;
        for (int c = 0; c < 2; ++c) {
            COACHDATA* coach = m_Builder->Record<COACHDATA>(ROSTER_TABLE_COACHES, c);
            for (int slot = 0; slot < COACH_STAT_SLOTS; ++slot) Coach_SetStatIndex(coach, slot, -1);
            Coach_SetTeamId(coach, COACH_NO_TEAM);
        }
        m_Builder->Record<COACHDATA>(ROSTER_TABLE_COACHES, 0)->ReferenceId = 0;
        m_Builder->Record<COACHDATA>(ROSTER_TABLE_COACHES, 1)->ReferenceId = 12;
        Coach_SetStatIndex(m_Builder->Record<COACHDATA>(ROSTER_TABLE_COACHES, 1), 0, 2);
        auto* special = m_Builder->Record<SPECIALTEAMDATA>(ROSTER_TABLE_SPECIAL_TEAMS, 0);
        special->Team = Team(2);
        for (int p = 0; p < 6; ++p) special->Players[p] = m_Builder->Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, p);
        auto* modifier = m_Builder->Record<PLAYERBOOSTDATA>(ROSTER_TABLE_PLAYER_BOOSTS, 1);
        modifier->Flags = RECORD_IN_USE;
        modifier->PlayerId = 103;
        Roster_Bind(image);
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
        GameMode_InitSetup();
        g_Steps.clear();
        Roster_SetPostLoadObserver(RecordStep);
    }
    void TearDown() override {
        Roster_SetPostLoadObserver(nullptr);
        Roster_Bind(nullptr);
        GameMode_BindData(nullptr);
        GameMode_InitSetup();
    }
    TEAMDATA* Team(int i) { return m_Builder->Record<TEAMDATA>(ROSTER_TABLE_TEAMS, i); }
    std::unique_ptr<RosterImageBuilder> m_Builder;
    GAMEMODE_DATA m_Mode = {};
};

TEST_F(PostLoad, FullProcessingRunsTheTwentyStepsInOrder) {
    Roster_OnLoaded(1);
    std::vector<int> expected;
    for (int step = 1; step <= ROSTER_POSTLOAD_STEPS; ++step) expected.push_back(step);
    EXPECT_EQ(g_Steps, expected);
}

TEST_F(PostLoad, PartialProcessingRunsOnlyTheAlwaysSteps) {
    Roster_ApplySaveData(nullptr, 0);
    EXPECT_EQ(g_Steps, (std::vector<int>{14, 15, 16, 17, 18, 19, 20}));
}

TEST_F(PostLoad, RebuildsDerivedState) {
    Roster_OnLoaded(1);
    EXPECT_EQ(GameMode_GetToday(), 0x1CA159E0u);  // 1 June 2014, 11:59
    EXPECT_EQ(Roster_GetCoachByIndex(0)->ReferenceId, 0xFFFFu);
    EXPECT_EQ(Roster_GetCoachByIndex(1)->ReferenceId, 12u);
    // Free counts are the pool sizes less the records in use.
    EXPECT_EQ(Franchise_GetStatFreeList(FRANCHISE_POOL_PLAYER)->Count, 10 - 2);
    EXPECT_EQ(Franchise_GetStatFreeList(FRANCHISE_POOL_TEAM)->Count, 8 - 1);
    EXPECT_EQ(Franchise_GetStatFreeList(FRANCHISE_POOL_COACH)->Count, 4 - 1);
    // The special team's roster and starting five come from its record.
    EXPECT_EQ(Team(2)->RosterCount, 6);
    EXPECT_EQ(Team(2)->Lineups[0][4], Roster_GetPlayerByIndex(4));
    EXPECT_NE(Team(2)->TeamFlags & 2u, 0u);
    // Modifier records find their players by id; free ones fill the pool.
    EXPECT_EQ(Roster_GetPlayerByIndex(3)->ModifierList, Roster_GetPlayerBoostByIndex(1));
    EXPECT_EQ(static_cast<ROSTER_MODIFIER_POOL*>(Roster_GetModifierPoolB())->Count, 2);
}

TEST_F(PostLoad, DefaultTeamsAreIdsTwentyFiveAndTen) {
    Roster_OnLoaded(0);
    EXPECT_EQ(GameMode_GetHomeTeam(), Team(0));
    EXPECT_EQ(GameMode_GetAwayTeam(), Team(1));
    EXPECT_EQ(GameMode_GetSavedHomeTeam(), Team(0));
    EXPECT_EQ(GameMode_GetSavedAwayTeam(), Team(1));
    EXPECT_EQ(GameMode_GetArena(), Team(0)->Arena);
}

TEST_F(PostLoad, MissingDefaultTeamsLeaveTheSetUpEmpty) {
    Team(0)->TeamId = 3;
    Team(1)->TeamId = 4;
    Roster_BuildIdIndex();
    Roster_ResetGameSetupTeams();
    EXPECT_EQ(GameMode_GetHomeTeam(), nullptr);
    EXPECT_EQ(GameMode_GetAwayTeam(), nullptr);
    EXPECT_EQ(GameMode_GetArena(), nullptr);
}

}  // namespace
