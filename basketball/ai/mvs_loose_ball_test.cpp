// Loose balls: picking up, letting roll, diving and saving.
#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/mvs_ball_save.h"
#include "basketball/ai/mvs_dive_for_ball.h"
#include "basketball/ai/mvs_motion_data.h"
#include "basketball/ai/mvs_pickup_ball.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/anm_test_records.h"

namespace {

class LooseBall : public ::testing::Test {
protected:
    LooseBall() : scene(4) {
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        AI_SetGameBall(scene.ball);
        // Everyone well apart, far from the ball unless a test moves him.
        for (int32_t i = 0; i < 4; ++i) scene.players[i]->position = KZVECTOR4{-600.0f + 400.0f * i, 0, -900, 1};
    }
    ~LooseBall() override {
        Mvs_SetLetRollDesignatedActor(nullptr);
        GameFlow_ResetFacts();
        AI_SetGameBall(nullptr);
        GameType_DestroyCurrent();
    }
    void PlaceBall(float x, float y, float z, const KZVECTOR4& velocity = KZVECTOR4{0, 0, 0, 0}) {
        PhysicsBody_SetState(&scene.ball->body, PHYSICS_BODY_STATE{{x, y, z, 1}, {0, 0, 0, 1}, velocity, {}});
        scene.ball->state = AIBALL_STATE_ROLLING;
    }
    template <class STATE>
    STATE* EnterState(AI_PLAYER* player) {
        STATE* state = AI_New<STATE>(player);
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
        return state;
    }
    AI_TEST_SCENE scene;
};

TEST_F(LooseBall, ThePickerGrabsABallWithinReachOfHisHands) {
    AI_PLAYER* picker = scene.players[0];
    picker->position = KZVECTOR4{0, 0, 0, 1};
    auto* state = EnterState<MVS_PICKUP_BALL_STATE>(picker);
    ASSERT_EQ(Mvs_GetCurrentStateType(picker), 33);
    // The hands meet 8 cm above the floor in the stand-in pose.
    PlaceBall(53.35f, 8.0f, 0.0f);
    Mvs_PickupTryGrabBall(picker);
    EXPECT_EQ(scene.ball->owner, nullptr) << "53.35 cm is out of reach";
    EXPECT_EQ(state->record.contact_flag, 0);
    PlaceBall(53.34f, 8.0f, 0.0f);
    Mvs_PickupTryGrabBall(picker);
    EXPECT_EQ(scene.ball->owner, picker);
    EXPECT_EQ(state->record.contact_flag, 1);
    EXPECT_EQ(scene.ball->state, AIBALL_STATE_HELD);
}

TEST_F(LooseBall, AHeldBallIsNeverGrabbedUnlessHandedOver) {
    AI_PLAYER* picker = scene.players[0];
    AI_PLAYER* holder = scene.players[2];
    picker->position = KZVECTOR4{0, 0, 0, 1};
    EnterState<MVS_PICKUP_BALL_STATE>(picker);
    PlaceBall(10.0f, 8.0f, 0.0f);
    scene.ball->AttachPropToActor(holder);
    scene.ball->state = AIBALL_STATE_HELD;
    Mvs_PickupTryGrabBall(picker);
    EXPECT_EQ(scene.ball->owner, holder);
    scene.ball->flags |= MVS_BALL_FLAG_HANDOVER;
    Mvs_PickupTryGrabBall(picker);
    EXPECT_EQ(scene.ball->owner, picker) << "a hand-over is taken out of the holder's hands";
}

TEST_F(LooseBall, ARivalPickerClearlyNearerTakesTheBall) {
    AI_PLAYER* picker = scene.players[0];
    AI_PLAYER* rival = scene.players[1];
    struct Case {
        float rival_distance;
        bool picker_grabs;
    };
    for (const Case& c : {Case{80.0f, true}, Case{60.0f, false}}) {
        if (scene.ball->owner) scene.ball->DetachPropFromActor();
        PlaceBall(0.0f, 8.0f, 0.0f);
        picker->position = KZVECTOR4{100, 0, 0, 1};
        rival->position = KZVECTOR4{-c.rival_distance, 0, 0, 1};
        auto* state = EnterState<MVS_PICKUP_BALL_STATE>(picker);
        EnterState<MVS_PICKUP_BALL_STATE>(rival);
        state->record.contact_flag = 1;  // his hands already met the ball
        Mvs_PickupTryGrabBall(picker);
        EXPECT_EQ(scene.ball->owner == picker, c.picker_grabs) << "rival at " << c.rival_distance;
    }
}

TEST_F(LooseBall, TheOffenseLetsAFastRollingBallRollWhenNoOpponentIsNear) {
    GameFlow_GetState()->offense = AI_GetTeam(0);
    AI_TEAM* offense = AI_GetOffenseTeam();
    ASSERT_NE(offense, nullptr);
    AI_PLAYER* actor = scene.players[0]->team == offense ? scene.players[0] : scene.players[1];
    scene.ball->flags |= MVS_BALL_FLAG_MAY_ROLL;
    // Opponents stay at the far end of the court.
    for (AI_PLAYER* player : scene.players)
        if (player->team != offense) player->position = KZVECTOR4{0, 0, 1300, 1};
    PlaceBall(0.0f, 11.92548f, 0.0f, KZVECTOR4{91.44f, 0, 0, 0});
    EXPECT_FALSE(Mvs_ShouldLetBallRoll(actor, scene.ball)) << "91.44 cm/s is picked up";
    PlaceBall(0.0f, 11.92548f, 0.0f, KZVECTOR4{92.0f, 0, 0, 0});
    EXPECT_TRUE(Mvs_ShouldLetBallRoll(actor, scene.ball));
    for (AI_PLAYER* player : scene.players)
        if (player->team != offense) player->position = KZVECTOR4{300, 0, 300, 1};
    EXPECT_FALSE(Mvs_ShouldLetBallRoll(actor, scene.ball)) << "an opponent within 762 cm";
    scene.ball->flags &= ~MVS_BALL_FLAG_MAY_ROLL;
    Mvs_SetLetRollDesignatedActor(actor);
    EXPECT_FALSE(Mvs_ShouldLetBallRoll(actor, scene.ball)) << "only a ball flagged may roll";
}

TEST_F(LooseBall, APickerHandsOnRequestsOnlyWhileHeHoldsTheBall) {
    AI_PLAYER* picker = scene.players[0];
    auto* state = EnterState<MVS_PICKUP_BALL_STATE>(picker);
    EXPECT_EQ(state->AcceptRequest(5), 1);
    EXPECT_EQ(state->AcceptRequest(30), 1);
    EXPECT_EQ(state->AcceptRequest(70), 1);
    EXPECT_EQ(state->AcceptRequest(23), 0);
    for (int32_t request : {5, 30, 70, 23}) EXPECT_EQ(state->HandleRequest(request, 0), 0) << request;
    scene.ball->AttachPropToActor(picker);
    EXPECT_EQ(state->HandleRequest(5, 0), 3);
    EXPECT_EQ(state->HandleRequest(30, 0), 3);
    EXPECT_EQ(state->HandleRequest(70, 0), 5);
    EXPECT_EQ(state->HandleRequest(23, 0), 0);
}

TEST_F(LooseBall, NoDiveForASlowBallOrOneAnOpponentAlreadyReaches) {
    AI_PLAYER* diver = scene.players[0];
    AI_PLAYER* opponent = scene.players[1];
    ASSERT_NE(diver->team, opponent->team);
    diver->position = KZVECTOR4{0, 0, 0, 1};
    struct Case {
        float speed;
        float opponent_distance;
        int32_t dives;
    };
    const Case cases[] = {{200.0f, 150.0f, 1}, {91.44f, 150.0f, 1}, {91.0f, 150.0f, 0},
                          {200.0f, 91.0f, 0},  {200.0f, 91.44f, 1}, {200.0f, 190.0f, 0}};
    for (const Case& c : cases) {
        PlaceBall(300.0f, 11.92548f, 0.0f, KZVECTOR4{0, 0, c.speed, 0});
        // The opponent beyond the ball, out of the diver's way.
        opponent->position = KZVECTOR4{300.0f + c.opponent_distance, 0, 0, 1};
        EXPECT_EQ(Bhv_ShouldDiveForLooseBall(diver, scene.ball), c.dives)
            << c.speed << " cm/s, opponent at " << c.opponent_distance;
    }
    // Only a teammate near the ball: no dive.
    opponent->position = KZVECTOR4{-600, 0, -900, 1};
    scene.players[2]->position = KZVECTOR4{450, 0, 0, 1};
    PlaceBall(300.0f, 11.92548f, 0.0f, KZVECTOR4{0, 0, 200, 0});
    EXPECT_EQ(Bhv_ShouldDiveForLooseBall(diver, scene.ball), 0);
    GameType_SetGameState(9);
    opponent->position = KZVECTOR4{450, 0, 0, 1};
    EXPECT_EQ(Bhv_ShouldDiveForLooseBall(diver, scene.ball), 0) << "only in live play";
}

TEST(DiveShots, TheNearestBearingInTheDistanceBandPicksTheClip) {
    ANM_TEST_RECORD clip = AnmTest_Build(AnmTest_RootClip(4, 0.0f));
    DIVE_SHOT_ENTRY* rows = Mvs_GetDiveShotTable();
    // Mark rows 1 and 5 (bearing 0 in the first two bands) apart from the rest.
    std::vector<ANM_TEST_RECORD> clips;
    for (int32_t i = 0; i < DIVE_SHOT_ROW_COUNT; ++i) {
        clips.push_back(AnmTest_Build(AnmTest_RootClip(4, 0.0f)));
        rows[i].animation = clips.back().Get();
        rows[i].mirrored = nullptr;
    }
    EXPECT_EQ(Mvs_ChooseDiveShotAnimation(0, 213.36f), rows[0].animation) << "213.36 fits both bands; the earlier wins";
    EXPECT_EQ(Mvs_ChooseDiveShotAnimation(0, 300.0f), rows[4].animation);
    EXPECT_EQ(Mvs_ChooseDiveShotAnimation(Dive_DegreesToAngle(45) + 100, 100.0f), rows[1].animation);
    // Bearing 135 is the largest in band 1: 9101 beyond it still fits, 9102 does not.
    EXPECT_EQ(Mvs_ChooseDiveShotAnimation(Dive_DegreesToAngle(135) + 9101, 100.0f), rows[3].animation);
    EXPECT_EQ(Mvs_ChooseDiveShotAnimation(Dive_DegreesToAngle(135) + 9102, 100.0f), nullptr);
    EXPECT_EQ(Mvs_ChooseDiveShotAnimation(0, 3100.0f), nullptr) << "beyond every band";
    rows[3].mirrored = clip.Get();
    EXPECT_EQ(Mvs_ChooseDiveShotAnimation(-Dive_DegreesToAngle(135), 100.0f), clip.Get()) << "mirrored at -135";
    for (int32_t i = 0; i < DIVE_SHOT_ROW_COUNT; ++i) rows[i].animation = rows[i].mirrored = nullptr;
    EXPECT_EQ(Dive_DegreesToAngle(45), 8192);
    EXPECT_EQ(Dive_DegreesToAngle(135), 24576);
}

TEST(DiveShots, OvershootGrowsBeyondTheShrunkCourtOnEachAxis) {
    CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    KZVECTOR4 overshoot{0, 0, 0, 0};
    Court_AccumulateOvershoot(KZVECTOR4{court->HalfWidth - 76.2f + 10, 0, 0, 1}, &overshoot);
    Court_AccumulateOvershoot(KZVECTOR4{court->HalfWidth - 76.2f + 4, 0, -(court->HalfLength - 76.2f + 20), 1}, &overshoot);
    EXPECT_NEAR(overshoot.x, 10.0f, 1e-3f);
    EXPECT_NEAR(overshoot.z, -20.0f, 1e-3f);
    Court_AccumulateOvershoot(KZVECTOR4{0, 0, 0, 1}, &overshoot);
    EXPECT_NEAR(overshoot.x, 10.0f, 1e-3f) << "a point inside changes nothing";
}

TEST_F(LooseBall, OneSaveAtATime) {
    AI_PLAYER* saver = scene.players[0];
    AI_PLAYER* teammate = scene.players[2];
    PlaceBall(0.0f, 100.0f, 0.0f, KZVECTOR4{300, 0, 0, 0});
    EXPECT_EQ(BallSave_CanStart(saver), 1);
    EXPECT_EQ(Ball_CanBeSaved(scene.ball), 1);
    auto* save = EnterState<MVS_BALL_SAVE_STATE>(teammate);
    EXPECT_EQ(save->GetStateType(), 18);
    EXPECT_EQ(BallSave_GetData(teammate->motion_data), save);
    EXPECT_EQ(BallSave_CanStart(saver), 0) << "the teammate is saving";
    EXPECT_EQ(Ball_CanBeSaved(scene.ball), 0);
    EnterState<MVS_PICKUP_BALL_STATE>(teammate);
    EXPECT_EQ(BallSave_CanStart(saver), 0) << "nor while he picks up";
    scene.ball->previous_holder = scene.players[1];
    Mvs_SwitchToEmptyState(teammate);
    EXPECT_EQ(BallSave_CanStart(saver), 0) << "the other team touched it last";
}

TEST_F(LooseBall, TheSaverTakesTheBallOnlyWithinReachOfHisCatchPoint) {
    AI_PLAYER* saver = scene.players[0];
    auto* save = EnterState<MVS_BALL_SAVE_STATE>(saver);
    const KZVECTOR4 catch_point{100, 150, 100, 1};
    PlaceBall(100.0f, 150.0f + 45.8f, 100.0f);
    BallSave_OnCatchToken(saver, catch_point);
    EXPECT_EQ(scene.ball->owner, nullptr) << "45.8 cm away the ball stays free";
    EXPECT_EQ(save->caught, 0);
    PlaceBall(100.0f, 150.0f + 45.7f, 100.0f);
    BallSave_OnCatchToken(saver, catch_point);
    EXPECT_EQ(scene.ball->owner, saver);
    EXPECT_EQ(save->caught, 1);
}

TEST(BallSaveNumbers, JumpScalingStaysWithinEightToTwelveTenths) {
    struct Case {
        float ball, reach, root, scale;
    };
    const Case cases[] = {{250, 250, 100, 1.0f}, {265, 250, 100, 1.1f}, {400, 250, 100, 1.2f},
                          {160, 250, 100, 0.8f}, {220, 250, 100, 0.8f}, {100, 100, 100, 1.0f}};
    for (const Case& c : cases) EXPECT_NEAR(BallSave_JumpScale(c.ball, c.reach, c.root), c.scale, 1e-5f) << c.ball;
}

TEST(BallSaveNumbers, ACatchMoreThanHalfASecondBeforeTheBallLeavesIsRefused) {
    CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    // One second from the sideline.
    const KZVECTOR4 position{court->HalfWidth - 100.0f, 50, 0, 1};
    const KZVECTOR4 velocity{100, 0, 0, 0};
    int32_t x_first = 0;
    EXPECT_NEAR(BallSave_TimeToBoundary(position, velocity, &x_first), 1.0f, 1e-4f);
    EXPECT_EQ(x_first, 1);
    EXPECT_EQ(BallSave_CatchIsLateEnough(position, velocity, 0.5f), 1);
    EXPECT_EQ(BallSave_CatchIsLateEnough(position, velocity, 0.45f), 0) << "0.55 s early";
    EXPECT_EQ(BallSave_CatchIsLateEnough(position, KZVECTOR4{0, 50, 0, 0}, 0.9f), 0) << "no floor speed";
}

TEST_F(LooseBall, ABallThatStaysInForThreeSecondsIsNeverSaved) {
    GameType_SetRuleFlag(1, 1);
    AI_PLAYER* saver = scene.players[0];
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    saver->position = KZVECTOR4{court->HalfWidth - 250.0f, 0, 0, 1};
    PlaceBall(court->HalfWidth - 150.0f, 100.0f, 0.0f, KZVECTOR4{20, 0, 0, 0});
    EXPECT_FALSE(Mvs_CanSaveBall(saver, scene.ball)) << "still inside 3 s on";
    PlaceBall(court->HalfWidth - 150.0f, 100.0f, 0.0f, KZVECTOR4{150, 0, 0, 0});
    EXPECT_TRUE(Mvs_CanSaveBall(saver, scene.ball));
    scene.players[2]->position = KZVECTOR4{court->HalfWidth - 200.0f, 0, 0, 1};
    EXPECT_FALSE(Mvs_CanSaveBall(saver, scene.ball)) << "someone stands in the way";
    GameType_SetRuleFlag(1, 0);
}

TEST_F(LooseBall, SideBitsFollowTheTeammatesLeftOfTheLineToTheBall) {
    AI_PLAYER* saver = scene.players[0];
    saver->position = KZVECTOR4{0, 0, 0, 1};
    PlaceBall(0.0f, 50.0f, 300.0f);
    // One teammate (player 2) in the scene: left or right of +z.
    scene.players[2]->position = KZVECTOR4{100, 0, 100, 1};
    const uint32_t one_side = BallSave_SideBits(saver, scene.ball);
    scene.players[2]->position = KZVECTOR4{-100, 0, 100, 1};
    const uint32_t other_side = BallSave_SideBits(saver, scene.ball);
    EXPECT_EQ(one_side, 0x2000u) << "fewer than two to the left";
    EXPECT_EQ(other_side, 0x2000u);
    // The teammate at 45 degrees left pulls the throw toward him, by at most 30 degrees.
    EXPECT_EQ(BallSave_ThrowHeading(saver, 0x1000u | 0x800u), (Mvs_GetActorDirection(saver) + 6372u - 5461u) & 0xffffu);
    scene.players[2]->position = KZVECTOR4{CourtGeometry_Get()->HalfWidth - 50.0f, 0, 0, 1};
    EXPECT_EQ(BallSave_ThrowHeading(saver, 0x1000u | 0x800u), (Mvs_GetActorDirection(saver) + 6372u) & 0xffffu)
        << "no teammate in the court's inner part near the aim";
}

}  // namespace
