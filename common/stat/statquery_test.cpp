#include "common/stat/statquery.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/director/directorstats.h"
#include "common/season/seasongame.h"
#include "common/season/seasonsplits.h"
#include "common/season/seasontotals.h"
#include "common/stat/statbindings.h"
#include "common/stat/statcache.h"
#include "common/stat/statrecordstats.h"
#include "common/stat/stat_test_readers.h"
#include "qbl/roster/rosterrecords.h"

namespace {

class StatQuery : public testing::Test {
protected:
    void TearDown() override {
        GameState_SetCurrentStat(0);
        StatSort_SetStat(2, 0);
        StatCache_Shutdown();
    }
    StatTestReaders m_Readers;
    PLAYERDATA m_Player{};
    TEAMDATA m_Team{};
};

TEST_F(StatQuery, DirectorIdsReadTheStatTheyStandFor) {
    m_Readers.Set(&m_Player, 60, 20, 31.0f);
    GameState_SetCurrentStat(60);
    EXPECT_EQ(Stat_GetPlayerStat(&m_Player, 239, 20, 0), 31.0f);
    StatSort_SetStat(2, 60);
    EXPECT_EQ(Stat_GetPlayerStat(&m_Player, 242, 20, 0), 31.0f);
    StatSort_SetStat(2, 0);
    EXPECT_EQ(Stat_GetPlayerStat(&m_Player, 242, 20, 0), 0.0f);
}

TEST_F(StatQuery, IdsWithoutAStatReadZero) {
    for (STAT_ID id : {234, 238, 113, 300, -4}) {
        m_Readers.Set(&m_Player, id, 20, 5.0f);
        m_Readers.Set(&m_Team, id, 20, 5.0f);
        EXPECT_EQ(Stat_GetPlayerStat(&m_Player, id, 20, 0), 0.0f) << id;
        EXPECT_EQ(Stat_GetTeamStat(&m_Team, id, 20, 0), 0.0f) << id;
    }
}

TEST_F(StatQuery, ANullSubjectReadsTheBoundRecordsOnly) {
    SEASON_PLAYER_TOTALS totals{};
    totals.SetValue(60, 40.0f);
    totals.SetValue(75, 4.0f);
    TEAM_SPLIT_SLOT split{};
    split.SetValue(60, 12.0f);
    split.SetValue(79, 2.0f);  // games are wins and losses
    Stat_BindPlayerScope16Record(&totals);
    Stat_BindTeamScope17Record(&split);
    EXPECT_EQ(Stat_GetPlayerStat(nullptr, 60, 16, 0), 40.0f);
    EXPECT_EQ(Stat_GetPlayerStat(nullptr, 123, 16, 0), 10.0f);
    EXPECT_EQ(Stat_GetTeamStat(nullptr, 123, 17, 0), 6.0f);
    EXPECT_EQ(Stat_GetPlayerStat(nullptr, 60, 0, 0), 0.0f);
    EXPECT_EQ(Stat_GetTeamStat(nullptr, 60, 15, 0), 0.0f);
    Stat_BindPlayerScope16Record(nullptr);
    Stat_BindTeamScope17Record(nullptr);
    EXPECT_EQ(Stat_GetPlayerStat(nullptr, 60, 16, 0), 0.0f);
}

TEST_F(StatQuery, ABoundLineServesEveryStatOfScope15) {
    SEASON_BOXSCORE_LINE line{};
    line.SetValue(1, 6.0f);
    line.SetValue(3, 8.0f);
    line.SetValue(4, 16.0f);
    Stat_BindBoxScore(nullptr, nullptr, &line);
    EXPECT_EQ(Stat_GetPlayerStat(&m_Player, 60, 15, 0), 22.0f);
    EXPECT_EQ(Stat_GetPlayerStat(&m_Player, 115, 15, 0), 0.5f);
    Stat_BindBoxScore(nullptr, nullptr, nullptr);
    EXPECT_EQ(Stat_GetPlayerStat(&m_Player, 60, 15, 0), 0.0f);
}

// A record asked for a computed stat binds itself for that one query only.
TEST_F(StatQuery, RecordReadsBindOnlyForComputedStats) {
    SEASON_BOXSCORE_LINE line{};
    line.SetValue(3, 5.0f);
    line.SetValue(4, 10.0f);
    EXPECT_EQ(Stat_ReadLineStat(&line, 3), 5.0f);
    EXPECT_EQ(Stat_ReadLineStat(&line, 115), 0.5f);
    const STAT_SCOPE_BINDINGS& bound = Stat_GetBindings();
    EXPECT_EQ(bound.Game, nullptr);
    EXPECT_EQ(bound.PlayerLine, nullptr);
    SEASON_TEAM_TOTALS totals{};
    totals.SetValue(60, 900.0f);
    totals.SetValue(79, 6.0f);
    totals.SetValue(80, 4.0f);
    EXPECT_FLOAT_EQ(Stat_ReadTeamTotalsStat(&totals, 123), 90.0f);
    EXPECT_FLOAT_EQ(Stat_ReadTeamTotalsStat(&totals, 159), 0.6f);
    EXPECT_EQ(bound.TeamTotals, nullptr);
    PLAYER_SPLIT_SLOT split{};
    split.SetValue(19, 9.0f);
    split.SetValue(75, 3.0f);
    EXPECT_FLOAT_EQ(Stat_ReadPlayerSplitStat(&split, 126), 3.0f);
    EXPECT_EQ(bound.PlayerSplit, nullptr);
}

TEST_F(StatQuery, TheSplitScopesAnswerBeforeTheAvailabilityTest) {
    m_Readers.Set(&m_Player, 76, 28, 3.0f);  // games started: not available in scope 28 by the tables
    EXPECT_EQ(Stat_GetPlayerStat(&m_Player, 76, 28, 0), 3.0f);
    m_Readers.Set(&m_Player, 5, 28, 3.0f);   // not kept by the split records: the tables decide
    EXPECT_EQ(Stat_GetPlayerStat(&m_Player, 5, 28, 0), 0.0f);
}

TEST_F(StatQuery, ACachedScopeIsComputedOnceAndAnArgumentBypassesTheCache) {
    StatCache_Init(0, nullptr);
    ASSERT_TRUE(StatCache_IsActive());
    m_Player.PlayerId = 7;
    m_Readers.Set(&m_Player, 60, 20, 30.0f);
    m_Readers.Set(&m_Player, 75, 20, 3.0f);
    EXPECT_EQ(Stat_GetPlayerStat(&m_Player, 123, 20, 0), 10.0f);
    const int first = m_Readers.ComputeCalls();
    EXPECT_EQ(Stat_GetPlayerStat(&m_Player, 123, 20, 0), 10.0f);
    EXPECT_EQ(m_Readers.ComputeCalls(), first);
    EXPECT_EQ(Stat_GetPlayerStat(&m_Player, 123, 20, 5), 10.0f);
    EXPECT_EQ(m_Readers.ComputeCalls(), first + 2);
    EXPECT_EQ(Stat_GetPlayerStat(&m_Player, 123, 20, 5), 10.0f);
    EXPECT_EQ(m_Readers.ComputeCalls(), first + 4);
}

TEST_F(StatQuery, PerMinutesNormalisesOnlyPerGameStats) {
    m_Readers.Set(&m_Player, 60, 20, 120.0f);
    m_Readers.Set(&m_Player, 75, 20, 10.0f);
    m_Readers.Set(&m_Player, 77, 20, 240.0f);
    EXPECT_FLOAT_EQ(Stat_GetPlayerStatPerMinutes(&m_Player, 123, 20, 0, 36), 18.0f);
    EXPECT_FLOAT_EQ(Stat_GetPlayerStatPerMinutes(&m_Player, 60, 20, 0, 36), 120.0f);
    EXPECT_FLOAT_EQ(Stat_GetPlayerStatPerMinutes(&m_Player, 123, 20, 0, 0), 12.0f);
    m_Readers.Set(&m_Player, 77, 20, 0.0f);
    EXPECT_FLOAT_EQ(Stat_GetPlayerStatPerMinutes(&m_Player, 123, 20, 0, 36), 12.0f);
}

TEST_F(StatQuery, BindingsBelongToTheThreadThatMadeThem) {
    SEASON_PLAYER_TOTALS totals{};
    totals.SetValue(60, 40.0f);
    Stat_BindPlayerScope16Record(&totals);
    float seen_elsewhere = -1.0f;
    std::thread other([&] { seen_elsewhere = Stat_GetPlayerStat(nullptr, 60, 16, 0); });
    other.join();
    EXPECT_EQ(seen_elsewhere, 0.0f);
    EXPECT_EQ(Stat_GetPlayerStat(nullptr, 60, 16, 0), 40.0f);
    Stat_BindPlayerScope16Record(nullptr);
}

}  // namespace
