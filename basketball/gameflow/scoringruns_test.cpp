#include "basketball/gameflow/scoringruns.h"

#include <gtest/gtest.h>

namespace {

class ScoringRuns : public testing::Test {
protected:
    ScoringRuns() { ScoringRun_Reset(); }
    ~ScoringRuns() override { ScoringRun_Reset(); }
};

TEST_F(ScoringRuns, ARunCountsThePointsTheOpponentAllowedWithin) {
    ScoringRun_AddPoints(0, 2);
    ScoringRun_AddPoints(1, 2);
    for (int i = 0; i < 4; ++i) ScoringRun_AddPoints(0, 2);
    const int32_t* home = ScoringRun_GetSide(0)->counts;
    EXPECT_EQ(home[0], 8);
    EXPECT_EQ(home[1], 8);
    EXPECT_EQ(home[2], 10);
    EXPECT_EQ(home[9], 10);
    int32_t count = -1, allowed = -1;
    float seconds = -1.0f;
    EXPECT_EQ(ScoringRun_FindBest8(0, &count, &allowed, &seconds), 10);
    EXPECT_EQ(allowed, 2);
    EXPECT_EQ(ScoringRun_FindBest8(1, &count, &allowed, &seconds), 0);
    EXPECT_EQ(ScoringRun_GetCurrent(0, &count, &seconds), 8);
    EXPECT_EQ(ScoringRun_GetCurrent(1, &count, &seconds), 0);
}

TEST_F(ScoringRuns, ARunNeedsEightMoreThanItAllowed) {
    SCORING_RUN_SIDE* home = ScoringRun_GetSide(0);
    for (int32_t& count : home->counts) count = 7;
    int32_t count = 0, allowed = 0;
    float seconds = 0.0f;
    EXPECT_EQ(ScoringRun_FindBest8(0, &count, &allowed, &seconds), 0);
    home->counts[0] = 8;
    home->seconds[0] = 31.0f;
    EXPECT_EQ(ScoringRun_FindBest8(0, &count, &allowed, &seconds), 8);
    EXPECT_EQ(allowed, 0);
    EXPECT_EQ(seconds, 31.0f);
}

TEST_F(ScoringRuns, EqualRunsLeaveTheAwaySideLeading) {
    int32_t side = -1, count = -1, allowed = -1;
    float seconds = -1.0f;
    ScoringRun_FindLeading(&side, &count, &allowed, &seconds);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(count, 0);
    ScoringRun_GetSide(0)->counts[0] = 9;
    ScoringRun_GetSide(1)->counts[0] = 9;
    ScoringRun_FindLeading(&side, &count, &allowed, &seconds);
    EXPECT_EQ(side, 1);
    ScoringRun_GetSide(0)->counts[0] = 10;
    ScoringRun_FindLeading(&side, &count, &allowed, &seconds);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(count, 10);
}

TEST_F(ScoringRuns, DurationsRunOnlyWhileARunGoes) {
    ScoringRun_AddPoints(1, 3);
    ScoringRun_AdvanceDurations(1.5f);
    EXPECT_EQ(ScoringRun_GetSide(1)->seconds[0], 1.5f);
    EXPECT_EQ(ScoringRun_GetSide(0)->seconds[0], 0.0f);
    ScoringRun_AddPoints(0, 2);  // breaks away runs that allowed under 2
    ScoringRun_AdvanceDurations(1.0f);
    EXPECT_EQ(ScoringRun_GetSide(1)->counts[0], 0);
    EXPECT_EQ(ScoringRun_GetSide(1)->counts[2], 3);
    EXPECT_EQ(ScoringRun_GetSide(1)->seconds[0], 0.0f);
}

}  // namespace
