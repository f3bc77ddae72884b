#include "basketball/ai/bhv_movedir.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_stack.h"

namespace {

class MovementDirection : public ::testing::Test {
protected:
    void SetUp() override {
        // Everyone far away but the mover.
        for (int32_t i = 0; i < 4; ++i) scene_.players[i]->position = Vec(-2000.0f - 300.0f * i, 0, 3000, 1);
        mover_ = scene_.players[0];
        mover_->position = Vec(0, 0, 0, 1);
    }
    MOVE_DIRECTION_REQUEST Request(uint32_t flags) const {
        return MOVE_DIRECTION_REQUEST{mover_->position, flags, 0xffffffffu, 0, 0.8f, 0, 0};
    }

    AI_TEST_SCENE scene_{4};
    AI_PLAYER* mover_ = nullptr;
};

TEST_F(MovementDirection, ANearTargetGetsTheStraightHeadingWithoutAFan) {
    MOVE_DIRECTION_CHOICE choice{};
    MoveDir_Choose(&choice, mover_, Vec(10, 0, 0, 1), Request(MOVEDIR_PLAYERS));
    EXPECT_EQ(choice.heading, 16384);
    EXPECT_FLOAT_EQ(choice.obstacle_value, 1.0f);
    EXPECT_EQ(choice.side, 0);
    EXPECT_FLOAT_EQ(choice.speed, 0.8f);
}

TEST_F(MovementDirection, WithNothingAroundTheStraightCandidateWins) {
    MOVE_DIRECTION_CHOICE choice{};
    MoveDir_Choose(&choice, mover_, Vec(0, 0, 1000, 1), Request(MOVEDIR_PLAYERS | MOVEDIR_OTHERS));
    EXPECT_EQ(choice.index, MOVEDIR_STRAIGHT);
    EXPECT_EQ(choice.heading, 0);
    EXPECT_EQ(choice.side, 0);
}

TEST_F(MovementDirection, AnObstacleAheadTurnsTheFanAndTiesKeepTheLowerIndex) {
    scene_.players[1]->position = Vec(0, 0, 200, 1);
    MOVE_DIRECTION_CHOICE choice{};
    DIRECTION_FAN fan{};
    MoveDir_Choose(&choice, mover_, Vec(0, 0, 1000, 1), Request(MOVEDIR_PLAYERS), &fan);
    ASSERT_NE(choice.index, MOVEDIR_STRAIGHT);
    EXPECT_LT(choice.index, MOVEDIR_STRAIGHT);
    EXPECT_EQ(fan.scores[choice.index], fan.scores[MOVEDIR_FAN_SIZE - 1 - choice.index]);
    EXPECT_EQ(choice.side, -1);
    EXPECT_LT(fan.obstacle[MOVEDIR_STRAIGHT], -0.5f);
    // Without the player flag nobody is in the way.
    MoveDir_Choose(&choice, mover_, Vec(0, 0, 1000, 1), Request(MOVEDIR_OTHERS));
    EXPECT_EQ(choice.index, MOVEDIR_STRAIGHT);
}

TEST_F(MovementDirection, LastFramesHeadingBiasesTheFanOnlyWhenKept) {
    DIRECTION_FAN fan{};
    mover_->behaviour_data->memory[BHV_MEMORY_PLANNED_HEADING] = -32768;
    MoveDir_InitFan(&fan, mover_, Vec(0, 0, 1000, 1), Request(0));
    for (int32_t i = 0; i < MOVEDIR_FAN_SIZE; ++i) EXPECT_FLOAT_EQ(fan.scores[i], 0.0f) << i;
    mover_->behaviour_data->memory[BHV_MEMORY_PLANNED_HEADING] = 3000;
    MoveDir_InitFan(&fan, mover_, Vec(0, 0, 1000, 1), Request(0));
    EXPECT_FLOAT_EQ(fan.scores[0], -0.025f);
    EXPECT_FLOAT_EQ(fan.scores[MOVEDIR_STRAIGHT], 0.0f);
    EXPECT_FLOAT_EQ(fan.scores[30], 0.0f);
    // The actor's own choice is kept for the next frame.
    int32_t heading = 0;
    float speed = 0.5f;
    MoveDir_ChooseForActor(mover_, Vec(1000, 0, 0, 1), 0, 0, &heading, &speed, 0);
    EXPECT_EQ(mover_->behaviour_data->memory[BHV_MEMORY_PLANNED_HEADING], heading);
    EXPECT_TRUE(mover_->behaviour_data->stack_flags & BHV_STACK_ROUTE_PLANNED);
}

TEST_F(MovementDirection, ATargetBeyondALineGetsNoPenaltyFromIt) {
    DIRECTION_FAN fan{};
    MoveDir_InitFan(&fan, mover_, Vec(0, 0, 1000, 1), Request(0));
    const BOUNDARY_PROFILE profile{60.96f, 182.88f, 60.96f, 182.88f, -1.0f};
    // The line z = 500 lies before the target: the fan toward it pays.
    MoveDir_AddBoundaryTerm(&fan, 0, 1, 500.0f, profile, 3.0f);
    for (float score : fan.scores) EXPECT_FLOAT_EQ(score, 0.0f);
    mover_->position = Vec(0, 0, 400, 1);
    MOVE_DIRECTION_REQUEST near = Request(0);
    near.origin = mover_->position;
    MoveDir_InitFan(&fan, mover_, Vec(0, 0, 450, 1), near);
    MoveDir_AddBoundaryTerm(&fan, 0, 1, 500.0f, profile, 3.0f);
    EXPECT_LT(fan.scores[MOVEDIR_STRAIGHT], 0.0f);
}

TEST(WeightedChoice, TheDrawWalksTheWeightsAndStopsAtTheLast) {
    WEIGHTED_CHOICE_LIST list{};
    WeightedChoice_Clear(&list);
    WeightedChoice_Add(&list, 7, 1.0f);
    WeightedChoice_Add(&list, 8, 2.0f);
    WeightedChoice_Add(&list, 9, 1.0f);
    EXPECT_FLOAT_EQ(list.total, 4.0f);
    EXPECT_EQ(WeightedChoice_PickAt(&list, 0.0f), 7);
    EXPECT_EQ(WeightedChoice_PickAt(&list, 0.25f), 8);
    EXPECT_EQ(WeightedChoice_PickAt(&list, 0.74f), 8);
    EXPECT_EQ(WeightedChoice_PickAt(&list, 0.75f), 9);
    EXPECT_EQ(WeightedChoice_PickAt(&list, 0.9999f), 9);
    for (int32_t i = 0; i < 10; ++i) WeightedChoice_Add(&list, i, 1.0f);
    EXPECT_EQ(list.count, WEIGHTED_CHOICE_CAPACITY);
}

TEST(ShotCurves, CurvesFollowTheirPoints) {
    EXPECT_FLOAT_EQ(ShotCurve_ByDistance(100.0f, 1, 2, 3, 4, 5), 1.0f);
    EXPECT_FLOAT_EQ(ShotCurve_ByDistance(365.76f, 1, 2, 3, 4, 5), 2.0f);
    EXPECT_FLOAT_EQ(ShotCurve_ByDistance(2000.0f, 1, 2, 3, 4, 5), 5.0f);
    EXPECT_FLOAT_EQ(ShotCurve_Scaled({3.0f, 0.0f, 1.0f}), 0.0f);
    EXPECT_FLOAT_EQ(ShotCurve_Scaled({7.0f, 0.0f, 1.0f}), 0.5f);
    EXPECT_FLOAT_EQ(ShotCurve_Scaled({20.0f, 0.0f, 0.8f}), 0.8f);
}

}  // namespace
