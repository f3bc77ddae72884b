#include "basketball/ai/defense_slot.h"

#include <gtest/gtest.h>

#include "basketball/ai/teamai_test_scene.h"
#include "common/settings/gamesettings.h"

namespace {

class DefenseSlotRecords : public ::testing::Test {
protected:
    DefenseSlotRecords() {
        GameSettings_SetDifficulty(0.0f);
        world_.MatchUp(0);
    }
    ~DefenseSlotRecords() override { GameSettings_SetDifficulty(0.5f); }
    TEAMAI_TEST_SCENE world_;
};

TEST_F(DefenseSlotRecords, AFiveTimesFasterDecayEmptiesOneSecondInPointTwoSeconds) {
    DEFENSE_SLOT_STATE* slot = DefenseSlot_GetState(world_.Defender(0)->position_slot);
    slot->in_position_time = 1.0f;
    // Far from his man: out of position.
    world_.Place(world_.Attacker(0), 0.0f, 0.0f);
    world_.Place(world_.Defender(0), 800.0f, 0.0f);
    for (int32_t frame = 0; frame < 6; ++frame) DefenseSlot_UpdatePositionTimers(AI_GetTeam(1), 1.0f / 30.0f);
    EXPECT_NEAR(slot->in_position_time, 0.0f, 1e-5f);
    DefenseSlot_UpdatePositionTimers(AI_GetTeam(1), 1.0f / 30.0f);
    EXPECT_EQ(slot->in_position_time, 0.0f);  // never below 0
}

TEST_F(DefenseSlotRecords, NoOpponentIsNeverInPositionButHighDifficultyAlwaysIs) {
    EXPECT_FALSE(DefenseSlot_IsInPosition(world_.Defender(1), nullptr));
    EXPECT_FALSE(DefenseSlot_IsInPosition(nullptr, world_.Attacker(1)));
    world_.Place(world_.Attacker(0), 0.0f, 0.0f);
    world_.Place(world_.Defender(0), 800.0f, 0.0f);
    EXPECT_FALSE(DefenseSlot_IsInPosition(world_.Defender(0), world_.Attacker(0)));
    GameSettings_SetDifficulty(0.5f);  // level 2
    EXPECT_TRUE(DefenseSlot_IsInPosition(world_.Defender(0), world_.Attacker(0)));
    DefenseSlot_UpdatePositionTimers(AI_GetTeam(1), 0.5f);
    EXPECT_FLOAT_EQ(DefenseSlot_GetState(world_.Defender(0)->position_slot)->in_position_time, 0.5f);
    EXPECT_FLOAT_EQ(DefenseSlot_GetPositionScore(world_.Defender(0), world_.Attacker(0)), 0.5f);
    EXPECT_FLOAT_EQ(DefenseSlot_GetPositionScore(world_.Defender(0), world_.Attacker(2)), 0.25f);
    EXPECT_FLOAT_EQ(DefenseSlot_GetPositionScore(nullptr, world_.Attacker(2)), 0.0f);
}

TEST_F(DefenseSlotRecords, AssignmentsAreSetOnlyForTheTeamOnDefence) {
    DefenseSlot_ClearAssignments();
    DefenseSlot_SetAssignment(3, world_.Attacker(1), world_.Defender(1));  // an attacker: ignored
    EXPECT_EQ(DefenseSlot_GetAssignment(AI_GetTeam(0), world_.Attacker(1)->position_slot)->target, nullptr);
    DefenseSlot_SetAssignment(3, world_.Defender(1), world_.Attacker(2));
    const DEFENSE_ASSIGNMENT* assignment =
        DefenseSlot_GetAssignment(AI_GetTeam(1), world_.Defender(1)->position_slot);
    EXPECT_EQ(assignment->target, world_.Attacker(2));
    EXPECT_EQ(assignment->kind, 3);
    EXPECT_TRUE(DefenseSlot_IsAssignmentRereadRequested(world_.Defender(1)));
    DefenseSlot_ClearAssignments();
}

}  // namespace
