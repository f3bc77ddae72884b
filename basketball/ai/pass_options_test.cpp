#include "basketball/ai/pass_options.h"

#include <gtest/gtest.h>

#include "basketball/ai/hur_pass.h"
#include "basketball/ai/inbound_setup_services.h"
#include "basketball/ai/pass_predicates.h"
#include "basketball/ai/pass_record.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/ai/pass_testing.h"
#include "basketball/gametypes/gametype_base.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

class PassOptionsTest : public PassSceneTest {
protected:
    PASS_RECORD Record(const KZVECTOR4& from, const KZVECTOR4& to) {
        PASS_RECORD record = PassRecord_Zero();
        record.origin = from;
        for (KZVECTOR4& t : record.target) t = to;
        record.candidate_count = 1;
        record.candidates[0].score = 1.0f;
        return record;
    }
};

TEST_F(PassOptionsTest, InboundSituationCodeIsZero) {
    GameType_StartNormalGame();
    GameType_SetGameState(8);
    Place(0, 0.0f, 0.0f, 0.0f, 500.0f);
    Place(2, 0.0f, 300.0f);
    EXPECT_EQ(PassOption_GetSituationCode(Player(0), Player(2)), 0);
    GameType_DestroyCurrent();
}

TEST_F(PassOptionsTest, LongPassesTakeCodeTwelveOrThirteen) {
    Place(0, 0.0f, -700.0f);
    Place(2, 0.0f, 1200.0f);
    PASS_RECORD across = Record(Player(0)->position, Player(2)->position);
    EXPECT_EQ(PassOutcome_GetDifficultyCode(Player(0), Player(2), &across, 0), 13);
    // Flags that decide shorter passes do not apply beyond 1828.8 cm.
    across.passFlags = 0x10u | 0xc0u;
    EXPECT_EQ(PassOutcome_GetDifficultyCode(Player(0), Player(2), &across, 0x10u), 13);
    Place(0, 0.0f, -200.0f);
    PASS_RECORD half = Record({-700.0f, 0, -200.0f, 1}, {700.0f, 0, 1500.0f, 1});
    EXPECT_EQ(PassOutcome_GetDifficultyCode(Player(0), Player(2), &half, 0), 12);
}

TEST_F(PassOptionsTest, PlainShortPassIsCodeZeroAndAlwaysOnTarget) {
    Place(0, 0.0f, 0.0f);
    Place(2, 0.0f, 400.0f);
    PASS_RECORD record = Record(Player(0)->position, Player(2)->position);
    ASSERT_EQ(PassOutcome_GetDifficultyCode(Player(0), Player(2), &record, 0), 0);
    KZRANDOM random;
    KZRandom_Seed(&random, 3);
    for (int32_t i = 0; i < 100; ++i) {
        PassOutcome_Roll(Player(0), Player(2), &record, 0, &random);
        EXPECT_EQ(record.outcome, 0);
        EXPECT_EQ(record.outcome_amount, 0);
    }
}

TEST_F(PassOptionsTest, HarderCodesMissMoreAndNonzeroOutcomesGetAnAmount) {
    Place(0, 0.0f, -700.0f);
    Place(2, 0.0f, 1200.0f);
    PASS_RECORD record = Record(Player(0)->position, Player(2)->position);
    KZRANDOM random;
    KZRandom_Seed(&random, 5);
    int32_t missed = 0;
    for (int32_t i = 0; i < 2000; ++i) {
        PassOutcome_Roll(Player(0), Player(2), &record, 0, &random);
        ASSERT_EQ(record.difficulty_code, 13);
        if (record.outcome != 0) {
            ++missed;
            EXPECT_GE(record.outcome_amount, 1);
            EXPECT_LE(record.outcome_amount, 4);
        }
    }
    EXPECT_GT(missed, 0);
    EXPECT_LT(missed, 2000);
}

TEST_F(PassOptionsTest, InboundUnderTheBasketSometimesGoesAstray) {
    GameType_StartNormalGame();
    GameType_SetGameState(8);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    Place(0, 300.0f, basket.z - 100.0f);
    Place(2, 0.0f, basket.z - 150.0f);
    PASS_RECORD record = Record(Player(0)->position, Player(2)->position);
    KZRANDOM random;
    KZRandom_Seed(&random, 11);
    auto astray = [&]() {
        int32_t count = 0;
        for (int32_t i = 0; i < 2000; ++i) {
            PassOutcome_Decide(Player(0), Player(2), &record, 0, &random);
            if (record.outcome == 3) {
                ++count;
                EXPECT_GE(record.outcome_amount, 1);
                EXPECT_LE(record.outcome_amount, 4);
            }
        }
        return count;
    };
    const int32_t plain = astray();
    TeamAi_SetPhase3ForTests(true);
    const int32_t phase3 = astray();
    TeamAi_SetPhase3ForTests(false);
    EXPECT_NEAR(phase3 - plain, 200, 60);
    GameType_DestroyCurrent();
}

TEST_F(PassOptionsTest, OutcomeCurvesNarrowWithSkill) {
    float g0 = 0, h0 = 0, e0 = 0, g1 = 0, h1 = 0, e1 = 0;
    PassOutcome_GetCurves(2, 0.25f, 900.0f, &g0, &h0, &e0);
    PassOutcome_GetCurves(2, 0.75f, 900.0f, &g1, &h1, &e1);
    EXPECT_GT(g0 + h0 + e0, g1 + h1 + e1);
    PassOutcome_GetCurves(0, 0.25f, 900.0f, &g0, &h0, &e0);
    EXPECT_EQ(g0 + h0 + e0, 0.0f);
    EXPECT_EQ(PassOutcome_GetScoreCurve(2, -1.0f), 1.0f);
    EXPECT_GT(PassOutcome_GetScoreCurve(8, -1.0f), 1.0f);
}

TEST_F(PassOptionsTest, CatchSpotWithEveryMovedPointOutOfBoundsStaysOnTheReceiver) {
    Place(0, 0.0f, 0.0f);
    Place(2, 5000.0f, 0.0f);
    PASS_RECORD record = Record(Player(0)->position, Player(2)->position);
    KZVECTOR4 spot{};
    PassOption_ChooseCatchSpot(&spot, &record, Player(0), Player(2));
    EXPECT_FLOAT_EQ(spot.x, 5000.0f);
    EXPECT_FLOAT_EQ(spot.z, 0.0f);
    EXPECT_EQ(record.catch_row, 1);
    EXPECT_EQ(record.catch_column, 1);
}

TEST_F(PassOptionsTest, CatchSpotStepsAwayFromAPressingDefender) {
    Place(0, 0.0f, 0.0f);
    Place(2, 0.0f, 500.0f);
    Place(1, 0.0f, 600.0f);  // right behind the receiver, away from the passer
    PASS_RECORD record = Record(Player(0)->position, Player(2)->position);
    KZVECTOR4 spot{};
    PassOption_ChooseCatchSpot(&spot, &record, Player(0), Player(2));
    EXPECT_LT(spot.z, 500.0f);
}

TEST_F(PassOptionsTest, ReceiverLeavingAndDeepBackcourt) {
    Place(0, 0.0f, 0.0f);
    Place(2, 0.0f, 400.0f, 0.0f, 150.0f);
    EXPECT_TRUE(PassOption_IsReceiverLeaving(Player(0), Player(2)));
    Place(2, 0.0f, 400.0f, 0.0f, -150.0f);
    EXPECT_FALSE(PassOption_IsReceiverLeaving(Player(0), Player(2)));
    Place(2, 0.0f, 400.0f, 0.0f, 90.0f);
    EXPECT_FALSE(PassOption_IsReceiverLeaving(Player(0), Player(2)));
    // The outlet receiver test demands a depth no court position has.
    EXPECT_FALSE(PassOption_IsOutletReceiver(Player(0), Player(2)));
}

TEST_F(PassOptionsTest, PassingSkillBlendsTwoRatings) {
    const float skill = Hur_GetPassingSkill(Player(0));
    EXPECT_GE(skill, 0.0f);
    EXPECT_LE(skill, 1.0f);
}

TEST_F(PassOptionsTest, RiskyPassContextNeedsLiveBallAGoodPasserAndAFairMargin) {
    Place(0, 0.0f, 300.0f);
    Place(2, 0.0f, 600.0f);
    AI_PLAYER_FACTS facts = AiPlayerFacts_Make(Player(0), nullptr, 0);
    facts.Attributes[15] = 80.0f;
    AiPlayerFacts_Set(facts);
    GameFlow_GetState()->shot_clock_length = 24.0f;
    // Outside live play never.
    EXPECT_FALSE(Hur_IsRiskyPassContext(Player(0), Player(2)));
    GameType_StartNormalGame();
    GameType_SetGameState(10);
    GameFlow_SetFacts({2, 720.0f, 300.0f, 1, {0, 0}, 1.0f / 60.0f});
    EXPECT_TRUE(Hur_IsRiskyPassContext(Player(0), Player(2)));
    // The final 59 s of period 4: down by 6 no, down by 5 yes.
    GameFlow_SetFacts({4, 720.0f, 59.0f, 1, {-6, 6}, 1.0f / 60.0f});
    EXPECT_FALSE(Hur_IsRiskyPassContext(Player(0), Player(2)));
    GameFlow_SetFacts({4, 720.0f, 59.0f, 1, {-5, 5}, 1.0f / 60.0f});
    EXPECT_TRUE(Hur_IsRiskyPassContext(Player(0), Player(2)));
    // A 0.74 passer never passes it.
    facts.Attributes[15] = 74.0f;
    AiPlayerFacts_Set(facts);
    EXPECT_FALSE(Hur_IsRiskyPassContext(Player(0), Player(2)));
    AiPlayerFacts_Clear();
    GameType_DestroyCurrent();
}

TEST_F(PassOptionsTest, RiskNeedsAnOpenOptionAndARiskyLane) {
    GameType_StartNormalGame();
    GameType_SetGameState(10);
    GameFlow_SetFacts({2, 720.0f, 300.0f, 1, {0, 0}, 1.0f / 60.0f});
    GameFlow_GetState()->shot_clock_length = 24.0f;
    AI_PLAYER_FACTS facts = AiPlayerFacts_Make(Player(0), nullptr, 0);
    facts.Attributes[15] = 90.0f;
    AiPlayerFacts_Set(facts);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    Place(0, 0.0f, basket.z - 700.0f);
    Place(2, 100.0f, basket.z - 300.0f);
    PASS_RECORD record = Record(Player(0)->position, Player(2)->position);
    record.candidates[0].risk = 0.6f;
    KZRANDOM random;
    KZRandom_Seed(&random, 2);
    // Without an open finish, drive lane or cut nothing is worth the risk.
    for (int32_t i = 0; i < 20; ++i) EXPECT_FALSE(PassOption_IsRiskAllowed(Player(0), Player(2), &record, &random));
    record.passFlags |= 0x10000u;
    int32_t allowed = 0;
    for (int32_t i = 0; i < 1000; ++i) allowed += PassOption_IsRiskAllowed(Player(0), Player(2), &record, &random) ? 1 : 0;
    EXPECT_NEAR(allowed, 500, 80);
    // A safe lane is no risky pass.
    record.candidates[0].risk = 0.2f;
    EXPECT_FALSE(PassOption_IsRiskAllowed(Player(0), Player(2), &record, &random));
    AiPlayerFacts_Clear();
    GameType_DestroyCurrent();
}

TEST_F(PassOptionsTest, InitialRecordMapsTheSetUpFlags) {
    Place(2, 100.0f, 200.0f);
    PASS_RECORD record = PassRecord_Zero();
    Hur_InitPassRecord(&record, Player(0), Player(2), 0x2000u | 0x100u | 0x800u | 0x20000u | 0x8000u);
    EXPECT_EQ(record.passFlags, 0x200u | 0x20u | 0x80000u | 0x4000000u | 0x1000004u);
    EXPECT_EQ(record.candidate_count, 1);
    EXPECT_FLOAT_EQ(record.turn_weight, 1.0f);
    EXPECT_FLOAT_EQ(record.target[2].x, 100.0f);
}

}  // namespace
