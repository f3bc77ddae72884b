#include "basketball/ai/training_situation.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class TrainingSituationTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameFlow_ResetFacts();
        *Situation_GetHooks() = SITUATION_HOOKS{};
        Situation_Setup(0, false);
    }
    void TearDown() override {
        Situation_SetRunning(false);
        Situation_SetRuleFlags(0, 0);
        *Situation_GetHooks() = SITUATION_HOOKS{};
        GameFlow_ResetFacts();
    }
    AI_TEST_SCENE scene_{10};
};

TEST_F(TrainingSituationTest, UserSideSwapsTheTeamsAndTheSideWord) {
    const SITUATION_SETUP_WORDS plain = *Situation_GetSetupWords();
    Situation_Setup(0, true);
    const SITUATION_SETUP_WORDS swapped = *Situation_GetSetupWords();
    EXPECT_EQ(plain.first_team, swapped.second_team);
    EXPECT_EQ(plain.second_team, swapped.first_team);
    EXPECT_NE(plain.side_word, swapped.side_word);
    EXPECT_EQ(swapped.situation_word, 1);
    EXPECT_EQ(swapped.user_side_flag, 1);
    EXPECT_EQ(swapped.situation_mirror, 0);
}

TEST_F(TrainingSituationTest, SpotsFollowTheOffenseDirectionAndFaceTheBaskets) {
    KZVECTOR4 spots[8];
    uint32_t facings[8];
    int32_t count = 0;
    ASSERT_EQ(Situation_GetSpots(0, spots, facings, &count), 5);
    const float basket = CourtGeometry_Get()->BasketZ;
    EXPECT_NEAR(spots[0].z, basket - 731.52f, 1e-3f);
    EXPECT_EQ(facings[0], 0u);
    // The defence toward +z: the rule's other branch gives it 0.
    ASSERT_EQ(Situation_GetSpots(1, spots, facings, &count), 5);
    EXPECT_EQ(facings[0], 0u);
    GameFlow_SetFacts({1, 720.0f, 720.0f, -1, {0, 0}, 1.0f / 60.0f});
    ASSERT_EQ(AI_GetOffenseDirection(), -1);
    // The away team attacks toward -z now: it is the offence.
    const int32_t offense = Situation_GetOffenseSide();
    ASSERT_EQ(Situation_GetSpots(offense, spots, facings, &count), 5);
    EXPECT_NEAR(spots[0].z, -(basket - 731.52f), 1e-3f);
    EXPECT_NEAR(spots[1].x, 487.68f, 1e-3f);
    EXPECT_EQ(facings[0], 0x8000u);
    ASSERT_EQ(Situation_GetSpots(1 - offense, spots, facings, &count), 5);
    EXPECT_EQ(facings[0], 0x8000u);
}

TEST_F(TrainingSituationTest, OneVariantGivesTheSameSpotsEveryTime) {
    KZVECTOR4 first[8];
    KZVECTOR4 again[8];
    int32_t count = 0;
    Situation_GetSpots(0, first, nullptr, &count);
    for (int32_t i = 0; i < 5; ++i) {
        Situation_GetSpots(0, again, nullptr, &count);
        for (int32_t s = 0; s < count; ++s) EXPECT_EQ(first[s].x, again[s].x);
    }
}

TEST_F(TrainingSituationTest, MissingTableGivesNoSpots) {
    KZVECTOR4 spots[8];
    int32_t count = 7;
    // A defensive table that answers none: the defence gets no spots.
    Situation_GetHooks()->spot_override[1] = []() -> const SITUATION_SPOT_TABLE* { return nullptr; };
    EXPECT_EQ(Situation_GetSpots(1 - Situation_GetOffenseSide(), spots, nullptr, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Situation_GetSpots(Situation_GetOffenseSide(), spots, nullptr, &count), 5);
    // A situation without a descriptor has no tables at all.
    *Situation_GetHooks() = SITUATION_HOOKS{};
    Situation_Setup(5, false);
    EXPECT_EQ(Situation_GetSpots(0, spots, nullptr, &count), 0);
}

TEST_F(TrainingSituationTest, TargetRings) {
    const KZVECTOR4 target{100.0f, 0.0f, 100.0f, 1.0f};
    Situation_SetTargetPoint(1, target);
    // Not running: 3.
    EXPECT_EQ(Situation_GetTargetRing(1, target), 3);
    Situation_SetRunning(true);
    // Target 1 not enabled by the rule flags: 3.
    EXPECT_EQ(Situation_GetTargetRing(1, target), 3);
    // Target 0 is enabled: rings by floor distance.
    Situation_SetTargetPoint(0, target);
    EXPECT_EQ(Situation_GetTargetRing(0, {100.0f, 50.0f, 160.0f, 1.0f}), 0);
    EXPECT_EQ(Situation_GetTargetRing(0, {100.0f, 0.0f, 200.0f, 1.0f}), 1);
    EXPECT_EQ(Situation_GetTargetRing(0, {100.0f, 0.0f, 230.0f, 1.0f}), 2);
    EXPECT_EQ(Situation_GetBallHandlerTargetRing(0), 3);  // nobody holds the ball
}

TEST_F(TrainingSituationTest, DelayedCallRunsOnceWhenItsTimeIsUp) {
    static int32_t calls = 0;
    static int32_t seen = 0;
    calls = 0;
    Situation_SetDelayedCall([](int32_t argument) { ++calls, seen = argument; }, 7, 0.5f);
    Situation_UpdateDelayedCall(0.3f);
    EXPECT_EQ(calls, 0);
    Situation_UpdateDelayedCall(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 7);
    Situation_UpdateDelayedCall(1.0f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
