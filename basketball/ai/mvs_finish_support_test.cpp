#include "basketball/ai/mvs_finish_support.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/ai/shots_test_support.h"

namespace {

struct FinishScene {
    FinishScene() : scene(6), shooter(scene.players[0]) {
        basket = AI_GetTeamBasketPosition(shooter);
        shooter->position = Vec(0, 0, basket.z - 600.0f, 1);
        for (int32_t i = 1; i < 6; ++i) scene.players[i]->position = Vec(-900.0f + 150.0f * i, 0, -1200.0f, 1);
    }
    AI_TEST_SCENE scene;
    AI_PLAYER* shooter;
    KZVECTOR4 basket{};
};

}  // namespace

TEST(MvsFinishSupport, DunkRatingClassesAndSizeClasses) {
    const struct {
        int32_t rating;
        uint32_t bits;
    } ratings[] = {{99, 14}, {85, 14}, {84, 6}, {65, 6}, {64, 2}, {26, 2}, {25, 1}, {0, 1}};
    for (const auto& c : ratings) EXPECT_EQ(Mvs_GetDunkRatingClass(c.rating), c.bits) << c.rating;
    EXPECT_EQ(Mvs_SizeClassFor(205.0f, 230.0f), 1);
    EXPECT_EQ(Mvs_SizeClassFor(205.64f, 230.0f), 2);
    EXPECT_EQ(Mvs_SizeClassFor(205.64f, 220.0f), 1) << "tall but light";
    EXPECT_EQ(Mvs_SizeClassFor(195.48f, 150.0f), 1);
    EXPECT_EQ(Mvs_SizeClassFor(195.0f, 300.0f), 0);
}

TEST(MvsFinishSupport, DefendersAreCollectedWithin548Point64Cm) {
    FinishScene s;
    AI_PLAYER* near = s.scene.players[1];
    AI_PLAYER* far = s.scene.players[3];
    near->position = Vec(0, 0, s.shooter->position.z + 548.0f, 1);
    far->position = Vec(549.0f, 0, s.shooter->position.z, 1);
    FINISH_SITUATION situation;
    Mvs_CollectShotDefenders(s.shooter, &situation);
    ASSERT_EQ(situation.defender_count, 1);
    EXPECT_EQ(situation.defenders[0].defender, near);
    EXPECT_EQ(situation.defenders[0].heading_from_shooter, 0) << "straight toward the basket";
    EXPECT_NEAR(situation.defenders[0].pair_measure, 548.0f, 1e-3f);
    // A defender with the ball is not free.
    s.scene.ball->AttachPropToActor(near);
    Mvs_CollectShotDefenders(s.shooter, &situation);
    EXPECT_EQ(situation.defender_count, 0);
}

TEST(MvsFinishSupport, BlockRequestOrBlockStateContests) {
    FinishScene s;
    AI_PLAYER* defender = s.scene.players[1];
    EXPECT_FALSE(Mvs_WillContestShot(defender)) << "a middling computer rating under neutral noise";
    defender->controller->input.request = 125;
    EXPECT_TRUE(Mvs_WillContestShot(defender));
    defender->controller->input.request = 0;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new MVS_BLOCK_SHOT_STATE(defender)), 0);
    EXPECT_TRUE(Mvs_WillContestShot(defender));
    defender->controller->slot = 0;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new MVS_GENERAL_MOVEMENT_STATE(defender)), 0);
    EXPECT_FALSE(Mvs_WillContestShot(defender)) << "a user decides for himself";
}

TEST(MvsFinishSupport, LaneIsClearWithNobodyInTheCone) {
    FinishScene s;
    EXPECT_TRUE(Mvs_IsLaneClear(s.shooter, 60.96f, 182.88f, 0.25f));
    AI_PLAYER* defender = s.scene.players[1];
    defender->position = Vec(80.0f, 0, s.shooter->position.z + 150.0f, 1);
    EXPECT_FALSE(Mvs_IsLaneClear(s.shooter, 60.96f, 182.88f, 0.25f)) << "inside 60.96 + 150 x 0.25";
    defender->position = Vec(110.0f, 0, s.shooter->position.z + 150.0f, 1);
    EXPECT_TRUE(Mvs_IsLaneClear(s.shooter, 60.96f, 182.88f, 0.25f));
    AI_PLAYER* mate = s.scene.players[2];
    mate->position = Vec(0, 0, s.shooter->position.z + 100.0f, 1);
    EXPECT_TRUE(Mvs_IsLaneClear(s.shooter, 60.96f, 182.88f, 0.25f)) << "a free teammate is no obstacle";
    mate->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    EXPECT_FALSE(Mvs_IsLaneClear(s.shooter, 60.96f, 182.88f, 0.25f)) << "a busy one is";
}

TEST(MvsFinishSupport, StartTimeMapsTheDistanceBetweenTheRowsTimes) {
    FINISH_SITUATION situation;
    EXPECT_FLOAT_EQ(FinishSearch_GetStartTime(&situation, 100.0f, 100.0f, 300.0f, 0.1f, 0.5f, 0.6f), 0.5f);
    EXPECT_FLOAT_EQ(FinishSearch_GetStartTime(&situation, 300.0f, 100.0f, 300.0f, 0.1f, 0.5f, 0.6f), 0.1f);
    EXPECT_FLOAT_EQ(FinishSearch_GetStartTime(&situation, 200.0f, 100.0f, 300.0f, 0.1f, 0.5f, 0.6f), 0.3f);
    EXPECT_FLOAT_EQ(FinishSearch_GetStartTime(&situation, 900.0f, 100.0f, 300.0f, 0.1f, 0.5f, 0.6f), 0.1f);
    EXPECT_FLOAT_EQ(FinishSearch_GetStartTime(&situation, 200.0f, 300.0f, 100.0f, 0.1f, 0.5f, 0.6f), 0.1f)
        << "an inverted window takes the near time";
    situation.time_limit = 0.2f;
    EXPECT_FLOAT_EQ(FinishSearch_GetStartTime(&situation, 300.0f, 100.0f, 300.0f, 0.1f, 0.5f, 0.6f), 0.4f);
}

TEST(MvsFinishSupport, LayupContactValue) {
    EXPECT_FLOAT_EQ(Layup_ComputeContactValue(nullptr, 0.3f, 0), 0.4f);
    EXPECT_NEAR(Layup_ComputeContactValue(nullptr, 0.95f, 0), 0.1f, 1e-6f);
    EXPECT_NEAR(Layup_ComputeContactValue(nullptr, 0.95f, 1), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(Layup_ComputeContactValue(nullptr, 0.3f, 16), 2.1f);
    EXPECT_FLOAT_EQ(Layup_ComputeContactValue(nullptr, 0.3f, 4), 1.5f);
}

TEST(MvsFinishSupport, DunkReleaseFarOutTakesTheLayupArcAndARollEqualToTheChanceMisses) {
    const DUNK_RELEASE_DECISION far = Dunk_DecideRelease(91.44f, 0.9f, 0.0f);
    EXPECT_TRUE(far.layup_arc);
    EXPECT_FLOAT_EQ(far.chance, 0.1f);
    const DUNK_RELEASE_DECISION near = Dunk_DecideRelease(91.4f, 0.9f, 0.5f);
    EXPECT_FALSE(near.layup_arc);
    EXPECT_TRUE(near.made);
    EXPECT_FLOAT_EQ(near.chance, 0.9f);
    EXPECT_FALSE(Dunk_DecideRelease(50.0f, 0.6f, 0.6f).made);
    EXPECT_TRUE(Dunk_DecideRelease(50.0f, 0.6f, 0.5999f).made);
}

TEST(MvsFinishSupport, TakeOffFlightReachesTheTargetOrFliesToItsApex) {
    float v = 0.0f;
    // From 100 cm to 300 cm with no extra rise: v^2 = 2 x 975.36 x 200 and
    // the target is the apex.
    const float a = Finish_SolveTakeOffFlight(&v, 100.0f, 300.0f, 0.0f);
    EXPECT_NEAR(v, std::sqrt(2.0f * 975.36f * 200.0f), 1e-2f);
    EXPECT_NEAR(a, v / 975.36f, 1e-3f);
    // With 20 cm still to rise the target is reached on the way down.
    const float later = Finish_SolveTakeOffFlight(&v, 100.0f, 300.0f, 20.0f);
    EXPECT_GT(later, v / 975.36f);
    // Already above the target: no root, the time to the apex.
    const float above = Finish_SolveTakeOffFlight(&v, 310.0f, 300.0f, 30.0f);
    EXPECT_NEAR(v, std::sqrt(2.0f * 975.36f * 20.0f), 1e-2f);
    EXPECT_NEAR(above, v / 975.36f, 1e-5f);
    float jump_v = 0.0f;
    EXPECT_NEAR(Jump_SolveLaunch(&jump_v, 150.0f, 50.0f, 50.0f, -980.0f), 2.0f * std::sqrt(200.0f / 980.0f), 1e-4f);
    EXPECT_NEAR(jump_v, std::sqrt(2.0f * 980.0f * 100.0f), 1e-2f);
}

TEST(MvsFinishSupport, RimEdgeAndKindCode) {
    const KZVECTOR4 edge = Rim_GetEdgePoint(KZVECTOR4{100.0f, 50.0f, CourtGeometry_Get()->BasketZ, 1}, 1);
    EXPECT_NEAR(edge.x, 23.495f, 1e-4f);
    EXPECT_NEAR(edge.z, 0.0f, 1e-4f);
    EXPECT_EQ(edge.y, 0.0f);
    EXPECT_EQ(Shot_GetKindCode(0x10), 0);
    EXPECT_EQ(Shot_GetKindCode(0x20), 1);
    EXPECT_EQ(Shot_GetKindCode(0x10 | (3u << 22)), 6);
}

TEST(MvsFinishSupport, ShotFlag10ReadsTheRecord) {
    FinishScene s;
    EXPECT_FALSE(Shot_HasFlag10(s.shooter));
    SHOTS_TEST_STATE* state = ShotsTest_EnterScoringState(s.shooter, 22);
    EXPECT_FALSE(Shot_HasFlag10(s.shooter));
    state->shot.flags |= MVS_SHOT_THROUGH_CONTACT;
    EXPECT_TRUE(Shot_HasFlag10(s.shooter));
}
