#include "basketball/ai/con_upkeep.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/con_upkeep_services.h"
#include "basketball/ai/teamai_test_scene.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

TEST(ControllerUpkeep, TheBallsStateGivesTheControllersTheirFlagBits) {
    AI_BALL ball;
    struct CASE {
        int32_t state;
        uint32_t flags;
        uint32_t bits;
    };
    for (const CASE& c : {CASE{2, 1, 0x400000u}, CASE{7, 0, 0x600000u}, CASE{8, 1, 0x400000u}, CASE{3, 1, 0u},
                          CASE{4, 0, 0x200000u}, CASE{9, 0, 0x200000u}, CASE{1, 0, 0u}, CASE{5, 0, 0u}}) {
        SCOPED_TRACE(c.state);
        ball.state = c.state;
        ball.flags = c.flags;
        EXPECT_EQ(Con_GetBallStateBits(&ball, 0), c.bits);
        EXPECT_EQ(Con_GetBallStateBits(&ball, 1), 0u);  // game kind 1 has none
    }
}

class ControllerUpkeepWorld : public ::testing::Test {
protected:
    ControllerUpkeepWorld() {
        for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) saved_sides_[slot] = GameMode_GetUserSlotSide(slot);
    }
    ~ControllerUpkeepWorld() override {
        for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) GameMode_SetUserSlotSide(slot, saved_sides_[slot]);
        for (AI_PLAYER* player : world_.scene.players) player->controller->slot = -1;
        Notice_SetTwoSidedForTests(false);
    }
    TEAMAI_TEST_SCENE world_;
    int32_t saved_sides_[CON_USER_SLOTS] = {};
};

TEST_F(ControllerUpkeepWorld, AUserSlotOnNoSideReleasesItsPlayer) {
    for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) GameMode_SetUserSlotSide(slot, 0);
    world_.Attacker(2)->controller->slot = 0;
    Con_RebindUserSlots();
    EXPECT_EQ(world_.Attacker(2)->controller->slot, -1);
}

TEST_F(ControllerUpkeepWorld, AUserOnTheWrongTeamMovesToHisSidesTeam) {
    for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) GameMode_SetUserSlotSide(slot, 0);
    GameMode_SetUserSlotSide(0, 2);  // the away side
    world_.Attacker(2)->controller->slot = 0;
    Con_RebindUserSlots();
    EXPECT_EQ(world_.Attacker(2)->controller->slot, -1);
    AI_PLAYER* bound = Con_FindActorByUserSlot(0);
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->team, AI_GetTeam(1));
}

TEST_F(ControllerUpkeepWorld, UsersOnBothSidesClearTheTwoSidedNotice) {
    for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) GameMode_SetUserSlotSide(slot, 0);
    GameMode_SetUserSlotSide(0, 1);
    Notice_SetTwoSidedForTests(true);
    Con_RebindUserSlots();
    EXPECT_TRUE(Notice_IsTwoSidedPending());
    GameMode_SetUserSlotSide(1, 2);
    Con_RebindUserSlots();
    EXPECT_FALSE(Notice_IsTwoSidedPending());
}

TEST_F(ControllerUpkeepWorld, AnInboundFreezesAUsersInputOnceOnItsFirstFrame) {
    for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) GameMode_SetUserSlotSide(slot, 0);
    GameMode_SetUserSlotSide(0, 1);
    CON_CONTROLLER* controller = world_.Attacker(1)->controller;
    controller->slot = 0;
    GameType_SetGameState(8);
    controller->input.stickSpeed = 1.0f;
    controller->input.inputFlags = 0x80u;
    Con_UpdateControllers();
    EXPECT_EQ(controller->flags & 0x10000u, 0x10000u);
    EXPECT_FLOAT_EQ(controller->input.stickSpeed, 0.0f);
    EXPECT_EQ(controller->input.inputFlags, 0u);
    controller->input.stickSpeed = 0.5f;  // later frames keep the freeze but not the clearing
    Con_UpdateControllers();
    EXPECT_FLOAT_EQ(controller->input.stickSpeed, 0.5f);
    GameType_SetGameState(10);
    Con_UpdateControllers();
    EXPECT_EQ(controller->flags & 0x10000u, 0u);
    EXPECT_FALSE(TeamDisplay_GetBothTeamsFlag());
}

}  // namespace
