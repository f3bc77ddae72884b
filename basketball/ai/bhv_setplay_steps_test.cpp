#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_setplay.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/setplay_step_services.h"

namespace {

uint32_t PathPoint(int32_t x, int32_t z, uint32_t speed = 2) {
    return (static_cast<uint32_t>(x) & 0xFFFu) << 8 | (static_cast<uint32_t>(z) & 0xFFFu) << 20 | speed;
}

// Attacker 0 runs the paths; everybody else stands far away.
class PlayStepBehaviours : public ::testing::Test {
protected:
    void SetUp() override {
        AiTeam_SetPlayStyleForTest(0);
        for (int32_t n = 0; n < 5; ++n) {
            scene_.Place(scene_.Attacker(n), -700.0f + 100.0f * n, -1300.0f);
            scene_.Place(scene_.Defender(n), -700.0f + 100.0f * n, -1200.0f);
        }
        runner_ = scene_.Attacker(0);
        scene_.Place(runner_, 0.0f, 0.0f);
        route_.points = points_;
        route_.point_count = 3;
    }
    void TearDown() override {
        AiTeam_SetPlayStyleForTest(0);
        Tutorial_SetCueStateForTest(0, -1);
    }
    float SampleDistance(const PLAY_PATH_FOLLOWER& path) {
        KZVECTOR4 point, tangent;
        PlayPath_Evaluate(&point, &tangent, &path, path.Segment, 0.1f * static_cast<float>(path.Sample));
        return std::hypot(point.x - runner_->position.x, point.z - runner_->position.z);
    }

    BHV_DEFENSE_TEST_SCENE scene_;
    AI_PLAYER* runner_ = nullptr;
    uint32_t points_[3] = {PathPoint(0, 300), PathPoint(0, 600), PathPoint(0, 900)};
    PLAY_ROUTE route_;
};

TEST_F(PlayStepBehaviours, TheSampleTestReadsDistanceAngleAndOccupancy) {
    const KZVECTOR4 ahead{0, 0, 1, 0};
    EXPECT_EQ(Bhv_TestPathSample(runner_, KZVECTOR4{0, 0, 100, 1}, ahead), PLAY_SAMPLE_REACHED);
    EXPECT_EQ(Bhv_TestPathSample(runner_, KZVECTOR4{0, 0, 200, 1}, ahead), PLAY_SAMPLE_STOP);
    EXPECT_EQ(Bhv_TestPathSample(runner_, KZVECTOR4{0, 0, 350, 1}, ahead), PLAY_SAMPLE_STOP);
    // A path heading back across the player's way is too sharp (beyond 67.5
    // degrees; beyond 38 for a reading team).
    EXPECT_EQ(Bhv_TestPathSample(runner_, KZVECTOR4{0, 0, 200, 1}, KZVECTOR4{1, 0, 0, 0}), PLAY_SAMPLE_TOO_SHARP);
    const KZVECTOR4 fifty_degrees{0.766f, 0, 0.643f, 0};
    EXPECT_EQ(Bhv_TestPathSample(runner_, KZVECTOR4{0, 0, 200, 1}, fifty_degrees), PLAY_SAMPLE_STOP);
    AiTeam_SetPlayStyleForTest(2);
    EXPECT_EQ(Bhv_TestPathSample(runner_, KZVECTOR4{0, 0, 200, 1}, fifty_degrees), PLAY_SAMPLE_TOO_SHARP);
    AiTeam_SetPlayStyleForTest(0);
    scene_.Place(scene_.Attacker(1), 50.0f, 200.0f);
    EXPECT_EQ(Bhv_TestPathSample(runner_, KZVECTOR4{0, 0, 200, 1}, ahead), PLAY_SAMPLE_OCCUPIED);
}

TEST_F(PlayStepBehaviours, TheFollowerStopsAtTheFirstOpenSampleAndSkipsOccupiedOnes) {
    PLAY_PATH_FOLLOWER path;
    Play_InitRouteFollower(&path, route_, runner_);
    EXPECT_EQ(Bhv_FollowPlayPath(runner_, &path, 0), 0);
    const float open_distance = SampleDistance(path);
    EXPECT_GE(open_distance, 107.0f);
    EXPECT_LT(open_distance, 300.0f);
    EXPECT_GT(runner_->controller->input.stickSpeed, 0.0f);

    // A team-mate on that sample: the follower looks past him.
    KZVECTOR4 blocked, tangent;
    PlayPath_Evaluate(&blocked, &tangent, &path, path.Segment, 0.1f * static_cast<float>(path.Sample));
    scene_.Place(scene_.Attacker(1), blocked.x, blocked.z);
    PLAY_PATH_FOLLOWER again;
    Play_InitRouteFollower(&again, route_, runner_);
    Bhv_FollowPlayPath(runner_, &again, 0);
    EXPECT_GT(again.Segment * 10 + again.Sample, path.Segment * 10 + path.Sample);
}

TEST_F(PlayStepBehaviours, ThePathEndsWithinTheArrivalRadiusOfItsLastPoint) {
    PLAY_PATH_FOLLOWER path;
    Play_InitRouteFollower(&path, route_, runner_);
    scene_.Place(runner_, 0.0f, 880.0f);
    EXPECT_EQ(Bhv_FollowPlayPath(runner_, &path, 0), 1);
    EXPECT_EQ(runner_->controller->input.stickSpeed, 0.0f);
}

TEST_F(PlayStepBehaviours, APlayMoveChoosesAnAllowedPathOnceAndRecordsIt) {
    KZRandom_Seed(5u);
    PLAY_ROUTE routes[2] = {route_, route_};
    uint32_t other[1] = {PathPoint(300, 0)};
    routes[1].points = other;
    routes[1].point_count = 1;
    int32_t seen[2] = {0, 0};
    for (int32_t i = 0; i < 40; ++i) ++seen[Bhv_ChoosePlayPath(runner_, routes, 2)];
    EXPECT_GT(seen[0], 5);
    EXPECT_GT(seen[1], 5);

    Play_PushMove(runner_, routes, 2, 0, 0);
    BHV_PLAYMOVE* move = Bhv_GetTopAs<BHV_PLAYMOVE>(runner_);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->chosen_route, -1);
    move->Update(runner_);
    const int32_t chosen = move->chosen_route;
    EXPECT_GE(chosen, 0);
    EXPECT_EQ(move->path_ready, 1);
    move->Update(runner_);
    EXPECT_EQ(move->chosen_route, chosen);
}

TEST_F(PlayStepBehaviours, AReadingPlayerTakesTheFirstClearAlternativeByHisRating) {
    AiTeam_SetPlayStyleForTest(2);
    PLAY_ROUTE routes[2] = {route_, route_};
    uint32_t blocked[1] = {PathPoint(-300, 0)};
    uint32_t clear[1] = {PathPoint(300, 0)};
    routes[0].points = blocked;
    routes[0].point_count = 1;
    routes[1].points = clear;
    routes[1].point_count = 1;
    scene_.Place(scene_.Attacker(1), -300.0f, 0.0f);
    // The test scene's players rate 0: the first clear alternative.
    EXPECT_EQ(Bhv_ChoosePlayPath(runner_, routes, 2), 1);
}

TEST_F(PlayStepBehaviours, AVisualCueWaitsWhileItsCueStateHolds) {
    BHV_VISUALCUE cue(1u | 2u | (7u << 2));
    EXPECT_EQ(cue.Update(runner_), BHV_RESULT_FINISHED);  // no tutorial cue
    Tutorial_SetCueStateForTest(7, 1);
    EXPECT_EQ(cue.Update(runner_), 0);
    Tutorial_SetCueStateForTest(8, 1);
    EXPECT_EQ(cue.Update(runner_), BHV_RESULT_FINISHED);
    Tutorial_SetCueStateForTest(7, 0);
    EXPECT_EQ(cue.Update(runner_), BHV_RESULT_FINISHED);
}

TEST_F(PlayStepBehaviours, CrowdingCountsOpponentsWithinSixFeet) {
    EXPECT_FALSE(AI_IsCrowdedByOpponents(runner_));
    scene_.Place(scene_.Defender(0), 100.0f, 0.0f);
    EXPECT_FALSE(AI_IsCrowdedByOpponents(runner_));
    scene_.Place(scene_.Defender(1), -182.0f, 0.0f);
    EXPECT_TRUE(AI_IsCrowdedByOpponents(runner_));
}

TEST_F(PlayStepBehaviours, TheSpotTowardTheBasketStopsShortOfIt) {
    KZVECTOR4 spot;
    ASSERT_TRUE(AI_GetSpotTowardBasket(runner_, &spot));
    EXPECT_NEAR(spot.z, 304.8f, 1e-3f);
    scene_.Place(runner_, 0.0f, 1272.54f - 200.0f);
    ASSERT_TRUE(AI_GetSpotTowardBasket(runner_, &spot));
    EXPECT_NEAR(spot.z, 1272.54f - 60.96f, 1e-2f);
    scene_.Place(runner_, 0.0f, 1272.54f - 100.0f);
    EXPECT_FALSE(AI_GetSpotTowardBasket(runner_, &spot));
}

}  // namespace
