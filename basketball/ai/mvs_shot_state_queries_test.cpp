#include "basketball/ai/mvs_shot_state_queries.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/injurytypes.h"
#include "basketball/ai/shot_services.h"
#include "basketball/ai/shots_test_support.h"
#include "basketball/ai/mvs_shot_queries.h"

namespace {

struct QueriesScene {
    QueriesScene() : scene(4), shooter(scene.players[0]) {
        ShotPad_Clear();
        basket = AI_GetTeamBasketPosition(shooter);
        shooter->position = Vec(0, 0, basket.z - 400.0f, 1);
        for (int32_t i = 1; i < 4; ++i) scene.players[i]->position = Vec(-700.0f + 100.0f * i, 0, -1000.0f, 1);
    }
    ~QueriesScene() { ShotPad_Clear(); }
    AI_TEST_SCENE scene;
    AI_PLAYER* shooter;
    KZVECTOR4 basket{};
};

}  // namespace

TEST(MvsShotStateQueries, MissingRecordNeverCountsAsAShotClass) {
    QueriesScene s;
    EXPECT_FALSE(AI_IsShooting(s.shooter));
    EXPECT_FALSE(AI_IsShootingShotKind0(s.shooter));
    EXPECT_EQ(AI_GetShootingMoveKind(s.shooter), 0);
    EXPECT_EQ(Mvs_GetCurrentShotData(s.shooter->motion_data), nullptr);
    SHOTS_TEST_STATE* state = ShotsTest_EnterScoringState(s.shooter, 22);
    state->shot.shot_class = MVS_SHOT_CLASS_LAYUP;
    state->shot.move_kind = 18;
    state->shot.package_values[2] = 0x40;
    EXPECT_EQ(Mvs_GetCurrentShotData(s.shooter->motion_data), &state->shot);
    EXPECT_FALSE(AI_IsShootingShotKind0(s.shooter));
    EXPECT_TRUE(AI_IsShootingShotKind1(s.shooter));
    EXPECT_FALSE(AI_IsShootingShotKind2(s.shooter));
    EXPECT_TRUE(AI_IsShootingMoveKind16To26(s.shooter));
    EXPECT_TRUE(AI_IsShootingPackageFlagged(s.shooter));
    EXPECT_TRUE(Mvs_IsInShotState(s.shooter)) << "the statistics see the real shooting state";
}

TEST(MvsShotStateQueries, ShootingStateTypes) {
    for (int32_t type = 0; type < 100; ++type) {
        const bool shooting = type == 10 || type == 21 || type == 22 || type == 36 || type == 37 || type == 45 || type == 81;
        EXPECT_EQ(Mvs_IsShootingStateType(type), shooting) << type;
    }
}

TEST(MvsShotStateQueries, ShotKindFromFlagsTakesTheFirstMatchInOrder) {
    const struct {
        uint32_t flags;
        int32_t value, kind;
    } cases[] = {{0x8000 | 0x20000, 0, 5}, {0x20000 | 0x40000, 0, 4}, {0x40000, 0, 2}, {0x10000, 0, 3},
                 {0x800, 0, 16},           {0x8, 0, 8},             {0x20, 0, 10},   {0x40, 0, 11},
                 {0x100, 0, 9},            {0x200, 0, 12},          {0x400, 0, 13},  {0x4000, 0, 1},
                 {0x1, 31, 7},             {0x1, 0x110, 7},         {0x1, 32, 6},    {0, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(Mvs_GetShotKindFromFlags(c.flags, c.value), c.kind) << std::hex << c.flags;
}

TEST(MvsShotStateQueries, MissOffsetRampAndReleaseDelay) {
    EXPECT_EQ(Mvs_GetShotMissOffset(0x4000, 0, 0.5f), 0.0f);
    EXPECT_EQ(Mvs_GetShotMissOffset(0, 0, 1.0f), 0.0f);
    EXPECT_NEAR(Mvs_GetShotMissOffset(0, 0, 0.95f), -22.86f, 1e-3f);
    EXPECT_FLOAT_EQ(Mvs_GetShotMissOffset(0, 0, 0.5f), -45.72f);
    EXPECT_FLOAT_EQ(Mvs_GetShotMissOffset(0, 0x20, 0.5f), 45.72f) << "a bank shot misses long";
    float ramp[4] = {9, 9, 9, 9};
    Mvs_InitRateRamp(ramp, 1.0f, 1.0f, 0.3f);
    EXPECT_EQ(ramp[3], 0.0f);
    Mvs_InitRateRamp(ramp, 1.0f, 1.5f, 0.3f);
    EXPECT_FLOAT_EQ(ramp[3], 0.3f);
    EXPECT_EQ(ramp[2], 0.0f);
    Mvs_InitRateRamp(nullptr, 1, 2, 3);
    for (int32_t i = 0; i < 100; ++i) {
        const float delay = Mvs_RandomReleaseDelay();
        ASSERT_GE(delay, 0.04f);
        ASSERT_LT(delay, 0.15f);
    }
    EXPECT_EQ(Mvs_MapSideCode(0), 1);
    EXPECT_EQ(Mvs_MapSideCode(2), 2);
    EXPECT_EQ(Mvs_MapSideCode(1), 0);
}

TEST(MvsShotStateQueries, TimeToReleaseIsInfiniteForAMoveThatNeverReleases) {
    QueriesScene s;
    ShotsTest_EnterScoringState(s.shooter, 37);
    const ANM_TEST_RECORD none = ShotsTest_Clip(1.2f, {{61, 0.5f}});
    s.shooter->animator->SetAnimation(none.Get(), 0.0f, 1.0f);
    EXPECT_TRUE(std::isinf(Mvs_GetTimeToRelease(s.shooter)));
    const ANM_TEST_RECORD shot = ShotsTest_Clip(1.2f, {{33, 0.35f}, {34, 0.9f}});
    s.shooter->animator->SetAnimation(shot.Get(), 0.0f, 1.0f);
    s.shooter->animator->primary.time = 0.1f;
    s.shooter->animator->primary.rate = 1.0f;
    EXPECT_NEAR(Mvs_GetTimeToRelease(s.shooter), 0.25f, 1e-5f);
    EXPECT_NEAR(Mvs_GetTimeToLanding(s.shooter), 0.8f, 1e-5f);
    EXPECT_EQ(Mvs_GetTimeToRelease(s.scene.players[1]), 0.0f) << "not shooting";
}

TEST(MvsShotStateQueries, OpponentNearTheLineToTheBasket) {
    QueriesScene s;
    AI_PLAYER* defender = s.scene.players[1];
    defender->position = Vec(0, 0, s.shooter->position.z + 100.0f, 1);
    EXPECT_EQ(Mvs_FindOpponentNearLineFromActor(s.shooter, 121.92f, 10923), defender);
    EXPECT_TRUE(Mvs_IsDefenderInFront(s.shooter));
    defender->position = Vec(0, 0, s.shooter->position.z - 100.0f, 1);
    EXPECT_FALSE(Mvs_IsDefenderInFront(s.shooter)) << "behind him";
    defender->position = Vec(100.0f, 0, s.shooter->position.z + 10.0f, 1);
    EXPECT_FALSE(Mvs_IsDefenderInFront(s.shooter)) << "beside him";
    EXPECT_EQ(Mvs_FindOpponentNearLineFromActor(s.scene.players[2], 121.92f, 10923), nullptr)
        << "a teammate's own opponents only";
    // The nearest of two qualifying opponents.
    defender->position = Vec(0, 0, s.shooter->position.z + 100.0f, 1);
    s.scene.players[3]->position = Vec(5.0f, 0, s.shooter->position.z + 60.0f, 1);
    EXPECT_EQ(Mvs_FindOpponentNearLineFromActor(s.shooter, 121.92f, 10923), s.scene.players[3]);
}

TEST(MvsShotStateQueries, FinishEndsPastToken5OnlyOnceTheBallIsNotInFlight) {
    QueriesScene s;
    s.scene.ball->AttachPropToActor(s.shooter);
    SHOTS_TEST_STATE* state = ShotsTest_EnterScoringState(s.shooter, 22);
    const ANM_TEST_RECORD clip = ShotsTest_Clip(1.2f, {{33, 0.3f}, {34, 0.7f}, {5, 0.9f}});
    s.shooter->animator->SetAnimation(clip.Get(), 0.0f, 1.0f);
    s.shooter->animator->primary.time = 0.8f;
    EXPECT_FALSE(Mvs_TryEndFinish(s.shooter));
    s.shooter->animator->primary.time = 1.0f;
    s.scene.ball->state = AIBALL_STATE_SHOT;
    EXPECT_FALSE(Mvs_TryEndFinish(s.shooter)) << "his shot is in the air";
    s.scene.ball->state = AIBALL_STATE_MISSED;
    s.shooter->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    EXPECT_TRUE(Mvs_TryEndFinish(s.shooter));
    EXPECT_NE(Mvs_GetCurrentState(s.shooter), state);
    EXPECT_FALSE(s.shooter->motion_data->flags & MVS_FLAG_REQUEST_LOCK);
    EXPECT_FALSE(Mvs_TryEndFinish(s.shooter)) << "no shot any more";
}

TEST(MvsShotStateQueries, PrepareReleaseStampsAndTheFumbleRollDrawsEachCall) {
    QueriesScene s;
    s.scene.ball->AttachPropToActor(s.shooter);
    SHOTS_TEST_STATE* state = ShotsTest_EnterScoringState(s.shooter, 22);
    AI_SeedRandomStreams(7);
    const uint64_t first = KZRandom_Next(AI_GetRandomStreamA());
    AI_SeedRandomStreams(7);
    Mvs_RollHeldBallFumble(s.shooter);
    EXPECT_NE(KZRandom_Next(AI_GetRandomStreamA()), first) << "one draw was consumed";
    EXPECT_EQ(s.scene.ball->flags & 0x200000u, 0u) << "the fumble never happens";
    Mvs_PrepareShotRelease(s.shooter);
    EXPECT_TRUE(state->shot.flags & MVS_SHOT_RELEASE_STAMP_SET);
    EXPECT_TRUE(state->shot.flags & MVS_SHOT_ATTEMPT_NOTED);
    EXPECT_TRUE(s.shooter->motion_data->flags & MVS_FLAG_REQUEST_LOCK);
    EXPECT_GE(state->shot.release_stamp, 0.04f);
    EXPECT_EQ(ShotPad_GetNotedAttempts(), 1);
    Mvs_PrepareShotRelease(s.shooter);
    EXPECT_EQ(ShotPad_GetNotedAttempts(), 1) << "noted once";
}

TEST(MvsShotStateQueries, StickShotDirectionRelativeToTheBasket) {
    QueriesScene s;
    ShotsTest_EnterScoringState(s.shooter, 37);
    float magnitude = -1.0f;
    EXPECT_EQ(Mvs_GetStickShotDirection(s.shooter, 77, &magnitude), 77);
    EXPECT_EQ(magnitude, 0.0f);
    s.shooter->controller->slot = 2;
    ShotPad_Set(2, PAD_SHOT_STICK_INPUT, 0.8f, 0x1000, false);
    EXPECT_EQ(Mvs_GetStickShotDirection(s.shooter, 77, &magnitude),
              AI_AngleDifference(0x1000, AI_GetHeadingToBasket(s.shooter)));
    EXPECT_FLOAT_EQ(magnitude, 0.8f);
}
