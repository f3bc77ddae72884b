#include "basketball/ai/anm_synthesis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_player_skeleton.h"
#include "common/ai/anm_test_records.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

TEST(DribbleSynthesis, StylesHoldTheForearmInTheirBand) {
    const struct {
        int32_t style, pitch, target;
    } cases[] = {{0, 7282, 0},   {0, 7283, 909},  {0, 9101, -909}, {0, 9102, 0},  {2, 9000, 102},
                 {2, 9200, 0},   {1, 7000, 0},    {1, 8000, -718}, {3, 8000, 192}};
    for (const auto& c : cases) EXPECT_EQ(Anm_DribbleTargetAngle(c.style, c.pitch), c.target) << c.style << " " << c.pitch;
}

TEST(DribbleSynthesis, AngleMovesAtMostThirtyThreeDegreesASecond) {
    ANM_DRIBBLE_SYNTHESIS synthesis(nullptr, 0);
    synthesis.StepToward(909, 0.1f);
    EXPECT_EQ(synthesis.angle, 606);
    synthesis.StepToward(909, 0.1f);
    EXPECT_EQ(synthesis.angle, 909);
    ANM_SYNTHESIS_CORRECTION corrections[ANM_SYNTHESIS_ENTRIES] = {};
    synthesis.FillCorrections(corrections);
    EXPECT_TRUE(corrections[3].enabled);
    EXPECT_TRUE(corrections[15].enabled);
    EXPECT_FALSE(corrections[0].enabled);
    EXPECT_NEAR(corrections[3].rotation.x, -std::sin(909 * 3.14159265f / 65536.0f), 1e-5f);
    ANM_DRIBBLE_SYNTHESIS still(nullptr, 0);
    ANM_SYNTHESIS_CORRECTION none[ANM_SYNTHESIS_ENTRIES] = {};
    still.FillCorrections(none);
    for (const auto& c : none) EXPECT_FALSE(c.enabled);
    // Leaving the ball-handler state starts the fade-out.
    still.dribbling = false;
    still.fade_time = 1.0f;
    still.Update(0.0f);
    EXPECT_EQ(still.active, 0);
    EXPECT_FLOAT_EQ(still.fade_time, 0.17f);
}

TEST(Synthesis, TakeOverFadesTheOldOneBeneath) {
    auto* old_one = new ANM_DRIBBLE_SYNTHESIS(nullptr, 0);
    ANM_DRIBBLE_SYNTHESIS fresh(nullptr, 1);
    fresh.fade_weight = 0.7f;
    AnmSynthesis_TakeOver(&fresh, old_one, 0.17f);
    EXPECT_EQ(fresh.previous, old_one);
    EXPECT_FLOAT_EQ(fresh.fade_weight, 0.0f);
    EXPECT_FLOAT_EQ(fresh.cross_time, 0.17f);
    EXPECT_EQ(old_one->active, 0);
    EXPECT_FLOAT_EQ(old_one->fade_time, 0.12f);
    AnmSynthesis_Restart(old_one, 0.3f);
    EXPECT_EQ(old_one->active, 1);
}

TEST(Synthesis, CorrectionsTurnThePoseBonesByTheirWeights) {
    ANIMATION_ACTOR actor(AnimSkeleton_GetPlayerSkeleton());
    ANM_DRIBBLE_SYNTHESIS synthesis(&actor, 0);
    synthesis.fade_weight = synthesis.cross_weight = 1.0f;
    ANM_SYNTHESIS_CORRECTION corrections[ANM_SYNTHESIS_ENTRIES] = {};
    const float s = std::sin(0.25f), c = std::cos(0.25f);
    corrections[13] = {{s, 0, 0, c}, 1.0f, 1};
    EXPECT_TRUE(AnmSynthesis_ApplyCorrections(&synthesis, corrections, 0.5f));
    const KZQUAT hand = actor.animator->current.pose.slots[ANM_BONE_HAND_L].rotation;
    EXPECT_NEAR(hand.x, std::sin(0.125f), 1e-4f);
    synthesis.fade_weight = 0.0f;
    EXPECT_FALSE(AnmSynthesis_ApplyCorrections(&synthesis, corrections, 1.0f));
    const KZQUAT a = {0, 0, 0, 1}, b = {0, std::sin(0.5f), 0, std::cos(0.5f)};
    EXPECT_NEAR(AnmSynthesis_RotateToward(a, b, 1.0f).y, b.y, 1e-5f);
    EXPECT_NEAR(AnmSynthesis_RotateToward(a, b, 0.0f).w, 1.0f, 1e-5f);
}

TEST(Synthesis, LayupWeightRampsOverTheFlight) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, 0.0f);
    clip.tokens = {{33, 0.2f, {}}, {34, 0.6f, {}}};
    ANM_TEST_RECORD layup = AnmTest_Build(clip);
    ANIMATION_ACTOR actor;
    const KZQUAT prepared[4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    ANM_LAYUP_SYNTHESIS synthesis(&actor, prepared);
    AnimActor_SetAnimation(&actor, layup.Get(), 0.3f, 1.0f);
    synthesis.Update(0.1f);
    EXPECT_NEAR(synthesis.weight, 0.5f, 1e-5f);  // 0.1 of the 0.2 s climb
    synthesis.Update(0.5f);
    EXPECT_FLOAT_EQ(synthesis.weight, 1.0f) << "clamped";
    AnimActor_SetAnimation(&actor, layup.Get(), 0.5f, 1.0f);
    synthesis.Update(0.3f);
    EXPECT_FLOAT_EQ(synthesis.weight, 0.0f);
    ANM_SYNTHESIS_CORRECTION corrections[ANM_SYNTHESIS_ENTRIES] = {};
    synthesis.FillCorrections(corrections);
    EXPECT_FALSE(corrections[7].enabled);
}

TEST(ShotSynthesis, OffsetsAreDrawnAndShrinkForASettledUnguardedShot) {
    ANIMATION_ACTOR actor;
    const KZRANDOM saved = *KZRandom_GetGlobal();
    KZRandom_Seed(KZRandom_GetGlobal(), 77);
    ANM_SHOT_SYNTHESIS guarded(&actor, false, true);
    KZRandom_Seed(KZRandom_GetGlobal(), 77);
    ANM_SHOT_SYNTHESIS open(&actor, false, false);
    EXPECT_GE(guarded.pitch_offset, -3641);
    EXPECT_LT(guarded.pitch_offset, 1820);
    EXPECT_GE(guarded.yaw_offset, -1820);
    EXPECT_LT(guarded.yaw_offset, 546);
    EXPECT_EQ(open.pitch_offset, static_cast<int32_t>(guarded.pitch_offset * 0.2f));
    EXPECT_EQ(open.yaw_offset, static_cast<int32_t>(guarded.yaw_offset * 0.2f));
    actor.velocity = {80, 0, 0, 0};  // on the move the full offsets stay
    KZRandom_Seed(KZRandom_GetGlobal(), 77);
    ANM_SHOT_SYNTHESIS moving(&actor, false, false);
    EXPECT_EQ(moving.pitch_offset, guarded.pitch_offset);
    EXPECT_EQ(moving.AsShotSynthesis(), &moving);
    EXPECT_EQ(moving.AsLayupSynthesis(), nullptr);
    *KZRandom_GetGlobal() = saved;
}

TEST(ShotSynthesis, TheShootingArmPitchesAndTheHandsYawAroundTheRelease) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, 0.0f);
    clip.tokens = {{33, 0.2f, {}}, {34, 0.6f, {}}};
    ANM_TEST_RECORD shot = AnmTest_Build(clip);
    ANIMATION_ACTOR actor;
    AnimActor_SetAnimation(&actor, shot.Get(), 0.3f, 1.0f);
    ANM_SHOT_SYNTHESIS synthesis(&actor, true, true);
    synthesis.pitch_offset = -3641;
    synthesis.yaw_offset = 1000;
    synthesis.Update(0.2f);
    EXPECT_FLOAT_EQ(synthesis.weight_a, 1.0f);
    EXPECT_FLOAT_EQ(synthesis.weight_b, 1.0f);
    ANM_SYNTHESIS_CORRECTION corrections[ANM_SYNTHESIS_ENTRIES] = {};
    synthesis.FillCorrections(corrections);
    ASSERT_TRUE(corrections[4].enabled) << "a left-hander shoots with entry 4";
    ASSERT_TRUE(corrections[7].enabled);
    // Entry 7 only yaws (about z), the opposite way of the shooting hand.
    EXPECT_FLOAT_EQ(corrections[7].rotation.x, 0.0f);
    EXPECT_LT(corrections[7].rotation.z, 0.0f);
    EXPECT_LT(corrections[4].rotation.x, 0.0f);
    // Falling after the middle: A drops, B holds.
    AnimActor_SetAnimation(&actor, shot.Get(), 0.5f, 1.0f);
    synthesis.Update(0.1f);
    EXPECT_NEAR(synthesis.weight_a, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(synthesis.weight_b, 1.0f);
    // A dead shot stops ramping.
    synthesis.live_shot = false;
    synthesis.Update(0.1f);
    EXPECT_NEAR(synthesis.weight_a, 0.5f, 1e-5f);
}

TEST(ShotSynthesis, AShotWithoutFlightTokensNeverRamps) {
    ANM_TEST_RECORD plain = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
    ANIMATION_ACTOR actor;
    AnimActor_SetAnimation(&actor, plain.Get(), 0.5f, 1.0f);
    ANM_SHOT_SYNTHESIS synthesis(&actor, false, true);
    synthesis.Update(0.3f);
    EXPECT_FLOAT_EQ(synthesis.weight_a, 0.0f);
    ANM_SYNTHESIS_CORRECTION corrections[ANM_SYNTHESIS_ENTRIES] = {};
    synthesis.FillCorrections(corrections);
    for (const ANM_SYNTHESIS_CORRECTION& c : corrections) EXPECT_FALSE(c.enabled);
}

}  // namespace
