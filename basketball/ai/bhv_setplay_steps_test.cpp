#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_freelance.h"
#include "basketball/ai/bhv_setplay.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/ai/setplay_step_services.h"
#include "common/ai/ai_calltrace.h"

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

namespace {

// Attacker 1 screens for attacker 0 (guarded by defender 0) near the
// screen spot at the origin.
class PlayScreenSteps : public ::testing::Test {
protected:
    void SetUp() override {
        for (int32_t n = 0; n < 5; ++n) {
            scene_.Place(scene_.Attacker(n), -700.0f + 100.0f * n, -1300.0f);
            scene_.Place(scene_.Defender(n), -700.0f + 100.0f * n, -1200.0f);
        }
        scene_.Place(screener(), 0.0f, 0.0f);
        scene_.Place(user(), 0.0f, -500.0f);
        scene_.Place(scene_.Defender(0), 0.0f, -420.0f);
        scene_.MatchUp(0);
        step_.kind = 0;
        Play_PushScreen(screener(), user(), step_);
        screen_ = Bhv_GetTopAs<BHV_PLAYSCREEN>(screener());
    }
    AI_PLAYER* user() { return scene_.Attacker(0); }
    AI_PLAYER* screener() { return scene_.Attacker(1); }

    BHV_DEFENSE_TEST_SCENE scene_;
    PLAY_SCREEN_STEP step_;
    BHV_PLAYSCREEN* screen_ = nullptr;
};

TEST_F(PlayScreenSteps, AScreenForATeammateWithTheBallSkipsTheWait) {
    ASSERT_NE(screen_, nullptr);
    EXPECT_EQ(screen_->Update(screener()), 0);  // the approach path is already walked
    EXPECT_EQ(screen_->state, 1);
    EXPECT_FALSE(screen_->IsReadyToScreen(screener()));  // nobody near yet
    scene_.scene.ball->AttachPropToActor(user());
    EXPECT_EQ(screen_->Update(screener()), 0);
    EXPECT_EQ(screen_->state, 2);
    screen_->value_a = 2;
    EXPECT_FALSE(screen_->IsReadyToScreen(screener()));
}

TEST_F(PlayScreenSteps, TheDefenderToScreenIsTheTeammatesManElseTheNearestOther) {
    EXPECT_EQ(Bhv_FindDefenderToScreen(screener(), user()), scene_.Defender(0));
    AI_TakeMatchup(scene_.Defender(0), scene_.Attacker(2));
    AI_TakeMatchup(scene_.Attacker(2), scene_.Defender(0));
    AI_TakeMatchup(scene_.Defender(1), screener());
    AI_TakeMatchup(screener(), scene_.Defender(1));
    scene_.Place(scene_.Defender(1), 0.0f, -490.0f);  // nearest, but the screener's own man
    EXPECT_EQ(Bhv_FindDefenderToScreen(screener(), user()), scene_.Defender(0));
}

TEST_F(PlayScreenSteps, InModeOneTheSpotFacesTheDefenderFromAcrossTheScreenAngle) {
    screen_->value_a = 1;
    screen_->facing = 0x4000;  // facing +x
    const KZVECTOR4 spot = Bhv_ComputeScreenSpot(screen_, KZVECTOR4{0, 0, 0, 1}, scene_.Defender(0));
    EXPECT_NEAR(spot.x, -106.68f, 1e-3f);
    EXPECT_NEAR(spot.z, -420.0f, 1e-3f);
}

TEST_F(PlayScreenSteps, AScreenIsDoneAfterItsVariantsHoldOrAtTheLatestFourSeconds) {
    screen_->start_time = 100.0f;
    screen_->kind = 1;
    screen_->value_b = 1;  // one second
    scene_.SetTime(100.9);
    EXPECT_FALSE(screen_->IsScreenDone(screener()));
    scene_.SetTime(101.1);
    EXPECT_TRUE(screen_->IsScreenDone(screener()));
    screen_->kind = 0;
    EXPECT_FALSE(screen_->IsScreenDone(screener()));
    scene_.SetTime(104.1);
    EXPECT_TRUE(screen_->IsScreenDone(screener()));
}

TEST_F(PlayScreenSteps, EndingTheScreenClearsTheStanceAndReportsTheStep) {
    screener()->controller->input.inputFlags |= 0x100u;
    Bhv_GetStack(screener())->saved_command.inputFlags = 0x100u;
    AiTrace_Clear();
    Bhv_PopTopBehaviour(screener());
    EXPECT_EQ(screener()->controller->input.inputFlags & 0x100u, 0x100u);  // the saved command is back
    bool reported = false;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
        reported |= std::string(AiTrace_GetEntry(i)->name) == "PlayRun_ReportScreenEnd";
    EXPECT_TRUE(reported);
}

}  // namespace

namespace {

uint32_t ScriptStep(uint32_t duration, uint32_t speed31, int32_t offset, uint32_t action) {
    return duration | speed31 << 7 | (static_cast<uint32_t>(offset) & 0x3fu) << 14 | action << 20;
}

class ControlScript : public ::testing::Test {
protected:
    void SetUp() override {
        handler_ = scene_.Attacker(0);
        scene_.scene.ball->AttachPropToActor(handler_);
        handler_->direction = 0;
    }

    BHV_DEFENSE_TEST_SCENE scene_;
    AI_PLAYER* handler_ = nullptr;
};

TEST_F(ControlScript, AFirstStepWithoutDurationStartsAtOnceAndTimedStepsWaitTheirTime) {
    const uint32_t steps[3] = {ScriptStep(0, 31, 5, 12), ScriptStep(4, 15, -5, 80), ScriptStep(0x7f, 0, 0, 0)};
    CONTROL_SCRIPT script;
    script.end_action = 1;
    script.steps = steps;
    script.step_count = 3;
    BHV_EXECUTECONTROLSCRIPT run(&script, 0);
    EXPECT_EQ(run.Update(handler_), 0);
    EXPECT_EQ(run.step_index, 1);
    CON_COMMAND& command = handler_->controller->input;
    EXPECT_EQ(command.stickDirection, 5u * 1092u);
    EXPECT_FLOAT_EQ(command.stickSpeed, 1.0f);
    EXPECT_EQ(command.request, 12);

    scene_.SetTime(100.15);  // the second step lasts 4 x 0.05 s
    EXPECT_EQ(run.Update(handler_), 0);
    EXPECT_EQ(run.step_index, 1);
    scene_.SetTime(100.21);
    EXPECT_EQ(run.Update(handler_), 2);  // the last step follows: the end move
    EXPECT_EQ(run.last_action, 80);
    EXPECT_EQ(command.stickDirection, (65536u - 5u * 1092u) & 0xFFFFu);
}

TEST_F(ControlScript, AMirroredScriptTurnsTheOtherWayAndAScriptWithoutTheBallEnds) {
    const uint32_t steps[2] = {ScriptStep(0, 31, 5, 12), ScriptStep(0x7f, 0, 0, 0)};
    CONTROL_SCRIPT script;
    script.steps = steps;
    script.step_count = 2;
    BHV_EXECUTECONTROLSCRIPT run(&script, 1);
    EXPECT_EQ(run.Update(handler_), 3);  // end action 0: the end-of-script step
    EXPECT_EQ(handler_->controller->input.stickDirection, (65536u - 5u * 1092u) & 0xFFFFu);
    scene_.scene.ball->DetachPropFromActor();
    EXPECT_EQ(run.Update(handler_), 3);
}

}  // namespace

namespace {

class RunOffScreenStep : public ::testing::Test {
protected:
    void SetUp() override {
        OffensePlayServices_Reset();
        scene_.Place(cutter(), 0.0f, 500.0f);
        scene_.Place(scene_.Defender(0), 0.0f, 400.0f);  // trailing him from half court
        scene_.MatchUp(0);
        entry_.screener = screener();
        entry_.route.points = route_points_;
        entry_.route.point_count = 1;
        Play_PushRunOffScreen(cutter(), &entry_, 1, 0);
        run_ = Bhv_GetTopAs<BHV_PLAYRUNOFFSCREEN>(cutter());
    }
    void TearDown() override { OffensePlayServices_Reset(); }
    AI_PLAYER* cutter() { return scene_.Attacker(0); }
    AI_PLAYER* screener() { return scene_.Attacker(1); }

    BHV_DEFENSE_TEST_SCENE scene_;
    uint32_t route_points_[1] = {PathPoint(-500, 900)};
    PLAY_RUNOFF_ENTRY entry_;
    BHV_PLAYRUNOFFSCREEN* run_ = nullptr;
};

TEST_F(RunOffScreenStep, TheCutterFacingAwayFromHisManCutsOffTheScreen) {
    cutter()->direction = 0;  // facing +z, straight away from the defender
    EXPECT_EQ(Bhv_RunOffScreen(cutter(), scene_.Defender(0)), 0);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(cutter(), Bhv_IsClass<BHV_OFFBALLCUT>));
    EXPECT_EQ(Bhv_RunOffScreen(cutter(), nullptr), BHV_RESULT_FINISHED);
}

TEST_F(RunOffScreenStep, TheCutterRunsOffOnlyForTwoSecondsAfterReachingTheScreen) {
    ASSERT_NE(run_, nullptr);
    EXPECT_EQ(run_->entry_count, 1);  // a one-entry step copies one entry only
    cutter()->direction = 0x8000;  // facing his man: he moves first
    EXPECT_EQ(run_->Update(cutter()), 0);
    EXPECT_EQ(run_->contact, 0);
    Mvs_SetFreeMovingOrScreening(screener(), true);
    EXPECT_EQ(run_->Update(cutter()), 0);
    EXPECT_EQ(run_->contact, 1);
    EXPECT_GT(cutter()->controller->input.stickSpeed, 0.0f);
    scene_.SetTime(102.1);
    EXPECT_EQ(run_->Update(cutter()), BHV_RESULT_FINISHED);
}

}  // namespace
