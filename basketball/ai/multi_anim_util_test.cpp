#include "basketball/ai/multi_anim_util.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/multi_anim_test_helpers.h"
#include "basketball/ai/mvs_support.h"

namespace {

// The cost of a match is its entry's distance weight, so a test sets it.
class FIXED_COST_UTIL : public MULTI_ANIM_UTIL {
public:
    FIXED_COST_UTIL() : MULTI_ANIM_UTIL(nullptr) {}
    float ComputeCost(const MultiAnimUtilMatch* match, float, float) override { return match->entry->distance_weight; }
};

// Player 0 (team 0) faces +x at the origin, player 1 (team 1) stands 100 cm
// ahead of him facing back; the animation places its two parts that way.
class MultiAnimUtilTest : public ::testing::Test {
protected:
    MultiAnimUtilTest() : scene(3) {
        pair = MultiAnimTest_StandFacePair(scene.players[0], scene.players[1], scene.players[2]);
        entry.animation_a.multi = pair.Get();
        entry.animation_b.multi = pair.Get();
        entry.roles[0].type = 1;
        entry.roles[1].type = 2;
        query.actors[0] = scene.players[0];
        query.actors[1] = scene.players[1];
    }

    AI_TEST_SCENE scene;
    MULTI_ANIM_TEST_ITEM pair;
    MultiAnimUtilEntry entry;
    MultiAnimUtilQuery query;
    MULTI_ANIM_UTIL util{nullptr};
};

TEST_F(MultiAnimUtilTest, MirroringSwapsTheSidePairsAndTwiceIsTheIdentity) {
    EXPECT_EQ(util.MirrorEntryFlags(1u << 6), 1u << 7);
    EXPECT_EQ(util.MirrorEntryFlags(1u << 11), 1u << 10);
    EXPECT_EQ(util.MirrorEntryFlags(1u << 4), 1u << 4) << "not a side bit";
    for (uint32_t flags : {0x0u, 0x5c3u, 0xffffffffu, 0xa40u}) EXPECT_EQ(util.MirrorEntryFlags(util.MirrorEntryFlags(flags)), flags);
    EXPECT_EQ(util.MirrorRoleFlags(MULTI_ANIM_ROLE_LEFT_HANDED), MULTI_ANIM_ROLE_NOT_LEFT_HANDED);
}

TEST_F(MultiAnimUtilTest, EveryoneStartsWhereHeStandsAndSuchAMatchCostsNothing) {
    MultiAnimUtilMatch match;
    ASSERT_NE(pair.Get(), nullptr);
    EXPECT_FLOAT_EQ(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), 0.0f);
    EXPECT_EQ(match.participants[0], scene.players[0]);
    EXPECT_EQ(match.participants[1], scene.players[1]);
    EXPECT_EQ(match.main_index, 0);
    EXPECT_NEAR(match.placement[1].spot.x, 100.0f, 1e-3f);
    EXPECT_NEAR(match.placement[1].spot.z, 0.0f, 1e-3f);
    EXPECT_EQ(match.placement[1].heading, 49152);
    EXPECT_FLOAT_EQ(match.start.blend_time, 0.3f);
    EXPECT_FLOAT_EQ(match.start.second_time, 0.5f);

    // Twice as far and a quarter turn off: distance 100 beyond the
    // threshold, turn 90 degrees, equal weights.
    scene.players[1]->position = Vec(200, 0, 0, 1);
    Mvs_SetActorDirection(scene.players[1], 0);
    const float cost = MultiAnimUtil_ComputeMatchCost(match, 1.0f, 1.0f);
    EXPECT_NEAR(cost, 30.48f * (100.0f / 30.48f + 90.0f / 90.0f) / 2.0f, 1e-3f);
}

TEST_F(MultiAnimUtilTest, TheFittedFrameSitsBetweenTheParticipantsByTheirWeights) {
    ASSERT_NE(pair.Get(), nullptr);
    // The second actor stands 40 cm beyond his spot, straight along the line
    // between the two, so only the frame's origin depends on the weights.
    scene.players[1]->position = Vec(140, 0, 0, 1);
    const struct {
        float first_weight;
        float second_weight;
        float first_x;
    } cases[] = {{1.0f, 1.0f, 20.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 40.0f}, {0.0f, 0.0f, 20.0f}};
    for (const auto& c : cases) {
        MultiAnimUtilMatch match;
        match.multi = pair.Get();
        match.participants[0] = scene.players[0];
        match.participants[1] = scene.players[1];
        match.participant_count = 2;
        match.fit_weights[0] = c.first_weight;
        match.fit_weights[1] = c.second_weight;
        util.FitSharedFrame(&match);
        SCOPED_TRACE(c.first_x);
        EXPECT_NEAR(match.placement[0].spot.x, c.first_x, 0.05f);
        EXPECT_NEAR(match.placement[0].spot.z, 0.0f, 0.05f);
        EXPECT_NEAR(match.placement[1].spot.x, c.first_x + 100.0f, 0.05f);
        EXPECT_NEAR(match.placement[1].spot.z, 0.0f, 0.05f);
        EXPECT_NEAR(match.placement[0].heading, 16384, 1);
        EXPECT_NEAR(match.placement[1].heading, 49152, 1);
    }
}

TEST_F(MultiAnimUtilTest, TheFittedFrameGrowsWithTheParticipantsSkeletons) {
    ASSERT_NE(pair.Get(), nullptr);
    ASSERT_NE(scene.players[0]->animator, nullptr);
    ASSERT_NE(scene.players[1]->animator, nullptr);
    // Both a fifth larger than the animation's actors: the partner is
    // expected 120 cm away, not 100.
    for (AI_ACTOR* actor : {scene.players[0], scene.players[1]}) actor->body_scales[0] *= 1.2f;
    scene.players[1]->position = Vec(120, 0, 0, 1);
    MultiAnimUtilMatch match;
    match.multi = pair.Get();
    match.participants[0] = scene.players[0];
    match.participants[1] = scene.players[1];
    match.participant_count = 2;
    util.FitSharedFrame(&match);
    const float rate = Anm_GetSkeletonScaleFactor(scene.players[0]->animator, Anm_GetParticipantAnimation(pair.Get(), 0));
    ASSERT_GT(std::fabs(rate - 1.0f), 0.05f) << "the fixture must change the scale";
    EXPECT_NEAR(match.placement[0].scale, rate, 1e-4f);
    EXPECT_NEAR(match.placement[1].spot.x - match.placement[0].spot.x, 100.0f * rate, 0.05f);
    EXPECT_NEAR(match.placement[0].spot.x, 60.0f - 50.0f * rate, 0.05f);
}

TEST_F(MultiAnimUtilTest, ARoleNobodyCanFillFailsTheEntry) {
    query.actors[1] = nullptr;
    MultiAnimUtilMatch match;
    EXPECT_EQ(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), MULTI_ANIM_NO_MATCH);
    EXPECT_EQ(match.entry, nullptr) << "the output stays clear";
}

TEST_F(MultiAnimUtilTest, TwoRolesOnlyOneActorCanFillGiveNoMatch) {
    entry.roles[1].type = 1;
    MultiAnimUtilMatch match;
    EXPECT_EQ(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), MULTI_ANIM_NO_MATCH);
}

TEST_F(MultiAnimUtilTest, TeamRolesWalkTheirListUntilAFreshActorFits) {
    // Role 1 from the main actor's own team list (players 0 and 2): its
    // first member is the main actor himself, the next one fits.
    ASSERT_EQ(AI_GetTeam(0)->player_lists[0], scene.players[0]);
    entry.roles[1].type = 15;
    entry.flags |= MULTI_ANIM_ENTRY_SKIP_CLEARANCE;
    MultiAnimUtilMatch match;
    EXPECT_LT(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), MULTI_ANIM_NO_MATCH);
    EXPECT_EQ(match.participants[1], scene.players[2]);
}

TEST_F(MultiAnimUtilTest, AHeavierLaterEntryWinsWithinTenTimesItsWeight) {
    FIXED_COST_UTIL fixed;
    MultiAnimUtilEntry table[2] = {entry, entry};
    table[0].distance_weight = 100.0f;
    table[1].weight = 2.0f;
    struct Case {
        float later_cost;
        int expected;
    };
    for (const Case& c : {Case{119.0f, 1}, Case{120.0f, 0}, Case{121.0f, 0}}) {
        table[1].distance_weight = c.later_cost;
        MultiAnimUtilMatch match;
        const float cost = MultiAnimUtil_PickBest(&fixed, table, 2, query, &match);
        EXPECT_EQ(match.entry, &table[c.expected]) << c.later_cost;
        EXPECT_FLOAT_EQ(cost, c.expected ? c.later_cost : 100.0f);
    }
}

TEST_F(MultiAnimUtilTest, ABystanderOnTheLineBetweenTheStartSpotsBlocksTheMatch) {
    scene.players[2]->position = Vec(50, 0, 0, 1);
    MultiAnimUtilMatch match;
    EXPECT_EQ(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), MULTI_ANIM_NO_MATCH);
    entry.flags |= MULTI_ANIM_ENTRY_SKIP_CLEARANCE;
    EXPECT_LT(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), MULTI_ANIM_NO_MATCH);
}

TEST_F(MultiAnimUtilTest, TargetsTurnThePlacementOnceAndClassesSnapToANeighbourBoundary) {
    entry.flags |= MULTI_ANIM_ENTRY_FACE_TARGET | MULTI_ANIM_ENTRY_SKIP_CLEARANCE;
    query.targets[0] = {1, Vec(0, 0, 500, 1)};  // straight along +z from the main actor
    MultiAnimUtilMatch match;
    ASSERT_LT(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), MULTI_ANIM_NO_MATCH);
    EXPECT_EQ(match.placement[0].heading, 0);
    EXPECT_NEAR(match.placement[1].spot.z, 100.0f, 1e-3f) << "the partner turned with him";

    query.targets[1] = {1, Vec(500, 0, 0, 1)};
    EXPECT_EQ(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), MULTI_ANIM_NO_MATCH) << "a second turn";

    // Kind 2: the target lies in class 2 (45 degrees to the negative side);
    // only class 4 is allowed, one class further: onto its boundary at
    // -67.5 degrees.
    query.targets[0] = {2, Vec(500, 0, 500, 1)};
    query.targets[1] = {};
    entry.flags = MULTI_ANIM_ENTRY_SKIP_CLEARANCE | (1u << (MULTI_ANIM_ENTRY_CLASS_SHIFT + 4));
    ASSERT_LT(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), MULTI_ANIM_NO_MATCH);
    EXPECT_EQ(match.turns, 1);
    EXPECT_EQ(match.placement[0].heading, 16384 + 4096) << "the target now 67.5 degrees off";
    entry.flags = MULTI_ANIM_ENTRY_SKIP_CLEARANCE | (1u << (MULTI_ANIM_ENTRY_CLASS_SHIFT + 2));
    ASSERT_LT(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), MULTI_ANIM_NO_MATCH);
    EXPECT_EQ(match.turns, 0) << "an allowed class needs no turn";
    entry.flags = MULTI_ANIM_ENTRY_SKIP_CLEARANCE | (1u << (MULTI_ANIM_ENTRY_CLASS_SHIFT + 6));
    EXPECT_EQ(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), MULTI_ANIM_NO_MATCH) << "two classes away";
}

TEST_F(MultiAnimUtilTest, WithoutABlendEachParticipantSnapsToHisStartHeading) {
    MultiAnimUtilMatch match;
    ASSERT_LT(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), MULTI_ANIM_NO_MATCH);
    match.start.blend_time = 0.0f;
    match.placement[1].heading = 1234;
    util.StartActor(scene.players[1], &match);
    EXPECT_EQ(Mvs_GetActorDirection(scene.players[1]), 1234u);
    ASSERT_NE(scene.players[1]->animator, nullptr);
    EXPECT_EQ(scene.players[1]->animator->primary.animation, Anm_GetParticipantAnimation(pair.Get(), 1));
    EXPECT_TRUE(MultiAnimUtil_IsAnimationInUse(pair.Get()));
    EXPECT_EQ(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), MULTI_ANIM_NO_MATCH) << "already playing";
}

}  // namespace

namespace {

TEST_F(MultiAnimUtilTest, TheBallHandlersRoleTellsItsBallHand) {
    MultiAnimUtilMatch match;
    ASSERT_LT(MultiAnimUtil_FindBestMatch(&util, entry, query, &match, 0), MULTI_ANIM_NO_MATCH);
    scene.ball->AttachPropToActor(scene.players[0]);
    AI_SetGameBall(scene.ball);
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(scene.players[0]);
    data->qbl_flags |= 1ull << 23;
    EXPECT_EQ(MultiAnimUtilMatch_GetBallHandSide(match, 0), 2);
    EXPECT_EQ(MultiAnimUtilMatch_GetBallHandSide(match, 1), 0) << "not the ball handler";
    match.role_values[1][0] = 1;
    EXPECT_EQ(MultiAnimUtilMatch_GetBallHandSide(match, 0), 0) << "another role carries a value";
    match.role_values[1][0] = 0;
    match.start.word = 0;
    EXPECT_EQ(MultiAnimUtilMatch_GetBallHandSide(match, 0), 0);
    AI_SetGameBall(nullptr);
}

}  // namespace
