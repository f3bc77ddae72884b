#include "basketball/ai/teammate_grade.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "common/ai/ai_calltrace.h"

namespace {

class TeammateGrade : public ::testing::Test {
protected:
    TeammateGrade() {
        TeammateGrade_ResetState();
        AiTrace_Clear();
    }
    ~TeammateGrade() override { TeammateGrade_ResetState(); }
    static TEAMMATE_GRADE_STATE& State() { return *TeammateGrade_GetState(); }
};

TEST_F(TeammateGrade, CreditsStopAtTheFloorButTakeBacksDoNot) {
    State().running[3] = -24.0f;
    TeammateGrade_CreditEvent(3, 41, 0x10, -3.0f, 7);
    EXPECT_FLOAT_EQ(State().running[3], -25.0f);
    EXPECT_FLOAT_EQ(State().tallies[3][41].sum, -3.0f) << "the tally keeps the full value";
    TeammateGrade_TakeBackEvent41(3, 2.0f);
    EXPECT_FLOAT_EQ(State().running[3], -27.0f);
    EXPECT_EQ(AiTrace_CountNamed("Overlay_ShowGradeNotice"), 2) << "the take-back shows its own notice";
    EXPECT_FLOAT_EQ(State().notices[3][1].value, -2.0f);
    EXPECT_EQ(State().notices[3][1].flags, 0x40u);
}

TEST_F(TeammateGrade, ACreditOfZeroOrOutsideTheSlotsChangesNothing) {
    TeammateGrade_CreditEvent(2, 10, 0, 0.0f, 0);
    TeammateGrade_CreditEvent(-1, 10, 0, 1.0f, 0);
    TeammateGrade_CreditEvent(GRADE_SLOT_COUNT, 10, 0, 1.0f, 0);
    EXPECT_FLOAT_EQ(State().running[2], 0.0f);
    EXPECT_EQ(State().tallies[2][10].count, 0);
    EXPECT_EQ(State().ring_count[2], 0);
    EXPECT_EQ(AiTrace_CountNamed("Overlay_ShowGradeNotice"), 0);
    State().slot_count = 10;
    TeammateGrade_CreditEvent(12, 10, 0, 1.0f, 0);
    EXPECT_FLOAT_EQ(State().running[12], 0.0f) << "beyond the active slots";
}

TEST_F(TeammateGrade, TheRingKeepsTheLastFiveCreditsAndTheTallyItsSeenFlag) {
    for (int32_t i = 1; i <= 6; ++i) TeammateGrade_CreditEvent(0, 15, 0, static_cast<float>(i), 80 + i);
    EXPECT_EQ(State().ring_count[0], 5);
    EXPECT_EQ(State().ring_start[0], 1) << "the sixth credit overwrote the oldest";
    EXPECT_FLOAT_EQ(State().ring[0][0].value, 6.0f);
    EXPECT_EQ(State().ring[0][0].reason, 86);
    EXPECT_EQ(State().tallies[0][15].count, 6);
    TeammateGrade_CreditEvent(1, 19, 0, 1.0f, 0);
    ASSERT_EQ(State().tallies[1][19].seen, 1);
    TeammateGrade_TakeBackEvent19(1, 1.0f);
    EXPECT_EQ(State().tallies[1][19].count, 0);
    EXPECT_EQ(State().tallies[1][19].seen, 0) << "the count went from 1 to 0";
    EXPECT_EQ(State().ring_count[1], 1) << "the ring keeps what was credited";
}

TEST_F(TeammateGrade, ASixthRunningNoticeDropsTheOldest) {
    for (int32_t event = 0; event < 5; ++event) TeammateGrade_PushNotice(4, event, 0, 1.0f);
    State().notices[4][2].timer = 0.0f;
    TeammateGrade_PushNotice(4, 20, 0, 1.0f);
    EXPECT_EQ(State().notices[4][2].event, 20) << "the first free entry";
    TeammateGrade_PushNotice(4, 21, 0, 1.0f);
    EXPECT_EQ(State().notices[4][0].event, 1) << "the oldest left";
    EXPECT_EQ(State().notices[4][4].event, 21);
    EXPECT_FLOAT_EQ(State().notices[4][4].timer, 2.0f);
    TeammateGrade_PushNotice(GRADE_SLOT_COUNT, 1, 0, 1.0f);
    EXPECT_EQ(AiTrace_CountNamed("Overlay_ShowGradeNotice"), 7);
}

TEST_F(TeammateGrade, Event41NamesItsSubKindByTheFirstFlag) {
    EXPECT_EQ(TeammateGrade_GetNoticeTextId(41, 0x8 | 0x40), TeammateGrade_GetNoticeTextId(41, 0x8));
    EXPECT_NE(TeammateGrade_GetNoticeTextId(41, 0x8), TeammateGrade_GetNoticeTextId(41, 0x4));
    EXPECT_EQ(TeammateGrade_GetNoticeTextId(41, 0), TeammateGrade_GetNoticeTextId(41, 0x1))
        << "no sub-kind flag: the event's own text";
    EXPECT_NE(TeammateGrade_GetNoticeTextId(40, 0x8), TeammateGrade_GetNoticeTextId(41, 0x8));
}

TEST(TeammateGradeScores, DiminishingReturnsBandsAndFractions) {
    EXPECT_FLOAT_EQ(Rhythm_ApplyDiminishingReturns(0.0f), 75.0f);
    EXPECT_FLOAT_EQ(Rhythm_ApplyDiminishingReturns(10.0f), 83.75f);
    EXPECT_FLOAT_EQ(Rhythm_ApplyDiminishingReturns(100.0f), 75.0f + 5.0f + 7.5f + 32.5f + 0.4f);
    EXPECT_FLOAT_EQ(TeammateGrade_GetFloorScore(), 57.5f);
    EXPECT_FLOAT_EQ(TeammateGrade_GetBandScore(13, 1.0f), 100.0f);
    EXPECT_FLOAT_EQ(TeammateGrade_GetBandScore(1, 0.0f), 57.5f) << "band 1's bound is raised to the floor";
    EXPECT_FLOAT_EQ(TeammateGrade_GetBandScore(6, 0.5f), 75.0f);
    EXPECT_FLOAT_EQ(TeammateGrade_GetBandScore(6, 2.0f), 77.0f) << "clamped to the band";
    EXPECT_FLOAT_EQ(TeammateGrade_GetBandFraction(75.0f), 0.5f);
    EXPECT_FLOAT_EQ(TeammateGrade_GetBandFraction(98.0f), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(TeammateGrade_GetBandFraction(50.0f), 0.0f);
    EXPECT_FLOAT_EQ(TeammateGrade_GetBandFraction(58.75f), 0.5f) << "below 60 the band runs from 57.5";
}

TEST(TeammateGradeScores, TheValueTableGivesEveryCategoryARow) {
    for (int32_t category = 0; category < GRADE_CATEGORY_COUNT; ++category)
        for (int32_t event = 0; event < GRADE_EVENT_COUNT; ++event)
            EXPECT_NE(TeammateGrade_GetEventValue(category, event), 0.0f) << category << " " << event;
    EXPECT_GT(TeammateGrade_GetEventValue(0, 41), 0.0f) << "a voidable credit rewards";
    EXPECT_FLOAT_EQ(TeammateGrade_GetEventValue(5, 0), 0.0f);
    EXPECT_FLOAT_EQ(TeammateGrade_GetEventValue(0, 76), 0.0f);
}

TEST(TeammateGradeJudgements, ABadShotNeedsLivePlayAFieldGoalAndDistance) {
    AI_TEST_SCENE scene(2);
    scene.StartLivePlay();
    GAMEFLOW_FACTS facts{1, 720.0f, 600.0f, 1, {0, 0}, 1.0f / 60.0f};
    GameFlow_SetFacts(facts);
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    const double saved_clock = flow->shot_clock.time;
    const float saved_length = flow->shot_clock_length;
    flow->shot_clock.time = 24.0;
    flow->shot_clock_length = 24.0f;
    EXPECT_FLOAT_EQ(TeammateGrade_GetBadShotValue(0.1f, 1, 500.0f), 0.0f) << "a free throw";
    EXPECT_FLOAT_EQ(TeammateGrade_GetBadShotValue(0.1f, 2, 190.0f), 0.0f) << "too close to be a bad shot";
    EXPECT_FLOAT_EQ(TeammateGrade_GetBadShotValue(0.0f, 2, 500.0f), 1.0f);
    EXPECT_NEAR(TeammateGrade_GetBadShotValue(0.175f, 2, 500.0f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(TeammateGrade_GetBadShotValue(0.36f, 2, 500.0f), 0.0f);
    EXPECT_NEAR(TeammateGrade_GetBadShotValue(0.11665f, 3, 700.0f), 0.5f, 1e-4f);
    GameType_SetGameState(8);
    EXPECT_FLOAT_EQ(TeammateGrade_GetBadShotValue(0.0f, 2, 500.0f), 0.0f) << "outside live play";
    GameType_SetGameState(10);
    if (GameClock_IsShotClockOn()) {
        flow->shot_clock.time = 3.0;
        EXPECT_FLOAT_EQ(TeammateGrade_GetBadShotValue(0.0f, 2, 500.0f), 0.0f) << "the clock forced the shot";
    }
    flow->shot_clock.time = saved_clock;
    flow->shot_clock_length = saved_length;
    GameFlow_ResetFacts();
    scene.EndLivePlay();
}

}  // namespace
