#include "basketball/ai/bhv_jumpball.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/jumpball_services.h"
#include "basketball/ai/mvs_jumpball.h"
#include "basketball/ai/mvs_referee.h"
#include "basketball/gametypes/gametype.h"

namespace {

class JumpBallBehaviours : public ::testing::Test {
protected:
    void SetUp() override {
        // Players 0, 2, 4, 6, 8 play for the home team (attacking +z).
        for (int32_t i = 0; i < 10; ++i) scene_.players[i]->position_slot = i / 2 + 1;
        GameType_SetActive(false);
        Mvs_SetJumpBallSpot(0.0f, 0.0f);
    }
    void TearDown() override {
        JumpBall_SetJumpers(nullptr, nullptr);
        Mvs_SetJumpBallSpot(0.0f, 0.0f);
    }
    AI_PLAYER* Home(int32_t position) { return scene_.players[(position - 1) * 2]; }
    AI_PLAYER* Away(int32_t position) { return scene_.players[(position - 1) * 2 + 1]; }

    AI_TEST_SCENE scene_{10};
};

TEST_F(JumpBallBehaviours, AJumperWhoIsNotTheCentreSwapsPlacesWithHim) {
    // The home power forward (4) jumps; the home centre (5) takes slot 3.
    JumpBall_SetJumpers(Home(4), Away(5));
    EXPECT_EQ(JumpBall_GetFormationSlot(Home(4)), JUMPBALL_JUMPER_SLOT);
    EXPECT_EQ(JumpBall_GetFormationSlot(Home(5)), 3);
    EXPECT_EQ(JumpBall_GetFormationSlot(Home(1)), 0);
    EXPECT_EQ(JumpBall_GetFormationSlot(Away(5)), JUMPBALL_JUMPER_SLOT);
    const KZVECTOR4 jumper = JumpBall_GetFormationPoint(Home(4));
    EXPECT_FLOAT_EQ(jumper.x, 45.72f);
    EXPECT_FLOAT_EQ(jumper.z, -64.008f);
    const KZVECTOR4 centre = JumpBall_GetFormationPoint(Home(5));
    EXPECT_FLOAT_EQ(centre.x, -91.44f);
    EXPECT_FLOAT_EQ(centre.z, -335.28f);
}

TEST_F(JumpBallBehaviours, TheColumnChangesJustBeyondAFootFromMidCourt) {
    JumpBall_SetJumpers(Home(5), Away(5));
    struct CASE {
        float tip_z;
        float offset_x;
    };
    // Home point guard: slot 0, column 0 (91.44) or column 1 (-243.84).
    for (const CASE& c :
         {CASE{30.48f, 91.44f}, CASE{-30.48f, 91.44f}, CASE{30.49f, -243.84f}, CASE{-30.49f, -243.84f}}) {
        Mvs_SetJumpBallSpot(0.0f, c.tip_z);
        EXPECT_FLOAT_EQ(JumpBall_GetFormationOffset(Home(1), 0).x, c.offset_x) << c.tip_z;
    }
    // The away team reads the other sub-table.
    Mvs_SetJumpBallSpot(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(JumpBall_GetFormationOffset(Away(1), 0).z, 609.6f);
}

TEST_F(JumpBallBehaviours, JumpersFaceByTheirAttackDirection) {
    JumpBall_SetJumpers(Home(5), Away(5));
    KZVECTOR4 point{};
    int32_t facing = 0;
    JumpBall_GetWatchPose(Away(5), nullptr, &point, &facing);
    EXPECT_EQ(facing, JUMPBALL_JUMPER_FACING_NEGATIVE);
    JumpBall_GetWatchPose(Home(5), nullptr, &point, &facing);
    EXPECT_EQ(facing, JUMPBALL_JUMPER_FACING_POSITIVE);
    EXPECT_TRUE(JumpBall_GetSlotSideFlag(Away(5)));
    EXPECT_FALSE(JumpBall_GetSlotSideFlag(Home(5)));
}

TEST_F(JumpBallBehaviours, ReactionDelaysFollowTheDifficulty) {
    struct CASE {
        int32_t level;
        float minimum;
        float maximum;
    };
    for (const CASE& c : {CASE{0, 0.10f, 0.20f}, CASE{2, 0.0f, 0.16f}, CASE{4, 0.0f, 0.08f}, CASE{1, 0.05f, 0.20f}}) {
        float minimum = -1.0f;
        float maximum = -1.0f;
        JumpBall_GetReactionDelayRange(c.level, &minimum, &maximum);
        EXPECT_FLOAT_EQ(minimum, c.minimum) << c.level;
        EXPECT_FLOAT_EQ(maximum, c.maximum) << c.level;
    }
}

TEST_F(JumpBallBehaviours, SetUpGivesJumpersTheTipAndTheOthersTheWatch) {
    EXPECT_EQ(JumpBall_Setup(), 0);
    JumpBall_SetJumpers(Home(5), Away(5));
    ASSERT_EQ(JumpBall_Setup(), 1);
    for (AI_PLAYER* player : scene_.players) {
        const bool jumper = player == Home(5) || player == Away(5);
        EXPECT_EQ(Bhv_HasTipBall(player), jumper);
        EXPECT_EQ(static_cast<bool>(Bhv_FindActorBehaviour(player, Bhv_IsWatchTipBall)), !jumper);
        // Outside a game everyone is placed on his formation point at once.
        const KZVECTOR4 point = JumpBall_GetFormationPoint(player);
        EXPECT_FLOAT_EQ(player->position.x, point.x);
        EXPECT_FLOAT_EQ(player->position.z, point.z);
    }
    // A second start of a jumper leaves his tip behaviour alone.
    const int32_t depth = Home(5)->behaviour_data->depth;
    JumpBall_StartJumper(Home(5));
    EXPECT_EQ(Home(5)->behaviour_data->depth, depth);
}

TEST_F(JumpBallBehaviours, AComputerJumperTipsOnceHisReactionTimeHasPassed) {
    AI_PLAYER* jumper = Home(5);
    scene_.world->game_clock.time = 5.0;
    JumpBall_SetTipAttemptCount(2);
    JumpBall_PushTryToWin(jumper);
    ASSERT_TRUE(JumpBall_AnyTryingToWin());
    auto* behaviour = static_cast<BHV_TRYTOWINTIPBALL*>(Bhv_GetTopBehaviour(jumper->behaviour_data).Get());
    EXPECT_EQ(behaviour->Update(jumper), 0);
    EXPECT_GE(behaviour->reaction_time, 5.0f);
    EXPECT_LE(behaviour->reaction_time, 5.2f);
    scene_.world->game_clock.time = 5.25;
    EXPECT_EQ(behaviour->Update(jumper), BHV_RESULT_FINISHED);
    EXPECT_EQ(jumper->controller->input.request, JUMPBALL_TIP_COMMAND);
    EXPECT_EQ(JumpBall_GetTipAttemptCount(), 0);
    Bhv_PopBehaviour(jumper);
    EXPECT_FALSE(JumpBall_AnyTryingToWin());
}

TEST_F(JumpBallBehaviours, AUserJumperGetsTheTipInputInsteadOfAnAutomaticTip) {
    AI_PLAYER* jumper = Away(5);
    jumper->controller->slot = 0;
    JumpBall_SetTipAttemptCount(0);
    JumpBall_PushTryToWin(jumper);
    auto* behaviour = static_cast<BHV_TRYTOWINTIPBALL*>(Bhv_GetTopBehaviour(jumper->behaviour_data).Get());
    EXPECT_EQ(behaviour->Update(jumper), BHV_RESULT_FINISHED);
    EXPECT_EQ(jumper->controller->controlMode, 4);
    jumper->controller->slot = -1;
}

}  // namespace
