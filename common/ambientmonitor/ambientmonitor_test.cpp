#include <gtest/gtest.h>

#include <cfloat>

#include "basketball/ai/ai_actor.h"
#include "basketball/highlight/replaycapture_hooks.h"
#include "common/ai/anm_test_records.h"
#include "common/ambientmonitor/ambientmonitor.h"
#include "common/history/history_hooks.h"

namespace {

// Actors without an animator: the monitor reads their animation words as 0.
const AI_ACTOR* Actor(int n) {
    static AI_ACTOR actors[64];
    return &actors[n];
}

class AmbientMonitor : public testing::Test {
protected:
    void SetUp() override {
        AmbientMonitor_Reset();
        History_SetWorldTime(100.0f);
    }
    void TearDown() override {
        AmbientMonitor_Reset();
        History_SetWorldTime(0.0f);
        ReplayCapture_SetAmbientCaptureOn(true);
        GameType_SetOnline(false);
    }
    int CountLive() {
        int live = 0;
        for (int i = 0; i < AMBIENT_RECORD_COUNT; ++i) live += AmbientMonitor_GetTable()[i].InUse != 0;
        return live;
    }
};

TEST_F(AmbientMonitor, SeventeenthStartNeedsAHigherPriority) {
    for (int i = 0; i < AMBIENT_RECORD_COUNT; ++i)
        ASSERT_NE(AmbientMonitor_AmbientStart(2, i, Actor(i + 1), 20 + i, 0, 0, 0), nullptr);
    EXPECT_EQ(AmbientMonitor_AmbientStart(2, 99, Actor(50), 20, 0, 0, 0), nullptr);
    AMBIENT_RECORD* replaced = AmbientMonitor_AmbientStart(2, 99, Actor(50), 21, 0, 0, 0);
    ASSERT_EQ(replaced, &AmbientMonitor_GetTable()[0]);  // the record of priority 20
    EXPECT_EQ(replaced->EventId, 99);
    EXPECT_EQ(replaced->EndTime, AMBIENT_OPEN);
    EXPECT_EQ(replaced->Started[0], 1);
    EXPECT_EQ(AmbientMonitor_GetActorPriority(Actor(1)), 0);
    EXPECT_EQ(AmbientMonitor_GetActorPriority(Actor(50)), 21);
}

TEST_F(AmbientMonitor, ShortPeriodsAreDroppedSilently) {
    struct Case { int kind; float length; bool kept; } cases[] = {
        {2, 0.3f, false}, {2, 0.6f, true}, {5, 1.5f, false}, {5, 2.5f, true},
    };
    for (const Case& c : cases) {
        AmbientMonitor_Reset();
        History_SetWorldTime(100.0f);
        AMBIENT_RECORD* record = AmbientMonitor_AmbientStart(c.kind, 1, Actor(1), 10, 0, 0, 0);
        ASSERT_NE(record, nullptr);
        History_SetWorldTime(100.0f + c.length);
        AmbientMonitor_SignalEnd(c.kind, 1, Actor(1), nullptr);
        EXPECT_EQ(record->InUse != 0, c.kept) << c.kind << " " << c.length;
        EXPECT_EQ(AmbientMonitor_GetReportCount(), 0);
        if (c.kept) {
            EXPECT_FLOAT_EQ(record->EndTime, 100.0f + c.length);
        }
    }
}

TEST_F(AmbientMonitor, StartingAgainReplacesTheOpenPeriod) {
    AMBIENT_RECORD* first = AmbientMonitor_AmbientStart(3, 7, Actor(1), 10, 0, 0, 0);
    AMBIENT_RECORD* second = AmbientMonitor_AmbientStart(3, 7, Actor(1), 10, 0, 0, 0);
    EXPECT_EQ(first, second);  // the first was freed, so its slot is taken again
    EXPECT_EQ(CountLive(), 1);
    AmbientMonitor_AmbientStart(3, 8, Actor(1), 10, 0, 0, 0);
    EXPECT_EQ(CountLive(), 2);
}

TEST_F(AmbientMonitor, NothingIsRecordedWhileCaptureIsOff) {
    ReplayCapture_SetAmbientCaptureOn(false);
    EXPECT_EQ(AmbientMonitor_AmbientStart(1, 1, Actor(1), 10, 0, 0, 0), nullptr);
    AmbientMonitor_AddAmbient(1, 1, Actor(1), 90.0f, 95.0f, 10, 0, 0, 0);
    EXPECT_EQ(CountLive(), 0);
}

TEST_F(AmbientMonitor, AddedPeriodsAreClosedAndNotDuplicated) {
    AmbientMonitor_AddAmbient(4, 2, Actor(1), 90.0f, 95.0f, 10, 3, 5, 1);
    AmbientMonitor_AddAmbient(4, 2, Actor(1), 90.0f, 95.0f, 10, 3, 5, 1);
    ASSERT_EQ(CountLive(), 1);
    const AMBIENT_RECORD& record = AmbientMonitor_GetTable()[0];
    EXPECT_EQ(record.Started[0], 0);
    EXPECT_FLOAT_EQ(record.EndTime, 95.0f);
    // c in bits 1-4, d shifted by 4 kept to 10 bits, e from bit 11.
    EXPECT_EQ(record.PackedBits, static_cast<int32_t>(((3u | (5u << 4) | (1u << 10)) << 1)));
}

TEST_F(AmbientMonitor, ExpireDropsRecordsOlderThanTheWindow) {
    AmbientMonitor_AddAmbient(4, 1, Actor(1), 90.0f, 95.0f, 10, 0, 0, 0);
    AmbientMonitor_AddAmbient(4, 2, Actor(1), 92.0f, 95.0f, 10, 0, 0, 0);
    AmbientMonitor_Expire(12.0f);  // drops starts up to 89
    EXPECT_EQ(CountLive(), 2);
    AmbientMonitor_Expire(11.0f);  // up to 90
    EXPECT_EQ(CountLive(), 1);
    GameType_SetOnline(true);      // online the window is 8 s: up to 93
    AmbientMonitor_Expire(100.0f);
    EXPECT_EQ(CountLive(), 0);
}

TEST_F(AmbientMonitor, SettlingAfterARewind) {
    AmbientMonitor_AddAmbient(4, 1, Actor(1), 90.0f, 99.0f, 10, 0, 0, 0);   // closed, before now
    AmbientMonitor_AddAmbient(4, 2, Actor(1), 90.0f, 105.0f, 10, 0, 0, 0);  // closed, ends after now
    History_SetWorldTime(97.0f);
    AMBIENT_RECORD* kind1 = AmbientMonitor_AmbientStart(1, 3, Actor(2), 10, 0, 0, 0);
    AMBIENT_RECORD* other = AmbientMonitor_AmbientStart(2, 4, Actor(2), 10, 0, 0, 0);
    History_SetWorldTime(100.0f);
    AmbientMonitor_Settle(0);
    EXPECT_TRUE(AmbientMonitor_GetTable()[0].InUse);
    EXPECT_FALSE(AmbientMonitor_GetTable()[1].InUse);
    EXPECT_TRUE(kind1->InUse);  // three seconds old: closed now
    EXPECT_FLOAT_EQ(kind1->EndTime, 100.0f);
    EXPECT_FALSE(other->InUse);
    AmbientMonitor_AmbientStart(1, 5, Actor(3), 10, 0, 0, 0);
    AmbientMonitor_SettleKind(1, 1);
    EXPECT_EQ(CountLive(), 2);  // the open kind-1 record is dropped; the closed one stays
}

TEST(OverlayWipe, InitialValues) {
    OVERLAY_WIPE_REQUEST request = {7, 0.0f, 0.0f, 9, reinterpret_cast<MENUKIT_OVERLAY*>(0x10)};
    EXPECT_EQ(OverlayWipeRequest_Init(&request), &request);
    EXPECT_EQ(request.Sound, 0u);
    EXPECT_FLOAT_EQ(request.Value1, 1.0f);
    EXPECT_EQ(request.CutTime, -FLT_MAX);
    EXPECT_EQ(request.Layer, 3u);
    EXPECT_EQ(request.Overlay, nullptr);
}

}  // namespace

namespace {

ANM_TEST_RECORD AmbientClip(std::vector<ANM_TOKEN_SOURCE> tokens) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, 0.0f);  // one second
    clip.tokens = std::move(tokens);
    return AnmTest_Build(clip);
}

TEST_F(AmbientMonitor, AnimationTokensGiveTheValueAndTheWindowInWorldTime) {
    AMBIENT_RECORD record{};
    ANM_TEST_RECORD clip = AmbientClip({{ANM_TOKEN_AMBIENT, 0.1f, {7, 3}},
                                        {ANM_TOKEN_AMBIENT_WINDOW_START, 0.4f, {}},
                                        {ANM_TOKEN_AMBIENT_WINDOW_END, 0.9f, {}}});
    ASSERT_NE(clip.Get(), nullptr);
    AmbientMonitor_ReadAnimationTokens(&record, clip.Get(), 0.25f);
    EXPECT_EQ(record.Animation, clip.Get());
    EXPECT_EQ(record.TokenValue, 7);
    EXPECT_FLOAT_EQ(record.TokenFloat, 3.0f);
    EXPECT_FLOAT_EQ(record.WindowStart, 100.15f);  // now 100 + 0.4 - 0.25
    EXPECT_FLOAT_EQ(record.WindowEnd, 100.65f);
}

TEST_F(AmbientMonitor, AWindowNeedsAValueAndBothWindowTokens) {
    AMBIENT_RECORD record{};
    ANM_TEST_RECORD zero = AmbientClip({{ANM_TOKEN_AMBIENT, 0.1f, {0, 3}},
                                        {ANM_TOKEN_AMBIENT_WINDOW_START, 0.4f, {}},
                                        {ANM_TOKEN_AMBIENT_WINDOW_END, 0.9f, {}}});
    AmbientMonitor_ReadAnimationTokens(&record, zero.Get(), 0.0f);
    EXPECT_EQ(record.WindowStart, 0.0f);
    EXPECT_EQ(record.WindowEnd, 0.0f);
    ANM_TEST_RECORD half = AmbientClip({{ANM_TOKEN_AMBIENT, 0.1f, {5, 0}}, {ANM_TOKEN_AMBIENT_WINDOW_START, 0.4f, {}}});
    AmbientMonitor_ReadAnimationTokens(&record, half.Get(), 0.0f);
    EXPECT_EQ(record.TokenValue, 5);
    EXPECT_EQ(record.WindowEnd, 0.0f);
    ANM_TEST_RECORD none = AmbientClip({});
    AmbientMonitor_ReadAnimationTokens(&record, none.Get(), 0.0f);
    EXPECT_EQ(record.TokenValue, 0);
    AmbientMonitor_ReadAnimationTokens(&record, nullptr, 0.0f);
    EXPECT_EQ(record.Animation, nullptr);
}

}  // namespace
