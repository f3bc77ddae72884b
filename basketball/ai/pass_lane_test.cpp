#include "basketball/ai/pass_lane.h"

#include <gtest/gtest.h>

#include "basketball/ai/hur_pass.h"
#include "basketball/ai/pass_lane_timing.h"
#include "basketball/ai/pass_record.h"
#include "basketball/ai/pass_testing.h"

namespace {

class PassLaneTest : public PassSceneTest {
protected:
    void SetUp() override {
        PassSceneTest::SetUp();
        Place(0, 0.0f, 100.0f);
        Place(2, 0.0f, 1000.0f);
        Face(0, 0);
    }
    float Score(float* nearest = nullptr) {
        return PassLane_ScoreInterception(Player(0)->position, Player(2)->position, Player(0), Player(2), nearest);
    }
};

TEST_F(PassLaneTest, UntouchedLaneScoresOne) {
    float nearest = 0.0f;
    EXPECT_FLOAT_EQ(Score(&nearest), 1.0f);
    // Only the parked defenders, behind the passer: the whole lane away.
    EXPECT_GE(nearest, 900.0f);
}

TEST_F(PassLaneTest, DefenderOnTheAxisNearTheCatchPointCostsOneAndThreeQuarters) {
    // 30.48 cm short of the catch point on the lane's axis, there long
    // before the ball: -1 for the approach and -0.75 for the time.
    Place(1, 0.0f, 1000.0f - 30.48f);
    float nearest = 0.0f;
    EXPECT_NEAR(Score(&nearest), 1.0f - 1.0f - 0.75f, 1e-4f);
    EXPECT_LT(nearest, 30.49f);
}

TEST_F(PassLaneTest, EveryCloseOpponentGetsACandidateButTheExcludedOne) {
    Place(1, 100.0f, 200.0f);
    Place(3, -100.0f, 200.0f);
    Place(5, 150.0f, 50.0f);
    Place(7, -150.0f, 50.0f);
    PASS_RECORD record = PassRecord_Zero();
    record.origin = Player(0)->position;
    for (KZVECTOR4& t : record.target) t = Player(2)->position;
    PassLane_EvaluateReceiver(&record, Player(0), Player(2), 0);
    EXPECT_EQ(record.candidate_count, 5);
    EXPECT_EQ(record.candidates[0].defender, nullptr);
    record = PassRecord_Zero();
    record.origin = Player(0)->position;
    for (KZVECTOR4& t : record.target) t = Player(2)->position;
    record.excluded_player = Player(5);
    PassLane_EvaluateReceiver(&record, Player(0), Player(2), 0);
    EXPECT_EQ(record.candidate_count, 4);
    for (int32_t i = 0; i < record.candidate_count; ++i) EXPECT_NE(record.candidates[i].defender, Player(5));
    // The scoring flag skips the pressing defenders.
    record = PassRecord_Zero();
    record.origin = Player(0)->position;
    for (KZVECTOR4& t : record.target) t = Player(2)->position;
    PassLane_EvaluateReceiver(&record, Player(0), Player(2), PASS_EVAL_SKIP_PRESSING);
    EXPECT_EQ(record.candidate_count, 1);
}

TEST_F(PassLaneTest, EntriesStopAtTwenty) {
    PASS_LANE_ANALYSIS analysis;
    LaneAnalysis_Init(&analysis, Player(0)->position, Player(2)->position);
    analysis.passer = Player(0);
    analysis.receiver = Player(2);
    PassLane_BuildEntries(&analysis);
    // Eight others, the five opponents slow enough for a second entry.
    EXPECT_EQ(analysis.entry_count, 13);
    EXPECT_LE(analysis.entry_count, PASS_LANE_MAX_ENTRIES);
}

TEST(PassLaneCrowdTest, EntriesStopAtTwentyInACrowd) {
    // Twenty players on the court: 18 others and their second entries would
    // need 28; the table keeps the first 20.
    AI_TEST_SCENE crowd(20);
    AI_SetOffenseDirection(1);
    for (AI_PLAYER* p : crowd.players) p->velocity = {0, 0, 0, 0};
    PASS_LANE_ANALYSIS analysis;
    LaneAnalysis_Init(&analysis, crowd.players[0]->position, crowd.players[2]->position);
    analysis.passer = crowd.players[0];
    analysis.receiver = crowd.players[2];
    PassLane_BuildEntries(&analysis);
    EXPECT_EQ(analysis.entry_count, PASS_LANE_MAX_ENTRIES);
    for (int32_t i = 0; i < analysis.entry_count; ++i) EXPECT_NE(analysis.entries[i].actor, nullptr);
}

TEST_F(PassLaneTest, LaneCoordinatesPutTheCatchPointOnTheAxis) {
    Place(2, 300.0f, 400.0f);
    PASS_LANE_ANALYSIS analysis;
    LaneAnalysis_Init(&analysis, Player(0)->position, Player(2)->position);
    float x = 0.0f;
    float z = 0.0f;
    analysis.ToLane(Player(2)->position, &x, &z);
    EXPECT_NEAR(x, 0.0f, 0.01f);
    EXPECT_NEAR(z, analysis.length, 0.01f);
    const KZVECTOR4 back = analysis.ToWorld(x, z);
    EXPECT_NEAR(back.x, 300.0f, 0.01f);
    EXPECT_NEAR(back.z, 400.0f, 0.01f);
}

TEST_F(PassLaneTest, StrictShortLanesEndDirectOrBounce) {
    PASS_LANE_ANALYSIS analysis;
    auto kind_for = [&](float length) {
        Place(2, 0.0f, 100.0f + length);
        LaneAnalysis_Init(&analysis, Player(0)->position, Player(2)->position);
        analysis.passer = Player(0);
        analysis.receiver = Player(2);
        analysis.strict_lane = 1;
        PassLane_ChooseKind(&analysis, 0, 0, false, false, false, true);
        return analysis.kind;
    };
    EXPECT_EQ(kind_for(150.0f), 0);
    EXPECT_EQ(kind_for(200.0f), 1);
    // A forcing flag wins over the strict-lane lengths.
    Place(2, 0.0f, 250.0f);
    LaneAnalysis_Init(&analysis, Player(0)->position, Player(2)->position);
    analysis.passer = Player(0);
    analysis.receiver = Player(2);
    analysis.strict_lane = 1;
    analysis.flags = PASS_EVAL_FORCE_HIGH;
    PassLane_ChooseKind(&analysis, 0, 0, false, false, false, true);
    EXPECT_EQ(analysis.kind, 2);
}

}  // namespace
