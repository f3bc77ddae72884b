// Handing a user's control from one player to another.
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/user_switch.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

GAMEMODE_DATA g_user_switch_mode;

class UserSwitchTest : public ::testing::Test {
protected:
    UserSwitchTest() {
        GameMode_BindData(&g_user_switch_mode);
        GameMode_Reset();
        GameMode_ResetUserSlots();
        GameMode_ClearUserSlotPositions();
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        GameMode_SetUserSlotSide(0, 1);
        world.Attacker(0)->controller->slot = 0;
    }
    ~UserSwitchTest() override {
        GameType_SetRuleFlag(SWITCH_RULE_FROZEN, 0);
        GameMode_ClearUserSlotPositions();
        GameMode_ResetUserSlots();
        GameMode_Reset();
        GameType_DestroyCurrent();
    }
    BHV_DEFENSE_TEST_SCENE world;
};

TEST_F(UserSwitchTest, TransferMovesTheSlotAndStampsTheTime) {
    world.Attacker(0)->controller->input.stickSpeed = 0.75f;
    Switch_TransferControl(world.Attacker(2), world.Attacker(0));
    EXPECT_EQ(world.Attacker(2)->controller->slot, 0);
    EXPECT_EQ(world.Attacker(0)->controller->slot, -1);
    EXPECT_FLOAT_EQ(world.Attacker(2)->controller->input.stickSpeed, 0.75f);
    EXPECT_FLOAT_EQ(world.Attacker(2)->controller->switchTime, 100.0f);
}

TEST_F(UserSwitchTest, FrozenRuleStopsEveryTransfer) {
    GameType_SetRuleFlag(SWITCH_RULE_FROZEN, 1);
    Switch_TransferControl(world.Attacker(2), world.Attacker(0));
    EXPECT_EQ(world.Attacker(0)->controller->slot, 0);
    world.Attacker(0)->controller->input.request = 120;  // to position 3
    Switch_HandleCommand(world.Attacker(0));
    EXPECT_EQ(world.Attacker(0)->controller->slot, 0);
}

TEST_F(UserSwitchTest, PositionCommandTakesTheTeammateInThatSlot) {
    world.Attacker(0)->controller->input.request = 117 + world.Attacker(3)->position_slot;
    Switch_HandleCommand(world.Attacker(0));
    EXPECT_EQ(world.Attacker(3)->controller->slot, 0);
    EXPECT_EQ(world.Attacker(0)->controller->slot, -1);
    EXPECT_TRUE(world.Attacker(0)->controller->flags & SWITCH_LINK_SWITCHED);
}

TEST_F(UserSwitchTest, SwitchOntoAUserDrivenPlayerIsRefused) {
    world.Attacker(3)->controller->slot = 1;
    world.Attacker(0)->controller->input.request = 117 + world.Attacker(3)->position_slot;
    Switch_HandleCommand(world.Attacker(0));
    EXPECT_EQ(world.Attacker(0)->controller->slot, 0);
    EXPECT_EQ(world.Attacker(3)->controller->slot, 1);
    EXPECT_EQ(world.Attacker(0)->controller->input.request, 0);
}

TEST_F(UserSwitchTest, OnlyTheFirstSwitchOfAFrameActs) {
    world.Attacker(0)->controller->input.request = 117 + world.Attacker(3)->position_slot;
    Switch_HandleCommand(world.Attacker(0));
    ASSERT_EQ(world.Attacker(3)->controller->slot, 0);
    // The command came along with the link; the old player is marked.
    world.Attacker(0)->controller->input.request = 117 + world.Attacker(1)->position_slot;
    Switch_HandleCommand(world.Attacker(0));
    EXPECT_EQ(world.Attacker(1)->controller->slot, -1);
    Switch_HandleCommands();
    EXPECT_FALSE(world.Attacker(0)->controller->flags & SWITCH_LINK_SWITCHED);
}

TEST_F(UserSwitchTest, DefenderOfAnAttackerTakesTheUsersControl) {
    GameMode_SetUserSlotSide(0, 2);
    world.Attacker(0)->controller->slot = -1;
    world.Defender(4)->controller->slot = 0;
    world.MatchUp(1);
    Switch_ToDefenderOf(world.Attacker(1));
    EXPECT_EQ(world.Defender(1)->controller->slot, 0);
    EXPECT_EQ(world.Defender(4)->controller->slot, -1);
    // Nothing when the defender already has a user.
    Switch_ToDefenderOf(world.Attacker(1));
    EXPECT_EQ(world.Defender(1)->controller->slot, 0);
}

}  // namespace
