#include "basketball/ai/mvs_court_choice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

TEST(CourtChoiceTest, AnOpponentCrowdsADirectionTheMoreTheNearerHeIs) {
    struct CASE {
        float fraction, factor;
    };
    const CASE cases[] = {{0.9f, 0.1f}, {0.3f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.25f}, {1.0f, 0.0f}};
    for (const CASE& c : cases)
        EXPECT_NEAR(Mvs_CrowdFactor(c.fraction * 200.0f, 200.0f), c.factor, 1e-5f) << c.fraction << " R";
}

TEST(CourtChoiceTest, EqualHighestWeightsAreChosenAboutEquallyOften) {
    KZRandom_Seed(AI_GetRandom(), 11);
    const float first_tied[] = {1.0f, 0.5f, 1.0f};
    const float later_tied[] = {0.5f, 1.0f, 1.0f + 1e-8f};
    for (const float* weights : {first_tied, later_tied}) {
        int32_t counts[3] = {};
        for (int32_t i = 0; i < 2000; ++i) ++counts[Mvs_PickHighestWeight(weights, 3)];
        EXPECT_EQ(counts[weights == first_tied ? 1 : 0], 0);
        const int32_t a = weights == first_tied ? counts[0] : counts[1];
        EXPECT_NEAR(a, 1000, 150);
        EXPECT_NEAR(counts[2], 1000, 150);
    }
    const float clear_winner[] = {0.2f, 0.9f, 0.3f};
    EXPECT_EQ(Mvs_PickHighestWeight(clear_winner, 3), 1);
}

class CourtChoiceWorldTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    CourtChoiceWorldTest() {
        // Everybody out of the way at the far end; the tests bring in who
        // they need.
        for (auto& side : players)
            for (AI_PLAYER* player : side) AnimActor_PlaceAt(player, KZVECTOR4{0.0f, 0.0f, 5000.0f, 1.0f}, 0);
    }
    DIRECTION_CANDIDATES TowardAndAway() const {
        DIRECTION_CANDIDATES candidates{};
        candidates.radius = 200.0f;
        candidates.count = 2;
        candidates.entries[0] = {1.0f, 0, 0x1000, 7};
        candidates.entries[1] = {1.0f, 0x8000, 0x1000, 9};
        return candidates;
    }
};

TEST_F(CourtChoiceWorldTest, AnOpponentInTheWayTurnsThePlayerAside) {
    AI_PLAYER* player = players[0][0];
    AnimActor_PlaceAt(player, KZVECTOR4{0.0f, 0.0f, 0.0f, 1.0f}, 0);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const float length = std::sqrt(basket.x * basket.x + basket.z * basket.z);
    const float near = 0.9f * 200.0f / length;
    AnimActor_PlaceAt(players[1][0], KZVECTOR4{basket.x * near, 0.0f, basket.z * near, 1.0f}, 0);
    float weights[DIRECTION_CANDIDATE_LIMIT] = {};
    const DIRECTION_CANDIDATES candidates = TowardAndAway();
    Mvs_WeighDirections(weights, candidates, player);
    EXPECT_NEAR(weights[0], 0.1f, 1e-4f);
    // Far from the basket, leading away from it costs a quarter.
    EXPECT_NEAR(weights[1], 0.75f, 1e-6f);
    EXPECT_EQ(Mvs_PickOpenDirection(candidates, player) >> 32, 9u);
}

TEST_F(CourtChoiceWorldTest, ADirectionOffTheCourtsEdgeWeighsNothing) {
    AI_PLAYER* player = players[0][0];
    const float half_width = CourtGeometry_Get()->HalfWidth;
    AnimActor_PlaceAt(player, KZVECTOR4{half_width - 150.0f, 0.0f, 0.0f, 1.0f}, 0);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const int32_t to_basket = static_cast<int32_t>(AI_HeadingOf(basket.x - player->position.x, basket.z - player->position.z));
    DIRECTION_CANDIDATES candidates{};
    candidates.radius = 100.0f;
    candidates.count = 2;
    candidates.entries[0] = {1.0f, 0x4000 - to_basket, 0x800, 1};   // ends 50 cm from the sideline
    candidates.entries[1] = {1.0f, -0x4000 - to_basket, 0x800, 2};  // toward the middle
    float weights[DIRECTION_CANDIDATE_LIMIT] = {};
    Mvs_WeighDirections(weights, candidates, player);
    EXPECT_EQ(weights[0], 0.0f);
    EXPECT_GT(weights[1], 0.0f);
}

}  // namespace
