#include "common/input/teamselect.h"

#include <gtest/gtest.h>

#include "common/conversation/gamestate.h"
#include "common/lockstep/lockstep.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menustack.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

class TeamSelect : public ::testing::Test {
protected:
    void SetUp() override {
        Lockstep_ResetSlots();
        GameMode_ResetUserSlots();
        TeamSelect_Reset();
        Menu_ResetMenuAudio();
    }
    void TearDown() override {
        Lockstep_ResetSlots();
        GameMode_ResetUserSlots();
        TeamSelect_Reset();
    }
    static void Connect(int32_t slot) {
        Lockstep_BindSlot(slot, true, slot);
        Lockstep_SetSlotFrame(slot, 0, true, 0);
    }
    static TEAMSELECT_CONTROLLER& Controller(int32_t slot) { return TeamSelect_GetState()->controllers[slot]; }
};

TEST_F(TeamSelect, ASixthControllerCannotMoveHome) {
    for (int32_t slot = 0; slot < 6; ++slot) Connect(slot);
    for (int32_t slot = 0; slot < 5; ++slot) ASSERT_EQ(TeamSelect_MoveHome(slot), 1) << slot;
    EXPECT_EQ(TeamSelect_CountSide(1), 5);
    Menu_ResetMenuAudio();
    EXPECT_EQ(TeamSelect_MoveHome(5), 0);
    EXPECT_EQ(Controller(5).side, 0);
    EXPECT_EQ(Menu_GetLastMenuAudio(), 0u);
    EXPECT_EQ(TeamSelect_MoveHome(0), 0) << "already home";
    EXPECT_EQ(TeamSelect_MoveHome(10), 0);
}

TEST_F(TeamSelect, ALockedSideKeepsItsLastController) {
    Connect(0);
    Connect(1);
    ASSERT_EQ(TeamSelect_MoveAway(0), 1);
    EXPECT_EQ(Menu_GetLastMenuAudio(), TEAMSELECT_MOVE_SOUND);
    EXPECT_EQ(GameMode_GetUserSlotSide(0), 2);
    EXPECT_EQ(Controller(0).changed, 1);
    TeamSelect_GetState()->locked_side = 2;
    EXPECT_EQ(TeamSelect_MoveHome(0), 0);
    ASSERT_EQ(TeamSelect_MoveAway(1), 1);
    EXPECT_EQ(TeamSelect_MoveHome(0), 1) << "another controller holds the side now";
    EXPECT_EQ(Controller(0).side, 0);
}

TEST_F(TeamSelect, NumbersCompactOnlyAtTheExpectedCount) {
    for (int32_t expected : {4, 3}) {
        TeamSelect_Reset();
        for (int32_t slot = 0; slot < 5; ++slot) {
            Connect(slot);
            TeamSelect_SetSide(slot, 0);
            ASSERT_EQ(Controller(slot).number, slot);
        }
        TeamSelect_GetState()->expected_count = expected;
        Lockstep_SetSlotFrame(1, 0, false, 0);
        TeamSelect_SetSide(1, 0);
        EXPECT_EQ(Controller(1).number, -1);
        const int32_t compacted[] = {0, -1, 1, 2, 3};
        const int32_t kept[] = {0, -1, 2, 3, 4};
        for (int32_t slot = 0; slot < 5; ++slot)
            EXPECT_EQ(Controller(slot).number, expected == 4 ? compacted[slot] : kept[slot]) << expected << slot;
    }
}

TEST_F(TeamSelect, ANewControllerTakesTheLowestFreeNumber) {
    Connect(0);
    Connect(3);
    TeamSelect_SetSide(0, 0);
    TeamSelect_SetSide(3, 0);
    Lockstep_SetSlotFrame(0, 0, false, 0);
    TeamSelect_SetSide(0, 0);
    Connect(5);
    TeamSelect_SetSide(5, 0);
    EXPECT_EQ(Controller(5).number, 0);
}

TEST_F(TeamSelect, MovingAwayAndBackIsNoChange) {
    Connect(0);
    EXPECT_EQ(TeamSelect_HasChanged(), 0);
    TeamSelect_MoveAway(0);
    EXPECT_EQ(TeamSelect_HasChanged(), 1);
    TeamSelect_MoveHome(0);
    EXPECT_EQ(TeamSelect_HasChanged(), 0);
}

TEST_F(TeamSelect, ThePointerMovesTheControllerOfItsRow) {
    Connect(1);
    TeamSelect_PointerCallback(0.4f, 0.165f + 1.5f / (1.7094017f * 4.0f));  // row 1, left half
    EXPECT_EQ(Controller(1).side, 2);
    TeamSelect_PointerCallback(0.2f, 0.3f);  // outside the area
    EXPECT_EQ(Controller(1).side, 2);
}

TEST_F(TeamSelect, TheExpectedCountMarksTheMenuOnlyForLocalSetUps) {
    MENUKIT_MENU_STACK stack;  // its top entry takes the column value
    GameMode_SetSetupMode(2);
    TeamSelect_SetExpectedCount(&stack, 4);
    EXPECT_EQ(stack.GetColumnValue(4), TEAMSELECT_EXPECTED_COLUMN_VALUE);
    EXPECT_EQ(TeamSelect_GetState()->expected_count, 4);
    stack.SetColumnValue(4, 0);
    Lockstep_SetOnline(true);
    TeamSelect_SetExpectedCount(&stack, 3);
    EXPECT_EQ(stack.GetColumnValue(4), 0u);
    EXPECT_EQ(TeamSelect_GetState()->expected_count, 3);
    GameMode_SetSetupMode(0);
}

}  // namespace
