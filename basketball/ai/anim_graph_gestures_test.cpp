#include "basketball/ai/anim_graph_gestures.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_state.h"
#include "common/ai/anm_test_records.h"

namespace {

constexpr float kGestureFrame = 1.0f / 60.0f;

TEST(AnimGraphGestures, ATapAtWalkingPaceLastsAMoment) {
    ANIM_GRAPH_GESTURE g;
    AnimGraph_TrackStickGesture(&g, 1, 0.1f, 0, 0.0f, kGestureFrame, false);
    AnimGraph_TrackStickGesture(&g, 1, 0.5f, 0, 0.1f, kGestureFrame, false);
    EXPECT_EQ(g.state, ANIM_GESTURE_TAP);
    AnimGraph_TrackStickGesture(&g, 1, 0.5f, 0, 0.15f, kGestureFrame, false);
    EXPECT_EQ(g.state, ANIM_GESTURE_TAP);
    AnimGraph_TrackStickGesture(&g, 1, 0.5f, 0, 0.19f, kGestureFrame, false);
    EXPECT_EQ(g.state, ANIM_GESTURE_NONE) << "over after 0.085 s";
    ANIM_GRAPH_GESTURE pushed;
    AnimGraph_TrackStickGesture(&pushed, 1, 0.1f, 0, 0.0f, kGestureFrame, false);
    AnimGraph_TrackStickGesture(&pushed, 1, 0.7f, 0, 0.1f, kGestureFrame, false);
    EXPECT_EQ(pushed.state, ANIM_GESTURE_NONE) << "a full push is no tap";
}

TEST(AnimGraphGestures, LettingGoOfAPushedStickIsARelease) {
    ANIM_GRAPH_GESTURE g;
    AnimGraph_TrackStickGesture(&g, 4, 0.9f, 0, 0.0f, kGestureFrame, false);
    AnimGraph_TrackStickGesture(&g, 4, 0.2f, 0, 0.02f, kGestureFrame, false);
    EXPECT_EQ(g.state, ANIM_GESTURE_RELEASE);
    AnimGraph_TrackStickGesture(&g, 4, 0.7f, 0, 0.04f, kGestureFrame, false);
    EXPECT_EQ(g.state, ANIM_GESTURE_NONE) << "pushed again";
}

TEST(AnimGraphGestures, AFastSweepOfAPushedStickIsASpinUntilItSlows) {
    ANIM_GRAPH_GESTURE g;
    AnimGraph_TrackStickGesture(&g, 4, 0.9f, 0, 0.0f, kGestureFrame, false);
    AnimGraph_TrackStickGesture(&g, 4, 0.9f, 2000, kGestureFrame, kGestureFrame, false);  // 120000 a second
    ASSERT_EQ(g.state, ANIM_GESTURE_SPIN);
    EXPECT_EQ(g.accumulatedTurn, 2000);
    AnimGraph_TrackStickGesture(&g, 4, 0.9f, 4000, 2 * kGestureFrame, kGestureFrame, false);
    EXPECT_EQ(g.state, ANIM_GESTURE_SPIN);
    EXPECT_EQ(g.accumulatedTurn, 4000);
    AnimGraph_TrackStickGesture(&g, 4, 0.9f, 4050, 3 * kGestureFrame, kGestureFrame, false);  // 3000 a second
    EXPECT_EQ(g.state, ANIM_GESTURE_NONE) << "too slow to keep spinning";
    ANIM_GRAPH_GESTURE slow;
    AnimGraph_TrackStickGesture(&slow, 4, 0.9f, 0, 0.0f, kGestureFrame, false);
    AnimGraph_TrackStickGesture(&slow, 4, 0.9f, 1000, kGestureFrame, kGestureFrame, false);  // 60000 a second
    EXPECT_EQ(slow.state, ANIM_GESTURE_NONE);
}

TEST(AnimGraphGestures, BlendWeightsByValueAndAngle) {
    EXPECT_FLOAT_EQ(AnimGraph_GetBlendWeightByValue(0.2f, 0.6f, 0.4f), 0.5f);
    EXPECT_FLOAT_EQ(AnimGraph_GetBlendWeightByValue(0.2f, 0.6f, 0.9f), 1.0f);
    EXPECT_FLOAT_EQ(AnimGraph_GetBlendWeightByAngle(0, 8192, 2048, false), 0.25f);
    EXPECT_FLOAT_EQ(AnimGraph_GetBlendWeightByAngle(0, 8192, -2048, true), 0.25f) << "a mirrored walk negates the angle";
    EXPECT_FLOAT_EQ(AnimGraph_GetBlendWeightByAngle(0, 8192, -2048, false), 0.0f);
}

TEST(AnimGraphGestures, TheAlignWindowFollowsTheLastMarker) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, 0.0f);
    clip.tokens.push_back({83, 0.2f, {}});
    clip.tokens.push_back({82, 0.6f, {}});
    const ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    EXPECT_FALSE(AnimGraph_GetAlignWindowState(record.Get(), 0.1f)) << "before any marker in a marked clip";
    EXPECT_FALSE(AnimGraph_GetAlignWindowState(record.Get(), 0.3f));
    EXPECT_TRUE(AnimGraph_GetAlignWindowState(record.Get(), 0.6f));
    const ANM_TEST_RECORD plain = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
    EXPECT_TRUE(AnimGraph_GetAlignWindowState(plain.Get(), 0.3f));
}

TEST(AnimGraphGestures, AWindowEntersItsTargetAtTheFrameAndHeadingItCarries) {
    const ANM_TEST_RECORD target = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
    ASSERT_NE(target.Get(), nullptr);
    const uint8_t window[2] = {30, static_cast<uint8_t>(-10)};
    const uint32_t word = 6u << 8;  // six frames of blend
    ANIM_GRAPH_WINDOW_ENTRY entry = AnimGraph_GetWindowEntry(window, word, 0, target.Get(), 0, 1000, 400);
    EXPECT_EQ(entry.mirrored, 0);
    EXPECT_FLOAT_EQ(entry.start, 0.5f);
    EXPECT_FLOAT_EQ(entry.blend, 0.1f);
    EXPECT_EQ(entry.heading, static_cast<int32_t>(-10 * 258.01575f) + 600);
    entry = AnimGraph_GetWindowEntry(window, word, 1, target.Get(), 1, 1000, 400);
    EXPECT_EQ(entry.mirrored, 0) << "a mirror-toggling transition out of a mirrored node";
    EXPECT_EQ(entry.heading, static_cast<int32_t>(10 * 258.01575f) + 600) << "the offset turns the other way";
    const uint8_t late[2] = {250, 0};
    EXPECT_FLOAT_EQ(AnimGraph_GetWindowEntry(late, 0, 0, target.Get(), 0, 0, 0).start, target.Get()->duration)
        << "never past the clip";
}

float AnimGraphGesturesDrawHigh() { return 0.99f; }
float AnimGraphGesturesDrawLow() { return 0.0f; }

TEST(AnimGraphGestures, SpecialCandidatesBeatPlainOnesAndMustBeTheStates) {
    const ANIM_GRAPH_CANDIDATE_VIEW entries[] = {
        {0x1, 0, 0},  // plain
        {0x1, 2, 0},  // another state's special: refused
        {0x3, 0, 0},  // plain, flags not matching under mask 0x2
        {0x1, 3, 1},  // the state's own special
        {0x1, 0, 0},  // plain after a special: ignored
    };
    EXPECT_EQ(AnimGraph_PickCandidate(entries, 5, 0x2, 0x0, false, AnimGraphGesturesDrawLow), 3);
    EXPECT_EQ(AnimGraph_PickCandidate(entries, 3, 0x2, 0x0, false, AnimGraphGesturesDrawHigh), 0)
        << "no own special: the first plain one stays with high draws";
    EXPECT_EQ(AnimGraph_PickCandidate(entries, 2, 0x2, 0x0, true, AnimGraphGesturesDrawLow), 1)
        << "specials ignored: a later plain one replaces on a low draw";
    EXPECT_EQ(AnimGraph_PickCandidate(entries, 5, 0x2, 0x2, false, AnimGraphGesturesDrawLow), 2);
    EXPECT_EQ(AnimGraph_PickCandidate(entries, 0, 0, 0, false, AnimGraphGesturesDrawLow), -1);
}

TEST(AnimGraphGestures, TurningTowardIsLimitedByTheRate) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    player->direction = 0;
    player->motion_data->steering_direction = 0;
    EXPECT_EQ(AnimGraph_TurnToward(player, 10000, 16384.0f, 0.25f), 4096);
    EXPECT_EQ(player->direction & 0xffff, 4096);
    EXPECT_EQ(player->motion_data->steering_direction, 4096u);
    EXPECT_EQ(AnimGraph_TurnToward(player, -100, 16384.0f, 0.25f), -100) << "a small turn is taken whole";
}

TEST(AnimGraphGestures, MoveCodesMapToMoveTypes) {
    const int32_t expected[25] = {-1, 0, 1, 2, 3, 4, 5, 6, 12, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, -1};
    for (int32_t code = 0; code < 25; ++code) EXPECT_EQ(AnimGraph_GetMoveTypeOfCode(code), expected[code]) << code;
}

}  // namespace
