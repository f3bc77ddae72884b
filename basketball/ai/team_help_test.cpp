// The defending team's help step (helper naming and its gates) and the
// stop-ball step.
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/actor_message.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/defense_help_graph.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/defense_reads.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/team_help.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class TeamHelpFixture : public ::testing::Test {
protected:
    TeamHelpFixture() {
        GameType_SetGameState(10);
        TeamHelp_Reset();
        DefenseHelp_ResetAll();
        Def_ResetZoneState();
        ActorMessage_ClearPosted();
        Def_SetPressureLevelForTesting(1);
        for (int32_t n = 0; n < 5; ++n) world.MatchUp(n);
    }
    ~TeamHelpFixture() override {
        TeamHelp_Reset();
        DefenseHelp_ResetAll();
        Def_ResetZoneState();
        ActorMessage_ClearPosted();
        Def_SetPressureLevelForTesting(0);
    }
    static float BasketZ() { return CourtGeometry_Get()->BasketZ; }
    AI_TEAM* Defense() { return AI_GetTeam(1); }

    // The handler (attacker 0) has beaten his man on the right side near the
    // basket; the others stand around the lane with their men.
    void SetUpDrive() {
        const float spots[5][2] = {{300, 280}, {450, 420}, {-450, 420}, {-300, 200}, {0, 120}};
        for (int32_t n = 0; n < 5; ++n) {
            world.Place(world.Attacker(n), spots[n][0], BasketZ() - spots[n][1]);
            world.Place(world.Defender(n), spots[n][0] * 0.85f, BasketZ() - spots[n][1] * 0.85f);
        }
        world.Place(world.Defender(0), 420, BasketZ() - 520);
        world.Attacker(0)->velocity = KZVECTOR4{0, 0, 250, 0};
        world.GiveBall(world.Attacker(0));
        AI_GetGameBall()->body.position = KZVECTOR4{300, 100, BasketZ() - 280, 1};
    }
    int32_t CountMessages(int32_t kind) {
        int32_t count = 0;
        for (int32_t i = 0; i < ActorMessage_GetPostedCount(); ++i)
            if (ActorMessage_GetPosted(i)->kind == kind) ++count;
        return count;
    }

    TEAMAI_TEST_SCENE world;
};

// The help plan searches the authored help graph.
class TeamHelpTest : public TeamHelpFixture {
protected:
    void SetUp() override {
        if (!content_.loaded) GTEST_SKIP() << "motion.iff or qbl_animations.iff was not built";
        ASSERT_TRUE(DefenseHelp_LoadGraph());
    }
    void TearDown() override { DefenseHelp_ReleaseGraph(); }
    LOCOMOTION_CONTENT content_;
};

TEST_F(TeamHelpTest, DriveNamesAHelperFromTheSecondFrame) {
    SetUpDrive();
    TeamAi_UpdateHelpDefense(Defense());
    // The possessor changed this frame: nobody is sent yet.
    EXPECT_EQ(TeamHelp_GetRecord(Defense())->helper, nullptr);
    EXPECT_EQ(CountMessages(DEFENSE_MESSAGE_HELP), 0);
    EXPECT_GT(TeamHelp_GetShared()->threat, 0.6f);
    TeamAi_UpdateHelpDefense(Defense());
    AI_ACTOR* helper = TeamHelp_GetRecord(Defense())->helper;
    ASSERT_NE(helper, nullptr);
    EXPECT_NE(helper, world.Defender(0));
    EXPECT_EQ(TeamHelp_GetRecord(Defense())->help_started, 1);
    EXPECT_EQ(TeamHelp_GetShared()->started_possessor, world.Attacker(0));
    EXPECT_FLOAT_EQ(DefenseHelp_GetHelpingMark(helper), 1.0f);
    ASSERT_EQ(CountMessages(DEFENSE_MESSAGE_HELP), 1);
    EXPECT_EQ(ActorMessage_GetPosted(0)->actor, helper);
    EXPECT_EQ(ActorMessage_GetPosted(0)->payload.actors[0], world.Attacker(0));
}

TEST_F(TeamHelpTest, HelpSliderZeroSendsNobodyAtAnyThreat) {
    SetUpDrive();
    TeamHelp_SetHelpSlider(Defense(), 0.0f);
    for (float z : {600.0f, 300.0f, 100.0f}) {
        world.Place(world.Attacker(0), 150, BasketZ() - z);
        for (int32_t frame = 0; frame < 3; ++frame) TeamAi_UpdateHelpDefense(Defense());
    }
    EXPECT_EQ(TeamHelp_GetRecord(Defense())->helper, nullptr);
    EXPECT_EQ(CountMessages(DEFENSE_MESSAGE_HELP), 0);
}

TEST_F(TeamHelpTest, NewPossessorGetsNoHelperInTheFrameHeChanged) {
    SetUpDrive();
    TeamAi_UpdateHelpDefense(Defense());
    TeamAi_UpdateHelpDefense(Defense());
    ASSERT_NE(TeamHelp_GetRecord(Defense())->helper, nullptr);
    // The ball goes to attacker 4 standing under the basket: the old help is
    // called off and the new possessor gets nobody in this frame.
    world.GiveBall(world.Attacker(4));
    ActorMessage_ClearPosted();
    TeamAi_UpdateHelpDefense(Defense());
    EXPECT_EQ(CountMessages(DEFENSE_MESSAGE_HELP), 0);
    EXPECT_NE(TeamHelp_GetShared()->started_possessor, world.Attacker(0));
}

TEST_F(TeamHelpTest, FarWeakPossessorCallsTheHelperBack) {
    SetUpDrive();
    TeamAi_UpdateHelpDefense(Defense());
    TeamAi_UpdateHelpDefense(Defense());
    ASSERT_EQ(TeamHelp_GetRecord(Defense())->help_started, 1);
    world.Place(world.Attacker(0), 300, BasketZ() - 1000);
    world.Attacker(0)->velocity = KZVECTOR4{0, 0, -100, 0};
    TeamAi_UpdateHelpDefense(Defense());
    EXPECT_EQ(TeamHelp_GetRecord(Defense())->help_started, 0);
    EXPECT_EQ(TeamHelp_GetRecord(Defense())->helper, nullptr);
    EXPECT_EQ(TeamHelp_GetShared()->started_possessor, nullptr);
}

TEST_F(TeamHelpTest, DisabledGateOrShortTeamSkipsThePlan) {
    SetUpDrive();
    TeamHelp_SetGateWord(TEAM_HELP_GATE_ENABLE | 0x40u);
    TeamAi_UpdateHelpDefense(Defense());
    TeamAi_UpdateHelpDefense(Defense());
    EXPECT_EQ(TeamHelp_GetRecord(Defense())->helper, nullptr);
    // The threat is still measured.
    EXPECT_GT(TeamHelp_GetShared()->threat, 0.0f);
}

class StopBallTest : public TeamHelpFixture {
protected:
    // A driver 650 cm out at 180 cm/s, facing the basket, his own man
    // trailing; defender 2 stands on his line, defender 3 beside it.
    void SetUpDriver(float threat, float rating) {
        for (int32_t n = 0; n < 5; ++n) {
            world.Place(world.Attacker(n), -600.0f + 100.0f * static_cast<float>(n), BasketZ() - 1200.0f);
            world.Place(world.Defender(n), -600.0f + 100.0f * static_cast<float>(n), BasketZ() - 1150.0f);
        }
        AI_PLAYER* driver = world.Attacker(0);
        world.Place(driver, 0, BasketZ() - 650.0f);
        world.Place(world.Defender(0), 0, BasketZ() - 720.0f);
        world.Place(world.Defender(2), 20, BasketZ() - 400.0f);
        driver->direction = 0;
        driver->velocity = KZVECTOR4{0, 0, 180, 0};
        Mvs_GetQblData(driver)->motion_level = 4;
        driver->attribute_cache[134] = driver->base_attribute_cache[134] = rating;
        world.GiveBall(driver);
        TeamHelp_GetShared()->last_possessor = driver;
        TeamHelp_GetShared()->threat = threat;
        // Defender 3 is on the line too, farther off it: the second best.
        world.Place(world.Defender(3), 120, BasketZ() - 350.0f);
    }
};

TEST_F(StopBallTest, ModerateThreatSendsNobody) {
    SetUpDriver(0.5f, 0.95f);
    TeamAi_UpdateStopBall(Defense());
    EXPECT_FALSE(Bhv_IsTopStopBall(world.Defender(2)));
}

TEST_F(StopBallTest, StrongThreatOfATopRatedDriverSendsTheBestPlaced) {
    SetUpDriver(0.85f, 0.95f);
    TeamAi_UpdateStopBall(Defense());
    EXPECT_TRUE(Bhv_IsTopStopBall(world.Defender(2)));
    EXPECT_FALSE(Bhv_IsTopStopBall(world.Defender(3)));
}

TEST_F(StopBallTest, StrongThreatOfALowerRatedDriverSendsNobody) {
    SetUpDriver(0.85f, 0.9f);
    TeamAi_UpdateStopBall(Defense());
    EXPECT_FALSE(Bhv_IsTopStopBall(world.Defender(2)));
    TeamHelp_SetStar(Defense(), world.Attacker(0));
    TeamAi_UpdateStopBall(Defense());
    EXPECT_TRUE(Bhv_IsTopStopBall(world.Defender(2)));
}

TEST_F(StopBallTest, ContainedDriveOrSlowDriverSendsNobody) {
    SetUpDriver(0.85f, 0.95f);
    world.Place(world.Defender(0), 10, BasketZ() - 500.0f);
    TeamAi_UpdateStopBall(Defense());
    EXPECT_FALSE(Bhv_IsTopStopBall(world.Defender(2)));
    world.Place(world.Defender(0), 0, BasketZ() - 720.0f);
    world.Attacker(0)->velocity = KZVECTOR4{0, 0, 150, 0};
    TeamAi_UpdateStopBall(Defense());
    EXPECT_FALSE(Bhv_IsTopStopBall(world.Defender(2)));
}

TEST_F(StopBallTest, SameDefenderIsNotSentAgainWithinTwoSeconds) {
    SetUpDriver(0.85f, 0.95f);
    TeamAi_UpdateStopBall(Defense());
    ASSERT_TRUE(Bhv_IsTopStopBall(world.Defender(2)));
    Bhv_PopBehavioursTo(world.Defender(2), 0);
    world.SetTime(101.9);
    TeamAi_UpdateStopBall(Defense());
    EXPECT_FALSE(Bhv_IsTopStopBall(world.Defender(2)));
    // The next best goes instead.
    EXPECT_TRUE(Bhv_IsTopStopBall(world.Defender(3)));
    Bhv_PopBehavioursTo(world.Defender(3), 0);
    world.SetTime(102.1);
    // Defender 3 is cooling down now; defender 2 may go again.
    TeamAi_UpdateStopBall(Defense());
    EXPECT_TRUE(Bhv_IsTopStopBall(world.Defender(2)));
}

}  // namespace
