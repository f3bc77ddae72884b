#include "basketball/ai/pass_target.h"

#include <gtest/gtest.h>

#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/hur_pass.h"
#include "basketball/ai/pass_record.h"
#include "basketball/ai/pass_testing.h"

namespace {

// Passer 0 at the top of the key, receiver 2 on the wing.
class PassTargetTest : public PassSceneTest {
protected:
    void SetUp() override {
        PassSceneTest::SetUp();
        Place(0, 0.0f, 600.0f);
        Place(2, 500.0f, 900.0f);
        Face(0, 8192);
        Face(2, 0);
    }
};

TEST_F(PassTargetTest, StandingReceiverGetsNoLead) {
    PASS_RECORD record = PassRecord_Zero();
    Pass_SetUp(&record, Player(0), Player(2), 0);
    EXPECT_EQ(record.lead_word, 0);
    // The target stays on his body (the catch spot is at most a step away).
    EXPECT_LE(Hur_FloorDistance(record.target[0], Player(2)->position), 0.25f * 182.88f + 0.01f);
    EXPECT_GE(record.candidate_count, 1);
}

TEST_F(PassTargetTest, DestinationLeadShorterThanTheMarginIsDropped) {
    AI_SetActorDestination(Player(2), {600.0f, 0.0f, 900.0f, 1.0f});  // 100 cm away
    PASS_RECORD record = PassRecord_Zero();
    Pass_SetUp(&record, Player(0), Player(2), PASS_SETUP_PREFER_LEAD);
    EXPECT_EQ(record.lead_word, 0);
    EXPECT_EQ(record.destinationSet, 0);
    AI_SetActorDestination(Player(2), {500.0f, 0.0f, 1200.0f, 1.0f});  // 300 cm away
    record = PassRecord_Zero();
    Pass_SetUp(&record, Player(0), Player(2), PASS_SETUP_PREFER_LEAD);
    EXPECT_EQ(record.lead_word, 1);
    EXPECT_EQ(record.destinationSet, 1);
    EXPECT_NE(record.passFlags & PASS_A_BASKET_LEAD, 0u);
}

TEST_F(PassTargetTest, DeniedReceiverIsNotLedToHisDestination) {
    AI_SetActorDestination(Player(2), {500.0f, 0.0f, 1200.0f, 1.0f});
    MvsStateTypes_Set(Player(2), 6);
    PASS_RECORD record = PassRecord_Zero();
    Pass_SetUp(&record, Player(0), Player(2), PASS_SETUP_PREFER_LEAD);
    EXPECT_EQ(record.lead_word, 0);
    EXPECT_EQ(record.basketLead, 0);
    MvsStateTypes_Set(Player(2), 0);
}

TEST_F(PassTargetTest, ProbingStopsAtTheFirstPositiveScore) {
    // A receiver cutting toward the baseline: a lead pass with a window.
    Place(2, 500.0f, 900.0f, 0.0f, 400.0f);
    PASS_RECORD record = PassRecord_Zero();
    Pass_SetUp(&record, Player(0), Player(2), 0);
    ASSERT_EQ(record.lead_word, 1);
    const float* scores = nullptr;
    const int32_t count = Pass_GetLastProbeScores(&scores);
    ASSERT_GE(count, 1);
    // Nobody defends: the first probe is clean and ends the search.
    EXPECT_GT(scores[0], 0.0f);
    EXPECT_EQ(count, 1);
}

TEST_F(PassTargetTest, ProbingTriesFourPointsWhenEveryLaneIsTaken) {
    // A receiver running across the top of the lane.
    Place(2, -400.0f, 1000.0f, 450.0f, 0.0f);
    // Defenders jogging (too fast to cut the lead) all along his run.
    for (int32_t i = 0; i < 4; ++i) Place(1 + 2 * i, -200.0f + 150.0f * static_cast<float>(i), 980.0f, 0.0f, 200.0f);
    PASS_RECORD record = PassRecord_Zero();
    Pass_SetUp(&record, Player(0), Player(2), 0x4000u);
    const float* scores = nullptr;
    const int32_t count = Pass_GetLastProbeScores(&scores);
    ASSERT_EQ(record.lead_word, 1);
    EXPECT_EQ(count, 4);
    for (int32_t i = 0; i < count; ++i) EXPECT_LE(scores[i], 0.0f) << i;
}

TEST_F(PassTargetTest, ScoreReceiverReturnsTheChosenCandidatesRisk) {
    PASS_RECORD record = PassRecord_Zero();
    const float open = Pass_ScoreReceiver(&record, Player(0), Player(2), 0);
    EXPECT_FLOAT_EQ(open, record.Chosen().risk);
    EXPECT_FLOAT_EQ(open, 0.0f);
    // The scoring entry skips the pressing-defender evaluations.
    EXPECT_NE(record.setUpFlags & 0x4040u, 0u);
    // A defender in the middle of the lane raises the risk.
    Place(1, 250.0f, 750.0f);
    const float guarded = Pass_ScoreReceiver(nullptr, Player(0), Player(2), 0);
    EXPECT_GT(guarded, open);
    EXPECT_EQ(Pass_ScoreReceiver(nullptr, nullptr, Player(2), 0), 0.0f);
}

TEST_F(PassTargetTest, CareerCurveIsFlat) {
    EXPECT_EQ(Pass_GetCareerCurveValue(300.0f, 50.0f), 0.0f);
    EXPECT_EQ(Pass_GetCareerCurveValue(1800.0f, 400.0f), 0.0f);
}

}  // namespace
