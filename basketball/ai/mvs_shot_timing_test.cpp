#include "basketball/ai/mvs_shot_timing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/shot_services.h"
#include "basketball/ai/shots_test_support.h"

namespace {

// The authored jump shot: take-off 33 at 0.35, release 22 at 0.55,
// landing 34 at 0.9, over 1.2 s.
ANM_TEST_RECORD JumpShotClip() { return ShotsTest_Clip(1.2f, {{33, 0.35f}, {22, 0.55f}, {34, 0.9f}}); }

// A timing record in phase 1 whose release layer starts its release at
// 0.5 s, the user holding.
MVS_SHOT_RECORD HeldRecord(float layer_time) {
    MVS_SHOT_RECORD record;
    record.phase = 1;
    record.timing.current_time = 0.5f;
    record.timing.window_start = 0.35f;
    record.timing.ideal_release = 0.6f;
    record.timing.window_end = 0.9f;
    record.timing.layer_window_start = 0.35f;
    record.timing.layer_release_start = 0.5f;
    record.timing.layer_ball_time = 0.55f;
    record.timing.layer_time = layer_time;
    return record;
}

}  // namespace

TEST(MvsShotTiming, InitReadsTheWindowAndTheIdealReleaseOfEachClass) {
    const ANM_TEST_RECORD clip = JumpShotClip();
    const float factors[4] = {0.4f, 0.25f, 0.58f, 0.0f};
    for (int32_t timing_class = 0; timing_class < 4; ++timing_class) {
        MVS_SHOT_TIMING timing;
        ShotTiming_Init(&timing, timing_class, clip.Get(), nullptr);
        EXPECT_EQ(timing.valid, 1);
        EXPECT_FLOAT_EQ(timing.window_start, 0.35f);
        EXPECT_FLOAT_EQ(timing.window_end, 0.9f);
        EXPECT_NEAR(timing.ideal_release, 0.35f + 0.55f * factors[timing_class], 1e-5f) << timing_class;
        EXPECT_FLOAT_EQ(timing.layer_ball_time, 0.55f);
    }
    MVS_SHOT_TIMING timing;
    ShotTiming_Init(&timing, 3, clip.Get(), nullptr);
    EXPECT_FLOAT_EQ(timing.ideal_release, 0.35f) << "class 3 releases at token 33 itself";
}

TEST(MvsShotTiming, ReleaseStartIsToken41ElseTheLaterOfWindowAndBallLead) {
    const ANM_TEST_RECORD shot = JumpShotClip();
    const ANM_TEST_RECORD no41 = ShotsTest_Clip(1.0f, {{33, 0.4f}, {61, 0.5f}});
    const ANM_TEST_RECORD early33 = ShotsTest_Clip(1.0f, {{33, 0.2f}, {61, 0.5f}});
    const ANM_TEST_RECORD with41 = ShotsTest_Clip(1.0f, {{33, 0.2f}, {41, 0.25f}, {61, 0.5f}});
    MVS_SHOT_TIMING timing;
    ShotTiming_Init(&timing, 0, shot.Get(), no41.Get());
    EXPECT_FLOAT_EQ(timing.layer_release_start, 0.4f);
    ShotTiming_Init(&timing, 0, shot.Get(), early33.Get());
    EXPECT_NEAR(timing.layer_release_start, 0.3f, 1e-6f);
    ShotTiming_Init(&timing, 0, shot.Get(), with41.Get());
    EXPECT_FLOAT_EQ(timing.layer_release_start, 0.25f);
}

TEST(MvsShotTiming, HeldLayerSlowsNearItsReleaseStartAndWaitsThere) {
    const struct {
        float to_release;
        float rate;
    } cases[] = {{0.03f, 0.5f}, {0.06f, 1.0f}, {0.0f, 0.0f}, {-0.01f, 0.0f}};
    for (const auto& c : cases) {
        MVS_SHOT_RECORD record = HeldRecord(0.5f - c.to_release);
        float rate = -1.0f;
        float weight = -1.0f;
        ShotTiming_ComputeLayerRate(&record, true, 1.0f, &rate, &weight);
        EXPECT_FLOAT_EQ(rate, c.rate) << c.to_release;
    }
    // Far from it the held layer runs at twice the window's ratio, capped at 2.
    MVS_SHOT_RECORD far = HeldRecord(0.36f);
    float rate = 0.0f;
    float weight = 0.0f;
    ShotTiming_ComputeLayerRate(&far, true, 1.0f, &rate, &weight);
    EXPECT_NEAR(rate, 2.0f * (0.15f / 0.25f), 1e-5f);
}

TEST(MvsShotTiming, PhaseMovesToTwoAtTheReleaseStartThenOnLetGo) {
    MVS_SHOT_RECORD record = HeldRecord(0.5f);
    float rate = 0.0f;
    float weight = 0.0f;
    ShotTiming_ComputeLayerRate(&record, true, 0.0f, &rate, &weight);
    EXPECT_EQ(record.phase, 2);
    ShotTiming_ComputeLayerRate(&record, true, 0.0f, &rate, &weight);
    EXPECT_EQ(record.phase, 2) << "still held";
    ShotTiming_ComputeLayerRate(&record, false, 0.0f, &rate, &weight);
    EXPECT_EQ(record.phase, 3);
    EXPECT_FLOAT_EQ(rate, 1.0f);
    MVS_SHOT_RECORD fast = HeldRecord(0.5f);
    fast.phase = 2;
    fast.timing.timing_class = 1;
    ShotTiming_ComputeLayerRate(&fast, false, 0.0f, &rate, &weight);
    EXPECT_FLOAT_EQ(rate, 1.2f);
}

TEST(MvsShotTiming, LayerCatchesUpToItsWindowAndFadesInBeforeIt) {
    MVS_SHOT_RECORD record = HeldRecord(0.0f);
    record.timing.current_time = 0.15f;  // 0.2 s before the window
    record.timing.layer_window_start = 0.3f;
    float rate = 0.0f;
    float weight = 0.0f;
    ShotTiming_ComputeLayerRate(&record, false, 1.0f, &rate, &weight);
    EXPECT_NEAR(record.timing.layer_time, 0.1f, 1e-6f);
    EXPECT_NEAR(rate, 1.0f, 1e-5f);
    // A jump shot's layer is fully in 0.25 s before the window, fading in
    // over the 0.4 s before that.
    EXPECT_FLOAT_EQ(weight, 1.0f);
    record.timing.current_time = 0.0f;
    ShotTiming_ComputeLayerRate(&record, false, 1.0f, &rate, &weight);
    EXPECT_NEAR(weight, 0.75f, 1e-5f);
    record.sub_kind = 3;
    ShotTiming_ComputeLayerRate(&record, false, 1.0f, &rate, &weight);
    EXPECT_NEAR(weight, 0.125f, 1e-5f) << "other shots fade in right up to the window";
}

TEST(MvsShotTiming, BlendToEndFinishesTheLayerWithTheShot) {
    MVS_SHOT_TIMING timing;
    timing.shot_duration = 1.2f;
    timing.current_time = 0.8f;  // 0.4 s left: q = 0.1, m = 0.25
    timing.layer_duration = 1.0f;
    timing.layer_time = 0.95f;  // 0.05 left: under q
    EXPECT_NEAR(ShotTiming_BlendToEnd(&timing, 1.0f), 0.05f / 0.4f, 1e-5f);
    timing.layer_time = 0.7f;  // 0.3 left: between m and left
    EXPECT_NEAR(ShotTiming_BlendToEnd(&timing, 1.0f), 0.25f + 0.05f * 0.75f / 0.15f, 1e-5f);
    timing.layer_time = 0.5f;  // 0.5 left: the rate stands
    EXPECT_FLOAT_EQ(ShotTiming_BlendToEnd(&timing, 1.0f), 1.0f);
    timing.layer_time = 0.85f;  // 0.15 left: eases toward 0.25
    const float eased = ShotTiming_BlendToEnd(&timing, 1.0f);
    EXPECT_LT(eased, 1.0f);
    EXPECT_GT(eased, 0.25f);
}

TEST(MvsShotTiming, HandEventTakesTheEarliestOfTheThreeTokens) {
    MVS_SHOT_RECORD record;
    const ANM_TEST_RECORD release_first = ShotsTest_Clip(1.0f, {{33, 0.3f}, {52, 0.4f}, {47, 0.5f}});
    ShotTiming_SetHandEvent(&record, release_first.Get());
    EXPECT_FLOAT_EQ(record.hand_event_time, 0.3f);
    EXPECT_EQ(record.hand_event_kind, 10);
    const ANM_TEST_RECORD hand_first = ShotsTest_Clip(1.0f, {{33, 0.3f}, {47, 0.2f}});
    ShotTiming_SetHandEvent(&record, hand_first.Get());
    EXPECT_FLOAT_EQ(record.hand_event_time, 0.2f);
    EXPECT_EQ(record.hand_event_kind, 11);
}

TEST(MvsShotTiming, UserHoldsUntilHeLetsGoOfStickAndButton) {
    AI_TEST_SCENE scene(2);
    ShotPad_Clear();
    AI_PLAYER* shooter = scene.players[0];
    MVS_SHOT_RECORD record = HeldRecord(0.4f);
    EXPECT_FALSE(ShotTiming_IsHolding(&record, shooter)) << "a computer shooter never holds";
    EXPECT_FALSE(ShotTiming_IsInputReleased(&record, shooter));
    record.phase = 2;
    EXPECT_TRUE(ShotTiming_IsInputReleased(&record, shooter)) << "computer: released in phase 2";
    record.phase = 1;
    shooter->controller->slot = 1;
    ShotPad_Set(1, PAD_SHOT_BUTTON, 0.0f, 0, true);
    EXPECT_TRUE(ShotTiming_IsHolding(&record, shooter));
    ShotPad_Set(1, PAD_SHOT_BUTTON, 0.0f, 0, false);
    EXPECT_TRUE(ShotTiming_IsInputReleased(&record, shooter));
    EXPECT_FALSE(ShotTiming_IsHolding(&record, shooter));
    ShotPad_Clear();
}

TEST(MvsShotTiming, ExpectedReleaseAddsTheReleaseMotionInModeTwo) {
    MVS_SHOT_RECORD record = HeldRecord(0.4f);
    EXPECT_NEAR(ShotTiming_GetExpectedReleaseTime(&record, 10.0f), 10.1f, 1e-5f);
    record.timing_mode = 2;
    EXPECT_NEAR(ShotTiming_GetExpectedReleaseTime(&record, 10.0f), 10.15f, 1e-5f);
}

TEST(MvsShotTiming, GatherSideFromFacingAndHandlingBits) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(player);
    player->position = Vec(0, 0, basket.z - 400.0f, 1);
    Mvs_SetActorDirection(player, 0);
    EXPECT_EQ(Mvs_GetGatherSide(player, false), 1);
    Mvs_SetActorDirection(player, 6000);
    EXPECT_EQ(Mvs_GetGatherSide(player, false), 3);
    Mvs_SetActorDirection(player, static_cast<uint32_t>(-6000) & 0xffffu);
    EXPECT_EQ(Mvs_GetGatherSide(player, false), 2);
    Mvs_GetQblData(player)->qbl_flags |= 1ull << 23;
    EXPECT_EQ(Mvs_GetGatherSide(player, false), 3);
    const MVS_SHOT_GATHER_ROW* rows = Mvs_GetShotGatherRows();
    for (int32_t i = 0; i < MVS_SHOT_GATHER_ROW_COUNT; ++i) {
        EXPECT_EQ(rows[i].side_class, 2);
        EXPECT_EQ(rows[i].turn_tolerance_degrees, 90.0f);
    }
}
