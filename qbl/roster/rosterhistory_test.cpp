#include <gtest/gtest.h>

#include <memory>

#include "qbl/franchise/franchise.h"
#include "qbl/roster/player.h"
#include "qbl/roster/roster_testing.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterhistory.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

class RosterHistory : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_PLAYERS, 3);
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 3);
        m_Builder->Reserve(ROSTER_TABLE_TRADE_HISTORY, 3);
        m_Builder->Reserve(ROSTER_TABLE_MATCHUPS, 2);
        m_Builder->Reserve(ROSTER_TABLE_LEAGUE_HISTORY, 6);
        m_Builder->Reserve(ROSTER_TABLE_HALL_OF_FAME, 2);
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
        for (int i = 0; i < 3; ++i) {
            Team(i)->TeamId = static_cast<uint16_t>(10 + i);
            Player(i)->PlayerId = static_cast<uint16_t>(100 + i);
        }
        Roster_BuildIdIndex();
        *Franchise_GetRingCursor(FRANCHISE_RING_LEAGUE_HISTORY) = 0;
        *Franchise_GetRingCursor(FRANCHISE_RING_HALL_OF_FAME) = 0;
        History_RebuildIndex();
    }
    void TearDown() override {
        Roster_Bind(nullptr);
        History_RebuildIndex();  // an empty roster: every kind starts afresh
    }
    TEAMDATA* Team(int i) { return Roster_GetTeamByIndex(i); }
    PLAYERDATA* Player(int i) { return Roster_GetPlayerByIndex(i); }
    template <class RECORD>
    RECORD* Record(int table, int i) {
        return static_cast<RECORD*>(Roster_GetRecord(table, i));
    }
    std::unique_ptr<RosterImageBuilder> m_Builder;
};

TEST_F(RosterHistory, TradeEntriesReuseTheOldestWhenFull) {
    for (int i = 0; i < 3; ++i) {
        TRADE_HISTORY_DATA* entry = Roster_TakeTradeHistoryEntry();
        ASSERT_EQ(entry, Record<TRADE_HISTORY_DATA>(ROSTER_TABLE_TRADE_HISTORY, i));
        entry->Date = static_cast<uint32_t>(30 - 10 * i);  // the last taken is the oldest
        TradeHistory_SetSlot(entry, 0, 1, Player(1), nullptr, 0);
    }
    TRADE_HISTORY_DATA* reused = Roster_TakeTradeHistoryEntry();
    EXPECT_EQ(reused, Record<TRADE_HISTORY_DATA>(ROSTER_TABLE_TRADE_HISTORY, 2));
    EXPECT_EQ(reused->Date, 0u);
    EXPECT_EQ(reused->Moves[0].PlayerWord, 0u);

    TRADE_HISTORY_DATA* entry = Record<TRADE_HISTORY_DATA>(ROSTER_TABLE_TRADE_HISTORY, 0);
    TradeHistory_SetGivingTeam(entry, 0, Team(2));
    TradeHistory_SetReceivingTeam(entry, 0, Team(1));
    EXPECT_EQ(TradeHistory_GetPlayer(entry, 0), Player(1));
    EXPECT_EQ(TradeHistory_GetPickTeam(entry, 0), nullptr);
    EXPECT_EQ(TradeHistory_GetGivingTeam(entry, 0), Team(2));
    EXPECT_EQ(TradeHistory_GetReceivingTeam(entry, 0), Team(1));
    EXPECT_EQ(TradeHistory_GetPlayer(entry, 12), nullptr);
}

TEST_F(RosterHistory, MatchupCountsReadBothOrderedPairs) {
    MATCHUP_DATA* ab = Record<MATCHUP_DATA>(ROSTER_TABLE_MATCHUPS, 0);
    MATCHUP_DATA* ba = Record<MATCHUP_DATA>(ROSTER_TABLE_MATCHUPS, 1);
    *ab = {Team(0), Team(1), 3, 1, {}};
    *ba = {Team(1), Team(0), 2, 5, {}};
    EXPECT_EQ(Matchup_Find(Team(0), Team(1)), ab);
    EXPECT_EQ(Matchup_GetCountFor(Team(0), Team(1)), 3 + 5);
    EXPECT_EQ(Matchup_GetCountAgainst(Team(0), Team(1)), 1 + 2);
    EXPECT_EQ(Matchup_Find(Team(0), Team(2)), nullptr);
    EXPECT_EQ(Matchup_GetCountFor(Team(0), Team(2)), 0);
    EXPECT_EQ(Matchup_Find(nullptr, Team(1)), nullptr);
}

TEST_F(RosterHistory, EntriesFillTheRingAndAreFoundByKindAndYear) {
    Player_SetPosition(Player(0), 3);
    LEAGUE_HISTORY_DATA* mvp = History_AddPlayerEntry(14, 2030, Team(0), nullptr, 77.0f, 1500.9f, Player(0));
    ASSERT_NE(mvp, nullptr);
    EXPECT_EQ(mvp->Value, 2.0f);  // kinds 12-18 keep the position group
    EXPECT_EQ(History_GetNumber(mvp), 1023);
    EXPECT_EQ(History_GetPersonId(mvp), 100);
    EXPECT_EQ(History_GetTeamAId(mvp), 10);
    EXPECT_EQ(mvp->TeamALocation, Team(0)->CityName);
    EXPECT_EQ(mvp->TeamBName, nullptr);
    // Newest first within a kind.
    History_AddPlayerEntry(3, 2031, Team(1), Team(2), 5.0f, 0.0f, Player(1));
    History_AddPlayerEntry(3, 2030, Team(1), Team(2), 4.0f, 0.0f, Player(1));
    History_AddPlayerEntry(3, 2029, Team(1), Team(2), 3.0f, 0.0f, Player(2));
    History_RebuildIndex();
    EXPECT_EQ(*Franchise_GetRingCursor(FRANCHISE_RING_LEAGUE_HISTORY), 4);
    EXPECT_EQ(History_FindEntry(3, 2030, 0)->Value, 4.0f);
    EXPECT_EQ(History_FindEntry(3, 2031, 1)->Value, 4.0f);
    EXPECT_EQ(History_FindEntry(7, 2030, 0), nullptr);
    EXPECT_EQ(History_CountForPlayer(101, 3), 2);

    History_ForgetPlayer(101);
    EXPECT_EQ(History_CountForPlayer(101, 3), 0);
    EXPECT_EQ(History_GetPersonId(History_FindEntry(3, 2031, 0)), -1);
}

TEST_F(RosterHistory, RebuildForgetsTheIndexOfAnEarlierRoster) {
    History_AddPlayerEntry(5, 2040, Team(0), nullptr, 1.0f, 0.0f, Player(0));
    History_RebuildIndex();
    ASSERT_NE(History_FindEntry(5, 2040, 0), nullptr);
    Record<LEAGUE_HISTORY_DATA>(ROSTER_TABLE_LEAGUE_HISTORY, 0)->YearWord = 0;  // a roster without that kind
    History_RebuildIndex();
    EXPECT_EQ(History_FindEntry(5, 2040, 0), nullptr);
    EXPECT_EQ(*Franchise_GetRingCursor(FRANCHISE_RING_LEAGUE_HISTORY), 0);
}

TEST_F(RosterHistory, HallOfFameYearsOutsideTheFieldRead127) {
    float body[14] = {201.0f, 215.0f};
    Player(0)->BodyValues = body;
    const struct { int year, stored; } cases[] = {{1949, 127}, {2078, 127}, {2077, 127}, {1950, 0}, {2030, 80}};
    for (const auto& c : cases) {
        HALL_OF_FAME_DATA* record = Roster_AddHallOfFameEntry(c.year, Player(0));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(HallOfFame_GetYearField(record), c.stored) << c.year;
        EXPECT_EQ(record->LastName, Player(0)->LastName);
        float height = 0;
        memcpy(&height, &record->Words[(40 - 20) / 4], sizeof height);
        EXPECT_EQ(height, 201.0f);
    }
    // Two records: the ring came round; the first free is found again.
    Record<HALL_OF_FAME_DATA>(ROSTER_TABLE_HALL_OF_FAME, 1)->Words[2] = 0;
    Roster_FindFirstFreeHallOfFameEntry();
    EXPECT_EQ(*Franchise_GetRingCursor(FRANCHISE_RING_HALL_OF_FAME), 1);
    EXPECT_EQ(Roster_AddHallOfFameEntry(2000, nullptr), nullptr);
}

}  // namespace
