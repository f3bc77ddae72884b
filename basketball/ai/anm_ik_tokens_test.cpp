#include "basketball/ai/anm_ik_tokens.h"

#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_player_skeleton.h"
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

// A still clip animating every bone of the player skeleton in its bind pose.
ANM_TEST_RECORD PlayerClip(float seconds, std::vector<ANM_TOKEN_SOURCE> tokens) {
    const int keys = static_cast<int>(seconds * 30.0f + 0.5f) + 1;
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(keys, 0.0f);
    clip.channel_count = ANM_PLAYER_BONE_COUNT;
    clip.rotation_mask = (1ull << ANM_PLAYER_BONE_COUNT) - 1;
    clip.rotations.assign(keys, std::vector<KZVECTOR4>(ANM_PLAYER_BONE_COUNT, KZVECTOR4{0, 0, 0, 1}));
    // Recorded on the skeleton's own body: every body ratio 1.
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    clip.references.assign(skeleton->bind_translations, skeleton->bind_translations + ANM_PLAYER_BONE_COUNT);
    clip.tokens = std::move(tokens);
    return AnmTest_Build(clip);
}

// The open intervals of a control on the player skeleton, as constraints.
class IkTokenConstraints : public ::testing::Test {
protected:
    IkTokenConstraints() : actor_(AnimSkeleton_GetPlayerSkeleton(), &controls_) {
        AnimActor_PlaceAt(&actor_, {200, 0, 100, 1}, 16384);
    }
    ~IkTokenConstraints() override { AnimIk_ClearControls(&controls_); }
    ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS* Play(const ANM_TEST_RECORD& clip, float time) {
        AnimActor_SetAnimation(&actor_, clip.Get(), time, 1.0f);
        return AnimIk_CreateConstraintTokens(&actor_, clip.Get(), true);
    }
    ANIMATION_IK_CONTROL_LIST controls_;
    ANIMATION_ACTOR actor_;
};

TEST_F(IkTokenConstraints, AWorldIntervalHoldsTheNodeWhereTheAnimationPutsIt) {
    ANM_TEST_RECORD clip = PlayerClip(1.0f, {IkToken(0.4f, kLeftHandWorld, 0.3f, 0.2f, 0.2f)});
    ASSERT_NE(clip.Get(), nullptr);
    ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS* control = Play(clip, 0.3f);
    ASSERT_NE(control, nullptr);
    ANIM_IK_CONSTRAINT_LIST list;
    control->AddConstraints(&list);
    ASSERT_EQ(list.count, 1);
    EXPECT_NEAR(list.head.next->weight, 0.5f, 1e-5f) << "half way into the fade-in";
    auto* constraint = KZ_Cast<ANIMATION_IK_CONSTRAINT_WORLD_SPACE>(list.head.next->constraint);
    ASSERT_NE(constraint, nullptr);
    EXPECT_EQ(constraint->model, &actor_.animator->snapshot);
    EXPECT_EQ(constraint->node, ANM_BONE_HAND_L);
    // The hand in the world: the actor faces a quarter turn, left (+x) becomes -z.
    ANIM_IK_TRANSFORM hand;
    Anm_GetNamedBoneTransform(&actor_.animator->current.pose, &hand, 13, nullptr, -1, ANM_UNIT_BODY_VALUES);
    ASSERT_NEAR(hand.position.x, 20.0f, 1e-3f);
    const KZVECTOR4 turned = Anm_TurnXZ(hand.position, 16384);
    EXPECT_NEAR(constraint->target_position.x, 200.0f + turned.x, 1e-3f);
    EXPECT_NEAR(constraint->target_position.z, 100.0f + turned.z, 1e-3f);
    EXPECT_EQ(constraint->flags, ANIM_IK_POSITION_ROWS);

    // Outside the window nothing is added.
    AnimActor_SetAnimation(&actor_, clip.Get(), 0.95f, 1.0f);
    ANIM_IK_CONSTRAINT_LIST later;
    control->AddConstraints(&later);
    EXPECT_EQ(later.count, 0);
}

TEST_F(IkTokenConstraints, ALoneFullWeightRootIntervalIsMetInThePose) {
    const uint32_t root_world = 1u | (0x3fu << 5) | (0x3fu << 16) | (1u << 28) | (1u << 29);
    ANM_TEST_RECORD clip = Clip(1.0f, {IkToken(0.4f, root_world, 0.3f, 0.2f, 0.2f)});
    ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS* control = Play(clip, 0.5f);
    ASSERT_NE(control, nullptr);
    ANIMATION_BODY_POSITION_IK& body = actor_.animator->snapshot.body;
    body.rotation_free = body.translation_free = 0;
    body.FreeDofs(ANIM_IK_FREE_ALL_BUT_ROOT);
    ANIM_IK_CONSTRAINT_LIST list;
    control->AddConstraints(&list);
    EXPECT_EQ(list.count, 0) << "met directly, not solved";
    EXPECT_EQ(body.GetTranslationDofCount(0), 0) << "freed for the interval, then locked once met";
    EXPECT_EQ(body.GetRotationDofCount(0), 0);
    EXPECT_NEAR(actor_.animator->current.pose.slots[0].translation.y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(actor_.animator->current.pose.slots[0].translation.w, 1.0f);
}

TEST_F(IkTokenConstraints, ARelativeIntervalTiesTwoNodesOfTheSnapshot) {
    // The left hand (13) kept on the chest (2) as the animation shows it.
    const uint32_t word = 13u | (0x3fu << 5) | (2u << 11) | (0x3fu << 16) | (1u << 28);
    ANM_TEST_RECORD clip = PlayerClip(1.0f, {IkToken(0.5f, word, 0.2f, 0.1f, 0.1f)});
    ASSERT_NE(clip.Get(), nullptr);
    ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS* control = Play(clip, 0.55f);
    ASSERT_NE(control, nullptr);
    ANIM_IK_CONSTRAINT_LIST list;
    control->AddConstraints(&list);
    ASSERT_EQ(list.count, 1);
    auto* constraint = KZ_Cast<ANIMATION_IK_CONSTRAINT_RELATIVE>(list.head.next->constraint);
    ASSERT_NE(constraint, nullptr);
    EXPECT_EQ(constraint->node_a, ANM_BONE_CHEST);
    EXPECT_EQ(constraint->node_b, ANM_BONE_HAND_L);
    // Bind pose: the hand hangs 20 cm out and 43 cm below the chest.
    EXPECT_NEAR(constraint->target.position.x, 20.0f, 1e-3f);
    EXPECT_NEAR(constraint->target.position.y, -43.0f, 1e-3f);
    EXPECT_FLOAT_EQ(list.head.next->weight, 1.0f);
}

}  // namespace
