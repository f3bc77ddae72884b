// A jump shot end to end with the authored clip: the shot request's
// selection starts the jump shot, the record fills, the ball leaves the
// hand at the clip's ball token and a forced make drops through the net.
#include <gtest/gtest.h>

#include <memory>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/anm_package_testing.h"
#include "basketball/ai/anm_shot_tokens.h"
#include "basketball/ai/ball_future.h"
#include "basketball/ai/ball_test_bookkeeping.h"
#include "basketball/ai/ball_kinematics.h"
#include "basketball/ai/finish_search.h"
#include "basketball/ai/mvs_jump_shot.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/shot_services.h"
#include "basketball/ai/world_start.h"
#include "basketball/ai/teamai_fanouts.h"
#include "basketball/gameflow/gameflow_state.h"
#include "common/lockstep/lockstep.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kJumpShotFrame = 1.0f / 60.0f;

class JumpShotEndToEnd : public ::testing::Test {
protected:
    JumpShotEndToEnd() : package_("JUMPSHOT:") {}
    void SetUp() override {
        Lockstep_SetOnline(true);
        KZRandom_Seed(AI_GetRandom(), 39u);
        AI_SetGameBall(scene_.ball);
        FinishSearch_Reset();
        ShotPad_Clear();
        if (package_.Loaded()) package_.LinkToDirectory();
    }
    void TearDown() override {
        ShotLaunch_SetForcedOutcome(0);
        bookkeeping_.reset();
        Lockstep_SetOnline(false);
        BallFuture_Reset();
        AI_SetGameBall(nullptr);
        FinishSearch_Reset();
    }
    ANM_TEST_PACKAGE package_;
    AI_TEST_SCENE scene_{2};
    std::unique_ptr<BALL_TEST_BOOKKEEPING> bookkeeping_;
};

}  // namespace

TEST_F(JumpShotEndToEnd, ShotFrom500CmReleasesAtItsBallTokenAndAForcedMakeGoesIn) {
    if (!package_.Loaded()) GTEST_SKIP() << "qbl_animations.iff was not built";
    AI_PLAYER* shooter = scene_.players[0];
    scene_.players[1]->position = Vec(-800.0f, 0, -1200.0f, 1);
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(shooter);
    shooter->position = Vec(0, 0, basket.z - 500.0f, 1);
    Mvs_SetActorDirection(shooter, 0);
    scene_.ball->AttachPropToActor(shooter);
    PhysicsBody_SetState(&scene_.ball->body,
                         PHYSICS_BODY_STATE{Vec(0, 220.0f, basket.z - 480.0f, 1), {0, 0, 0, 1}, {}, {}});
    ShotLaunch_SetForcedOutcome(1);

    shooter->controller->input.request = 26;
    Mvs_ChangeState(Mvs_CreateStateById(shooter, 26), 0);
    ASSERT_EQ(Mvs_GetCurrentState(shooter)->GetStateType(), 37) << "beyond the finishing range: a jump shot";
    MVS_SHOT_RECORD* record = Mvs_GetShotRecord(shooter);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->shot_class, MVS_SHOT_CLASS_JUMP);
    EXPECT_EQ(record->ball, scene_.ball);
    EXPECT_EQ(record->phase, 1);
    EXPECT_TRUE(record->flags & MVS_SHOT_RELEASE_STAMP_SET);
    EXPECT_NEAR(record->timing.window_start, 0.35f, 1e-3f);

    // The shooter plays his clip; the ball stays in his hands until the
    // ball token at 0.55 s.
    MVS_STATE* state = Mvs_GetCurrentState(shooter);
    ANIMATION_LAYER& layer = shooter->animator->primary;
    const float ball_token = Anm_GetFirstBallTokenTime(layer.animation);
    ASSERT_NEAR(ball_token, 0.55f, 1e-3f);
    while (AI_GetActorBall(shooter)) {
        ASSERT_LT(layer.time, ball_token + kJumpShotFrame) << "released late";
        layer.time += kJumpShotFrame;
        state->Update();
    }
    EXPECT_GE(layer.time, ball_token);
    EXPECT_GE(layer.time, record->timing.window_start) << "inside the release window";
    EXPECT_LE(layer.time, record->timing.window_end);
    EXPECT_TRUE(record->flags & MVS_SHOT_LAUNCHED);
    EXPECT_EQ(scene_.ball->state, AIBALL_STATE_SHOT);
    // The release told the game: the shot is pending and its shooter known.
    EXPECT_EQ(GameFlow_GetState()->pending_shot, 1);
    EXPECT_EQ(scene_.ball->shooter, shooter);
    GameFlow_GetState()->pending_shot = 0;
    TeamAi_ResetShotShared();

    // The world's physics flies the launched ball from here.
    const PHYSICS_BODY_STATE launched = scene_.ball->body.GetState();
    scene_.DropBall(launched.position.x, launched.position.y, launched.position.z);
    PhysicsBody_SetState(&scene_.ball->body, launched);
    bookkeeping_ = std::make_unique<BALL_TEST_BOOKKEEPING>(scene_.ball);
    bool in_net = false;
    for (int frame = 0; frame < 300 && !in_net; ++frame) {
        // Only the physics: the players' own frame keeps per-process
        // rotations (the rating-cache walk) that later scenes start afresh.
        scene_.world->game_clock.time += kJumpShotFrame;
        AI_AdvanceGamePhysics(kJumpShotFrame);
        in_net = scene_.listener->state == AIBALL_STATE_IN_NET;
    }
    EXPECT_TRUE(in_net);
}
