#include "basketball/ai/bhv_contact.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SlowDown, WalkingPlayerWithoutTheBallNeverStops) {
    SLOWDOWN_CANDIDATE candidates[SLOWDOWN_MAX_CANDIDATES];
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t turn = -1; turn <= 1; ++turn)
            EXPECT_EQ(SlowDown_FindCandidates(2, turn, side, false, false, candidates), 0);
}

TEST(SlowDown, RunningStopWithoutTheBallChoosesAmongSix) {
    SLOWDOWN_CANDIDATE candidates[SLOWDOWN_MAX_CANDIDATES];
    ASSERT_EQ(SlowDown_FindCandidates(4, 0, 1, false, false, candidates), 6);
    EXPECT_EQ(candidates[0].animation, 0xB454882Au);
    EXPECT_EQ(candidates[1].animation, 0xF89F1D27u);
    EXPECT_EQ(candidates[1].mirrored, 1);
}

TEST(SlowDown, WalkingStopWithTheBallUsesTheDribbleMask) {
    SLOWDOWN_CANDIDATE candidates[SLOWDOWN_MAX_CANDIDATES];
    ASSERT_EQ(SlowDown_FindCandidates(1, 0, 0, true, false, candidates), 1);
    EXPECT_EQ(candidates[0].animation, 0xF446F00Bu);
    // Dribble flag 2 asks for mask 4: only the mirrored animation fits.
    ASSERT_EQ(SlowDown_FindCandidates(1, 0, 0, true, true, candidates), 1);
    EXPECT_EQ(candidates[0].animation, 0x0E49CD68u);
}

TEST(SlowDown, RunningRateStaysWithinItsBand) {
    EXPECT_FLOAT_EQ(SlowDown_GetRunningRate(500.0f, 200.0f), 1.25f);
    EXPECT_FLOAT_EQ(SlowDown_GetRunningRate(100.0f, 200.0f), 0.75f);
    EXPECT_FLOAT_EQ(SlowDown_GetRunningRate(220.0f, 200.0f), 1.1f);
    EXPECT_FLOAT_EQ(SlowDown_GetRunningRate(220.0f, 0.0f), 1.0f);
    const float speeds[7] = {400, 380, 350, 320, 300, 250, 200};
    EXPECT_EQ(SlowDown_ChooseStartIndex(330.0f, speeds), 3);
    EXPECT_EQ(SlowDown_ChooseStartIndex(1000.0f, speeds), 0);
}

struct ContactRollLog {
    int32_t kinds[4];
    float chances[4];
    int32_t count;
    int32_t call_kind;  // the kind whose roll succeeds (0: none)
    float draw;
};

bool ContactTestRoll(int32_t kind, float chance, void* context) {
    ContactRollLog* log = static_cast<ContactRollLog*>(context);
    log->kinds[log->count] = kind;
    log->chances[log->count++] = chance;
    return kind == log->call_kind;
}

float ContactTestDraw(void* context) { return static_cast<ContactRollLog*>(context)->draw; }

class ChargeRuling : public ::testing::Test {
protected:
    int32_t Rule() {
        log = ContactRollLog{};
        log.call_kind = call_kind;
        log.draw = draw;
        return Contact_RuleChargeOrBlockFacts(facts, CHARGE_RULING_ROLLS{ContactTestRoll, ContactTestDraw, &log});
    }

    CHARGE_RULING_FACTS facts;
    ContactRollLog log{};
    int32_t call_kind = 0;
    float draw = 0.5f;
};

TEST_F(ChargeRuling, NeedsALastingSectorContactUnlessForced) {
    facts.sector_contact = true;
    facts.frames_in_contact = 1;
    EXPECT_EQ(Rule(), CONTACT_NONE);
    facts.frames_in_contact = 2;
    EXPECT_EQ(Rule(), CONTACT_NO_FOUL);
    facts.sector_contact = false;
    facts.forced = true;
    EXPECT_NE(Rule(), CONTACT_NONE);
}

TEST_F(ChargeRuling, RecentRulingOrOffLineApproachIsNoFoul) {
    facts.forced = true;
    facts.ruled_recently = true;
    EXPECT_EQ(Rule(), CONTACT_NO_FOUL);
    EXPECT_EQ(log.count, 0);
}

TEST_F(ChargeRuling, SetDefenderRollsTheChargeFirst) {
    facts.strength = 1.0f;
    facts.set_time = 0.3f;
    facts.offensive_curve = 0.5f;
    facts.blocking_curve = 0.8f;
    call_kind = 1;
    EXPECT_EQ(Rule(), CONTACT_OFFENSIVE_FOUL);
    ASSERT_EQ(log.count, 1);
    EXPECT_FLOAT_EQ(log.chances[0], 0.5f * 1.1f);
    // Set 0.3 s: 5 s = 1.5 > 1, so no blocking roll follows the charge roll.
    call_kind = 2;
    EXPECT_EQ(Rule(), CONTACT_NO_FOUL);
    EXPECT_EQ(log.count, 1);
}

TEST_F(ChargeRuling, MovingDefenderCanOnlyBlock) {
    facts.strength = 1.0f;
    facts.set_time = -0.2f;
    facts.offensive_curve = 0.5f;
    facts.blocking_curve = 0.4f;
    call_kind = 2;
    EXPECT_EQ(Rule(), CONTACT_BLOCKING_FOUL);
    ASSERT_EQ(log.count, 1);
    EXPECT_EQ(log.kinds[0], 2);
    EXPECT_FLOAT_EQ(log.chances[0], 0.4f);
}

TEST_F(ChargeRuling, ForcedWithEqualChancesAndNoCallGivesTheNoFoulResult) {
    facts.forced = true;
    facts.strength = 1.0f;
    facts.set_time = 0.1f;  // 5 s = 0.5: both may be called
    facts.offensive_curve = 0.5f;
    // k = 1 - 0.5 x 0.5 = 0.75; J = 0.75 x blocking; C = 0.25.
    facts.blocking_curve = 0.25f / 0.75f;
    facts.no_foul_result = CONTACT_NO_FOUL;
    EXPECT_EQ(Rule(), CONTACT_NO_FOUL);
    EXPECT_EQ(log.count, 2);
    EXPECT_NEAR(log.chances[0], log.chances[1], 1e-6f);
    facts.blocking_curve = 0.1f;
    EXPECT_EQ(Rule(), CONTACT_OFFENSIVE_FOUL);
    facts.blocking_curve = 0.9f;
    EXPECT_EQ(Rule(), CONTACT_BLOCKING_FOUL);
}

TEST_F(ChargeRuling, HardNoFoulSoftensByTheClosingSpeed) {
    facts.strength = 1.0f;
    facts.set_time = -0.5f;
    facts.no_foul_result = CONTACT_NO_FOUL_HARD;
    facts.closing_curve = 0.3f;
    draw = 0.5f;
    EXPECT_EQ(Rule(), CONTACT_NO_FOUL);
    draw = 0.2f;
    EXPECT_EQ(Rule(), CONTACT_NO_FOUL_HARD);
}

TEST(Flop, KindAndHardContact) {
    EXPECT_EQ(Flop_ChooseKind(true, false, false), 1);
    EXPECT_EQ(Flop_ChooseKind(false, true, true), 1);
    EXPECT_EQ(Flop_ChooseKind(false, true, false), 2);
    EXPECT_TRUE(Flop_IsHardContact(0.3f, true, 1, false));
    EXPECT_FALSE(Flop_IsHardContact(0.3f, false, 1, false));
    EXPECT_TRUE(Flop_IsHardContact(0.0f, false, 4, false));
    EXPECT_FALSE(Flop_IsHardContact(0.0f, false, 4, true));
}

TEST(Flop, ChargeFormByBallState) {
    EXPECT_TRUE(Charge_IsStoppingForm(1, true));
    EXPECT_TRUE(Charge_IsStoppingForm(5, false));
    EXPECT_TRUE(Charge_IsStoppingForm(3, false));
    EXPECT_FALSE(Charge_IsStoppingForm(3, true));
    EXPECT_FALSE(Charge_IsStoppingForm(7, false));
}

TEST(OffballCharge, EntryNeedsBothBetterOrAMuchBetterFacing) {
    const float distances[4] = {50.0f, 40.0f, 100.0f, 10.0f};
    const int32_t facings[4] = {5000, 6000, 2000, 1900};
    // 0 wins first; 1 is nearer but faces worse; 2 faces 15 degrees better; 3 beats 2 on both.
    EXPECT_EQ(OffballCharge_ChooseEntry(distances, facings, 3), 2);
    EXPECT_EQ(OffballCharge_ChooseEntry(distances, facings, 4), 3);
    const float far[1] = {1.0e6f};
    const int32_t back[1] = {65535};
    EXPECT_EQ(OffballCharge_ChooseEntry(far, back, 1), 0);
    EXPECT_EQ(OffballCharge_ChooseEntry(distances, facings, 0), -1);
    EXPECT_FLOAT_EQ(OffballCharge_GetCallDelay(2), 1.0f);
    EXPECT_FLOAT_EQ(OffballCharge_GetCallDelay(10), 0.0f);
}

TEST(TipJump, FlightReachesTheTipOnTheWayUp) {
    const TIP_JUMP_FLIGHT reachable = TipJump_ComputeFlight(80.0f, 60.0f);
    EXPECT_NEAR(reachable.launch_speed, 980.0f * std::sqrt(160.0f / 980.0f), 1e-3f);
    const float t = reachable.flight_time;
    EXPECT_NEAR(reachable.launch_speed * t - 490.0f * t * t, 60.0f, 1e-2f);
    EXPECT_LT(t, reachable.launch_speed / 980.0f);
    const TIP_JUMP_FLIGHT out_of_reach = TipJump_ComputeFlight(50.0f, 60.0f);
    EXPECT_NEAR(out_of_reach.flight_time, 2.0f * std::sqrt(100.0f / 980.0f), 1e-5f);
    EXPECT_FLOAT_EQ(TipJump_GetRate(0.5f, 0.25f), 2.0f);
    EXPECT_FLOAT_EQ(TipJump_GetRate(0.0f, 0.0f), 1.0f);
}

}  // namespace
