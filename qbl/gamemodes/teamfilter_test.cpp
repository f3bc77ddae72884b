#include "qbl/gamemodes/teamfilter.h"

#include <gtest/gtest.h>

#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterrecords.h"

namespace {

class TeamFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 5));
        ASSERT_GE(Roster_GetTeamCount(), 6u);
        ASSERT_GE(Roster_GetArenaCount(), 4u);
        // Every team a kind no test mask names, then the few each test sets.
        for (uint32_t i = 0; i < Roster_GetTeamCount(); ++i) SetKind(i, 4);
        for (uint32_t i = 0; i < Roster_GetArenaCount(); ++i) SetArenaKind(i, 20);
    }
    void TearDown() override { Roster_Bind(nullptr); }
    static TEAMDATA* Team(uint32_t i) { return Roster_GetTeamByIndex(i); }
    static void SetKind(uint32_t i, uint32_t kind) { Team(i)->KindWord = (Team(i)->KindWord & 0x03FFFFFFu) | kind << 26; }
    static void SetArenaKind(uint32_t i, int kind) {
        STADIUMDATA* arena = Roster_GetArenaByIndex(i);
        arena->ArenaType = static_cast<uint16_t>((arena->ArenaType & ~0x7C0u) | ((kind & 0x1F) << 6));
    }
    RosterImageBuilder builder_;
};

TEST_F(TeamFilterTest, EachKindPassesByItsOwnMaskBit) {
    struct CASE {
        uint32_t kind;
        uint32_t bit;
    };
    const CASE cases[] = {{0, 0x1},         {1, 0x2},         {2, 0x10},       {5, 0x40},       {12, 0x1000000},
                          {13, 0x10000},    {14, 0x4000000},  {18, 0x40000000}, {19, 0x40000000}, {21, 0x8000},
                          {22, 0x8},        {23, 0x800},      {24, 0x20000}};
    for (const CASE& c : cases) {
        SetKind(0, c.kind);
        EXPECT_TRUE(Team_PassesFilter(Team(0), c.bit)) << c.kind;
        EXPECT_FALSE(Team_PassesFilter(Team(0), ~c.bit)) << c.kind;
    }
    for (uint32_t never : {4u, 20u, 25u, 29u, 30u, 63u}) {
        SetKind(0, never);
        EXPECT_FALSE(Team_PassesFilter(Team(0), 0xFFFFFFFFu)) << never;
    }
}

TEST_F(TeamFilterTest, FlaggedAndSpecialKinds) {
    SetKind(0, 3);
    Team(0)->Byte369 = 0;
    EXPECT_FALSE(Team_PassesFilter(Team(0), 0x4)) << "kind 3 needs its flag";
    Team(0)->Byte369 = 1;
    EXPECT_TRUE(Team_PassesFilter(Team(0), 0x4));
    SetKind(0, 23);
    Team(0)->TeamId = 517;
    EXPECT_TRUE(Team_PassesFilter(Team(0), 0x2000000));
    Team(0)->TeamId = 518;
    EXPECT_FALSE(Team_PassesFilter(Team(0), 0x2000000));
    EXPECT_TRUE(Team_PassesFilter(Team(0), 0x800));
}

TEST_F(TeamFilterTest, WalksWrapCountAndIndex) {
    SetKind(1, 0);
    SetKind(3, 0);
    SetKind(5, 0);
    EXPECT_EQ(Team_GetFirstFiltered(1), Team(1));
    EXPECT_EQ(Team_GetNextFiltered(Team(5), 1), Team(1)) << "wraps";
    EXPECT_EQ(Team_GetPreviousFiltered(Team(1), 1), Team(5));
    EXPECT_EQ(Team_GetNextFiltered(Team(2), 0), Team(2)) << "mask 0 answers the team itself";
    EXPECT_EQ(Team_CountFiltered(1), 3);
    EXPECT_EQ(Team_GetNthFilteredTeam(1, 2), Team(5));
    EXPECT_EQ(Team_GetNthFilteredTeam(1, 100), Team(1)) << "stops when the walk comes back to the first";
    EXPECT_EQ(Team_GetFilteredIndex(1, Team(3)), 1u);
    EXPECT_EQ(Team_GetFilteredIndex(1, Team(2)), TEAM_FILTER_NOT_FOUND);
}

TEST_F(TeamFilterTest, AMaskNothingPassesEndsAfterOneTurn) {
    EXPECT_EQ(Team_GetFirstFiltered(1), nullptr);
    EXPECT_EQ(Team_GetNextFiltered(Team(0), 1), nullptr);
    EXPECT_EQ(Team_GetPreviousFiltered(Team(0), 1), nullptr);
    EXPECT_EQ(Team_CountFiltered(1), 0);
    EXPECT_EQ(Team_GetNthFilteredTeam(1, 3), nullptr);
    EXPECT_EQ(Arena_GetNextFiltered(Roster_GetArenaByIndex(0), 1), nullptr);
    EXPECT_EQ(Arena_CountFiltered(1), 0);
}

TEST_F(TeamFilterTest, ArenasPassByTheirKindBit) {
    SetArenaKind(1, 11);
    SetArenaKind(3, 12);
    EXPECT_TRUE(Arena_PassesFilter(Roster_GetArenaByIndex(1), 0x1000));
    EXPECT_TRUE(Arena_PassesFilter(Roster_GetArenaByIndex(3), 0x800));
    EXPECT_FALSE(Arena_PassesFilter(Roster_GetArenaByIndex(3), 0x1000));
    EXPECT_EQ(Arena_GetFirstFiltered(0x1800), Roster_GetArenaByIndex(1));
    EXPECT_EQ(Arena_GetNextFiltered(Roster_GetArenaByIndex(3), 0x1800), Roster_GetArenaByIndex(1));
    EXPECT_EQ(Arena_CountFiltered(0x1800), 2);
    EXPECT_EQ(Arena_GetNthFiltered(0x1800, 1), Roster_GetArenaByIndex(3));
    SetArenaKind(2, -1);  // negative kinds pass no mask
    EXPECT_FALSE(Arena_PassesFilter(Roster_GetArenaByIndex(2), 0xFFFFFFFFu));
}

}  // namespace
