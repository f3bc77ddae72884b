#include "basketball/gameflow/gamestats_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "basketball/gameflow/teamtipstats.h"
#include "basketball/history/historyeventtypesgame.h"
#include "basketball/history/historyeventdata.h"
#include "common/conversation/gamestate.h"
#include "common/history/history.h"
#include "qbl/coaching/playdata.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// Events in use with the given time values (kind 0, quality 50).
std::unique_ptr<TEAM_TIP_STATS> RecordWithTimeValues(std::initializer_list<int> values) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    int i = 0;
    for (int value : values) TipStatsEvent_Set(record->events[i++], value, 0, 0, 50);
    return record;
}

TEST(GameStatsHelpers, PaceLevelFollowsTheAverageTimeValue) {
    const struct {
        std::initializer_list<int> values;
        float level;
    } cases[] = {
        {{15, 15}, 0.5f}, {{20}, 1.0f},     {{11, 12}, 0.25f}, {{18}, 0.8f},
        {{30, 31}, 1.0f}, {{8, 8, 8}, 0.0f}, {{}, 0.0f},        {{14, 31}, 1.0f},
    };
    for (const auto& c : cases) {
        const auto record = RecordWithTimeValues(c.values);
        EXPECT_NEAR(GameStats_GetPaceLevel(record.get()), c.level, 1e-6f) << c.values.size();
    }
    // The last entry of the list counts too.
    auto record = std::make_unique<TEAM_TIP_STATS>();
    TipStatsEvent_Set(record->events[TIPSTATS_EVENTS - 1], 20, 0, 0, 0);
    EXPECT_FLOAT_EQ(GameStats_GetPaceLevel(record.get()), 1.0f);
    EXPECT_FLOAT_EQ(GameStats_GetPaceLevel(nullptr), 0.0f);
}

TEST(GameStatsHelpers, ZoneTemperatureWaitsForEnoughAttempts) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    record->zone_d[0][0][1][0] = 40;  // zone 1: 40 made, 9 missed
    record->zone_d[1][3][1][1] = 9;
    EXPECT_EQ(GameStats_GetZoneTemperature(record.get(), 1), 1) << "49 attempts are not enough in zone 1";
    record->zone_d[1][3][1][1] = 10;
    EXPECT_EQ(GameStats_GetZoneTemperature(record.get(), 1), 2);
    record->zone_d[0][0][0][0] = 0;  // zone 0: 0 of 2
    record->zone_d[0][0][0][1] = 2;
    EXPECT_EQ(GameStats_GetZoneTemperature(record.get(), 0), 0);
    EXPECT_EQ(GameStats_GetZoneTemperature(nullptr, 0), 1);
}

TEST(GameStatsHelpers, GroupTwentyTwoOverwritesAndGroupTwentyFourAdds) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    record->zone_d[0][0][1][0] = 3;
    record->zone_d[0][0][6][0] = 5;
    record->zone_d[0][0][6][1] = 5;
    uint32_t first = 100, second = 100;
    EXPECT_FLOAT_EQ(GameStats_GetZoneGroupShare(record.get(), 22, &first, &second), 1.0f);
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(second, 0u);
    EXPECT_FLOAT_EQ(GameStats_GetZoneGroupShare(record.get(), 24, &first, &second), 8.0f / 13.0f);
    EXPECT_EQ(first, 8u);
    EXPECT_EQ(second, 5u);
}

TEST(GameStatsHelpers, ARecentPlayListHalvesWhenACountFills) {
    TEAM_TALLY_LIST_ENTRY list[TIPSTATS_PLAY_LIST] = {{7, 254}, {9, 10}};
    GameStats_CountInList(7, list, TIPSTATS_PLAY_LIST);
    EXPECT_EQ(list[0].value, 7);
    EXPECT_EQ(list[0].count, 127);
    EXPECT_EQ(list[1].count, 5);
    GameStats_CountInList(11, list, TIPSTATS_PLAY_LIST);
    EXPECT_EQ(list[2].value, 11);
    EXPECT_EQ(list[2].count, 1);
    // A full list replaces its last entry.
    for (int i = 0; i < TIPSTATS_PLAY_LIST; ++i) list[i] = {100 + i, static_cast<uint8_t>(50 - i)};
    GameStats_CountInList(5, list, TIPSTATS_PLAY_LIST);
    EXPECT_EQ(list[TIPSTATS_PLAY_LIST - 1].value, 5);
    EXPECT_EQ(list[TIPSTATS_PLAY_LIST - 1].count, 1);
}

TEST(GameStatsHelpers, TalliesChangeOnlyWhileTheRecordIsActive) {
    GameStats_ResetTipStats(0);
    GameStats_AddTeamTally(0, 3, 1.0f);
    EXPECT_FLOAT_EQ(GameStats_GetTallyRecord(0)->tallies[3], 0.0f);
    GameStats_ResetTipStats(1);
    GameStats_AddTeamTally(0, 3, 1.0f);
    GameStats_AddTeamTally(0, 22, 1.0f);  // no such kind
    GameStats_CountTeamEvent(1, 3);
    GameStats_CountTeamTally(nullptr, 1, 2);
    GameStats_CountTeamTally(nullptr, 1, 3);  // no such member
    EXPECT_FLOAT_EQ(GameStats_GetTallyRecord(0)->tallies[3], 1.0f);
    EXPECT_FLOAT_EQ(GameStats_GetTallyRecord(1)->events[4], -1.0f);
    EXPECT_FLOAT_EQ(GameStats_GetTallyRecord(1)->events[5], 1.0f);
    GameStats_ResetTipStats(0);
}

TEST(GameStatsHelpers, PossessionRatiosCountZeroPossessionsAsOne) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    record->tallies_h[5] = 6.0f;
    EXPECT_FLOAT_EQ(GameStats_GetTallyPerPossession(record.get(), 5), 6.0f);
    EXPECT_FLOAT_EQ(GameStats_GetPerPossessionWeight(record.get(), 1), 0.0f);
    record->possession_words[0] = 12;
    record->possession_words[1] = 8;
    EXPECT_FLOAT_EQ(GameStats_GetTallyPerPossession(record.get(), 5), 0.3f);
    EXPECT_FLOAT_EQ(GameStats_GetPerPossessionWeight(record.get(), 1), 0.05f);
    EXPECT_FLOAT_EQ(GameStats_GetPerPossessionWeight(record.get(), 0), 0.05f);
    record->time_a = 120.0f;
    record->time_b = 30.0f;
    EXPECT_FLOAT_EQ(GameStats_GetTimeRatio(record.get()), 0.25f);
}

TEST(GameStatsHelpers, PlayListEntriesLeadToTheirPlays) {
    static PLAY_RECORD plays[3] = {};
    for (uint32_t i = 0; i < 3; ++i) plays[i].Id = 0x100u * (i + 1);
    PlayData_SetPlayList(plays, 3);
    auto record = std::make_unique<TEAM_TIP_STATS>();
    record->run_plays[0] = {2 * 16 + 1, 4};
    record->run_plays[1] = {1 * 16 + 1, 12};
    record->called_plays[2] = {0x200, 1};
    record->called_plays[3] = {0x999, 1};
    EXPECT_EQ(GameStats_GetRunPlay(record.get(), 0), &plays[2]);
    EXPECT_EQ(GameStats_GetRunPlay(record.get(), 5), nullptr);
    EXPECT_EQ(GameStats_GetRunPlay(record.get(), 10), nullptr);
    EXPECT_FLOAT_EQ(GameStats_GetRunPlayShare(record.get(), 1), 0.75f);
    EXPECT_EQ(GameStats_GetCalledPlay(record.get(), 2), &plays[1]);
    EXPECT_EQ(GameStats_GetCalledPlay(record.get(), 3), nullptr) << "a play no longer loaded";
    EXPECT_EQ(GameStats_GetCalledPlay(record.get(), 0), nullptr);
    PlayData_SetPlayList(nullptr, 0);
}

TEST(GameStatsHelpers, EventSharesAndQualityReadTheEntriesInUse) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    TipStatsEvent_Set(record->events[0], 5, 0, 1, 70);
    TipStatsEvent_Set(record->events[1], 5, 0, 2, 30);
    TipStatsEvent_Set(record->events[2], 5, 7, 1, 0);
    TipStatsEvent_Set(record->events[3], 5, 8, 0, 0);
    TipStatsEvent_Set(record->events[4], 0, 0, 1, 99);  // free: time value 0
    EXPECT_FLOAT_EQ(GameStats_GetEventKindShare(record.get(), 0), 0.5f);
    EXPECT_FLOAT_EQ(GameStats_GetEventKindShare(record.get(), 1), 0.25f);
    EXPECT_FLOAT_EQ(GameStats_GetEventKindShare(record.get(), 2), 0.25f);
    EXPECT_FLOAT_EQ(GameStats_CountShotsOfSubKind(record.get(), 1), 2.0f);
    EXPECT_FLOAT_EQ(GameStats_CountShotsOfSubKind(record.get(), 0), 0.0f);
    EXPECT_FLOAT_EQ(GameStats_CountShots(record.get()), 3.0f);
    EXPECT_FLOAT_EQ(GameStats_GetQualityLevel(record.get()), 0.5f) << "average 0.5 over the kind-0 entries";
}

TEST(GameStatsHelpers, SlotKindShareCountsPossessionsWithAFlaggedSlot) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    auto set = [&](int entry, uint32_t flags, uint32_t kinds) {
        std::memcpy(&record->possessions[entry][0], &flags, 4);
        std::memcpy(&record->possessions[entry][16], &kinds, 4);
    };
    set(0, 0x1, 0x04);        // slot 0 of kind 4
    set(1, 0x2, 0x0104);      // slot 1 of kind 1
    set(2, 0x1, 0x0100);      // slot 0 of kind 0, the kind-1 slot not flagged
    set(3, 0x0, 0x01);        // no flag: not counted at all
    EXPECT_FLOAT_EQ(GameStats_GetSlotKindShare(record.get()), 2.0f / 3.0f);
}

TEST(GameStatsHelpers, ZoneERowSumsTruncateAfterEveryAddition) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    for (float& value : record->zone_e[3]) value = 0.75f;
    EXPECT_FLOAT_EQ(GameStats_GetZoneERowTotal(record.get(), 3), 15.0f);
    EXPECT_FLOAT_EQ(GameStats_SumZoneERow(record.get(), 3), 0.0f);
    record->zone_e[3][0] = 1.5f;
    EXPECT_FLOAT_EQ(GameStats_SumZoneERow(record.get(), 3), 1.0f) << "each 0.75 is cut away again";
    EXPECT_FLOAT_EQ(GameStats_SumZoneERow(record.get(), 20), 0.0f);
}

TEST(GameStatsHelpers, LineupSharesDivideBySamples) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    record->lineup_samples = 4;
    for (int i = 0; i < 7; ++i) record->lineup[i] = i + 1;
    float out = -1.0f, a = -1.0f, b = -1.0f;
    GameStats_GetLineupShares(record.get(), 0, &out, &a, &b);
    EXPECT_FLOAT_EQ(out, 7.0f / 4.0f);
    EXPECT_FLOAT_EQ(a, -1.0f);
    GameStats_GetLineupShares(record.get(), 2, &out, &a, &b);
    EXPECT_FLOAT_EQ(a, 4.0f / 4.0f);
    EXPECT_FLOAT_EQ(b, 3.0f / 4.0f);
    a = b = -1.0f;
    GameStats_GetLineupShares(record.get(), 4, &out, &a, &b);
    EXPECT_FLOAT_EQ(a, -1.0f) << "other types write nothing";
}

TEST(GameStatsHelpers, PairFractionsNeedTheRatioToReachTheLimit) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    record->second_bytes[0][0] = 3;  // U
    record->second_bytes[0][3] = 1;  // V
    record->second_bytes[1][1] = 2;  // R
    float a = -1.0f, b = -1.0f;
    GameStats_GetPairFractions(record.get(), 2.0f, &a, &b);  // Q / R = 4 / 2
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.75f);
    GameStats_GetPairFractions(record.get(), 2.5f, &a, &b);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST(ShotChartEntry, PacksFeetAndTheMadeBit) {
    // -3.5 ft lateral keeps the low 8 bits of -3; the upper half is kept.
    const uint32_t entry = GameStats_PackShotChartEntry(0xABCD0000u, 20.0f * 30.48f + 1.0f, -3.5f * 30.48f, true);
    EXPECT_EQ(entry >> 16, 0xABCDu);
    EXPECT_EQ((entry >> 9) & 0x7Fu, 20u);
    EXPECT_EQ((entry >> 1) & 0xFFu, 0xFDu);
    EXPECT_EQ(entry & 1u, 1u);
}

// A history of shot results of both sides.
class ShotChart : public testing::Test {
protected:
    ShotChart() {
        for (int i = 0; i < 2; ++i) {
            home_.Roster[i] = &home_players_[i];
            away_.Roster[i] = &away_players_[i];
        }
        home_.RosterCount = away_.RosterCount = 2;
        Game_SetTeams(&home_, &away_);
        History_DeinitModule(true);
        History_InitModule();
    }
    ~ShotChart() override {
        History_DeinitModule(true);
        Game_SetTeams(nullptr, nullptr);
    }
    void RecordShot(uint32_t slot, float x, float z, int32_t direction, int32_t made, int32_t flag = 0) {
        HISTORY_SHOT_RESULT_DATA data{};
        data.shooter = slot;
        data.position[0] = x;
        data.position[2] = z;
        data.position[3] = static_cast<float>(direction);
        data.made = made;
        data.secondFlag = flag;
        HISTORY_EVENT event{};
        event.type = HISTORY_EVENT_SHOT_OUTCOME;
        event.data = &data;
        ASSERT_EQ(History_RecordEvent(&event), 1);
    }
    TEAMDATA home_{}, away_{};
    PLAYERDATA home_players_[2]{}, away_players_[2]{};
};

TEST_F(ShotChart, TheSeventyNewestShotsOfTheSideAreKept) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    for (int i = 0; i < 80; ++i) RecordShot(0x00000001u, 0.0f, 100.0f + static_cast<float>(i) * 10.0f, 1, i % 2);
    RecordShot(0x00010000u, 0.0f, 500.0f, -1, 1);  // the other side
    GameStats_BuildShotChart(0, record.get());
    ASSERT_EQ(record->shot_chart_count, 70);
    // The newest first: shot 79 at 890 cm (29 ft), made.
    EXPECT_EQ((record->shot_chart[0] >> 9) & 0x7Fu, 29u);
    EXPECT_EQ(record->shot_chart[0] & 1u, 1u);
    EXPECT_EQ(record->shot_chart[1] & 1u, 0u);
}

TEST_F(ShotChart, FlaggedMissesShotsFromBehindAndUnknownPlayersAreLeftOut) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    RecordShot(0x00010001u, 50.0f, -600.0f, -1, 0);     // away, attacking -z: 600 cm deep, kept
    RecordShot(0x00010001u, 0.0f, -600.0f, -1, 0, 1);   // a flagged miss
    RecordShot(0x00010001u, 0.0f, 300.0f, -1, 1);       // behind centre court
    RecordShot(0x00010005u, 0.0f, -600.0f, -1, 1);      // no such player
    GameStats_BuildShotChart(1, record.get());
    ASSERT_EQ(record->shot_chart_count, 1);
    EXPECT_EQ((record->shot_chart[0] >> 9) & 0x7Fu, 19u);
    EXPECT_EQ((record->shot_chart[0] >> 1) & 0xFFu, 1u) << "lateral = -x times the direction";
}

}  // namespace
