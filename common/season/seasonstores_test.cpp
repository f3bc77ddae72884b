#include <gtest/gtest.h>

#include "common/season/season.h"
#include "common/season/season_testing.h"
#include "common/season/seasonsplits.h"
#include "common/season/seasontotals.h"
#include "kzlibrary/system/kzmain_services.h"
#include "kzlibrary/thread/kzthread.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

class SeasonStores : public ::testing::Test {
protected:
    SeasonStores() { Roster_Bind(RosterGen_BuildLeague(&builder_, 1)); }
    ~SeasonStores() override { Roster_Bind(nullptr); }
    SEASON_TOTALS_STORE& Totals() { return season_.Get()->totals; }
    SEASON_SPLITS_STORE& Splits() { return season_.Get()->splits; }
    RosterImageBuilder builder_;
    TEST_SEASON season_;
};

// ---------------------------------------------------------------------------
// Totals

TEST(SeasonTotalsRecords, PlayerPlusMinusIsSignedElevenBits) {
    const struct {
        float given;
        float read;
    } cases[] = {{-5.0f, -5.0f}, {5000.0f, 1023.0f}, {1023.0f, 1023.0f}, {-1024.0f, -1024.0f}, {-3000.0f, -1024.0f}};
    for (const auto& c : cases) {
        SEASON_PLAYER_TOTALS record = {};
        record.SetValue(102, c.given);
        EXPECT_EQ(record.GetValue(102), c.read) << c.given;
        EXPECT_EQ(record.words[6] >> 29, 0u) << "neighbouring bits stay clear";
    }
}

TEST(SeasonTotalsRecords, FieldsClampToTheirMaximaAndIgnoreOtherIds) {
    SEASON_PLAYER_TOTALS player = {};
    player.SetValue(77, 9000.0f);
    player.SetValue(60, 1234.7f);
    player.SetValue(5, 10.0f);
    EXPECT_EQ(player.GetValue(77), 8191.0f);
    EXPECT_EQ(player.GetValue(60), 1234.0f);
    EXPECT_EQ(player.GetValue(5), 0.0f);
    SEASON_TEAM_TOTALS team = {};
    team.SetValue(3, 40.0f);
    team.SetValue(7, 10.0f);
    team.SetValue(4, 90.0f);
    team.SetValue(8, 30.0f);
    team.SetValue(79, 50.0f);
    team.SetValue(80, 200.0f);
    team.SetValue(60, 70000.0f);
    EXPECT_EQ(team.GetValue(5), 30.0f);
    EXPECT_EQ(team.GetValue(6), 60.0f);
    EXPECT_EQ(team.GetValue(80), 127.0f);
    EXPECT_EQ(team.GetValue(75), 177.0f);
    EXPECT_EQ(team.GetValue(76), 177.0f);
    EXPECT_EQ(team.GetValue(60), 65535.0f);
}

TEST_F(SeasonStores, APlayerLookupAppendsThenFindsThroughTheIndexAfterSorting) {
    PLAYERDATA* first = Roster_GetLeagueTeam(4)->Roster[2];
    PLAYERDATA* second = Roster_GetLeagueTeam(1)->Roster[0];
    SEASON_PLAYER_TOTALS* a = Totals().FindPlayer(first, first->Team, 1);
    ASSERT_NE(a, nullptr);
    a->SetValue(60, 30.0f);
    SEASON_PLAYER_TOTALS* b = Totals().FindPlayer(second, second->Team, 1);
    ASSERT_NE(b, nullptr);
    b->SetValue(60, 12.0f);
    EXPECT_EQ(Totals().player_count, 2u);
    EXPECT_EQ(Totals().players_sorted, 0u);
    // Sorted by player id: the second player (lower id) moves to position 0.
    SEASON_PLAYER_TOTALS* again = Totals().FindPlayer(first, first->Team, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetValue(60), 30.0f);
    EXPECT_EQ(again, &Totals().players[1]);
    EXPECT_EQ(Totals().player_index[1][first->PlayerId], 1);
    EXPECT_EQ(Totals().FindPlayer(second, second->Team, 1)->GetValue(60), 12.0f);
    EXPECT_EQ(Totals().player_count, 2u);
    EXPECT_EQ(Totals().FindPlayer(first, first->Team, 0)->GetValue(60), 0.0f) << "another phase, another record";
}

TEST_F(SeasonStores, AnAppendedRecordCarriesThePlayersCurrentTeam) {
    PLAYERDATA* player = Roster_GetLeagueTeam(2)->Roster[0];
    SEASON_PLAYER_TOTALS* record = Totals().FindPlayer(player, Roster_GetLeagueTeam(7), 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetTeamId(), Roster_GetLeagueTeam(2)->TeamId);
}

TEST_F(SeasonStores, TheTotalsStoreRefusesAPlayerPastItsCapacity) {
    Totals().player_count = SEASON_PLAYER_TOTALS_CAPACITY;
    EXPECT_EQ(Totals().FindPlayer(Roster_GetLeagueTeam(0)->Roster[0], nullptr, 1), nullptr);
}

TEST_F(SeasonStores, TeamTotalsAreKeptPerPhase) {
    TEAMDATA* team = Roster_GetLeagueTeam(5);
    Totals().FindTeam(team, 1)->SetValue(79, 3.0f);
    Totals().FindTeam(team, 2)->SetValue(79, 1.0f);
    Totals().FindTeam(Roster_GetLeagueTeam(0), 1)->SetValue(79, 8.0f);
    EXPECT_EQ(Season_GetTeamTotal(team, 79, 1), 3.0f);
    EXPECT_EQ(Season_GetTeamTotal(team, 79, 2), 1.0f);
    EXPECT_EQ(Season_GetTeamTotal(Roster_GetLeagueTeam(0), 79, 1), 8.0f);
    EXPECT_TRUE(Season_HasTotals());
    Totals().Clear();
    EXPECT_FALSE(Season_HasTotals());
}

TEST_F(SeasonStores, TheRankingTaskKeepsTheMainThreadOffTheTotals) {
    const uint32_t saved_main = Main_MainThreadId();
    Main_SetMainThreadId(KZThread_GetCurrentId());
    SeasonTotals_SetRankTaskRunning(true);
    EXPECT_EQ(Totals().FindTeam(Roster_GetLeagueTeam(0), 1), nullptr);
    EXPECT_EQ(Totals().FindPlayer(Roster_GetLeagueTeam(0)->Roster[0], nullptr, 1), nullptr);
    EXPECT_EQ(Totals().team_count, 0u);
    SeasonTotals_SetRankTaskRunning(false);
    EXPECT_NE(Totals().FindTeam(Roster_GetLeagueTeam(0), 1), nullptr);
    Main_SetMainThreadId(saved_main);
}

// ---------------------------------------------------------------------------
// Splits

TEST(SeasonSplitSlots, CategoryAndValueSelectOneOf48Slots) {
    const struct {
        int category, value, slot;
    } cases[] = {{1, 6, -1}, {1, 9, 36},  {2, 0, 39},  {2, 1, -1},  {0, 29, 29}, {0, 30, -1}, {0, 32, -1},
                 {11, 0, -1}, {1, 0, 30}, {1, 5, 35}, {1, 11, 38}, {3, 0, 40},  {8, 0, 45},  {10, 0, 47},
                 {-1, 0, -1}, {0, -1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Splits_GetSlotIndex(c.category, c.value), c.slot) << c.category << "," << c.value;
}

TEST(SeasonSplitSlots, TeamGamesAreWinsPlusLossesAndFieldsClamp) {
    TEAM_SPLIT_SLOT slot = {};
    slot.SetValue(79, 3.0f);
    slot.SetValue(80, 4.0f);
    slot.SetValue(20, 5e9f);
    slot.SetValue(17, 2000.0f);
    EXPECT_EQ(slot.GetValue(75), 7.0f);
    EXPECT_EQ(slot.GetValue(20), 4294967295.0f);
    EXPECT_EQ(slot.GetValue(17), 1023.0f);
    PLAYER_SPLIT_SLOT player = {};
    player.SetValue(60, 9000.0f);
    EXPECT_EQ(player.GetValue(60), 8191.0f);
}

TEST_F(SeasonStores, SplitRecordsAreInsertedInIdOrder) {
    for (int id : {7, 3, 5}) ASSERT_NE(Splits().FindPlayer(Roster_FindPlayerById(static_cast<uint32_t>(id)), true), nullptr);
    ASSERT_EQ(Splits().player_count, 3u);
    EXPECT_EQ(Splits().players[0].player_id, 3);
    EXPECT_EQ(Splits().players[1].player_id, 5);
    EXPECT_EQ(Splits().players[2].player_id, 7);
    EXPECT_EQ(Splits().FindPlayer(Roster_FindPlayerById(4), false), nullptr);
    // An append at the end leaves the part unsorted until the next lookup sorts it.
    ASSERT_NE(Splits().InsertPlayer(Roster_FindPlayerById(1), -1), nullptr);
    EXPECT_EQ(Splits().players_sorted, 0u);
    EXPECT_NE(Splits().FindPlayer(Roster_FindPlayerById(1), false), nullptr);
    EXPECT_EQ(Splits().players[0].player_id, 1);
}

TEST_F(SeasonStores, TheSplitsStoreRefusesAPlayerPastItsCapacity) {
    Splits().player_count = SEASON_PLAYER_SPLITS_CAPACITY;
    EXPECT_EQ(Splits().FindPlayer(Roster_FindPlayerById(1), true), nullptr);
}

TEST_F(SeasonStores, ALineAddsItsStatsAndCountsAGameOnlyWithMinutes) {
    SEASON_PLAYER_SPLITS* splits = Splits().FindPlayer(Roster_FindPlayerById(2), true);
    ASSERT_NE(splits, nullptr);
    SEASON_BOXSCORE_LINE line = {};
    line.SetValue(3, 6.0f);
    splits->AddLine(SPLIT_HOME, 0, &line);
    EXPECT_EQ(splits->GetValue(SPLIT_HOME, 0, 75), 0.0f);
    EXPECT_EQ(splits->GetValue(SPLIT_HOME, 0, 60), 12.0f);
    line.SetValue(186, 20.0f);
    line.SetValue(76, 1.0f);
    splits->AddLine(SPLIT_HOME, 0, &line);
    splits->AddLine(SPLIT_MONTH, 7, &line);  // August has no slot
    EXPECT_EQ(splits->GetValue(SPLIT_HOME, 0, 75), 1.0f);
    EXPECT_EQ(splits->GetValue(SPLIT_HOME, 0, 76), 1.0f);
    EXPECT_EQ(splits->GetValue(SPLIT_HOME, 0, 3), 12.0f);
    EXPECT_EQ(splits->GetValue(SPLIT_MONTH, 7, 3), 0.0f);
    const SPLIT_SELECTION selection = {splits, nullptr, SPLIT_HOME, 0};
    EXPECT_EQ(selection.GetValue(60), 24.0f);
    EXPECT_EQ(Season_GetPlayerSplits(Roster_FindPlayerById(2)), splits);
}

}  // namespace

namespace {

// Computed stats of a record come from their formula over the record's own stats.
TEST_F(SeasonStores, RecordsAnswerComputedStatsFromTheirOwnFields) {
    SEASON_BOXSCORE_LINE line = {};
    line.SetValue(3, 5.0f);
    line.SetValue(4, 10.0f);
    EXPECT_FLOAT_EQ(StatRecord_GetValue(&line, 115), 0.5f);
    SEASON_PLAYER_TOTALS* totals = Totals().FindPlayer(Roster_GetLeagueTeam(0)->Roster[0], nullptr, 1);
    ASSERT_NE(totals, nullptr);
    totals->SetValue(3, 30.0f);
    totals->SetValue(4, 40.0f);
    EXPECT_FLOAT_EQ(totals->GetValue(115), 0.75f);
    SEASON_TEAM_TOTALS* team = Totals().FindTeam(Roster_GetLeagueTeam(0), 1);
    team->SetValue(3, 40.0f);
    team->SetValue(4, 100.0f);
    EXPECT_FLOAT_EQ(team->GetValue(115), 0.4f);
    TEAM_SPLIT_SLOT slot = {};
    slot.SetValue(3, 9.0f);
    slot.SetValue(4, 12.0f);
    EXPECT_FLOAT_EQ(slot.GetValue(115), 0.75f);
}

}  // namespace
