#include "common/frontendscreens/teamselectscreen.h"

#include <gtest/gtest.h>

#include "basketball/gametypes/gametype_base.h"
#include "common/frontend/gamestartmark.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/input/controllerassign.h"
#include "common/lockstep/lockstep.h"
#include "common/main/main_frame.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menuscreen_testing.h"
#include "common/menus/menustack.h"
#include "common/online/telemetrysession.h"
#include "common/settings/gamesetuptoggle.h"
#include "common/settings/settingsaccess.h"
#include "common/userdata/userdata.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

class TeamSelectScreen : public ::testing::Test {
protected:
    TeamSelectScreen() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 9));
        GameMode_InitSetup();
        Lockstep_ResetSlots();
        GameMode_ResetUserSlots();
        previous_stack_ = Main_GetMainMenuStack();
        Main_SetMainMenuStack(&stack_, 0);
        Menu_ClearDeferredCalls(Menu_GetInterface());
        saved_random_ = *KZRandom_GetGlobal();
    }
    ~TeamSelectScreen() override {
        TeamSelect_Deinit();
        Menu_ClearDeferredCalls(Menu_GetInterface());
        GameType_DestroyCurrent();
        LoadingAnimationManager_Reset();
        GameSetup_SetToggleOption(0);
        Main_SetMainMenuStack(previous_stack_, 0);
        Lockstep_ResetSlots();
        GameMode_ResetUserSlots();
        GameMode_InitSetup();
        KZUsers_Reset();
        UserData_SetPrimaryUserIndex(-1);
        *KZRandom_GetGlobal() = saved_random_;
        Roster_Bind(nullptr);
    }
    static void Connect(int32_t slot) {
        Lockstep_BindSlot(slot, true, slot);
        Lockstep_SetSlotFrame(slot, 0, true, 0);
    }
    void Act(int32_t controller) { stack_.active_controller = controller; }
    // A quick game opened by controller 0 with the given controllers connected.
    void OpenQuickGame(std::initializer_list<int32_t> controllers) {
        for (int32_t slot : controllers) Connect(slot);
        Act(0);
        TeamSelect_InitQuickGame();
        TeamSelect_Activate();
    }
    static TEAMSELECT_SCREEN_STATE& State() { return *TeamSelect_GetScreenState(); }
    static int32_t TeamId(const TEAMDATA* team) { return team ? Team_GetTeamId(team) : -1; }

    RosterImageBuilder builder_;
    MENUKIT_MENU_STACK stack_;
    MENUKIT_MENU_STACK* previous_stack_ = nullptr;
    KZRANDOM saved_random_{};
};

TEST_F(TeamSelectScreen, AQuickGameStartsTwentyFiveAgainstTenUnreadyWithTheOfflineFilter) {
    OpenQuickGame({0});
    EXPECT_EQ(TeamId(State().homeTeam), 25);
    EXPECT_EQ(TeamId(State().awayTeam), 10);
    EXPECT_EQ(GameMode_GetHomeTeam(), State().homeTeam);
    EXPECT_EQ(State().teamFilter, 0x200D9u);
    EXPECT_EQ(State().loadingContext, 14u);
    EXPECT_EQ(State().setupMode, 1);
    EXPECT_EQ(State().homeReady, 0);
    EXPECT_EQ(State().awayReady, 0);
    EXPECT_EQ(State().practiceKind, 1);
    EXPECT_EQ(GameMode_GetUserSlotSide(0), TEAMSELECT_SIDE_HOME) << "the menu controller goes home";
    EXPECT_NE(State().homeRankOverall, -1) << "a league team is ranked";
}

TEST_F(TeamSelectScreen, ASignedInUsersFavouriteTeamTakesHome) {
    KZUsers_SetLocalIdentity("Ann");
    UserData_SetPrimaryUserIndex(0);
    TEAMDATA* favourite = Roster_FindTeamById(3);
    ASSERT_NE(favourite, nullptr);
    UserData_SetFavoriteTeam(UserData_GetPrimaryUser(), favourite);
    OpenQuickGame({0});
    EXPECT_EQ(State().homeTeam, favourite);
    EXPECT_EQ(TeamId(State().awayTeam), 25);
    UserData_SetFavoriteTeam(UserData_GetPrimaryUser(), Roster_FindTeamById(25));
    OpenQuickGame({0});
    EXPECT_EQ(TeamId(State().homeTeam), 25);
    EXPECT_EQ(TeamId(State().awayTeam), 10) << "the favourite already is the default home team";
    UserData_SetFavoriteTeam(UserData_GetPrimaryUser(), nullptr);
}

TEST_F(TeamSelectScreen, OneControllerInTheMiddleOrAtHomeReadiesBothSidesAndStarts) {
    for (int32_t side : {TEAMSELECT_SIDE_NONE, TEAMSELECT_SIDE_HOME}) {
        OpenQuickGame({0});
        ControllerAssign_SetControllerSide(0, side);
        const int32_t sessions = Telemetry_GetGameSessionCount();
        TeamSelect_ControllerReady();
        EXPECT_EQ(State().homeReady, 1) << side;
        EXPECT_EQ(State().awayReady, 1) << side;
        EXPECT_EQ(State().started, 1) << side;
        EXPECT_EQ(State().leaving, 1) << side;
        EXPECT_EQ(Telemetry_GetGameSessionCount(), sessions + 1) << side;
        TeamSelect_Deinit();
        Menu_ClearDeferredCalls(Menu_GetInterface());
    }
}

TEST_F(TeamSelectScreen, TwoControllersStartOnlyWhenBothAreReadyAndBackClearsOnlyItsSide) {
    OpenQuickGame({0, 1});
    ControllerAssign_SetControllerSide(0, TEAMSELECT_SIDE_HOME);
    ControllerAssign_SetControllerSide(1, TEAMSELECT_SIDE_AWAY);
    Act(0);
    TeamSelect_ControllerReady();
    EXPECT_EQ(State().homeReady, 1);
    EXPECT_EQ(State().awayReady, 0);
    EXPECT_EQ(State().started, 0);
    TeamSelect_Back();
    EXPECT_EQ(State().homeReady, 0);
    EXPECT_EQ(State().leaving, 0) << "Back on a ready side only unreadies it";
    TeamSelect_ControllerReady();
    Act(1);
    TeamSelect_Back();
    EXPECT_EQ(State().homeReady, 1) << "the away controller's Back leaves home ready";
    EXPECT_EQ(State().leaving, 1) << "an unready side's Back leaves the screen";
}

TEST_F(TeamSelectScreen, TheSecondReadyStartsTheGame) {
    OpenQuickGame({0, 1});
    ControllerAssign_SetControllerSide(0, TEAMSELECT_SIDE_HOME);
    ControllerAssign_SetControllerSide(1, TEAMSELECT_SIDE_AWAY);
    Act(1);
    TeamSelect_ControllerReady();
    EXPECT_EQ(State().started, 0);
    Act(0);
    TeamSelect_ControllerReady();
    EXPECT_EQ(State().started, 1);
}

TEST_F(TeamSelectScreen, AControllerNotOnTheAssignmentScreenIsIgnored) {
    OpenQuickGame({0});
    Act(5);
    TeamSelect_ControllerReady();
    EXPECT_EQ(State().started, 0);
    EXPECT_EQ(State().homeReady, 0);
}

TEST_F(TeamSelectScreen, TheStartChoosesTheGameTypeAndTheLoadingContext) {
    struct CASE {
        int toggle;
        int home_kind;
        int32_t game_type;
        uint32_t context;
    };
    const CASE cases[] = {
        {0, 0, 34, 2},   // the toggle off: no studio loading screen
        {1, 0, 34, 14},
        {1, 24, 64, 2},  // a special home team: not a regular pairing
    };
    for (const CASE& c : cases) {
        GameSetup_SetToggleOption(c.toggle);
        OpenQuickGame({0});
        const int saved_kind = Team_GetKind(State().homeTeam);
        Team_SetKind(State().homeTeam, c.home_kind);
        TeamSelect_ControllerReady();
        EXPECT_EQ(GameMode_GetGameTypeId(), c.game_type) << c.home_kind;
        EXPECT_EQ(State().loadingContext, c.context) << c.toggle << " " << c.home_kind;
        EXPECT_NE(GameType_GetCurrent(), nullptr);
        Team_SetKind(State().homeTeam, saved_kind);
        TeamSelect_Deinit();
        Menu_ClearDeferredCalls(Menu_GetInterface());
    }
}

TEST_F(TeamSelectScreen, ASpinOfTwoAndAHalfSecondsStepsEveryFrameForOneAndAHalfSeconds) {
    OpenQuickGame({0});
    stack_.frame_time = 0.125f;  // exact in binary: 20 frames make 2.5 s
    TEAMSELECT_SPIN& spin = State().spins[0];
    spin = {1, 2.5f, 0.0f, 1};
    int32_t steps_in_first_second_and_half = 0;
    int32_t frames = 0;
    const TEAMDATA* before = State().homeTeam;
    for (; spin.active && frames < 100; ++frames) {
        const TEAMDATA* shown = State().homeTeam;
        TeamSelect_Update();
        if (frames < 12 && State().homeTeam != shown) ++steps_in_first_second_and_half;
    }
    EXPECT_EQ(steps_in_first_second_and_half, 12) << "one step per frame while a second or more remains";
    EXPECT_EQ(frames, 20) << "the spin ends after 2.5 s";
    EXPECT_NE(State().homeTeam, before);
}

TEST_F(TeamSelectScreen, ARandomSpinNeedsAControllerOnASide) {
    OpenQuickGame({0});
    ControllerAssign_SetControllerSide(0, TEAMSELECT_SIDE_NONE);
    TeamSelect_RandomizeTeam();
    EXPECT_EQ(State().spins[0].active, 0);
    ControllerAssign_SetControllerSide(0, TEAMSELECT_SIDE_HOME);
    TeamSelect_RandomizeTeam();
    EXPECT_EQ(State().spins[0].active, 1);
    EXPECT_GE(State().spins[0].remaining, 1.0f);
    EXPECT_LT(State().spins[0].remaining, 2.5f);
    EXPECT_EQ(State().spins[0].filter, 1u) << "a regular team spins through the regular teams";
    TeamSelect_ControllerReady();
    EXPECT_EQ(State().started, 0) << "a spinning side's input is ignored";
}

TEST_F(TeamSelectScreen, AReadySideIsLockedAgainstTeamSteps) {
    OpenQuickGame({0});
    State().canChangeTeams = 1;
    const TEAMDATA* home = State().homeTeam;
    TeamSelect_NextTeam();
    EXPECT_NE(State().homeTeam, home);
    State().homeReady = 1;
    home = State().homeTeam;
    TeamSelect_NextTeam();
    EXPECT_EQ(State().homeTeam, home);
}

TEST_F(TeamSelectScreen, MovingIntoAColumnFollowsTheReadyRules) {
    OpenQuickGame({0, 1});
    ControllerAssign_SetControllerSide(0, TEAMSELECT_SIDE_HOME);
    ControllerAssign_SetControllerSide(1, TEAMSELECT_SIDE_NONE);
    Act(1);
    TeamSelect_Right();
    EXPECT_EQ(GameMode_GetUserSlotSide(1), TEAMSELECT_SIDE_NONE) << "home already has a controller";
    TeamSelect_Left();
    EXPECT_EQ(GameMode_GetUserSlotSide(1), TEAMSELECT_SIDE_AWAY);
    State().awayReady = 1;
    TeamSelect_Right();
    EXPECT_EQ(GameMode_GetUserSlotSide(1), TEAMSELECT_SIDE_AWAY) << "a ready away controller stays";
}

TEST(TeamSelectFreeThrow, ThePracticeInitialiserLeavesTheStateAlone) {
    TEAMSELECT_SCREEN_STATE before = *TeamSelect_GetScreenState();
    TeamSelect_InitPractice_FreeThrow();
    EXPECT_EQ(std::memcmp(&before, TeamSelect_GetScreenState(), sizeof before), 0);
}

TEST(TeamSelectPointer, TheArrowsUnderTheCursor) {
    // x 560, y 220 in screen units.
    EXPECT_EQ(TeamSelect_FindPointerArrow((560.0f + 640.0f) / 1280.0f, (360.0f - 220.0f) / 720.0f), 0);
    EXPECT_EQ(TeamSelect_FindPointerArrow((590.0f + 640.0f) / 1280.0f, (360.0f - 220.0f) / 720.0f), 1);
    EXPECT_EQ(TeamSelect_FindPointerArrow((-590.0f + 640.0f) / 1280.0f, (360.0f - 230.0f) / 720.0f), 2);
    EXPECT_EQ(TeamSelect_FindPointerArrow((-560.0f + 640.0f) / 1280.0f, (360.0f - 213.0f) / 720.0f), 3);
    EXPECT_EQ(TeamSelect_FindPointerArrow((560.0f + 640.0f) / 1280.0f, (360.0f - 240.0f) / 720.0f), -1);
    EXPECT_EQ(TeamSelect_FindPointerArrow(0.5f, (360.0f - 220.0f) / 720.0f), -1);
}

TEST(TeamSelectBars, TheRatingBarAndItsColour) {
    EXPECT_FLOAT_EQ(TeamSelect_RatingBarFill(0.5f, -0.5f, 75.0f), -0.25f);
    EXPECT_FLOAT_EQ(TeamSelect_RatingBarFill(0.2f, 0.8f, 130.0f), 0.8f);
    EXPECT_FLOAT_EQ(TeamSelect_RatingBarFill(0.2f, 0.8f, -5.0f), 0.2f);
    EXPECT_EQ(TeamSelect_RatingBarColour(TEAMSELECT_BAR_DEFAULT_RED, TEAMSELECT_BAR_DEFAULT_GREEN,
                                         TEAMSELECT_BAR_DEFAULT_BLUE),
              0xFFD2A900u);
    EXPECT_EQ(TeamSelect_TeamRatingForBar(nullptr, 0xAF5D235Au), 0.0f);
}

// The exit step on a real stack: the landing menu under team select.
class TeamSelectExit : public menuscreen_testing::MENU_SCREEN {
protected:
    TeamSelectExit() {
        for (MENUKIT_MENU& menu : menus_) Menu_InitMenu(&menu);
        menus_[0].name = TEAMSELECT_LANDING_MENU;
        menus_[1].name = menuscreen_testing::Crc("TeamSelectTest");
        menus_[2].name = TEAMSELECT_LOADING_MENU;
        for (MENUKIT_MENU& menu : menus_) Menu_RegisterCodeMenu(menu.name, &menu);
    }
    MENUKIT_MENU menus_[3];
};

TEST_F(TeamSelectExit, TheExitStepPopsToTheLandingAndPushesTheLoadingMenu) {
    Menu_PushMenuByName(Menu_GetInterface(), menus_[0].name);
    Menu_PushMenuByName(Menu_GetInterface(), menus_[1].name);
    const int32_t marks = FrontEnd_GetGameStartMarks();
    TeamSelect_RunFrontEndExit(stack_, 0);
    EXPECT_EQ(stack_->GetTopMenu(), &menus_[2]);
    EXPECT_EQ(Menu_IsPreviousMenu(Menu_GetInterface(), TEAMSELECT_LANDING_MENU), 1);
    EXPECT_EQ(FrontEnd_GetGameStartMarks(), marks + 1);
}

}  // namespace
