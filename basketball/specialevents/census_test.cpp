#include "basketball/specialevents/census.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/gametypes/gametype.h"
#include "kzlibrary/report/kzreport_testing.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

using Counts = std::vector<int32_t>;

// A game set up on the generated league's default teams 25 and 10.
class ActorCensus : public testing::Test {
protected:
    ActorCensus() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameType_ResetFacts();
    }
    ~ActorCensus() override {
        GameType_ResetFacts();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }

    static Counts FillFor(int mode) {
        GameMode_SetSetupMode(mode);
        ACTOR_CENSUS census;
        census.Fill();
        return Counts(std::begin(census.Counts), std::end(census.Counts));
    }

    RosterImageBuilder builder_;
};

TEST_F(ActorCensus, FullGameOnThirteenPlayerRosters) {
    ASSERT_EQ(GameMode_GetHomeTeam()->TeamId, 25);
    ASSERT_EQ(GameMode_GetAwayTeam()->TeamId, 10);
    Counts full = {5, 8, 5, 8, 2, 2, 3, 20, 10, 1, 6, 2, 2, 2, 0, 3, 0, 20, 1};
    for (int mode : {0, 1, 2, 3, 10, 11}) EXPECT_EQ(FillFor(mode), full) << mode;
}

TEST_F(ActorCensus, BenchesAreCutToTheRosterBeyondTheCourt) {
    GameMode_GetHomeTeam()->RosterCount = 12;
    GameMode_GetAwayTeam()->RosterCount = 4;
    Counts census = FillFor(0);
    EXPECT_EQ(census[CENSUS_HOME_BENCH], 7);
    EXPECT_EQ(census[CENSUS_AWAY_BENCH], 0);
    EXPECT_EQ(census[CENSUS_AWAY_COURT], 5);
}

TEST_F(ActorCensus, CourtCountsFollowTheGameTypeWhereTheRowSaysSo) {
    GameType_SetFacts({3, false, false, 6});
    Counts census = FillFor(0);
    EXPECT_EQ(census[CENSUS_HOME_COURT], 3);
    EXPECT_EQ(census[CENSUS_HOME_BENCH], 8);
    // Practice names its own court counts.
    EXPECT_EQ(FillFor(4)[CENSUS_HOME_COURT], 5);
}

TEST_F(ActorCensus, SpecialModesHaveTheirOwnRows) {
    EXPECT_EQ(FillFor(4), (Counts{5, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0}));
    EXPECT_EQ(FillFor(6)[CENSUS_SPECIAL_EVENT], 12);
    EXPECT_EQ(FillFor(7)[CENSUS_HOME_BENCH], 5);
    EXPECT_EQ(FillFor(9)[CENSUS_BALLS], 1);
    EXPECT_EQ(FillFor(12)[CENSUS_CROWD], 0);
    EXPECT_EQ(FillFor(13)[CENSUS_OFFICIALS], 3);
}

TEST_F(ActorCensus, DunkContestHasNoSpecialEventValue) {
    GameType_SetFacts({5, true, false, 6});
    EXPECT_EQ(FillFor(6)[CENSUS_SPECIAL_EVENT], 0);
    EXPECT_EQ(FillFor(6)[CENSUS_CROWD], 20);
}

TEST_F(ActorCensus, ModeWithoutARowGivesNothingAndAReport) {
    for (int mode : {14, -1, 1000}) {
        kzreport_testing::CAPTURED_OUTPUT output;
        KZReport_SetChannelEnabled(KZStringCrcConst("AI"), 1);
        EXPECT_EQ(FillFor(mode), Counts(CENSUS_COUNT, 0)) << mode;
        EXPECT_NE(output.All().find("no census for set-up mode " + std::to_string(mode)), std::string::npos) << output.All();
    }
}

}  // namespace
