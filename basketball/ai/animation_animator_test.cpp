#include "basketball/ai/animation_animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/anm_world.h"
#include "common/ai/anm_test_records.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A clip of `seconds` at 30 fps whose root runs along z at `speed`.
ANM_CLIP_SOURCE Clip(float seconds, float speed, std::vector<ANM_TOKEN_SOURCE> tokens = {}, bool looping = false) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(static_cast<int>(seconds * 30.0f + 0.5f) + 1, speed);
    clip.tokens = std::move(tokens);
    clip.looping = looping;
    return clip;
}

// Records every event as "name:kind@local time".
struct RECORDER : ANIMATION_EVENT_SUBSCRIBER {
    RECORDER(ANIMATION_ANIMATOR* animator, std::string name) : animator(animator), name(std::move(name)) {}
    void Note(const char* kind, const ANIMATION_EVENT* event) {
        std::string entry = name + ":" + kind;
        if (event->token) entry += std::to_string(event->token->type);
        log.push_back(entry);
        times.push_back(animator->primary.time);
    }
    void AnimationStarted(const ANIMATION_EVENT* e) override { Note("start", e); }
    void AnimationOver(const ANIMATION_EVENT* e) override {
        Note("over", e);
        if (on_over) on_over(e);
    }
    void AnimationLooped(const ANIMATION_EVENT* e) override { Note("loop", e); }
    void AnimTokenHit(const ANIMATION_EVENT* e) override {
        Note("token", e);
        if (on_token) on_token(e);
    }
    void DualAnimTokenHit(const ANIMATION_EVENT* e) override { Note("dual", e); }
    int Count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : log) n += e == entry;
        return n;
    }
    ANIMATION_ANIMATOR* animator;
    std::string name;
    std::vector<std::string> log;
    std::vector<float> times;
    std::function<void(const ANIMATION_EVENT*)> on_over, on_token;
};

struct AnimatorTest : ::testing::Test {
    ANIMATION_ACTOR actor;
    ANIMATION_ANIMATOR* animator = actor.animator;
    RECORDER recorder{actor.animator, "r"};
    AnimatorTest() { animator->events.AddSubscriber(&recorder); }
    ~AnimatorTest() override { animator->events.RemoveSubscriber(&recorder); }
    void Frame(float dt) {
        AnimActor_Update(&actor, dt);
        AnimActor_EndFrame(&actor);
    }
};

TEST_F(AnimatorTest, NonLoopingAnimationEndsEarlyOnceNoTokenHoldsItsEnd) {
    ANM_TEST_RECORD clip = AnmTest_Build(Clip(2.0f, 0.0f));
    AnimActor_SetAnimation(&actor, clip.Get(), 1.8f, 1.0f);
    Frame(0.05f);  // 1.8 -> 1.85: 0.2 s were still left
    EXPECT_EQ(recorder.Count("r:over"), 0);
    recorder.log.clear(), recorder.times.clear();
    Frame(0.01f);
    ASSERT_GE(recorder.Count("r:over"), 1);
    EXPECT_FLOAT_EQ(recorder.times[0], 1.85f);
}

TEST_F(AnimatorTest, TokenHoldingTheEndDefersTheEarlyEnd) {
    // Type 5 does not carry the "does not hold the end" flag; type 17 does.
    ANM_TEST_RECORD held = AnmTest_Build(Clip(2.0f, 0.0f, {{5, 1.93f, {}}}));
    ANM_TEST_RECORD not_held = AnmTest_Build(Clip(2.0f, 0.0f, {{17, 1.93f, {}}}));
    AnimActor_SetAnimation(&actor, held.Get(), 1.85f, 1.0f);
    Frame(0.05f);
    EXPECT_EQ(recorder.Count("r:over"), 0);
    EXPECT_EQ(recorder.Count("r:token5"), 0);
    Frame(0.05f);  // 1.9 -> 1.95 passes the token at 1.93
    EXPECT_EQ(recorder.Count("r:token5"), 1);
    EXPECT_EQ(recorder.Count("r:over"), 0);
    Frame(0.01f);  // nothing holds the end any more
    EXPECT_GE(recorder.Count("r:over"), 1);

    recorder.log.clear();
    AnimActor_SetAnimation(&actor, not_held.Get(), 1.85f, 1.0f);
    Frame(0.01f);
    EXPECT_GE(recorder.Count("r:over"), 1);
}

TEST_F(AnimatorTest, RateZeroHasNoBoundaryAndStillCompletesTheFrame) {
    ANM_TEST_RECORD clip = AnmTest_Build(Clip(1.0f, 0.0f, {{5, 0.5f, {}}}));
    AnimActor_SetAnimation(&actor, clip.Get(), 0.5f, 0.0f);
    for (int i = 0; i < 5; ++i) Frame(0.5f);
    EXPECT_EQ(recorder.Count("r:over"), 0);
    EXPECT_EQ(recorder.Count("r:token5"), 0);
    EXPECT_FLOAT_EQ(animator->primary.time, 0.5f);
    EXPECT_DOUBLE_EQ(animator->frame_start, 2.5);
}

TEST_F(AnimatorTest, EleventhZeroStepReplaysThePrimaryFromTheStart) {
    ANM_TEST_RECORD clip = AnmTest_Build(Clip(1.0f, 0.0f));
    AnimActor_SetAnimation(&actor, clip.Get(), 1.0f, 1.0f);
    recorder.log.clear();
    Frame(kFrame);
    // Nobody handles the end: ten zero steps are tolerated, the eleventh
    // restarts the animation, which then takes the frame's time.
    EXPECT_EQ(recorder.Count("r:over"), 11);
    EXPECT_EQ(recorder.Count("r:start"), 1);
    EXPECT_EQ(animator->primary.animation, clip.Get());
    EXPECT_NEAR(animator->primary.time, kFrame, 1e-6f);
    EXPECT_TRUE(animator->flags & ANIMATOR_BLENDING);
}

TEST_F(AnimatorTest, FrameEndingExactlyAtTheEndReportsItNextFrame) {
    // A token at the very end holds the end until it is passed.
    ANM_TEST_RECORD clip = AnmTest_Build(Clip(2.0f, 0.0f, {{5, 2.0f, {}}}));
    AnimActor_SetAnimation(&actor, clip.Get(), 1.5f, 1.0f);
    Frame(0.5f);
    EXPECT_EQ(recorder.Count("r:over"), 0);
    EXPECT_EQ(recorder.Count("r:token5"), 1);
    EXPECT_FLOAT_EQ(animator->primary.time, 2.0f);
    recorder.on_over = [&](const ANIMATION_EVENT*) { AnimActor_SetAnimation(&actor, clip.Get(), 0.0f, 1.0f); };
    recorder.times.clear();
    Frame(kFrame);
    ASSERT_EQ(recorder.Count("r:over"), 1);
    EXPECT_FLOAT_EQ(recorder.times[0], 2.0f);
}

TEST(AnimatorBlend, AutomaticBlendTimeFollowsThePoseDistance) {
    EXPECT_FLOAT_EQ(Anm_AutomaticBlendTime(0.0f, false), 0.18f);
    EXPECT_NEAR(Anm_AutomaticBlendTime(0.6f, false), 0.29f, 1e-6f);
    EXPECT_FLOAT_EQ(Anm_AutomaticBlendTime(1.2f, false), 0.4f);
    EXPECT_FLOAT_EQ(Anm_AutomaticBlendTime(10.0f, false), 0.4f);
    EXPECT_FLOAT_EQ(Anm_AutomaticBlendTime(1.2f, true), 0.25f);
    EXPECT_FLOAT_EQ(Anm_AutomaticBlendTime(-3.0f, true), 0.18f);
}

TEST(AnimatedActor, DirectionsAddWithoutWrapAndPlacementSignExtends) {
    ANIMATION_ACTOR actor;
    actor.direction = 0x7fff;
    AnimActor_MoveBy(&actor, {0, 0, 0, 0}, 2);
    EXPECT_EQ(actor.direction, 0x8001);
    actor.direction = 0x7fff;
    AnimActor_ApplyRootMotion(&actor, {{0, 0, 0, 0}, 2, kFrame});
    EXPECT_EQ(actor.direction, 0x8001);
    AnimActor_PlaceAt(&actor, {1, 2, 3, 1}, 0x8001);
    EXPECT_EQ(actor.direction, -32767);
    EXPECT_TRUE(actor.flags & ANIMATION_ACTOR_PLACED);
}

TEST(AnimatedActor, TurnRateIsTheSignedSixteenBitDifference) {
    ANIMATION_ACTOR actor;
    AnimActor_PlaceAt(&actor, {0, 0, 0, 1}, -1);  // stored -1
    AnimActor_EndFrame(&actor);
    actor.direction = static_cast<uint16_t>(actor.direction + 2);  // root motion stores 0..65535: 1
    actor.frame_time = 0.5f;
    AnimActor_UpdateVelocity(&actor);
    EXPECT_FLOAT_EQ(actor.turn_rate, 4.0f);
    // Below a millisecond nothing changes.
    ANIMATION_ACTOR quick;
    quick.frame_time = 0.0009f;
    quick.position.x = 10.0f;
    AnimActor_UpdateVelocity(&quick);
    EXPECT_FLOAT_EQ(quick.velocity.x, 0.0f);
    EXPECT_FALSE(quick.flags & ANIMATION_ACTOR_VELOCITY_VALID);
}

TEST(AnimatedActor, ResetControlsKeepsLockedControls) {
    ANIMATION_ACTOR actor;
    actor.controls.x_scale = 3.0f;
    actor.flags |= ANIMATION_ACTOR_CONTROLS_LOCKED;
    AnimActor_ResetControls(&actor);
    EXPECT_FLOAT_EQ(actor.controls.x_scale, 3.0f);
    actor.flags = 0;
    AnimActor_ResetControls(&actor);
    EXPECT_FLOAT_EQ(actor.controls.x_scale, 1.0f);
    EXPECT_EQ(actor.controls.hop_start, INFINITY);
}

TEST_F(AnimatorTest, LoopMovesTheActorByItsRootMotion) {
    ANM_TEST_RECORD loop = AnmTest_Build(Clip(1.0f, 300.0f, {}, true));
    AnimActor_PlaceAt(&actor, {100, 0, 50, 1}, 16384);  // facing +x
    AnimActor_SetAnimation(&actor, loop.Get(), 0.0f, 1.0f);
    for (int i = 0; i < 60; ++i) Frame(kFrame);
    EXPECT_NEAR(actor.position.x, 400.0f, 0.125f);
    EXPECT_NEAR(actor.position.z, 50.0f, 0.125f);
    EXPECT_NEAR(actor.speed, 300.0f, 0.5f);
    Frame(kFrame);
    EXPECT_EQ(recorder.Count("r:loop"), 1);
    EXPECT_NEAR(actor.position.x, 405.0f, 0.125f);
}

TEST_F(AnimatorTest, SecondaryLayerMixesRootMotionByItsWeight) {
    ANM_TEST_RECORD fast = AnmTest_Build(Clip(1.0f, 300.0f, {}, true));
    ANM_TEST_RECORD slow = AnmTest_Build(Clip(1.0f, 100.0f, {}, true));
    AnimActor_BlendToMix(&actor, fast.Get(), slow.Get(), 0.0f, 0.0f, 1.0f, 1.0f, 0, 0.5f);
    animator->CancelBlend();
    for (int i = 0; i < 30; ++i) Frame(kFrame);
    EXPECT_NEAR(actor.position.z, 100.0f, 0.1f);
}

TEST_F(AnimatorTest, RootMotionBlendModeThreeChangesSpeedOverTheBlend) {
    ANM_TEST_RECORD fast = AnmTest_Build(Clip(1.0f, 300.0f, {}, true));
    ANM_TEST_RECORD slow = AnmTest_Build(Clip(1.0f, 100.0f, {}, true));
    AnimActor_SetAnimation(&actor, fast.Get(), 0.0f, 1.0f);
    Frame(kFrame);
    AnimActor_PlayAnimation(&actor, slow.Get(), 0.0f, 0.5f, 1.0f, 0, false, 3, nullptr);
    std::vector<float> speeds;
    for (int i = 0; i < 40; ++i) {
        const float z = actor.position.z;
        Frame(kFrame);
        speeds.push_back((actor.position.z - z) / kFrame);
    }
    EXPECT_GT(speeds.front(), 250.0f);
    EXPECT_NEAR(speeds.back(), 100.0f, 1.0f);
    for (size_t i = 1; i < speeds.size(); ++i) EXPECT_LE(speeds[i], speeds[i - 1] + 0.5f) << i;
    // Mode 0: the new motion alone from the first frame.
    AnimActor_PlayAnimation(&actor, fast.Get(), 0.0f, 0.5f, 1.0f, 0, false, 0, nullptr);
    const float z = actor.position.z;
    Frame(kFrame);
    EXPECT_NEAR((actor.position.z - z) / kFrame, 300.0f, 1.0f);
}

TEST_F(AnimatorTest, PlayAppliesTheTurnOnlyWhenAsked) {
    ANM_TEST_RECORD clip = AnmTest_Build(Clip(1.0f, 0.0f));
    AnimActor_PlayAnimation(&actor, clip.Get(), 0.0f, 0.2f, 1.0f, 4000, false, 0, nullptr);
    EXPECT_EQ(actor.direction, 0);
    AnimActor_PlayAnimation(&actor, clip.Get(), 0.0f, 0.2f, 1.0f, 4000, true, 0, nullptr);
    EXPECT_EQ(actor.direction, 4000);
    // Playing during a blend freezes its source.
    EXPECT_EQ(animator->blend_source_frozen, 1);
}

// ---------------------------------------------------------------------------
// Events

TEST(AnimationEvents, OrderedDeliveryToEverySubscriberOnce) {
    ANIMATION_ACTOR actor;
    std::vector<std::string> shared;
    RECORDER a(actor.animator, "A"), b(actor.animator, "B");
    actor.animator->events.AddSubscriber(&a);
    actor.animator->events.AddSubscriber(&b);
    const ANM_TOKEN token{5, 0, 0.0f};
    a.on_over = [&](const ANIMATION_EVENT*) {
        AnmEvents_Raise(&actor.animator->events, {ANIMATION_EVENT_TOKEN_HIT, nullptr, nullptr, &token});
    };
    RECORDER late(actor.animator, "L");
    b.on_over = [&](const ANIMATION_EVENT*) { actor.animator->events.AddSubscriber(&late); };
    AnmEvents_Raise(&actor.animator->events, {ANIMATION_EVENT_OVER, nullptr, nullptr, nullptr});
    EXPECT_EQ(a.log, (std::vector<std::string>{"A:over", "A:token5"}));
    EXPECT_EQ(b.log, (std::vector<std::string>{"B:over", "B:token5"}));
    // Subscribed while the end was delivered: misses it, gets the token.
    EXPECT_EQ(late.log, (std::vector<std::string>{"L:token5"}));
    actor.animator->events.RemoveSubscriber(&a);
    actor.animator->events.RemoveSubscriber(&b);
    actor.animator->events.RemoveSubscriber(&late);
}

TEST_F(AnimatorTest, TokenAtZeroCountsOnlyRightAfterAStart) {
    ANM_TEST_RECORD clip = AnmTest_Build(Clip(1.0f, 0.0f, {{5, 0.0f, {}}, {7, 0.1f, {}}}));
    AnimActor_SetAnimation(&actor, clip.Get(), 0.0f, 1.0f);
    Frame(0.1f);
    EXPECT_EQ(recorder.Count("r:token5"), 1);
    EXPECT_EQ(recorder.Count("r:token7"), 1) << "a token at t1 belongs to this step";
    recorder.log.clear();
    AnimActor_SetAnimation(&actor, clip.Get(), 0.0f, 1.0f);
    animator->flags &= static_cast<uint8_t>(~ANIMATOR_JUST_STARTED);
    Frame(0.05f);
    EXPECT_EQ(recorder.Count("r:token5"), 0);
}

TEST_F(AnimatorTest, StoppingTokenCutsTheStep) {
    // Type 13 stops the step; type 5 does not.
    ANM_TEST_RECORD clip = AnmTest_Build(Clip(1.0f, 300.0f, {{13, 0.3f, {}}, {5, 0.35f, {}}}));
    AnimActor_SetAnimation(&actor, clip.Get(), 0.25f, 1.0f);
    recorder.log.clear(), recorder.times.clear();
    Frame(0.15f);
    ASSERT_EQ(recorder.log, (std::vector<std::string>{"r:token13", "r:token5"}));
    EXPECT_FLOAT_EQ(recorder.times[0], 0.3f);
    EXPECT_FLOAT_EQ(recorder.times[1], 0.4f);
    EXPECT_NEAR(actor.position.z, 45.0f, 0.05f);
}

TEST_F(AnimatorTest, ReceiverStartingAnAnimationDropsTheStepsLaterTokens) {
    ANM_TEST_RECORD clip = AnmTest_Build(Clip(1.0f, 0.0f, {{5, 0.1f, {}}, {7, 0.2f, {}}}));
    ANM_TEST_RECORD other = AnmTest_Build(Clip(1.0f, 0.0f));
    AnimActor_SetAnimation(&actor, clip.Get(), 0.05f, 1.0f);
    recorder.on_token = [&](const ANIMATION_EVENT*) { AnimActor_SetAnimation(&actor, other.Get(), 0.0f, 1.0f); };
    recorder.log.clear();
    Frame(0.2f);
    EXPECT_EQ(recorder.Count("r:token5"), 1);
    EXPECT_EQ(recorder.Count("r:token7"), 0);
    EXPECT_EQ(animator->primary.animation, other.Get());
}

TEST_F(AnimatorTest, MoreThanSixtyFourTokensInAStepAreAllDelivered) {
    std::vector<ANM_TOKEN_SOURCE> tokens;
    for (int i = 0; i < 100; ++i) tokens.push_back({5, 0.001f * (i + 1), {}});
    ANM_TEST_RECORD clip = AnmTest_Build(Clip(1.0f, 0.0f, tokens));
    AnimActor_SetAnimation(&actor, clip.Get(), 0.0f, 1.0f);
    Frame(0.5f);
    EXPECT_EQ(recorder.Count("r:token5"), 100);
}

// Deletes the actor it listens to when the animation ends.
struct DESTROYER : ANIMATION_EVENT_SUBSCRIBER {
    ANIMATION_ACTOR* actor = nullptr;
    int over = 0;
    void AnimationOver(const ANIMATION_EVENT*) override {
        ++over;
        ANIMATION_ACTOR* doomed = actor;
        actor = nullptr;
        if (doomed) {
            doomed->animator->events.RemoveSubscriber(this);
            delete doomed;
        }
    }
};

TEST(AnimationWorld, ActorDestroyedByAReceiverMidStepIsSafe) {
    ANM_TEST_RECORD clip = AnmTest_Build(Clip(0.5f, 300.0f, {{5, 0.45f, {}}, {7, 0.5f, {}}}));
    const int before = AnimWorld_GetActorCount();
    DESTROYER destroyer;
    destroyer.actor = new ANIMATION_ACTOR;
    destroyer.actor->animator->events.AddSubscriber(&destroyer);
    AnimActor_SetAnimation(destroyer.actor, clip.Get(), 0.4f, 1.0f);
    ANIMATION_ACTOR bystander;
    AnimActor_SetAnimation(&bystander, clip.Get(), 0.0f, 1.0f);
    // The end comes inside this frame: the receiver deletes the actor while
    // its animator is stepping; the frame finishes for everyone else.
    AnimWorld_UpdateActors(0.2f);
    EXPECT_EQ(destroyer.over, 1);
    EXPECT_EQ(AnimWorld_GetActorCount(), before + 1);
    EXPECT_NEAR(bystander.position.z, 60.0f, 0.1f);
}

TEST(AnimationWorld, WorldFrameAdvancesEveryAnimatedActor) {
    ANM_TEST_RECORD loop = AnmTest_Build(Clip(1.0f, 300.0f, {}, true));
    const int before = AnimWorld_GetActorCount();
    {
        ANIMATION_ACTOR a, b;
        EXPECT_EQ(AnimWorld_GetActorCount(), before + 2);
        AnimActor_SetAnimation(&a, loop.Get(), 0.0f, 1.0f);
        AnimActor_SetAnimation(&b, loop.Get(), 0.0f, 0.5f);
        for (int i = 0; i < 6; ++i) {
            AnimWorld_EndFrame();
            AnimWorld_UpdateActors(0.1f);
        }
        EXPECT_NEAR(a.position.z, 180.0f, 0.1f);
        EXPECT_NEAR(b.position.z, 90.0f, 0.1f);
    }
    EXPECT_EQ(AnimWorld_GetActorCount(), before);
}

TEST(AnimatorPlayVariants, AlignedPlaysTurnTheActorByTheAnimationsHeading) {
    // The root faces a quarter turn at 1 s, half that at 0.5 s.
    ANM_CLIP_SOURCE turning = AnmTest_RootClip(31, 0.0f);
    for (int k = 0; k < 31; ++k) turning.root[k].angle = 16384 * k / 30;
    ANM_TEST_RECORD turn = AnmTest_Build(turning);
    ANM_TEST_RECORD straight = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
    ASSERT_NE(turn.Get(), nullptr);
    const int32_t half = Anm_GetRootDirectionAtTime(turn.Get(), 0.5f);
    ASSERT_NEAR(half, 8192, 2);

    ANIMATION_ACTOR actor;
    AnimActor_PlayAlignedSimple(&actor, turn.Get(), 0.5f, 1.0f, 100);
    EXPECT_EQ(actor.direction, 100 + half);
    EXPECT_EQ(actor.animator->primary.animation, turn.Get());

    // Mixed half and half with a straight animation: half the heading.
    ANIMATION_ACTOR mixed;
    AnimActor_PlayMixAlignedSimple(&mixed, turn.Get(), straight.Get(), 0.5f, 0.2f, 1.0f, 1.0f, 0, 0.5f);
    EXPECT_EQ(mixed.direction, static_cast<int32_t>(std::round(half * 0.5f)));
    // Without the root among the mixed bones the primary's heading alone counts.
    ANIMATION_ACTOR upper;
    AnimActor_PlayMixAligned(&upper, turn.Get(), straight.Get(), 0.5f, 0.2f, ANIMATOR_AUTOMATIC_BLEND, 1.0f, 1.0f, 0,
                             false, 0.5f, 0, ~1ull, nullptr);
    EXPECT_EQ(upper.direction, half) << "a heading of its own turns the actor even without apply-turn";

    // The plain variants pass the turn through as given.
    ANIMATION_ACTOR plain;
    AnimActor_PlayMix(&plain, turn.Get(), nullptr, 0.5f, 0.0f, ANIMATOR_AUTOMATIC_BLEND, 1.0f, 1.0f, 300, true, 0.0f,
                      0, ~0ull, nullptr);
    EXPECT_EQ(plain.direction, 300);
    AnimActor_BlendToAnimationMode3(&plain, straight.Get(), 0.0f, 1.0f, 0);
    EXPECT_EQ(plain.animator->root_blend_mode, 3);
}

}  // namespace
