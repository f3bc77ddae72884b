#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/frontend/credits.h"
#include "common/kzui/kzuievents.h"
#include "common/module/standin.h"

namespace {

// A credits resource as its handler sees it: the line count, then the lines.
std::vector<uint8_t> MakeCreditsResource(const std::vector<CREDITS_ENTRY>& lines) {
    const int32_t count = static_cast<int32_t>(lines.size());
    std::vector<uint8_t> bytes(sizeof count + lines.size() * sizeof(CREDITS_ENTRY));
    std::memcpy(bytes.data(), &count, sizeof count);
    if (!lines.empty()) std::memcpy(bytes.data() + sizeof count, lines.data(), lines.size() * sizeof(CREDITS_ENTRY));
    return bytes;
}

class CreditsRun : public ::testing::Test {
protected:
    CreditsRun() {
        StandIn_ResetCounts();
        resource = MakeCreditsResource({{0x1, CREDITS_HEADING, 0},
                                        {0x2, CREDITS_HEADING, 0},
                                        {0x3, 2, 0},
                                        {0, CREDITS_GAP, 0},
                                        {0x4, 4, 0},
                                        {0x5, 9, 0}});
        Credits_RegisterResource(resource.data());
    }
    ~CreditsRun() override {
        Credits_Stop();
        Credits_RegisterResource(nullptr);
        *Credits_GetRoll() = {};
    }
    // Runs the roll through its title card into scrolling.
    static void RunToScrolling() {
        Credits_Update(0.3f);   // starting -> fading in
        Credits_Update(3.5f);   // fading in -> title (0.5 s beyond) -> fading out
        Credits_Update(3.5f);   // fading out -> scrolling
    }
    std::vector<uint8_t> resource;
};

TEST_F(CreditsRun, WithoutAResourceTheRollIsDoneAtOnce) {
    Credits_RegisterResource(nullptr);
    Credits_Start();
    EXPECT_TRUE(Credits_IsDone());
}

TEST_F(CreditsRun, StartPushesTheMusicAndStopPopsIt) {
    Credits_Start();
    EXPECT_EQ(Credits_GetState(), CREDITS_STARTING);
    EXPECT_EQ(StandIn_GetCallCount("Music_PushContext"), 1);
    for (int style = 0; style < 4; ++style) EXPECT_EQ(Credits_GetStyleHash(style), CREDITS_DEFAULT_STYLE);
    Credits_Stop();
    EXPECT_EQ(Credits_GetState(), CREDITS_OFF);
    EXPECT_EQ(StandIn_GetCallCount("Music_PopContext"), 1);
}

TEST_F(CreditsRun, ALongFirstFrameOnlyLeavesTheStartingState) {
    Credits_Start();
    Credits_Update(3.5f);
    EXPECT_EQ(Credits_GetState(), CREDITS_FADING_IN);
    EXPECT_FLOAT_EQ(Credits_GetElapsed(), 0.0f);
}

TEST_F(CreditsRun, NothingMovesOnAZeroOrNegativeFrame) {
    Credits_Start();
    Credits_Update(0.0f);
    Credits_Update(-1.0f);
    EXPECT_EQ(Credits_GetState(), CREDITS_STARTING);
    EXPECT_FLOAT_EQ(Credits_GetElapsed(), 0.0f);
}

TEST_F(CreditsRun, TitleFadesInWithASmoothStepAndHoldsOneUpdate) {
    Credits_Start();
    Credits_Update(0.3f);
    Credits_Update(1.5f);
    EXPECT_EQ(Credits_GetState(), CREDITS_FADING_IN);
    EXPECT_FLOAT_EQ(Credits_GetRoll()->alpha, 0.5f);  // (3 - 2c) c^2 at c = 0.5
    EXPECT_TRUE(Credits_IsShowingTitle());
    EXPECT_FLOAT_EQ(Credits_GetStartY(), 400.0f);
    Credits_Update(2.0f);  // 0.5 s beyond the fade goes to the title at once
    EXPECT_EQ(Credits_GetState(), CREDITS_FADING_OUT);
    Credits_Update(0.75f);
    EXPECT_NEAR(Credits_GetRoll()->alpha, 1.0f - (3.0f - 0.5f) * 0.0625f, 1e-6f);
}

TEST_F(CreditsRun, ScrollingStartsPastTheTitleLinesAndEndsWithTheEvent) {
    Credits_Start();
    RunToScrolling();
    ASSERT_EQ(Credits_GetState(), CREDITS_SCROLLING);
    EXPECT_EQ(Credits_GetCurrentLine(), 2);  // the two leading title lines
    EXPECT_FLOAT_EQ(Credits_GetStartY(), 1100.0f);
    Credits_SetScrollSpeed(2.0f);
    Credits_Update(0.5f);
    EXPECT_FLOAT_EQ(Credits_GetRoll()->scroll, -60.0f);
    EXPECT_EQ(Credits_GetState(), CREDITS_SCROLLING);

    const int32_t events = KZUI_GetSentEventCount();
    Credits_SetCurrentLine(6);
    Credits_Update(0.1f);
    EXPECT_EQ(Credits_GetState(), CREDITS_FINISHED);
    EXPECT_EQ(KZUI_GetSentEventCount(), events + 1);
    EXPECT_EQ(KZUI_GetLastSentEvent().element_name, 0u);
    EXPECT_EQ(KZUI_GetLastSentEvent().event_hash, CREDITS_FINISHED_EVENT);
}

TEST_F(CreditsRun, AcknowledgeOnlyEndsAFinishedRoll) {
    Credits_Start();
    for (int32_t state : {CREDITS_STARTING, CREDITS_FADING_IN, CREDITS_TITLE, CREDITS_FADING_OUT, CREDITS_SCROLLING}) {
        Credits_GetRoll()->mode = state;
        Credits_Acknowledge();
        EXPECT_EQ(Credits_GetState(), state);
    }
    Credits_GetRoll()->mode = CREDITS_FINISHED;
    Credits_Acknowledge();
    EXPECT_TRUE(Credits_IsDone());
}

TEST_F(CreditsRun, LineHeightsFollowTheLineKinds) {
    Credits_Start();
    Credits_SetStyleHeight(1, 40.0f);
    Credits_SetStyleHeight(2, 30.0f);
    Credits_SetStyleHeight(4, 24.0f);
    EXPECT_FLOAT_EQ(Credits_GetLineHeight(0), 40.0f);
    EXPECT_FLOAT_EQ(Credits_GetLineHeight(2), 29.0f);  // kind 2 sits one unit tighter
    EXPECT_FLOAT_EQ(Credits_GetLineHeight(3), 15.0f);
    EXPECT_FLOAT_EQ(Credits_GetLineHeight(4), 24.0f);
    EXPECT_FLOAT_EQ(Credits_GetLineHeight(5), 0.0f);   // an unknown kind
    EXPECT_FLOAT_EQ(Credits_GetLineHeight(6), 0.0f);   // past the end
}

}  // namespace
