#include "basketball/ai/multi_anim_match.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/multi_anim_test_helpers.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/ai/world_start.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// Player 0 at the origin facing +x, player 1 (the other team) 100 cm ahead
// facing back, player 2 far away; the description's animation places its
// two parts the same way, 100 cm apart face to face.
class MultiAnimMatchTest : public ::testing::Test {
protected:
    MultiAnimMatchTest() : scene(3) {
        pair = MultiAnimTest_StandFacePair(scene.players[0], scene.players[1], scene.players[2]);
        description.animations[0].multi = pair.Get();
        description.participants[0].role_type = 1;
        description.participants[1].role_type = 9;  // the first team's players...
        description.participants[1].role_type = 10;  // ...the second team's
    }

    AI_TEST_SCENE scene;
    MULTI_ANIM_TEST_ITEM pair;
    MultiActorAnimDesc description;
};

TEST_F(MultiAnimMatchTest, ThePlacementCentresTheGroupWhereItStandsAtNoCost) {
    MultiActorMatch match;
    ASSERT_NE(pair.Get(), nullptr);
    const float cost = MultiAnim_PickBest(scene.players[0], nullptr, &description, 1, &match, 0, 0, 0);
    ASSERT_LT(cost, 1.0f);
    EXPECT_EQ(match.participants[0], scene.players[0]);
    EXPECT_EQ(match.participants[1], scene.players[1]);
    EXPECT_EQ(match.heading, 16384);
    EXPECT_NEAR(match.origin.x, 0.0f, 1e-3f);
    EXPECT_NEAR(match.origin.z, 0.0f, 1e-3f);
    KZVECTOR4 spot;
    int32_t heading = 0;
    MultiAnim_GetStartSpot(match, 1, &spot, &heading);
    EXPECT_NEAR(spot.x, 100.0f, 1e-3f);
    EXPECT_EQ(heading, 49152);
}

TEST_F(MultiAnimMatchTest, ANegativeStartTimeNeverMatches) {
    description.start_time = -0.1f;
    MultiActorMatch match;
    EXPECT_EQ(MultiAnim_PickBest(scene.players[0], nullptr, &description, 1, &match, 0, 0, 0), MULTI_ANIM_NO_MATCH);
    EXPECT_EQ(MultiAnim_PickWeighted(scene.players[0], &description, 1, &match, 0), MULTI_ANIM_NO_MATCH);
    EXPECT_EQ(MultiAnim_PickWithActors(scene.players[0], scene.players[1], nullptr, nullptr, &description, 1, &match, 0),
              MULTI_ANIM_NO_MATCH);
    description.start_time = 0.0f;
    description.participants[1].role_type = 3;  // the other actor the caller gives
    EXPECT_LT(MultiAnim_PickWithActors(scene.players[0], scene.players[1], nullptr, nullptr, &description, 1, &match, 0),
              MULTI_ANIM_NO_MATCH);
}

TEST_F(MultiAnimMatchTest, ARoleWithoutAnAvailableActorFailsAtOnce) {
    // The second team's only player is busy in a catch-like lock: not idle.
    scene.players[1]->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    MultiActorMatch match;
    match.description = &description;
    MultiActorCache cache;
    EXPECT_FALSE(MultiAnim_AssignFirst(scene.players[0], &match, 0, &cache));
    EXPECT_EQ(MultiAnim_PickBest(scene.players[0], nullptr, &description, 1, &match, 0, 0, 0), MULTI_ANIM_NO_MATCH);
    EXPECT_EQ(cache.known[1], 1) << "the answer is cached by actor index";
}

TEST_F(MultiAnimMatchTest, TwoRolesWhoseWalksYieldOneActorGiveNoMatch) {
    // Both roles walk the second team, which has one player.
    description.participants[0].role_type = 10;
    MultiActorMatch match;
    EXPECT_EQ(MultiAnim_PickBest(scene.players[1], nullptr, &description, 1, &match, 0, 0, 0), MULTI_ANIM_NO_MATCH);
}

TEST_F(MultiAnimMatchTest, ABystanderBetweenTheTwoBlocksThePlacement) {
    scene.players[2]->position = Vec(50, 0, 20, 1);
    MultiActorMatch match;
    EXPECT_EQ(MultiAnim_PickBest(scene.players[0], nullptr, &description, 1, &match, 0, 0, 0), MULTI_ANIM_NO_MATCH);
    description.flags |= MULTI_ACTOR_DESC_NO_CLEARANCE;
    EXPECT_LT(MultiAnim_PickBest(scene.players[0], nullptr, &description, 1, &match, 0, 0, 0), MULTI_ANIM_NO_MATCH);
}

TEST_F(MultiAnimMatchTest, TheParticipantCountAskedForFiltersDescriptions) {
    MultiActorMatch match;
    EXPECT_EQ(MultiAnim_PickBest(scene.players[0], nullptr, &description, 1, &match, 3, 0, 0), MULTI_ANIM_NO_MATCH);
    EXPECT_LT(MultiAnim_PickBest(scene.players[0], nullptr, &description, 1, &match, 2, 0, 0), MULTI_ANIM_NO_MATCH);
}

TEST_F(MultiAnimMatchTest, ALightDescriptionUnderTheRoleMapIsTriedAboutAsOftenAsItsWeight) {
    description.participants[1].role_type = 3;
    description.weight = 0.3f;
    AI_ACTOR* const others[6] = {scene.players[1], nullptr, nullptr, nullptr, nullptr, nullptr};
    KZRandom_Seed(AI_GetRandom(), 7);
    int32_t matched = 0;
    constexpr int32_t kCalls = 1000;
    for (int32_t i = 0; i < kCalls; ++i) {
        MultiActorMatch match;
        if (MultiAnim_PickWithRoleMap(scene.players[0], others, nullptr, &description, 1, &match, 0, false, false) <
            MULTI_ANIM_NO_MATCH)
            ++matched;
    }
    EXPECT_GT(matched, 240);
    EXPECT_LT(matched, 360);
}

}  // namespace
