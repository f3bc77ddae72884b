#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "common/season/seasonqueries.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/recordbook.h"
#include "qbl/roster/roster_testing.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

std::map<int, float> g_stats;
float Stats(const PLAYERDATA*, int id, int) { return g_stats.count(id) ? g_stats[id] : 0.0f; }

uint32_t EntryWord(int list_kind, int index, bool lower_is_better) {
    return (static_cast<uint32_t>(list_kind) << 21) | (static_cast<uint32_t>(index) << 24) |
           (lower_is_better ? 1u << 29 : 0u);
}

// Thirty teams with their twenty entries, and the 62 league entries.
class RecordBook : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 30);
        m_Builder->Reserve(ROSTER_TABLE_RECORDS, RECORD_BOOK_LEAGUE_ENTRIES);
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
        m_TeamEntries.assign(30 * 20, RECORDDATA{});
        for (int t = 0; t < 30; ++t)
            for (int e = 0; e < 20; ++e) {
                RECORDDATA& entry = m_TeamEntries[static_cast<size_t>(t * 20 + e)];
                entry.Word = EntryWord(e / 10, e % 10, false);
                Roster_GetTeamByIndex(t)->RecordBook[e] = &entry;
            }
        const int starts[] = {0, 10, 20, 41, 62};
        for (int kind = 2; kind <= 5; ++kind)
            for (int i = starts[kind - 2]; i < starts[kind - 1]; ++i)
                League(i)->Word = EntryWord(kind, i - starts[kind - 2], false);
        m_Player = BlankPlayer();
        m_Player.FirstName = m_First;
        m_Player.LastName = m_Last;
        Stat_SetSources(nullptr, Stats);
        Franchise_ResetRecordNews();
        CareerMode_ResetPostedEvents();
    }
    void TearDown() override {
        Stat_SetSources(nullptr, nullptr);
        g_stats.clear();
        CareerMode_SetPlayerData(nullptr, nullptr);
        GameMode_SetKind(GAMEMODE_NOGAME);
        Roster_Bind(nullptr);
        GameMode_BindData(nullptr);
    }
    RECORDDATA* League(int i) { return static_cast<RECORDDATA*>(Roster_GetRecord(ROSTER_TABLE_RECORDS, i)); }
    TEAMDATA* Team(int i) { return Roster_GetTeamByIndex(i); }
    std::unique_ptr<RosterImageBuilder> m_Builder;
    GAMEMODE_DATA m_Mode = {};
    std::vector<RECORDDATA> m_TeamEntries;
    kzwchar m_First[4] = u"Ann";
    kzwchar m_Last[4] = u"Lee";
    PLAYERDATA m_Player = {};
};

TEST_F(RecordBook, EntriesByListKind) {
    EXPECT_EQ(Roster_GetRecordEntry(Team(3), 1, 4), &m_TeamEntries[3 * 20 + 14]);
    EXPECT_EQ(Roster_GetRecordEntry(nullptr, 0, 4), nullptr);
    EXPECT_EQ(Roster_GetRecordEntry(Team(3), 0, 10), nullptr);
    EXPECT_EQ(Roster_GetRecordEntry(nullptr, 3, 9), League(19));
    EXPECT_EQ(Roster_GetRecordEntry(Team(0), 5, 20), League(61));
    EXPECT_EQ(Roster_GetRecordEntry(nullptr, 2, 10), nullptr);
    EXPECT_EQ(Roster_GetRecordEntry(nullptr, 6, 0), nullptr);
}

TEST_F(RecordBook, HigherIsBetterTakesOnlyAHigherValue) {
    RECORDDATA* entry = Roster_GetRecordEntry(Team(2), 0, 0);
    entry->Value = 40.0f;
    const GAMEDATE date = Date_Make(2031, 2, 14, 20, 0);
    EXPECT_FALSE(RecordBook_Check(0, 0, &m_Player, Team(2), date, 40.0f));
    EXPECT_TRUE(RecordBook_Check(0, 0, &m_Player, Team(2), date, 41.0f));
    EXPECT_EQ(entry->Value, 41.0f);
    EXPECT_EQ(entry->FirstName, m_First);
    EXPECT_EQ(entry->SecondName, m_Last);
    EXPECT_EQ(RecordEntry_GetDay(entry), 14);
    EXPECT_EQ(RecordEntry_GetMonth(entry), 3);
    EXPECT_EQ(RecordEntry_GetYear(entry), 2031);
    EXPECT_EQ(RecordEntry_GetListKind(entry), 0);
    EXPECT_EQ(Franchise_GetRecordNewsCount(), 1);
    EXPECT_EQ(Franchise_GetLastRecordNews().LeagueForm, 0);
    EXPECT_EQ(Franchise_GetLastRecordNews().Value, 41);
}

TEST_F(RecordBook, EmptyLowerIsBetterRecordTakesAnyValue) {
    RECORDDATA* entry = League(5);
    entry->Word |= 1u << 29;
    EXPECT_TRUE(RecordBook_Check(5, 2, &m_Player, nullptr, 1, 12.0f));
    EXPECT_FALSE(RecordBook_Check(5, 2, &m_Player, nullptr, 1, 13.0f));
    EXPECT_TRUE(RecordBook_Check(5, 2, &m_Player, nullptr, 1, 11.0f));
    // Value 0 with a holder cannot be beaten.
    entry->Value = 0.0f;
    EXPECT_FALSE(RecordBook_Check(5, 2, &m_Player, nullptr, 1, 3.0f));
    // A player without a first name is shown by his last name first.
    m_Player.FirstName = m_First + 3;
    entry->Value = 20.0f;
    EXPECT_TRUE(RecordBook_Check(5, 2, &m_Player, nullptr, 1, 3.0f));
    EXPECT_EQ(entry->FirstName, m_Last);
}

TEST_F(RecordBook, SeasonRecordsNeedTheQualifyingStatistic) {
    g_stats[160] = 300.0f;  // the measured statistic, read in the season scope
    g_stats[4] = 98.0f;
    EXPECT_FALSE(RecordBook_Check(11, 4, &m_Player, nullptr, 1, 0.0f));
    g_stats[4] = 99.0f;
    EXPECT_TRUE(RecordBook_Check(11, 4, &m_Player, nullptr, 1, 0.0f));
    EXPECT_EQ(League(20 + 11)->Value, 300.0f);
}

TEST_F(RecordBook, ResetsKeepTheEntryIdentityAndSilenceSeasonNews) {
    RECORDDATA* entry = League(20 + 4);
    entry->Word |= 1u << 29;
    entry->Value = 9.0f;
    RecordBook_ResetLeague();
    EXPECT_EQ(entry->Value, 0.0f);
    EXPECT_TRUE(RecordEntry_IsReset(entry));
    EXPECT_TRUE(RecordEntry_IsLowerBetter(entry));
    EXPECT_EQ(RecordEntry_GetListKind(entry), 4);
    EXPECT_EQ(RecordEntry_GetIndex(entry), 4);
    ASSERT_NE(entry->FirstName, nullptr);
    EXPECT_EQ(entry->FirstName[0], 0);
    EXPECT_FALSE(RecordEntry_IsNews(entry, &m_Player));

    for (RECORDDATA& team_entry : m_TeamEntries) team_entry.Value = 5.0f;
    RecordBook_ResetTeams(-1);
    for (const RECORDDATA& team_entry : m_TeamEntries) {
        EXPECT_EQ(team_entry.Value, 0.0f);
        EXPECT_TRUE(RecordEntry_IsReset(&team_entry));
    }
    // A reset game record makes news only from the news baseline (50 for index 0).
    RECORDDATA* points = League(0);
    EXPECT_TRUE(RecordBook_Check(0, 2, &m_Player, nullptr, 1, 30.0f));
    EXPECT_EQ(Franchise_GetRecordNewsCount(), 0);
    g_stats[0] = 50.0f;
    points->Word |= 1u << 30;
    EXPECT_TRUE(RecordBook_Check(0, 2, &m_Player, nullptr, 1, 31.0f));
    EXPECT_EQ(Franchise_GetRecordNewsCount(), 1);
}

TEST_F(RecordBook, CareerPlayerRecordPostsACareerEvent) {
    GameMode_SetKind(GAMEMODE_CAREERMODE);
    CareerMode_SetPlayerData(&m_Player, nullptr);
    const float values[RECORD_BOOK_GAME_VALUES] = {12, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    m_Player.Team = Team(1);
    RecordBook_CheckGame(&m_Player, Team(1), 0, values, 77);
    EXPECT_EQ(Roster_GetRecordEntry(Team(1), 0, 0)->Value, 12.0f);
    EXPECT_EQ(League(0)->Value, 12.0f);
    EXPECT_EQ(CareerMode_GetPostedEventCount(), 2);
    EXPECT_EQ(CareerMode_GetLastPostedEvent().Code, 27);
    EXPECT_EQ(CareerMode_GetLastPostedEvent().Arguments[0], 2);
}

}  // namespace
