#include "basketball/ai/anm_ball_contact.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "basketball/ai/anm_body_ik.h"
#include "basketball/ai/anm_player_skeleton.h"
#include "common/ai/anm_test_records.h"
#include "kzlibrary/math/kzquat.h"

namespace {

// A still clip of `seconds` at 30 fps carrying the given contact tokens.
ANM_TEST_RECORD ContactClip(float seconds, std::vector<ANM_TOKEN_SOURCE> tokens, bool looping = false,
                            bool mirrored = false) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(static_cast<int>(seconds * 30.0f) + 1, 0.0f);
    clip.looping = looping;
    clip.mirrored = mirrored;
    clip.tokens = std::move(tokens);
    return AnmTest_Build(clip);
}

TEST(ContactWindow, HoldsReleasesAndTheDefaultHand) {
    struct CASE {
        const char* name;
        std::vector<ANM_TOKEN_SOURCE> tokens;
        bool looping;
        bool mirrored;
        float time;
        int32_t default_type;
        int32_t result, hand_now, hand_next, released, has_key;
        float t0, t1, t2;
    };
    const CASE cases[] = {
        {"no contact tokens: the default hand over the whole clip",
         {},
         false,
         false,
         0.4f,
         20,
         0,
         4,
         4,
         0,
         0,
         0.0f,
         0.0f,
         1.0f},
        {"a hold until the release",
         {{18, 0.1f, {}}, {21, 0.6f, {}}},
         false,
         false,
         0.4f,
         0,
         1,
         2,
         2,
         0,
         0,
         0.1f,
         0.0f,
         0.6f},
        {"mirrored records swap the hands",
         {{18, 0.1f, {}}, {19, 0.6f, {}}},
         false,
         true,
         0.4f,
         0,
         1,
         3,
         2,
         0,
         0,
         0.1f,
         0.0f,
         0.6f},
        {"after a release the window runs to the catch",
         {{18, 0.0f, {}}, {21, 0.3f, {}}, {47, 0.5f, {}}, {19, 0.8f, {}}},
         false,
         false,
         0.4f,
         0,
         1,
         2,
         3,
         1,
         1,
         0.3f,
         0.5f,
         0.8f},
        {"a hold that only starts later opens the window at the time",
         {{20, 0.7f, {}}},
         false,
         false,
         0.4f,
         0,
         1,
         4,
         4,
         0,
         0,
         0.4f,
         0.0f,
         1.0f},
        {"a looping clip's only hold after the start comes from the previous cycle",
         {{19, 0.8f, {}}},
         true,
         false,
         0.3f,
         0,
         1,
         3,
         3,
         0,
         0,
         -0.2f,
         0.0f,
         0.8f},
        {"another participant's tokens do not count",
         {{18, 0.1f, {1}}, {21, 0.6f, {1}}},
         false,
         false,
         0.4f,
         19,
         0,
         3,
         3,
         0,
         0,
         0.0f,
         0.0f,
         1.0f},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ANM_TEST_RECORD record = ContactClip(1.0f, c.tokens, c.looping, c.mirrored);
        ASSERT_NE(record.Get(), nullptr);
        ANM_CONTACT_WINDOW window;
        EXPECT_EQ(ContactWindow_Compute(&window, record.Get(), c.time, c.default_type, 0), c.result);
        EXPECT_EQ(window.hand_now, c.hand_now);
        EXPECT_EQ(window.hand_next, c.hand_next);
        EXPECT_EQ(window.released, c.released);
        EXPECT_EQ(window.has_key, c.has_key);
        EXPECT_NEAR(window.t[0], c.t0, 1e-5f);
        EXPECT_NEAR(window.t[1], c.t1, 1e-5f);
        EXPECT_NEAR(window.t[2], c.t2, 1e-5f);
    }
}

TEST(ContactWindow, LoopingTokensReachIntoTheNeighbouringCyclesWithinTheCapacity) {
    ANM_TEST_RECORD record = ContactClip(1.0f, {{18, 0.2f, {}}, {21, 0.5f, {}}, {19, 0.7f, {}}}, true);
    ASSERT_NE(record.Get(), nullptr);
    ANM_CONTACT_TOKEN tokens[8];
    ASSERT_EQ(ContactTokens_Collect(record.Get(), tokens, 8, 0), 5);
    const float times[] = {-0.3f, 0.2f, 0.5f, 0.7f, 1.2f};
    const int32_t types[] = {19, 18, 21, 19, 18};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tokens[i].type, types[i]) << i;
        EXPECT_NEAR(tokens[i].time, times[i], 1e-5f) << i;
    }
    EXPECT_EQ(ContactTokens_Collect(record.Get(), tokens, 3, 0), 3);
}

class BallTarget : public ::testing::Test {
protected:
    BallTarget() {
        pose_.skeleton = skeleton_;
        pose_.slots = slots_;
        std::fill(slots_, slots_ + ANM_MAX_SLOTS, ANM_IDENTITY_SLOT);
    }
    const ANIMATION_SKELETON* skeleton_ = AnimSkeleton_GetPlayerSkeleton();
    ANM_POSE_SLOT slots_[ANM_MAX_SLOTS];
    ANIMATION_POSE pose_;
};

TEST_F(BallTarget, AFreeBallFliesABallisticArcBetweenTheKeys) {
    // Released from one hand at 0.5 s and caught by the other at 1.5 s.
    ANM_TEST_RECORD record = ContactClip(2.0f, {{18, 0.0f, {}}, {21, 0.5f, {}}, {19, 1.5f, {}}});
    ASSERT_NE(record.Get(), nullptr);
    ANIM_TARGET target;
    Anm_PlayAnimationOnTarget(&target, skeleton_, record.Get(), 0.5f, 1.0f, 0, 0, false);
    EXPECT_EQ(target.hand_start, ANM_HAND_NONE);
    EXPECT_EQ(target.hand_end, ANM_HAND_A);
    EXPECT_FLOAT_EQ(target.time_since_key0, 0.0f);
    EXPECT_FLOAT_EQ(target.time_to_key1, 1.0f);

    const KZVECTOR4 a = AnmPartRecord_Point(target.keys[0], ANM_UNIT_BODY_VALUES);
    const KZVECTOR4 b = AnmPartRecord_Point(target.keys[1], ANM_UNIT_BODY_VALUES);
    ASSERT_NEAR(a.y, b.y, 1e-3f) << "the two hands stand level in the bind pose";
    ASSERT_GT(std::fabs(a.x - b.x), 10.0f);

    ANM_TARGET_POINT at;
    AnimTarget_ComputeAdjustedPoints(&target, &at, &pose_, ANM_UNIT_BODY_VALUES);
    EXPECT_NEAR(at.point.y, a.y, 1e-3f);
    // Upward speed 487.68 cm/s: after a small step the rise is v t - g t^2 / 2.
    AnimTarget_Advance(&target, 0.01f);
    AnimTarget_ComputeAdjustedPoints(&target, &at, &pose_, ANM_UNIT_BODY_VALUES);
    EXPECT_NEAR(at.point.y - a.y, 487.68f * 0.01f - 487.68f * 0.0001f, 1e-3f);
    AnimTarget_Advance(&target, 0.49f);
    AnimTarget_ComputeAdjustedPoints(&target, &at, &pose_, ANM_UNIT_BODY_VALUES);
    EXPECT_NEAR(at.point.y - a.y, 487.68f * 0.25f, 1e-2f);
    EXPECT_NEAR(at.point.x, (a.x + b.x) / 2, 1e-3f);
    AnimTarget_Advance(&target, 0.5f);
    AnimTarget_ComputeAdjustedPoints(&target, &at, &pose_, ANM_UNIT_BODY_VALUES);
    EXPECT_NEAR(at.point.y, a.y, 1e-2f) << "at A's height again after 1 s";
    EXPECT_NEAR(at.point.x, b.x, 1e-3f);
}

TEST_F(BallTarget, AStoppedAnimationKeepsTheBallAtItsFirstKey) {
    ANM_TEST_RECORD record = ContactClip(2.0f, {{18, 0.0f, {}}, {21, 0.5f, {}}, {19, 1.5f, {}}});
    ASSERT_NE(record.Get(), nullptr);
    ANIM_TARGET target;
    Anm_PlayAnimationOnTarget(&target, skeleton_, record.Get(), 0.8f, 0.0f, 0, 0, false);
    EXPECT_EQ(target.time_since_key0, FLT_MAX);
    EXPECT_EQ(target.time_to_key1, FLT_MAX);
    ANM_TARGET_POINT at;
    AnimTarget_ComputeAdjustedPoints(&target, &at, &pose_, ANM_UNIT_BODY_VALUES);
    const KZVECTOR4 a = AnmPartRecord_Point(target.keys[0], ANM_UNIT_BODY_VALUES);
    EXPECT_FLOAT_EQ(at.point.x, a.x);
    EXPECT_FLOAT_EQ(at.point.y, a.y);
    EXPECT_TRUE(std::isfinite(at.point.z));
}

TEST_F(BallTarget, AHeldBallFollowsTheHandOfTheActualBody) {
    ANM_TEST_RECORD record = ContactClip(1.0f, {{18, 0.0f, {}}});
    ASSERT_NE(record.Get(), nullptr);
    ANIM_TARGET target;
    Anm_PlayAnimationOnTarget(&target, skeleton_, record.Get(), 0.2f, 1.0f, 0, 0, false);
    ASSERT_EQ(target.hand_start, ANM_HAND_B);
    const float body[ANM_BODY_VALUE_COUNT] = {1.1f, 1.0f, 1.2f, 0.9f, 1.0f, 1.05f, 1.0f};
    ANM_TARGET_POINT at;
    AnimTarget_ComputeAdjustedPoints(&target, &at, &pose_, body);
    ANIM_IK_TRANSFORM hand;
    Anm_GetNamedBoneTransform(&pose_, &hand, 17, nullptr, -1, body);
    // The ball's offset from the hand does not grow with the body.
    EXPECT_NEAR(at.point.x, hand.position.x + 0.8f, 1e-3f);
    EXPECT_NEAR(at.point.y, hand.position.y - 15.8f, 1e-3f);
    EXPECT_NEAR(at.point.z, hand.position.z + 3.7f, 1e-3f);
}

TEST_F(BallTarget, KeyPointsFollowTheRootMotionAndStayBodyIndependent) {
    // The actor walks 300 cm/s; the hold ends with a release at 1 s.
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, 300.0f);
    clip.tokens = {{18, 0.0f, {}}, {21, 1.0f, {}}};
    ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    ANIM_TARGET target;
    Anm_PlayAnimationOnTarget(&target, skeleton_, record.Get(), 0.0f, 1.0f, 0, 0, false);
    const KZVECTOR4 start = AnmPartRecord_Point(target.keys[0], ANM_UNIT_BODY_VALUES);
    const KZVECTOR4 release = AnmPartRecord_Point(target.keys[1], ANM_UNIT_BODY_VALUES);
    EXPECT_NEAR(release.z - start.z, 300.0f, 0.5f);
    // A body twice as large on part 0 travels twice as far.
    float body[ANM_BODY_VALUE_COUNT] = {1, 1, 1, 1, 1, 1, 1};
    body[0] = 2.0f;
    const KZVECTOR4 far = AnmPartRecord_Point(target.keys[1], body);
    const KZVECTOR4 far_start = AnmPartRecord_Point(target.keys[0], body);
    EXPECT_NEAR(far.z - far_start.z, 600.0f, 1.0f);
}

TEST(ContactRecords, ArithmeticOnPartRecords) {
    ANM_PART_RECORD record{};
    record.parts[0] = {10, 0, 0, 0};
    record.parts[1] = {0, 5, 0, 0};
    record.unscaled = {1, 1, 1, 0};
    const float body[ANM_BODY_VALUE_COUNT] = {2, 3, 1, 1, 1, 0.5f, 1};
    const KZVECTOR4 p = AnmPartRecord_Point(record, body);
    EXPECT_FLOAT_EQ(p.x, 11.0f);
    EXPECT_FLOAT_EQ(p.y, 8.5f);
    EXPECT_FLOAT_EQ(p.z, 1.0f);

    AnmPartRecord_Turn(&record, 16384);  // a quarter turn moves x onto -z
    EXPECT_NEAR(record.parts[0].z, -10.0f, 1e-4f);
    EXPECT_NEAR(record.parts[0].x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(record.parts[1].y, 5.0f);

    ANM_CONTACT_RECORD frame;
    AnmContactRecord_Clear(&frame);
    frame.rotation = KZQuat_FromAxisAngle({0, 1, 0, 0}, 1.0f);
    frame.vectors.parts[2] = {3, 4, 5, 0};
    ANM_CONTACT_RECORD self;
    AnmContactRecord_Rebase(&self, frame, frame);
    EXPECT_NEAR(self.rotation.w, 1.0f, 1e-5f);
    EXPECT_NEAR(self.vectors.parts[2].x, 0.0f, 1e-5f);

    ANM_CONTACT_RECORD identity, mixed;
    AnmContactRecord_Clear(&identity);
    AnmContactRecord_Mix(&mixed, identity, frame, 0.5f);
    EXPECT_NEAR(mixed.vectors.parts[2].y, 2.0f, 1e-5f);
    EXPECT_NEAR(mixed.rotation.y, std::sin(0.25f), 1e-4f);
}

TEST_F(BallTarget, BlendsMixEqualHandsAndFreeTheBallWhenTheHandsDisagree) {
    ANIM_TARGET a{}, b{};
    for (ANIM_TARGET* t : {&a, &b}) {
        AnmContactRecord_Clear(&t->relative);
        AnmContactRecord_Clear(&t->second);
        t->time_to_key2 = -FLT_MAX;
    }
    a.hand_start = b.hand_start = ANM_HAND_B;
    a.hand_end = ANM_HAND_B;
    b.hand_end = ANM_HAND_A;
    a.keys[0].unscaled = {0, 100, 0, 0};
    b.keys[0].unscaled = {0, 200, 0, 0};
    a.time_to_key1 = 1.0f;
    b.time_to_key1 = 3.0f;
    ANIM_TARGET out;
    AnimTarget_Blend(&out, &a, &b, &pose_, 0.25f);
    EXPECT_EQ(out.hand_start, ANM_HAND_B);
    EXPECT_EQ(out.hand_end, ANM_HAND_B);
    EXPECT_FLOAT_EQ(out.keys[0].unscaled.y, 125.0f);
    EXPECT_FLOAT_EQ(out.time_to_key1, 1.5f);
    AnimTarget_Blend(&out, &a, &b, &pose_, 0.75f);
    EXPECT_EQ(out.hand_end, ANM_HAND_A);

    b.hand_start = ANM_HAND_NONE;
    AnimTarget_Blend(&out, &a, &b, &pose_, 0.5f);
    EXPECT_EQ(out.hand_start, ANM_HAND_NONE);
    AnimTarget_Blend(&out, &a, &b, &pose_, 0.0f);
    EXPECT_EQ(out.hand_start, ANM_HAND_B);
    EXPECT_FLOAT_EQ(out.keys[0].unscaled.y, 100.0f);
}

TEST_F(BallTarget, APairTakesTheWindowOfTheAnimationThatHasOne) {
    ANM_TEST_RECORD silent = ContactClip(1.0f, {});
    ANM_TEST_RECORD passing = ContactClip(2.0f, {{18, 0.0f, {}}, {21, 0.5f, {}}, {19, 1.5f, {}}});
    ASSERT_NE(silent.Get(), nullptr);
    ASSERT_NE(passing.Get(), nullptr);
    ANIM_TARGET target;
    Anm_PlayPairOnTarget(&target, skeleton_, silent.Get(), 0.2f, 1.0f, passing.Get(), 0.5f, 1.0f, 0.5f, 0, 0);
    EXPECT_EQ(target.hand_start, ANM_HAND_NONE);
    EXPECT_EQ(target.hand_end, ANM_HAND_A);
    // From B first at full weight; A's window then stays unused.
    Anm_PlayPairOnTarget(&target, skeleton_, passing.Get(), 0.2f, 1.0f, silent.Get(), 0.5f, 1.0f, 1.0f, 20, 0);
    EXPECT_EQ(target.hand_start, ANM_HAND_B);
}

}  // namespace
