#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_catch_states.h"
#include "basketball/ai/sideline_actors.h"

namespace {

std::vector<std::string> HolderTraceNames() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) names.emplace_back(AiTrace_GetEntry(i)->name);
    return names;
}

class BallHolder : public ::testing::Test {
protected:
    void SetUp() override { AI_SetGameBall(scene_.ball); }
    void TearDown() override {
        for (AI_BALL* ball : {scene_.ball, &second_})
            if (ball->owner) ball->DetachPropFromActor();
        AI_SetGameBall(nullptr);
    }
    AI_PLAYER* Player(int32_t index) { return scene_.players[index]; }
    void SetClock(double seconds) { scene_.world->game_clock.time = seconds; }

    AI_TEST_SCENE scene_{4};
    AI_BALL second_;
};

TEST_F(BallHolder, GrabbingACountingShotEndsTheShotFirst) {
    struct CASE {
        const char* name;
        int32_t state;
        uint32_t flags;
        std::vector<std::string> trace;
    };
    const CASE cases[] = {
        // The gain reactions start with the commentary's notice.
        {"counting shot", AIBALL_STATE_SHOT, AIBALL_FLAG_SHOT_COUNTS, {"AI_BALL::EndShot", "Commentary_OnGain"}},
        {"through the net", AIBALL_STATE_IN_NET, AIBALL_FLAG_SHOT_COUNTS, {"Commentary_OnGain"}},
    };
    for (const CASE& c : cases) {
        AI_BALL* ball = scene_.ball;
        if (ball->owner) ball->DetachPropFromActor();
        ball->state = c.state;
        ball->flags = c.flags | AIBALL_FLAG_STATE_MARK;
        ball->previous_holder = Player(1);
        AiTrace_Clear();
        ball->AttachToPlayer(Player(0));
        std::vector<std::string> names = HolderTraceNames();
        if (names.size() > c.trace.size()) names.resize(c.trace.size());
        EXPECT_EQ(names, c.trace) << c.name;
        EXPECT_EQ(ball->owner, Player(0)) << c.name;
        EXPECT_EQ(ball->state, AIBALL_STATE_HELD) << c.name;
        EXPECT_EQ(ball->flags & AIBALL_FLAG_STATE_MARK, 0u) << c.name;
        EXPECT_FLOAT_EQ(ball->contact_radius_scale, 1.0f) << c.name;
        EXPECT_EQ(ball->shot_book_value, FLT_MAX) << c.name;
    }
    // The releaser's team direction goes with the shot's end.
    scene_.ball->DetachPropFromActor();
    scene_.ball->state = AIBALL_STATE_SHOT;
    scene_.ball->flags = AIBALL_FLAG_SHOT_COUNTS;
    scene_.ball->previous_holder = Player(1);
    AiTrace_Clear();
    scene_.ball->AttachToPlayer(Player(0));
    ASSERT_GE(AiTrace_GetCount(), 1);
    EXPECT_STREQ(AiTrace_GetEntry(0)->name, "AI_BALL::EndShot");
    EXPECT_EQ(AiTrace_GetEntry(0)->first, static_cast<float>(AI_GetActorAttackDirection(Player(1))));
}

TEST_F(BallHolder, APlayerTakesOneBallAndOnlyBallsOfHisMask) {
    second_.ball_id = 1;
    scene_.ball->AttachToPlayer(Player(0));
    second_.AttachToPlayer(Player(0));
    EXPECT_EQ(second_.owner, nullptr) << "one ball at a time";
    Player(1)->ball_mask = ~(1u << 1);
    second_.AttachToPlayer(Player(1));
    EXPECT_EQ(second_.owner, nullptr) << "not in his mask";
    Player(1)->ball_mask = 0xFFFFFFFFu;
    // Taking a carried ball releases it from the old carrier first.
    scene_.ball->AttachToPlayer(Player(1));
    EXPECT_EQ(scene_.ball->owner, Player(1));
    EXPECT_EQ(AI_GetActorBall(Player(0)), nullptr);
    EXPECT_EQ(scene_.ball->previous_holder, Player(0));
}

TEST_F(BallHolder, ReleasesAndReceivesKeepTheBookkeeping) {
    SetClock(12.0);
    scene_.ball->AttachToPlayer(Player(0));
    scene_.ball->flags |= AIBALL_FLAG_EXPOSED_BITS;
    scene_.ball->SetState(AIBALL_STATE_PASS);
    EXPECT_EQ(scene_.ball->owner, nullptr);
    EXPECT_EQ(scene_.ball->state, AIBALL_STATE_PASS);
    EXPECT_EQ(scene_.ball->launch_state, AIBALL_STATE_PASS);
    EXPECT_EQ(scene_.ball->previous_holder, Player(0));
    EXPECT_EQ(scene_.ball->flags & AIBALL_FLAG_EXPOSED_BITS, 0u);
    EXPECT_DOUBLE_EQ(scene_.ball->release_time, 12.0);
    // A catch gives the ball to the receiver and credits him; a quiet one not.
    AI_BALL::ReceiveBy(Player(2), scene_.ball, 0x1);
    EXPECT_EQ(scene_.ball->owner, Player(2));
    EXPECT_EQ(scene_.ball->last_player, nullptr);
    scene_.ball->SetState(AIBALL_STATE_PASS);
    Actor_TakeBall(Player(3), scene_.ball, 1);
    EXPECT_EQ(scene_.ball->owner, Player(3));
    EXPECT_EQ(scene_.ball->last_player, Player(3));
    // A dead release is slowed to 609.6 cm/s.
    scene_.ball->body.linear_velocity = {1000, 0, 0, 0};
    Player(3)->ReleaseBalls();
    EXPECT_EQ(scene_.ball->state, AIBALL_STATE_DEAD_BALL);
    EXPECT_NEAR(scene_.ball->body.linear_velocity.x, 609.6f, 0.01f);
}

TEST_F(BallHolder, GatheringGoesByTheActorsKind) {
    SetClock(30.0);
    AI_COACH coach(scene_.world);
    scene_.ball->GatherBy(&coach);
    EXPECT_EQ(scene_.ball->owner, nullptr) << "a coach does not pick the ball up";
    EXPECT_FLOAT_EQ(scene_.ball->gather_time, 30.0f) << "the gather is stamped all the same";
    scene_.ball->GatherBy(Player(2));
    EXPECT_EQ(scene_.ball->owner, Player(2));
    EXPECT_EQ(scene_.ball->last_player, Player(2));
    // A touch hands it over.
    EXPECT_EQ(AI_BALL::GiveOnContact(Player(3), scene_.ball), 0);
    EXPECT_EQ(scene_.ball->owner, Player(3));
}

TEST_F(BallHolder, FreeBallsAreRackedAlongTheEndLine) {
    CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    ASSERT_FLOAT_EQ(court->HalfWidth, 762.0f);
    const float first_row[3] = {762.0f, 670.56f, 579.12f};
    for (int32_t i = 0; i < 3; ++i) {
        const KZVECTOR4 spot = AI_GetRackSpot(i);
        EXPECT_NEAR(spot.x, first_row[i], 1e-3f) << i;
        EXPECT_FLOAT_EQ(spot.z, court->HalfLength) << i;
    }
    const KZVECTOR4 seventeenth = AI_GetRackSpot(16);
    EXPECT_FLOAT_EQ(seventeenth.x, 762.0f);
    EXPECT_NEAR(seventeenth.z, court->HalfLength - 91.44f, 1e-3f);
    // The rack lays the free balls of the list; a carried one stays.
    scene_.ball->next_ball = &second_;
    second_.AttachToPlayer(Player(0));
    scene_.ball->state = AIBALL_STATE_LOOSE;
    scene_.ball->flags = AIBALL_FLAG_EXPOSED;
    AI_ResetBallsAndRack();
    EXPECT_EQ(scene_.ball->state, AIBALL_STATE_AT_REST);
    EXPECT_EQ(scene_.ball->flags, 0u);
    EXPECT_FLOAT_EQ(scene_.ball->body.position.x, 762.0f);
    EXPECT_EQ(second_.owner, Player(0));
    scene_.ball->next_ball = nullptr;
}

TEST_F(BallHolder, ABallLeftOutOfPlayIsPutBackAfterSixSeconds) {
    struct CASE {
        float x;
        float expected_x;
    };
    for (const CASE& c : {CASE{100.0f, 243.84f}, CASE{-100.0f, -243.84f}, CASE{2000.0f, 853.44f}}) {
        SetClock(50.0);
        scene_.ball->state = AIBALL_STATE_LOOSE;
        scene_.ball->relocation_deadline = FLT_MAX;
        scene_.ball->flags = AIBALL_FLAG_OUT_OF_PLAY_A | AIBALL_FLAG_OUT_OF_PLAY_B;
        PhysicsBody_SetState(&scene_.ball->body, PHYSICS_BODY_STATE{{c.x, 30, 2000, 1}, {0, 0, 0, 1}, {50, 0, 0, 0}, {}});
        AI_UpdateBalls();
        EXPECT_FLOAT_EQ(scene_.ball->relocation_deadline, 56.0f) << c.x;
        SetClock(55.9);
        AI_UpdateBalls();
        EXPECT_EQ(scene_.ball->state, AIBALL_STATE_LOOSE) << c.x;
        SetClock(56.0);
        AI_UpdateBalls();
        EXPECT_EQ(scene_.ball->state, AIBALL_STATE_AT_REST) << c.x;
        EXPECT_NEAR(scene_.ball->body.position.x, c.expected_x, 1e-3f) << c.x;
        EXPECT_NEAR(scene_.ball->body.position.z, CourtGeometry_Get()->HalfLength + 91.44f, 1e-3f) << c.x;
        EXPECT_EQ(scene_.ball->body.linear_velocity.x, 0.0f) << c.x;
        EXPECT_EQ(scene_.ball->flags & (AIBALL_FLAG_OUT_OF_PLAY_A | AIBALL_FLAG_OUT_OF_PLAY_B), 0u) << c.x;
    }
}

TEST_F(BallHolder, ABallLostFromTheWorldGoesBackToItsLastSaneSpot) {
    PhysicsBody_SetState(&scene_.ball->body, PHYSICS_BODY_STATE{{10, 20, 30, 1}, {0, 0, 0, 1}, {}, {}});
    AI_UpdateBalls();
    for (const KZVECTOR4& lost : {KZVECTOR4{8000, 0, 0, 1}, KZVECTOR4{0, -4000, 0, 1}, KZVECTOR4{0, 0, NAN, 1}}) {
        PhysicsBody_SetState(&scene_.ball->body, PHYSICS_BODY_STATE{lost, {0, 0, 0, 1}, {5, 5, 5, 0}, {}});
        AI_UpdateBalls();
        EXPECT_FLOAT_EQ(scene_.ball->body.position.x, 10.0f);
        EXPECT_FLOAT_EQ(scene_.ball->body.position.z, 30.0f);
        EXPECT_EQ(scene_.ball->body.linear_velocity.y, 0.0f);
    }
}

}  // namespace

namespace {

TEST_F(BallHolder, ActivatingBallsRebuildsTheListFromTheHighestIndex) {
    AI_InitBalls(3);
    ASSERT_EQ(AI_GetCreatedBallCount(), 3);
    AI_SetActiveBallCount(2);
    EXPECT_EQ(AI_GetGameBall(), AI_GetTableBall(1));
    EXPECT_EQ(AI_GetTableBall(1)->next_ball, AI_GetTableBall(0));
    EXPECT_EQ(AI_GetTableBall(0)->next_ball, nullptr);
    EXPECT_EQ(AI_GetTableBall(0)->knock_loose_mask, -1);
    EXPECT_NE(AI_GetTableBall(0)->flags & AIBALL_FLAG_EXPOSED, 0u);
    EXPECT_EQ(AI_GetTableBall(2)->flags & AIBALL_FLAG_PARKED, AIBALL_FLAG_PARKED);
    EXPECT_EQ(AI_GetTableBall(2)->body.world, nullptr) << "a parked ball leaves the physics";
    EXPECT_EQ(Player(0)->game_ball, AI_GetTableBall(1));
    // None parks them all; more than were made activates them all.
    AI_SetActiveBallCount(0);
    EXPECT_EQ(AI_GetGameBall(), nullptr);
    AI_SetActiveBallCount(10);
    EXPECT_EQ(AI_GetGameBall(), AI_GetTableBall(2));
    EXPECT_EQ(AI_GetTableBall(2)->flags & AIBALL_FLAG_PARKED, 0u);
    EXPECT_NE(AI_GetTableBall(2)->body.world, nullptr);
    AI_DestroyBalls();
}

}  // namespace
