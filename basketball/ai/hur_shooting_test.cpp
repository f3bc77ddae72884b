#include "basketball/ai/hur_shooting.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/hur_shooting_services.h"
#include "basketball/gameflow/gameclock.h"

namespace {

// A shooter (home, attacking +z) and a defender, with the shooting ratings
// close 0.9, mid-range 0.6 and three-point 0.8 in the plain attributes.
class HurShooting : public ::testing::Test {
protected:
    HurShooting() : scene_(2), saved_offense_direction_(AI_GetOffenseDirection()) {
        AI_SetOffenseDirection(1);
        SetRating(shooter(), 6, 0.9f);
        SetRating(shooter(), 8, 0.6f);
        SetRating(shooter(), 10, 0.8f);
        SetRating(shooter(), 5, 0.3f);
        SetRating(shooter(), 7, 0.2f);
        SetRating(shooter(), 9, 0.1f);
        SetRating(defender(), 25, 0.6f);
        SetRating(defender(), 28, 0.6f);
    }
    ~HurShooting() override {
        Mvs_SetShotVariantForTests(0);
        TeamAi_ClearPlayAssignmentsForTests();
        AI_SetOffenseDirection(saved_offense_direction_);
    }

    static void SetRating(AI_PLAYER* player, int32_t attribute, float value) {
        player->attribute_cache[attribute] = value;
        player->base_attribute_cache[attribute] = value;
    }
    AI_PLAYER* shooter() { return scene_.players[0]; }
    AI_PLAYER* defender() { return scene_.players[1]; }
    // A point on the long axis `distance` short of the shooter's basket.
    KZVECTOR4 OnAxis(float distance) {
        const KZVECTOR4 basket = AI_GetTeamBasketPosition(shooter());
        return KZVECTOR4{0.0f, 0.0f, basket.z - distance, 1.0f};
    }

    AI_TEST_SCENE scene_;
    int saved_offense_direction_;
};

TEST_F(HurShooting, RawSkillBlendsAcrossTheDistanceZones) {
    struct CASE {
        float distance;
        float skill;
    };
    const CASE cases[] = {
        {100.0f, 0.9f},     // at the rim: the close rating
        {250.0f, 0.9f},     // short range shares the close rating
        {650.0f, 0.6981f},  // mid-range blending into three-point
        {760.0f, 0.8f},     // pure three-point
        {850.0f, 0.615f},   // falling toward half by the deep zone
        {1000.0f, 0.27397f}, // deep: half the three-point rating falling to 0
        {1500.0f, 0.0f},
        {3000.0f, 0.0f},
    };
    for (const CASE& c : cases)
        EXPECT_NEAR(Hur_GetShootingSkillForDistance(c.distance, shooter(), true, 0.5f), c.skill, 1e-4f) << c.distance;
}

TEST_F(HurShooting, ShotVariantReadsTheFirstRatingOfEachPair) {
    Mvs_SetShotVariantForTests(1);
    EXPECT_NEAR(Hur_GetShootingSkillForDistance(100.0f, shooter(), true, 0.5f), 0.3f, 1e-6f);
    EXPECT_NEAR(Hur_GetShootingSkillForDistance(571.5f, shooter(), true, 0.5f), 0.2f, 1e-6f);
    EXPECT_NEAR(Hur_GetShootingSkillForDistance(760.0f, shooter(), true, 0.5f), 0.1f, 1e-6f);
}

TEST_F(HurShooting, CookedSkillReadsTheAuthoredPercentages) {
    EXPECT_NEAR(Hur_GetShootingSkillForDistance(100.0f, shooter(), false, 0.5f), 0.74f, 1e-6f);
    EXPECT_NEAR(Hur_GetShootingSkillForDistance(100.0f, shooter(), false, 0.0f), 0.80f, 1e-6f);
    // The alias is the same curve.
    EXPECT_EQ(Hur_GetPassTimingForDistance(650.0f, shooter(), true, 0.5f),
              Hur_GetShootingSkillForDistance(650.0f, shooter(), true, 0.5f));
}

TEST(HurShotPercent, RowsBlendByDifficultyAndRating) {
    EXPECT_EQ(Hur_GetShotPercentForRating(0, 0.9f, 0.5f), 74);
    EXPECT_EQ(Hur_GetShotPercentForRating(0, 0.6f, 0.5f), 60);   // between the 0.5 and 0.7 points
    EXPECT_EQ(Hur_GetShotPercentForRating(3, 0.9f, 0.25f), 44);  // between the easy and normal rows
    EXPECT_EQ(Hur_GetShotPercentForRating(3, 0.9f, 0.8f), 40);  // between the normal and hard rows
    EXPECT_EQ(Hur_GetShotPercentForRating(0, 0.2f, 0.5f), 55);   // held at the lowest point
    EXPECT_EQ(Hur_GetShotPercentForRating(0, 0.9f, 3.0f), 68);   // held at the hardest row
    EXPECT_EQ(Hur_GetShotPercentForRating(7, 0.9f, 0.5f), 0);
    EXPECT_EQ(Hur_GetShotPercentForRating(-1, 0.9f, 0.5f), 0);
    // Every zone's make chance falls from the rim outward at any rating.
    for (int32_t zone = 1; zone < HUR_SHOT_ZONE_COUNT; ++zone)
        EXPECT_LE(Hur_GetShotPercentForRating(zone, 0.8f, 0.5f), Hur_GetShotPercentForRating(zone - 1, 0.8f, 0.5f));
}

TEST_F(HurShooting, ShotRatingByFamilyAndBand) {
    SetRating(shooter(), 29, 0.41f);
    SetRating(shooter(), 30, 0.42f);
    SetRating(shooter(), 0, 0.43f);
    SetRating(shooter(), 1, 0.44f);
    SetRating(shooter(), 2, 0.45f);
    SetRating(shooter(), 3, 0.46f);
    EXPECT_FLOAT_EQ(Hur_GetShotRatingForBand(shooter(), 1, 0, 0, 0), 0.9f);
    EXPECT_FLOAT_EQ(Hur_GetShotRatingForBand(shooter(), 2, 3, 0, 1), 0.2f);
    EXPECT_FLOAT_EQ(Hur_GetShotRatingForBand(shooter(), 6, 0, 0, 0), 0.8f);
    EXPECT_FLOAT_EQ(Hur_GetShotRatingForBand(shooter(), 7, 0, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(Hur_GetShotRatingForBand(shooter(), 0, 1, 0, 1), 0.42f);
    EXPECT_FLOAT_EQ(Hur_GetShotRatingForBand(shooter(), 0, 1, 0, 0), 0.41f);
    EXPECT_FLOAT_EQ(Hur_GetShotRatingForBand(shooter(), 0, 2, 0, 1), 0.44f);
    EXPECT_FLOAT_EQ(Hur_GetShotRatingForBand(shooter(), 0, 2, 0, 0), 0.43f);
    EXPECT_FLOAT_EQ(Hur_GetShotRatingForBand(shooter(), 0, 4, 6, 0), 0.46f);
    EXPECT_FLOAT_EQ(Hur_GetShotRatingForBand(shooter(), 0, 4, 5, 0), 0.45f);
    EXPECT_FLOAT_EQ(Hur_GetShotRatingForBand(shooter(), 0, 5, 0, 0), 0.0f);
}

TEST_F(HurShooting, SkillAtPositionIsTheEvaluatorForm) {
    shooter()->position = OnAxis(100.0f);
    float weight = 0.0f;
    uint64_t extra = 99;
    EXPECT_NEAR(Hur_GetShootingSkillAtPosition(shooter(), nullptr, &weight, &extra), 0.74f, 1e-6f);
    EXPECT_EQ(weight, 0.5f);
    EXPECT_EQ(extra, 0u);
}

TEST_F(HurShooting, SkillAtTheBallKeepsTheRawRatingsPastTheArc) {
    struct CASE {
        float distance;
        int32_t variant;
        float skill;
    };
    const CASE cases[] = {
        {650.0f, 0, 0.6981f},  // the same blend as the distance curve
        {850.0f, 0, 0.8f},     // no halving toward the deep zone
        {1500.0f, 0, 0.8f},    // nor for a heave
        {571.5f, 1, 0.2f},     // the variant's mid-range rating
    };
    for (const CASE& c : cases) {
        shooter()->position = OnAxis(c.distance);
        EXPECT_NEAR(Hur_GetShootingSkillAtBall(shooter(), c.variant), c.skill, 1e-4f) << c.distance;
    }
}

TEST_F(HurShooting, ContestWeightsRunAcrossTheFirstTwentyFeetOfRange) {
    struct CASE {
        float distance, release, sum;
    };
    const CASE cases[] = {
        {100.0f, 0.3f, 0.7f}, {228.6f, 0.3f, 0.7f}, {342.9f, 0.45f, 0.55f}, {457.2f, 0.6f, 0.4f}, {800.0f, 0.6f, 0.4f},
    };
    for (const CASE& c : cases) {
        shooter()->position = OnAxis(c.distance);
        EXPECT_NEAR(Hur_GetContestReleaseWeight(shooter()), c.release, 1e-5f) << c.distance;
        EXPECT_NEAR(Hur_GetContestSumWeight(shooter()), c.sum, 1e-5f) << c.distance;
    }
}

// The shooter 723.9 out on the axis; the defender 190 cm nearer the basket,
// facing him.
class HurContest : public HurShooting {
protected:
    HurContest() {
        shooter_point_ = OnAxis(723.9f);
        defender_point_ = OnAxis(723.9f - 190.0f);
        defender()->direction = 32768;
    }
    float Contest(int32_t mode) {
        return Hur_GetDefenderContestValue(defender(), defender_point_, shooter_point_, 723.9f, mode);
    }
    KZVECTOR4 shooter_point_{};
    KZVECTOR4 defender_point_{};
};

TEST_F(HurContest, AssignmentDecidesTheSeparationCutOff) {
    EXPECT_EQ(Contest(0), 0.0f);  // beyond the unassigned 182.88
    TeamAi_SetPlayAssignmentForTests(defender(), 2);
    // separation (1 - 37.6 / 60.96) x line 1 x facing 1.05 x height 1 x rating 0.957
    const float separation = 1.0f - (190.0f - 152.4f) / (213.36f - 152.4f);
    EXPECT_NEAR(Contest(0), separation * 1.05f * (0.9f + 0.2f * 0.2857143f), 1e-5f);
}

TEST_F(HurContest, FacingAwayOrStandingBehindGivesNoContest) {
    TeamAi_SetPlayAssignmentForTests(defender(), 2);
    defender()->direction = 0;  // looking at the basket, his back to the shooter
    EXPECT_EQ(Contest(0), 0.0f);
    defender()->direction = 32768;
    defender_point_ = OnAxis(723.9f + 100.0f);
    defender()->direction = 0;
    EXPECT_EQ(Contest(0), 0.0f);  // behind him: past the line's end
}

TEST_F(HurContest, BetterDefendersAndTallerPointsContestMore) {
    TeamAi_SetPlayAssignmentForTests(defender(), 2);
    defender_point_ = OnAxis(723.9f - 120.0f);
    const float base = Contest(0);
    ASSERT_GT(base, 0.0f);
    SetRating(defender(), 25, 0.9f);
    const float rated = Contest(0);
    EXPECT_NEAR(rated / base, 1.1f / (0.9f + 0.2f * 0.2857143f), 1e-4f);
    defender_point_.y = 45.72f;  // far curve: +45.72 gives 1.05
    EXPECT_NEAR(Contest(0) / rated, 1.05f, 1e-4f);
}

TEST_F(HurContest, AtTheRimOnlyADefenderOnTheWayToTheBasketCounts) {
    TeamAi_SetPlayAssignmentForTests(defender(), 2);
    shooter_point_ = OnAxis(200.0f);
    defender_point_ = OnAxis(140.0f);
    EXPECT_GT(Hur_GetDefenderContestValue(defender(), defender_point_, shooter_point_, 200.0f, 2), 0.0f);
    defender_point_ = OnAxis(260.0f);
    defender()->direction = 0;
    EXPECT_EQ(Hur_GetDefenderContestValue(defender(), defender_point_, shooter_point_, 200.0f, 2), 0.0f);
    EXPECT_EQ(Hur_GetDefenderContestValue(defender(), defender_point_, shooter_point_, 200.0f, 3), 0.0f);
}

}  // namespace
