#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/player.h"
#include "qbl/roster/playerfields.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/playerlinks.h"
#include "qbl/roster/recordpools.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/team.h"

namespace {

// A bound roster with a few players, teams, templates, the free-agent list
// and the two record pools.
class BoundRoster : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_PLAYERS, 8);
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 4);
        m_Builder->Reserve(ROSTER_TABLE_FREE_AGENTS, 1);
        m_Builder->Reserve(ROSTER_TABLE_PLAYER_TEMPLATES, 180);
        m_Builder->Reserve(ROSTER_TABLE_PLAYER_ACCESSORIES, 4);
        m_Builder->Reserve(ROSTER_TABLE_MODIFIER_POOL_A, 1);
        m_Builder->Reserve(ROSTER_TABLE_PLAYER_BOOSTS, 4);
        m_Builder->Reserve(ROSTER_TABLE_MODIFIER_POOL_B, 1);
        m_Builder->Reserve(ROSTER_TABLE_PLAYER_STATS, 4);
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
    }
    void TearDown() override {
        GameMode_BindData(nullptr);
        Roster_Bind(nullptr);
        Roster_ResetContext();
        Roster_ResetStatsMode();
    }
    PLAYERDATA* Player(int i) { return Roster_GetPlayerByIndex(i); }
    FREEAGENTDATA* List() { return static_cast<FREEAGENTDATA*>(Roster_GetPlayerListByIndex(0)); }
    ROSTER_BOOST_POOL* BoostPool() { return static_cast<ROSTER_BOOST_POOL*>(Roster_GetModifierPoolA()); }
    ROSTER_MODIFIER_POOL* ModifierPool() { return static_cast<ROSTER_MODIFIER_POOL*>(Roster_GetModifierPoolB()); }

    std::unique_ptr<RosterImageBuilder> m_Builder;
    GAMEMODE_DATA m_Mode = {};
};

TEST_F(BoundRoster, PlayerListAddsOnceAndRefusesWhenFull) {
    EXPECT_EQ(Roster_AddFreeAgent(Player(0)), 1);
    EXPECT_EQ(Roster_AddFreeAgent(Player(0)), 1);
    EXPECT_EQ(Roster_GetPlayerListCount(), 1);
    List()->Count = PLAYER_LIST_CAPACITY;
    EXPECT_EQ(Roster_AddFreeAgent(Player(1)), 0);
    EXPECT_EQ(List()->Count, PLAYER_LIST_CAPACITY);
}

TEST_F(BoundRoster, RemovingAnEntryClosesTheGap) {
    for (int i = 0; i < 3; ++i) Roster_AddFreeAgent(Player(i));
    EXPECT_EQ(Roster_RemoveFreeAgentAt(0), 1);
    EXPECT_EQ(Roster_GetPlayerListEntry(0), Player(1));
    EXPECT_EQ(Roster_GetPlayerListEntry(1), Player(2));
    EXPECT_EQ(List()->Players[2], nullptr);
    EXPECT_EQ(Roster_RemoveFreeAgent(Player(0)), 0);
    EXPECT_EQ(Roster_RemoveFreeAgentAt(2), 0);
}

TEST_F(BoundRoster, FreeAgentsByPosition) {
    Player_SetPosition(Player(0), 2);
    Player_SetPosition(Player(1), 3);
    Player_SetPosition(Player(2), 2);
    for (int i = 0; i < 3; ++i) Roster_AddFreeAgent(Player(i));
    EXPECT_EQ(Roster_CountFreeAgentsAtPosition(5), Roster_GetPlayerListCount());
    EXPECT_EQ(Roster_CountFreeAgentsAtPosition(2), 2);
    EXPECT_EQ(Roster_GetFreeAgentAtPosition(1, 2), Player(2));
    EXPECT_EQ(Roster_GetFreeAgentAtPosition(2, 2), nullptr);
}

TEST_F(BoundRoster, SlotsAreFoundByKindAndUse) {
    Bits_Set(&Player(2)->StatusWord, 5, 2, PLAYER_SLOT_CREATED);
    Bits_Set(&Player(3)->StatusWord, 5, 2, PLAYER_SLOT_CREATED);
    Bits_Set(&Player(5)->StatusWord, 5, 2, PLAYER_SLOT_IMPORT);
    Player_SetInUse(Player(2), true);
    EXPECT_EQ(Roster_CountCreatedPlayers(), 1);
    EXPECT_EQ(Roster_GetCreatedPlayer(0), Player(2));
    EXPECT_EQ(Roster_CountFreeCreatedPlayerSlots(), 1);
    EXPECT_EQ(Roster_FindFreeCreatedPlayerSlot(), Player(3));
    EXPECT_EQ(Roster_CountFreeImportSlots(), 1);
    EXPECT_EQ(Roster_FindFreeImportSlot(), Player(5));
}

TEST_F(BoundRoster, TemplateIndexNeedsAllTemplates) {
    EXPECT_EQ(Roster_GetTemplateIndex(3, 4, 8), 179);
    EXPECT_EQ(Roster_GetTemplateIndex(1, 2, 3), 66);
    ROSTER_DATABASE* image = Roster_GetDatabase();
    RosterImage_SetTable(image, ROSTER_TABLE_PLAYER_TEMPLATES, RosterImage_GetRecords(image, ROSTER_TABLE_PLAYER_TEMPLATES), 179);
    EXPECT_EQ(Roster_GetTemplateIndex(3, 4, 8), 0);
}

TEST_F(BoundRoster, ContextDepthStopsAtEight) {
    for (int i = 0; i < 9; ++i) Roster_PushContext(0);
    EXPECT_EQ(Roster_GetContextDepth(), 8);
    Roster_ClearContext();
    EXPECT_EQ(Roster_PopContext(), 0);
}

TEST_F(BoundRoster, StatsModeFollowsTheGameMode) {
    GameMode_SetKind(GAMEMODE_CAREERMODE);
    GameMode_SetSubMode(16);
    Roster_PushStatsModeForGame();
    EXPECT_EQ(Roster_GetPlayoffStatsMode(), 1);
    EXPECT_EQ(Roster_RestoreStatsMode(), 0);
    GameMode_Reset();
}

TEST_F(BoundRoster, SaveBlockIsAZeroPayloadSize) {
    uint8_t block[8];
    memset(block, 0xEE, sizeof block);
    EXPECT_EQ(Roster_WriteSaveBlock(block), 4);
    EXPECT_EQ(block[0] | block[1] | block[2] | block[3], 0);
    EXPECT_EQ(block[4], 0xEE);
}

TEST_F(BoundRoster, LeagueOrderWrapsOverFilledCustomTeams) {
    // Only four roster teams: the league's 30 places hold them and nulls.
    TEAMDATA* custom = Roster_GetTeamByIndex(3);
    Team_SetKind(custom, TEAM_KIND_CUSTOM);
    EXPECT_EQ(Roster_CountTeamsOfKind(TEAM_KIND_CUSTOM), 1);
    EXPECT_EQ(Roster_GetNthTeamOfKind(TEAM_KIND_CUSTOM, 0), custom);
    EXPECT_EQ(Roster_FindFreeCustomTeamSlot(), custom);
    custom->RosterCount = 1;
    EXPECT_EQ(Roster_GetLeagueTeamCount(), 31);
    EXPECT_EQ(Team_GetLeagueIndex(custom), 30);
    EXPECT_EQ(Team_GetNextLeagueTeam(custom), Roster_GetTeamByIndex(0));
    EXPECT_EQ(Team_GetPreviousLeagueTeam(Roster_GetTeamByIndex(0)), custom);
    EXPECT_EQ(Roster_FindFreeCustomTeamSlot(), nullptr);
    TEAMDATA stray;
    EXPECT_EQ(Team_GetLeagueIndex(&stray), -1);
}

TEST_F(BoundRoster, CreatedDefaultsKeepTheSlotAndSetTheNewPlayer) {
    PLAYERDATA* player = Player(4);
    kzwchar first[16] = u"Old";
    float body[14] = {};
    Bits_Set(&player->StatusWord, 5, 2, PLAYER_SLOT_CREATED);
    player->FirstName = first;
    player->BodyValues = body;
    player->PlayerId = 321;
    player->RosterIndex = 4;
    player->Weight = 250.0f;
    player->ContractSalary[2] = 99;
    Player_ResetToCreatedDefaults(player);
    EXPECT_EQ(Player_GetSlotKind(player), PLAYER_SLOT_CREATED);
    EXPECT_FALSE(Player_IsInUse(player));
    EXPECT_EQ(player->FirstName, first);
    EXPECT_EQ(player->BodyValues, body);
    EXPECT_EQ(body[0], 190.5f);
    EXPECT_EQ(player->PlayerId, 321);
    EXPECT_EQ(player->Weight, 190.0f);
    EXPECT_EQ(player->ContractSalary[2], 0);
    EXPECT_EQ(Player_GetBirthYear(player), 1993);
    EXPECT_TRUE(Player_IsValidBirthDay(player, Player_GetBirthDay(player)));
    EXPECT_EQ(Bits_Get(player->StatusWord, 20, 6), 26u);  // age 21 + 5
    EXPECT_EQ(Bits_Get(player->StatusWord, 26, 6), 31u);
    EXPECT_EQ(Player_GetBaseAttribute41(player), 90);
    EXPECT_TRUE(Player_IsLeftHanded(player));
    for (int zone = 1; zone <= SHOT_ZONE_COUNT; ++zone) EXPECT_EQ(Player_GetShotZone(player, zone), 1);
    for (int16_t index : player->StatRecordIndex) EXPECT_EQ(index, -1);
}

// Record links.

TEST_F(BoundRoster, BoostsPushAtTheFrontAndReleaseOnlyRosterEntries) {
    auto* inside_a = static_cast<PLAYERACCESSORYDATA*>(Roster_GetRecord(ROSTER_TABLE_PLAYER_ACCESSORIES, 0));
    auto* inside_b = static_cast<PLAYERACCESSORYDATA*>(Roster_GetRecord(ROSTER_TABLE_PLAYER_ACCESSORIES, 1));
    PLAYERACCESSORYDATA outside = {};
    inside_a->Key = 1;
    inside_b->Key = 2;
    outside.Key = 3;
    inside_a->Flags = inside_b->Flags = outside.Flags = RECORD_IN_USE;
    PLAYERDATA* player = Player(0);
    Player_AddBoost(player, inside_a);
    Player_AddBoost(player, &outside);
    Player_AddBoost(player, inside_b);
    EXPECT_EQ(player->BoostList, inside_b);
    EXPECT_EQ(Player_FindBoost(player, 3), &outside);
    EXPECT_TRUE(Player_RemoveBoost(player, &outside));
    EXPECT_FALSE(Player_RemoveBoost(player, &outside));
    Player_AddBoost(player, &outside);

    Player_ReleaseBoosts(player);
    EXPECT_EQ(player->BoostList, nullptr);
    EXPECT_EQ(BoostPool()->Count, 2);
    EXPECT_EQ(inside_a->Flags & RECORD_IN_USE, 0u);
    EXPECT_EQ(outside.Flags, RECORD_IN_USE);  // not the roster's: untouched

    BoostPool()->Count = BOOST_POOL_CAPACITY;
    inside_a->Flags = RECORD_IN_USE;
    Player_AddBoost(player, inside_a);
    Player_ReleaseBoosts(player);
    EXPECT_EQ(BoostPool()->Count, BOOST_POOL_CAPACITY);
    EXPECT_EQ(inside_a->Flags & RECORD_IN_USE, 0u);
}

TEST_F(BoundRoster, ReleasedModifiersAreResetAndOnlyRosterRecordsPooled) {
    auto* inside = static_cast<PLAYERBOOSTDATA*>(Roster_GetPlayerBoostByIndex(0));
    PLAYERBOOSTDATA outside = {};
    PLAYERDATA* player = Player(1);
    player->PlayerId = 77;
    EXPECT_TRUE(Player_AddModifier(player, inside));
    EXPECT_TRUE(Player_AddModifier(player, &outside));
    EXPECT_FALSE(Player_AddModifier(nullptr, &outside));
    EXPECT_EQ(inside->PlayerId, 77);
    inside->Key = outside.Key = 9;
    inside->Values[57] = outside.Values[0] = -5;
    inside->Flags = outside.Flags = RECORD_IN_USE;
    ModifierPool()->Count = 0;

    Player_ReleaseModifiers(player);
    EXPECT_EQ(player->ModifierList, nullptr);
    EXPECT_EQ(ModifierPool()->Count, 1);
    EXPECT_EQ(ModifierPool()->Entries[0], inside);
    const PLAYERBOOSTDATA* released[] = {inside, &outside};
    for (const PLAYERBOOSTDATA* record : released) {
        EXPECT_EQ(record->Key, 0u);
        EXPECT_EQ(record->PlayerId, 0);
        EXPECT_EQ(record->Next, nullptr);
        EXPECT_EQ(record->Flags & RECORD_IN_USE, 0u);
        for (int8_t value : record->Values) EXPECT_EQ(value, 0);
    }
}

TEST_F(BoundRoster, ModifierPoolRebuildsFromFreeRecords) {
    auto* used = static_cast<PLAYERBOOSTDATA*>(Roster_GetPlayerBoostByIndex(1));
    used->Flags = RECORD_IN_USE;
    Roster_RebuildModifierPool();
    EXPECT_EQ(ModifierPool()->Count, 3);
    PLAYERBOOSTDATA* taken = Roster_TakeModifierRecord();
    EXPECT_EQ(taken, Roster_GetPlayerBoostByIndex(3));
    EXPECT_EQ(taken->Flags & RECORD_IN_USE, RECORD_IN_USE);
    Modifier_SetValue(taken, 4, 300);
    EXPECT_EQ(Modifier_GetValue(taken, 4), 44);
    Modifier_SetValue(taken, 4, 200);
    EXPECT_EQ(Modifier_GetValue(taken, 4), -56);
}

TEST_F(BoundRoster, MainCareerTeamCountsHalfSeasonsForTwoTeams) {
    TEAMDATA* a = Roster_GetTeamByIndex(0);
    TEAMDATA* b = Roster_GetTeamByIndex(1);
    PLAYERDATA* player = Player(0);
    for (int16_t& index : player->StatRecordIndex) index = -1;
    auto* records = static_cast<PLAYERSTATDATA*>(Roster_GetPlayerStatByIndex(0));
    records[0].FirstTeam = a;
    records[0].SecondTeam = b;  // season 0: both teams
    records[1].FirstTeam = b;   // season 1: b alone
    records[2].FirstTeam = a;   // season 2: a alone
    player->StatRecordIndex[0] = 0;
    player->StatRecordIndex[1] = 1;
    player->StatRecordIndex[2] = 2;
    TEAMDATA* team = nullptr;
    float seasons = 0;
    EXPECT_EQ(Player_GetMainCareerTeam(player, &team, &seasons), a);  // first seen wins the tie
    EXPECT_EQ(seasons, 1.5f);
    EXPECT_EQ(Player_GetLinkedTeam(player), b);
    player->StatRecordIndex[0] = 4;
    EXPECT_EQ(Player_GetLinkedTeam(player), nullptr);
}

TEST(PlayerLinks, ConstantLookUps) {
    EXPECT_EQ(Roster_MapIndex(-1), Roster_MapIndex(0));
    EXPECT_EQ(Roster_MapIndex(500), Roster_MapIndex(191));
    EXPECT_EQ(Roster_MapIndex(191), 167);
    EXPECT_EQ(Player_GetSpecialGameFlag(nullptr), 0);
    PLAYERDATA player;
    memset(&player, 0, sizeof player);
    EXPECT_EQ(Player_GetSpecialGameFlag(&player), 1);
    EXPECT_EQ(Player_GetShoeResult(nullptr), 0);
    EXPECT_NE(Role_GetLongTextId(2), Role_GetShortTextId(2));
    EXPECT_EQ(Rating_GetGroupTextId(6), Rating_GetGroupTextId(-1));
    Franchise_ResetSelection();
    EXPECT_EQ(Franchise_GetSelectionIndex(1), -1);
    EXPECT_EQ(Franchise_GetSelectionValue(0), -1.0f);
}

}  // namespace
