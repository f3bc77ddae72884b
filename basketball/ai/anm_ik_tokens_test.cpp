#include "basketball/ai/anm_ik_tokens.h"

#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "common/ai/anm_test_records.h"

namespace {

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// A type-117 token at T with hold, fade-in and fade-out durations.
ANM_TOKEN_SOURCE IkToken(float time, uint32_t word, float hold, float fade_in, float fade_out) {
    return {ANM_TOKEN_IK_CONSTRAINT, time, {word, Bits(hold), Bits(fade_in), Bits(fade_out)}};
}

ANM_TEST_RECORD Clip(float seconds, std::vector<ANM_TOKEN_SOURCE> tokens, bool mirrored = false) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(static_cast<int>(seconds * 30.0f + 0.5f) + 1, 0.0f);
    clip.tokens = std::move(tokens);
    clip.mirrored = mirrored;
    return AnmTest_Build(clip);
}

// Side A the left hand (kind 13), side B none, position rows.
constexpr uint32_t kLeftHandWorld = 13u | (0x3fu << 5) | (0x3fu << 16) | (1u << 28);

TEST(IkTokens, WindowsAreReadAndClampedIntoTheAnimation) {
    ANM_TEST_RECORD clip = Clip(0.9f, {IkToken(0.2f, kLeftHandWorld, 0.5f, 0.3f, 0.25f)});
    const ANM_TOKEN* token = Anm_FindToken(clip.Get(), ANM_TOKEN_IK_CONSTRAINT);
    ASSERT_NE(token, nullptr);
    const ANIM_IK_TOKEN_INTERVAL loose = AnimIk_ReadConstraintToken(clip.Get(), token, 0, false, true, false);
    EXPECT_NEAR(loose.start, -0.1f, 1e-6f);
    EXPECT_NEAR(loose.full_in, 0.2f, 1e-6f);
    EXPECT_NEAR(loose.fade_out, 0.7f, 1e-6f);
    EXPECT_NEAR(loose.end, 0.95f, 1e-6f);
    const ANIM_IK_TOKEN_INTERVAL clamped = AnimIk_ReadConstraintToken(clip.Get(), token, 0, false, true, true);
    EXPECT_NEAR(clamped.start, 0.0f, 1e-6f);
    EXPECT_NEAR(clamped.full_in, 0.3f, 1e-6f);
    EXPECT_NEAR(clamped.fade_out, 0.65f, 1e-6f);
    EXPECT_NEAR(clamped.end, 0.9f, 1e-6f);
    EXPECT_EQ(clamped.kind_a, 13);
    EXPECT_EQ(clamped.channel_a, -1);
    EXPECT_EQ(clamped.position, 1);
    EXPECT_EQ(clamped.rotation, 0);
}

TEST(IkTokens, MirroringSwapsSidesAndTheRootSideComesFirst) {
    // Side A the left hand (13), side B the chest (2), B adjustable.
    const uint32_t word = 13u | (0x3fu << 5) | (2u << 11) | (0x3fu << 16) | (1u << 30) | (1u << 29);
    ANM_TEST_RECORD clip = Clip(1.0f, {IkToken(0.5f, word, 0.1f, 0.1f, 0.1f)});
    const ANM_TOKEN* token = Anm_FindToken(clip.Get(), ANM_TOKEN_IK_CONSTRAINT);
    const ANIM_IK_TOKEN_INTERVAL plain = AnimIk_ReadConstraintToken(clip.Get(), token, 0, false, true, true);
    EXPECT_EQ(plain.kind_a, 2) << "the chest ranks above the hand";
    EXPECT_EQ(plain.kind_b, 13);
    EXPECT_EQ(plain.a_adjustable, 1) << "adjustability travels with its side";
    EXPECT_EQ(plain.b_adjustable, 1);
    const ANIM_IK_TOKEN_INTERVAL mirrored = AnimIk_ReadConstraintToken(clip.Get(), token, 0, true, true, true);
    EXPECT_EQ(mirrored.kind_b, 17);
    EXPECT_EQ(AnimIk_MirrorKind(5), 8);
    EXPECT_EQ(AnimIk_MirrorKind(3), 3);
}

TEST(IkTokens, ControlWeighsFootIntervalsWhileItsAnimationPlays) {
    const uint32_t foot = 6u | (0x3fu << 5) | (0x3fu << 16) | (1u << 28);
    ANM_TEST_RECORD clip = Clip(1.0f, {IkToken(0.4f, foot, 0.2f, 0.2f, 0.2f), {5, 0.1f, {}}});
    ANM_TEST_RECORD other = Clip(1.0f, {});
    ANIMATION_IK_CONTROL_LIST list;
    ANIMATION_ACTOR actor(nullptr, &list);
    AnimActor_SetAnimation(&actor, clip.Get(), 0.3f, 1.0f);
    ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS* control = AnimIk_CreateConstraintTokens(&actor, clip.Get(), true);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(list.Get(), control);
    EXPECT_EQ(control->intervals.size(), 1u);
    EXPECT_EQ(control->UsesActor(&actor), 1);
    EXPECT_NEAR(control->GetNamedBoneWeight(6), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(control->GetNamedBoneWeight(9), 0.0f);
    AnimIk_UpdateControls(&list, 0.0f);
    EXPECT_EQ(list.Get(), control) << "stays while the animation plays";
    AnimActor_SetAnimation(&actor, other.Get(), 0.0f, 1.0f);
    AnimIk_UpdateControls(&list, 0.0f);
    EXPECT_FALSE(list) << "leaves once another animation plays";
}

}  // namespace
