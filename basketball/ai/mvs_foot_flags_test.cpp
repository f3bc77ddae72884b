#include "basketball/ai/mvs_foot_flags.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_frame_update.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_clock.h"

namespace {

class MvsFootFlags : public ::testing::Test {
protected:
    MvsFootFlags() : scene(2), player(scene.players[0]), data(Mvs_GetQblData(player)) {}
    void Advance(float seconds) { AiClock_AdvanceRoot(AI_GetGameClock(), seconds); }
    AI_TEST_SCENE scene;
    AI_PLAYER* player;
    MVS_QBL_ACTOR_DATA* data;
};

TEST_F(MvsFootFlags, TheLowBitClearsOnlyAboveFifteenAndSetsAgainAtThirteen) {
    ASSERT_NE(data, nullptr);
    data->qbl_flags &= ~(MVS_FOOT_A_LOW | MVS_FOOT_B_LOW);
    struct Step {
        float height;
        bool low;
    };
    const Step steps[] = {{12.0f, true}, {14.0f, true}, {15.0f, true}, {15.1f, false},
                          {14.0f, false}, {13.1f, false}, {13.0f, true}};
    for (const Step& step : steps) {
        Mvs_ApplyFootLowHeights(data, step.height, 40.0f);
        EXPECT_EQ((data->qbl_flags & MVS_FOOT_A_LOW) != 0, step.low) << step.height;
        EXPECT_EQ(data->qbl_flags & MVS_FOOT_B_LOW, 0u) << "foot B stays high";
    }
    data->qbl_flags |= MVS_FOOT_LOW_FROZEN;
    Mvs_ApplyFootLowHeights(data, 50.0f, 0.0f);
    EXPECT_NE(data->qbl_flags & MVS_FOOT_A_LOW, 0u) << "frozen bits keep their values";
    EXPECT_EQ(data->qbl_flags & MVS_FOOT_B_LOW, 0u);
}

TEST_F(MvsFootFlags, AStandingActorsFeetAreLowAndOnTheFloor) {
    data->qbl_flags &= ~(MVS_FOOT_A_LOW | MVS_FOOT_B_LOW | MVS_FOOT_A_AIR | MVS_FOOT_B_AIR);
    Mvs_UpdateFootLowFlags(player, player->motion_data);
    Mvs_UpdateFootContactFlags(player, player->motion_data);
    EXPECT_NE(data->qbl_flags & MVS_FOOT_A_LOW, 0u);
    EXPECT_NE(data->qbl_flags & MVS_FOOT_B_LOW, 0u);
    EXPECT_EQ(data->qbl_flags & (MVS_FOOT_A_AIR | MVS_FOOT_B_AIR | MVS_FOOT_A_OUT | MVS_FOOT_B_OUT), 0u);
}

TEST_F(MvsFootFlags, FloorPointsMarkOutOfBoundsAndBackcourtWhileAFootIsDown) {
    const float half_width = 762.0f, half_length = 1432.56f;
    // Foot A toe outside the sideline, heel inside; foot B in the backcourt.
    KZVECTOR4 points[4] = {{770, 0, 100, 1}, {750, 0, 90, 1}, {0, 0, -20, 1}, {0, 2, -10, 1}};
    data->qbl_flags &= ~0xff0000000000ull;
    Mvs_ApplyFootContactPoints(data, points, 1, half_width, half_length);
    EXPECT_NE(data->qbl_flags & MVS_FOOT_A_OUT, 0u);
    EXPECT_EQ(data->qbl_flags & MVS_FOOT_A_BACKCOURT, 0u);
    EXPECT_NE(data->qbl_flags & MVS_FOOT_B_BACKCOURT, 0u);
    EXPECT_EQ(data->qbl_flags & MVS_FOOT_B_OUT, 0u);

    // Both feet rise above 5.08 cm: the air bits set and the last floor bits stay.
    for (KZVECTOR4& p : points) p.y = 5.1f;
    Mvs_ApplyFootContactPoints(data, points, 1, half_width, half_length);
    EXPECT_NE(data->qbl_flags & MVS_FOOT_A_AIR, 0u);
    EXPECT_NE(data->qbl_flags & MVS_FOOT_B_AIR, 0u);
    EXPECT_NE(data->qbl_flags & MVS_FOOT_A_OUT, 0u);
    EXPECT_NE(data->qbl_flags & MVS_FOOT_B_BACKCOURT, 0u);

    // Attacking the other way, foot B's spot is the frontcourt; without a team it is kept.
    for (KZVECTOR4& p : points) p.y = 0.0f;
    Mvs_ApplyFootContactPoints(data, points, 0, half_width, half_length);
    EXPECT_NE(data->qbl_flags & MVS_FOOT_B_BACKCOURT, 0u);
    Mvs_ApplyFootContactPoints(data, points, -1, half_width, half_length);
    EXPECT_EQ(data->qbl_flags & MVS_FOOT_B_BACKCOURT, 0u);
    EXPECT_NE(data->qbl_flags & MVS_FOOT_A_BACKCOURT, 0u) << "z 90..100 lies behind a team attacking -z";
}

TEST_F(MvsFootFlags, TheTimedFlagCountsTenSecondsThenStaysClear) {
    EXPECT_EQ(AI_IsTimedFlagActive(player->motion_data), 0);
    Mvs_SetActorTimedFlag(player);
    Advance(9.9f);
    EXPECT_EQ(AI_IsTimedFlagActive(player->motion_data), 1);
    EXPECT_TRUE(AI_IsTimedFlagActive(static_cast<const AI_QBL_ACTOR*>(player)));
    Advance(0.2f);
    EXPECT_EQ(AI_IsTimedFlagActive(static_cast<AI_ACTOR*>(player)), 0);
    EXPECT_EQ(data->qbl_flags & MVS_QBL_AIR_TIMED_FLAG, 0u) << "the lapsed flag is cleared";
    Advance(1.0f);
    EXPECT_EQ(AI_IsTimedFlagActive(player->motion_data), 0) << "clear until set again";
    AI_SetTimedFlag(player->motion_data);
    EXPECT_EQ(AI_IsTimedFlagActive(player->motion_data), 1);
}

TEST_F(MvsFootFlags, ADefenderReachesForTheSameHandlerOnceATenthOfASecond) {
    AI_PLAYER* handler = scene.players[1];
    MVS_ACTOR_DATA* window = handler->motion_data;
    EXPECT_EQ(Reach_CanTry(window, player), 1);
    Reach_MarkTry(window, player);
    Advance(0.05f);
    EXPECT_EQ(Reach_CanTry(window, player), 0) << "0.05 s later";
    Advance(0.10f);
    EXPECT_EQ(Reach_CanTry(window, player), 1) << "0.15 s after the first try";
    // Another defender has his own bit in the window.
    Reach_MarkTry(window, player);
    EXPECT_EQ(Reach_CanTry(window, handler), 1);
}

TEST_F(MvsFootFlags, KindTablesGiveTheStartingMotionModeType) {
    EXPECT_EQ(Mvs_GetKindMotionModeType(player), 0);
    const int32_t kind = player->kind;
    player->kind = 8;
    EXPECT_EQ(Mvs_GetKindMotionModeType(player), 2);
    player->kind = 14;
    EXPECT_EQ(Mvs_GetKindMotionModeType(player), 1);
    player->kind = kind;
    Mvs_SetMotionModeType(player->motion_data, 3);
    EXPECT_EQ(data->motion_mode_type, 3);
}

TEST_F(MvsFootFlags, TheCourtActorsUpdateKeepsTheFootFlags) {
    // Both feet standing out past the sideline.
    player->position = KZVECTOR4{CourtGeometry_Get()->HalfWidth + 40.0f, 0, 0, 1};
    data->qbl_flags &= ~(MVS_FOOT_A_OUT | MVS_FOOT_B_OUT);
    Mvs_UpdateCourtActors();
    EXPECT_NE(data->qbl_flags & MVS_FOOT_A_OUT, 0u);
    EXPECT_NE(data->qbl_flags & MVS_FOOT_B_OUT, 0u);
}

TEST_F(MvsFootFlags, EndingTheWorldsMotionTakesEveryActorsMotionData) {
    ASSERT_NE(scene.players[0]->motion_data, nullptr);
    ASSERT_NE(scene.players[1]->motion_data, nullptr);
    Mvs_DestroyAllMotionData();
    EXPECT_EQ(scene.players[0]->motion_data, nullptr);
    EXPECT_EQ(scene.players[1]->motion_data, nullptr);
    // The actors can be given motion data again.
    EXPECT_TRUE(Mvs_CreateActorData(scene.players[0]));
}

}  // namespace
