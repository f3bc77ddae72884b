#include "common/settings/demogame.h"

#include <gtest/gtest.h>

#include "common/season/season_testing.h"
#include "common/season/seasonqueries.h"
#include "basketball/arena/tunedata.h"
#include "common/datastore/settingscontainers.h"
#include "common/settings/settingsdata.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

class DemoGame : public ::testing::Test {
protected:
    DemoGame() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 9));
        GameMode_InitSetup();
        saved_random_ = *KZRandom_GetGlobal();
    }
    ~DemoGame() override {
        *KZRandom_GetGlobal() = saved_random_;
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }
    // Seeds the generator so that the demo's first draw is below (or not
    // below) the season-game chance.
    static void SeedFirstDraw(bool below) {
        for (uint32_t seed = 1;; ++seed) {
            KZRandom_Seed(seed);
            KZRANDOM peek = *KZRandom_GetGlobal();
            if ((KZRandom_ToUnitFloat(KZRandom_Next(&peek)) < 0.25f) == below) return;
        }
    }
    RosterImageBuilder builder_;
    KZRANDOM saved_random_{};
};

TEST_F(DemoGame, ADrawBelowAQuarterTakesTheSeasonGameOfTheDay) {
    const TEAMDATA* teams[] = {Roster_GetLeagueTeam(4), Roster_GetLeagueTeam(9)};
    TEST_SEASON season;
    season.AddGame(Date_Make(2014, 10, 28, 19, 0), teams[0], teams[1]);
    SeedFirstDraw(true);
    GameSetup_PickDemoTeams();
    EXPECT_EQ(GameMode_GetHomeTeam(), teams[0]);
    EXPECT_EQ(GameMode_GetAwayTeam(), teams[1]);
    EXPECT_EQ(GameMode_GetArena(), Team_GetArena(teams[0]));
    EXPECT_TRUE(SeasonGame_IsMarked(Season_GetGameOnCurrentDate(0)));
}

TEST_F(DemoGame, ADrawOfAQuarterOrMorePicksAPairOfDifferentTeams) {
    const TEAMDATA* teams[] = {Roster_GetLeagueTeam(4), Roster_GetLeagueTeam(9)};
    TEST_SEASON season;
    season.AddGame(Date_Make(2014, 10, 28, 19, 0), teams[0], teams[1]);
    SeedFirstDraw(false);
    GameSetup_PickDemoTeams();
    EXPECT_FALSE(SeasonGame_IsMarked(Season_GetGameOnCurrentDate(0)));
    ASSERT_NE(GameMode_GetHomeTeam(), nullptr);
    ASSERT_NE(GameMode_GetAwayTeam(), nullptr);
    EXPECT_NE(GameMode_GetHomeTeam(), GameMode_GetAwayTeam());
}

TEST_F(DemoGame, ToggleStartsWithDefaultsAndEndingGivesTheUserSettingsBack) {
    GLOBAL_DATA_RECORD* settings = GameDataStore_GetSavedItems();
    GlobalData_SetDefaults(settings);
    settings->SituationHomeFouls = 1234;
    TuneData_GetPackedBytes()[10] = 55;
    GameMode_SetUserSlotSide(2, GAMEMODE_SIDE_AWAY);
    const int starts = DemoGame_GetStartCount();
    EXPECT_TRUE(DemoGame_Toggle());
    EXPECT_TRUE(DemoGame_IsActive());
    EXPECT_EQ(DemoGame_GetStartCount(), starts + 1);
    EXPECT_EQ(settings->SituationHomeFouls, 0u);
    EXPECT_EQ(TuneData_GetPackedBytes()[10], 0);
    EXPECT_EQ(GameMode_GetUserSlotSide(2), GAMEMODE_SIDE_NONE);
    EXPECT_NE(GameMode_GetHomeTeam(), nullptr);
    EXPECT_FALSE(DemoGame_Toggle());
    EXPECT_FALSE(DemoGame_IsActive());
    EXPECT_EQ(settings->SituationHomeFouls, 1234u);
    EXPECT_EQ(TuneData_GetPackedBytes()[10], 55);
    GlobalData_SetDefaults(settings);
    TuneData_SelectPreset(0);
}

}  // namespace
