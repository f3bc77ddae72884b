#include <gtest/gtest.h>

#include <optional>

#include "common/kzui/kzuievents.h"
#include "common/module/standin.h"
#include "common/online/online.h"
#include "common/online/onlineaction.h"
#include "common/season/season_testing.h"
#include "common/season/seasonstatstorage.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"

namespace {

class GameModeQueries : public ::testing::Test {
protected:
    GameModeQueries() {
        SeasonStats_ResetStandIn();
        StandIn_ResetCounts();
        KZUI_ResetEventRecord();
        UserAccount_SetState(0);
        CareerMode_SetPlayerData(nullptr, nullptr);
        GameMode_BindData(&record);
        GameMode_Reset();
        GameMode_ClearDisplayTeam();
    }
    ~GameModeQueries() override {
        GameMode_BindData(nullptr);
        GameMode_ClearDisplayTeam();
        CareerMode_SetPlayerData(nullptr, nullptr);
        UserAccount_SetState(0);
        SeasonStats_ResetStandIn();
        Roster_Bind(nullptr);
    }
    GAMEMODE_DATA record = {};
};

TEST_F(GameModeQueries, StatStorageTakesTheModeCapacitiesInFranchiseAndCareerOnly) {
    RosterImageBuilder builder;
    builder.Reserve(ROSTER_TABLE_SCHEDULE, 82);
    Roster_Bind(builder.Build());
    ASSERT_EQ(Roster_GetScheduleCount(0), 82u);

    GameMode_SetupStatStorage(GAMEMODE_FRANCHISE);
    const int32_t expected[5] = {2300, 90, 187, 1100, 30};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GameMode_GetStatStorage()->capacities[i], expected[i]) << i;
    EXPECT_EQ(GameMode_GetStatStorage()->initialised, 1);
    EXPECT_EQ(SeasonStats_GetCurrentStorage(), GameMode_GetStatStorage());

    // Kind 0 initialises with whatever capacities are in force.
    const int32_t other[5] = {1, 2, 3, 4, 5};
    SeasonStats_SetCapacities(other);
    GameMode_SetupStatStorage(GAMEMODE_NOGAME);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GameMode_GetStatStorage()->capacities[i], other[i]) << i;
    EXPECT_EQ(StandIn_GetCallCount("SeasonStats_InitStorage"), 2);
}

TEST_F(GameModeQueries, ReleasingStatStorageReinitialisesTheOwnBlockOrFreesAnother) {
    GameMode_SetupStatStorage(GAMEMODE_NOGAME);
    GameMode_ReleaseStatStorage();
    EXPECT_EQ(StandIn_GetCallCount("SeasonStats_InitStorage"), 2);
    EXPECT_EQ(StandIn_GetCallCount("SeasonStats_FreeStorage"), 0);
    EXPECT_EQ(SeasonStats_GetCurrentStorage(), nullptr);

    SEASON_STAT_STORAGE other = {{}, 1};
    SeasonStats_SetCurrentStorage(&other);
    GameMode_ReleaseStatStorage();
    EXPECT_EQ(StandIn_GetCallCount("SeasonStats_InitStorage"), 2);
    EXPECT_EQ(StandIn_GetCallCount("SeasonStats_FreeStorage"), 1);
    EXPECT_EQ(other.initialised, 0);
    EXPECT_EQ(SeasonStats_GetCurrentStorage(), nullptr);
}

TEST_F(GameModeQueries, PlayoffGameByTheGameTypeWordElseByThePhase) {
    struct CASE {
        uint16_t game_kind;  // 0xFFFF: no season loaded
        uint32_t mode;
        uint32_t sub_mode;
        bool expected;
    } const cases[] = {
        {3, GAMEMODE_NOGAME, 0, true},
        {7, GAMEMODE_NOGAME, 0, true},
        {1, GAMEMODE_NOGAME, 0, false},
        {2, GAMEMODE_FRANCHISE, GAMEMODE_SUBMODE_PLAYOFFS, true},
        {0xFFFF, GAMEMODE_FRANCHISE, GAMEMODE_SUBMODE_PLAYOFFS, true},
        {0xFFFF, GAMEMODE_FRANCHISE, GAMEMODE_SUBMODE_REGULARSEASON, false},
        {0xFFFF, GAMEMODE_CARDSQUADMODE, GAMEMODE_SUBMODE_PLAYOFFS, false},
    };
    for (const CASE& c : cases) {
        std::optional<TEST_SEASON> season;
        if (c.game_kind != 0xFFFF) {
            season.emplace();
            SEASON_GAME* game = season->AddGame(Date_Make(2014, 10, 28, 19, 0), nullptr, nullptr, c.game_kind);
            Season_SetCurrentGame(game, 0);
        }
        record.Mode = c.mode;
        record.SubMode = c.sub_mode;
        EXPECT_EQ(GameMode_IsPlayoffGame(), c.expected) << c.game_kind << " " << c.mode << " " << c.sub_mode;
    }
}

TEST_F(GameModeQueries, PairedKindGamesNeedOneTeamOfKindFiveAndOneOfKindSix) {
    // Season games name their teams by id, so the teams come from a bound league.
    Roster_Bind(nullptr);
    RosterImageBuilder builder;
    Roster_Bind(RosterGen_BuildLeague(&builder, 3));
    TEAMDATA* teams[3] = {Roster_GetTeamByIndex(0), Roster_GetTeamByIndex(1), Roster_GetTeamByIndex(2)};
    Team_SetKind(teams[0], 5);
    Team_SetKind(teams[1], 6);
    Team_SetKind(teams[2], 5);
    struct CASE {
        TEAMDATA* home;
        TEAMDATA* away;
        bool expected;
    } const cases[] = {
        {teams[0], teams[1], true},  {teams[1], teams[0], true}, {teams[0], teams[2], false},
        {teams[0], nullptr, false},  {nullptr, teams[1], false},
    };
    for (const CASE& c : cases) {
        SEASON_GAME game;
        SeasonGame_Construct(&game);
        Season_SetGameHomeTeam(nullptr, &game, c.home);
        Season_SetGameAwayTeam(nullptr, &game, c.away);
        MATCHUP matchup = {c.home, c.away};
        EXPECT_EQ(SeasonGame_IsPairedKindGame(&game), c.expected);
        EXPECT_EQ(Matchup_IsPairedKindGame(&matchup), c.expected);
    }
    EXPECT_FALSE(SeasonGame_IsPairedKindGame(nullptr));
    EXPECT_FALSE(Matchup_IsPairedKindGame(nullptr));
}

TEST_F(GameModeQueries, WinPercentageIsWinsOverAllGames) {
    TEAMDATA team = {};
    EXPECT_EQ(Team_GetWinPercentage(&team), 0.0f);
    Team_SetRecordCounts(&team, 30, 10, 0);
    EXPECT_FLOAT_EQ(Team_GetWinPercentage(&team), 0.75f);
    Team_SetRecordCounts(&team, 1, 2, 1);
    EXPECT_FLOAT_EQ(Team_GetWinPercentage(&team), 0.25f);
    EXPECT_EQ(Team_GetWinPercentage(nullptr), 0.0f);
}

TEST_F(GameModeQueries, CareerPlayerOnlyInTheCareerWithTheSameId) {
    PLAYERDATA career = {}, same = {}, other = {};
    career.PlayerId = same.PlayerId = 0x1234;
    other.PlayerId = 0x1235;
    record.Mode = GAMEMODE_CAREERMODE;
    EXPECT_FALSE(GameMode_IsCareerPlayer(&same));  // no career player yet
    CareerMode_SetPlayerData(&career, nullptr);
    EXPECT_TRUE(GameMode_IsCareerPlayer(&same));
    EXPECT_FALSE(GameMode_IsCareerPlayer(&other));
    EXPECT_FALSE(GameMode_IsCareerPlayer(nullptr));
    record.Mode = GAMEMODE_FRANCHISE;
    EXPECT_FALSE(GameMode_IsCareerPlayer(&same));
}

TEST_F(GameModeQueries, FixedAnswersAndFeatureCodes) {
    EXPECT_EQ(Main_GetQueuedDialogTextId(), 0x354C1BB2u);
    EXPECT_EQ(GAMEMODE_CAREER_CLOUD_SAVE_FEATURE, KZStringCrcConst("ENABLE_CAREER_CLOUD_SAVE"));
    EXPECT_EQ(GAMEMODE_FRANCHISE_CLOUD_SAVE_FEATURE, KZStringCrcConst("ENABLE_FRANCHISE_CLOUD_SAVE"));
    EXPECT_EQ(KZFeatureCode_GetList()->GetBool(0xe9f4846fu), 1);
    EXPECT_EQ(KZFeatureCode_GetList()->GetBool(0xe7b3668au), 1);
    EXPECT_TRUE(GameMode_IsCloudSaveEnabled(GAMEMODE_CAREERMODE));
    EXPECT_TRUE(GameMode_IsCloudSaveEnabled(GAMEMODE_FRANCHISE));
    EXPECT_GT(GameMode_GetSystemTime(), 0);
    EXPECT_STREQ(GameMode_GetSubModeName(0), "NONE");
    EXPECT_STREQ(GameMode_GetSubModeName(9), "DRAFT");
    EXPECT_STREQ(GameMode_GetSubModeName(12), "PLAYER_PROGRESSION");
    EXPECT_STREQ(GameMode_GetSubModeName(16), "PLAYOFFS");
    EXPECT_STREQ(GameMode_GetSubModeName(13), "");
    EXPECT_STREQ(GameMode_GetSubModeName(17), "");
}

TEST_F(GameModeQueries, CareerTransactionAndSaveKindFollowTheOnlineConnection) {
    PURCHASE_ACTION* action = GameMode_GetTransactionAction();
    ASSERT_NE(KZ_Cast<DIALOG_TASK>(action), nullptr);
    EXPECT_NE(action->IsKindOf(KZStringCrcConst("GAMEMODE_TRANSACTION_PERFORM")), nullptr);
    struct CASE {
        uint32_t mode;
        int32_t account_state;
        bool available;
        int save_kind;
    } const cases[] = {
        {GAMEMODE_CAREERMODE, 2, true, 1},
        {GAMEMODE_CAREERMODE, 0, false, 2},
        {GAMEMODE_NOGAME, 2, false, 0},
        {GAMEMODE_CARDSQUADMODE, 2, false, 0},
    };
    for (const CASE& c : cases) {
        record.Mode = c.mode;
        UserAccount_SetState(c.account_state);
        EXPECT_EQ(action->IsAvailable(), c.available) << c.mode << " " << c.account_state;
        EXPECT_EQ(GameMode_GetSaveKind(), c.save_kind) << c.mode << " " << c.account_state;
    }
}

TEST_F(GameModeQueries, DisplayTeamShortcutsTellEveryElement) {
    Roster_Bind(nullptr);
    RosterImageBuilder builder;
    Roster_Bind(RosterGen_BuildLeague(&builder, 3));
    record.Mode = GAMEMODE_FRANCHISE;
    for (int i = 0; i < 30; ++i) GameMode_SetTeamAt(i, Roster_GetTeamByIndex(i));
    Team_SetUserControlled(Roster_GetTeamByIndex(4), 1);

    GameMode_SetFranchiseDisplayTeam();
    EXPECT_EQ(GameMode_PeekDisplayTeam(), Roster_GetTeamByIndex(4));
    EXPECT_EQ(KZUI_GetSentEventCount(), 1);
    EXPECT_EQ(KZUI_GetLastSentEvent().element_name, 0u);
    EXPECT_EQ(KZUI_GetLastSentEvent().event_hash, 0xCB319D9Eu);

    CareerMode_SetPlayerData(nullptr, Roster_GetTeamByIndex(9));
    GameMode_SetCareerDisplayTeam();
    EXPECT_EQ(GameMode_PeekDisplayTeam(), Roster_GetTeamByIndex(9));
    EXPECT_EQ(KZUI_GetSentEventCount(), 2);
}

}  // namespace
