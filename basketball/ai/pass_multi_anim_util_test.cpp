#include "basketball/ai/pass_multi_anim_util.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/ai/physics_math.h"
#include "common/ai/anm_test_records.h"

namespace {

struct PassPair {
    AI_ACTOR passer;
    AI_ACTOR receiver;
    PASS_MULTI_ANIM_ENTRY entry;
    MultiAnimUtilMatch match;
    PASS_MULTI_ANIM_UTIL util{nullptr};

    PassPair() {
        passer.position = Vec(0, 0, 0, 1);
        receiver.position = Vec(0, 0, 500, 1);
        match.entry = &entry;
        match.participant_count = 2;
        match.participants[0] = &passer;
        match.participants[1] = &receiver;
        // The passer starts running at 300 cm/s along +z.
        entry.moving_start[0] = 1;
        entry.start_speed[0] = 300.0f;
        entry.start_heading[0] = 0;
    }
};

TEST(PassMultiAnimUtil, ApproachSpeedRatioBounds) {
    const struct {
        float start_speed, speed;
        int32_t fits;
    } cases[] = {
        {300.0f, 1200.0f, 1},  // ratio 0.25
        {300.0f, 1201.0f, 0},  // slightly faster
        {300.0f, 200.0f, 1},   // ratio 1.5
        {300.0f, 199.0f, 0},
        {300.0f, 0.0f, 0},     // standing: no ratio
    };
    for (const auto& c : cases)
        EXPECT_EQ(PassMultiAnim_ApproachFits(c.start_speed, c.speed, 0, 0, 0), c.fits) << c.speed;
}

TEST(PassMultiAnimUtil, ApproachHeadingErrorBound) {
    EXPECT_EQ(PassMultiAnim_ApproachFits(300.0f, 300.0f, 11833, 0, 0), 1);
    EXPECT_EQ(PassMultiAnim_ApproachFits(300.0f, 300.0f, -11833, 0, 0), 1);
    EXPECT_EQ(PassMultiAnim_ApproachFits(300.0f, 300.0f, 11834, 0, 0), 0);
    // Velocity minus alignment minus start heading, wrapped to 16 bits.
    EXPECT_EQ(PassMultiAnim_ApproachFits(300.0f, 300.0f, 65536 - 100, 0, -200), 1);
    EXPECT_EQ(PassMultiAnim_ApproachFits(300.0f, 300.0f, 20000, 4000, 4167), 1);
    EXPECT_EQ(PassMultiAnim_ApproachFits(300.0f, 300.0f, 20000, 4000, 4166), 0);
}

TEST(PassMultiAnimUtil, OnlyMovingStartsCheckTheApproach) {
    PassPair pair;
    pair.passer.velocity = Vec(0, 0, 1200);
    EXPECT_EQ(pair.util.IsMatchAcceptable(nullptr, &pair.match), 1);
    pair.passer.velocity = Vec(0, 0, 1300);
    EXPECT_EQ(pair.util.IsMatchAcceptable(nullptr, &pair.match), 0);
    // A start that is not on the move accepts whatever the players do.
    pair.entry.moving_start[0] = 0;
    EXPECT_EQ(pair.util.IsMatchAcceptable(nullptr, &pair.match), 1);
    // The entry's speeds scale with the match.
    pair.entry.moving_start[0] = 1;
    pair.match.time_scale = 2.0f;
    pair.passer.velocity = Vec(0, 0, 2400);
    EXPECT_EQ(pair.util.IsMatchAcceptable(nullptr, &pair.match), 1);
}

TEST(PassMultiAnimUtil, MirroredStartHeadingIsNegated) {
    PassPair pair;
    pair.entry.start_heading[1] = 3000;
    EXPECT_EQ(pair.util.GetStartHeading(&pair.match, 1, 0), 3000);
    EXPECT_EQ(pair.util.GetStartHeading(&pair.match, 1, 1), -3000);
    // A mirrored match runs to the other side: velocity to -x.
    pair.match.mirror = 1;
    pair.entry.start_heading[0] = 16384;
    pair.passer.velocity = Vec(-300, 0, 0);
    EXPECT_EQ(pair.util.IsMatchAcceptable(nullptr, &pair.match), 1);
    pair.passer.velocity = Vec(300, 0, 0);
    EXPECT_EQ(pair.util.IsMatchAcceptable(nullptr, &pair.match), 0);
}

TEST(PassMultiAnimUtil, StartDataComesFromTheFirstRootMotion) {
    ANM_TEST_RECORD running = AnmTest_Build(AnmTest_RootClip(31, 300.0f));
    ANM_TEST_RECORD standing = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
    ASSERT_NE(running.Get(), nullptr);
    PASS_MULTI_ANIM_ENTRY rows[2];
    rows[0].flags = 0x2;  // may start on the move
    rows[0].animation_a.animation = running.Get();
    rows[0].animation_b.animation = standing.Get();
    rows[1].flags = 0;  // never a moving start
    rows[1].animation_a.animation = running.Get();
    rows[1].animation_b.animation = running.Get();
    PASS_MULTI_ANIM_UTIL util(nullptr);
    util.ResolveEntries(rows, 2);
    EXPECT_NEAR(rows[0].start_speed[0], 300.0f, 1.0f);
    EXPECT_EQ(rows[0].start_heading[0], 0);
    EXPECT_EQ(rows[0].moving_start[0], 1);
    EXPECT_EQ(rows[0].moving_start[1], 0);  // standing still
    EXPECT_NEAR(rows[1].start_speed[1], 300.0f, 1.0f);
    EXPECT_EQ(rows[1].moving_start[0], 0);
    EXPECT_EQ(rows[1].moving_start[1], 0);
}

TEST(PassMultiAnimUtil, HeadingsFaceThePartnerLessTheRelativeHeading) {
    PassPair pair;
    pair.match.placement[0].spot = pair.passer.position;
    pair.match.placement[1].spot = pair.receiver.position;
    pair.entry.relative_heading = 45.0f;
    EXPECT_EQ(pair.util.AlignToTargets(nullptr, &pair.match), 1);
    EXPECT_EQ(pair.match.placement[0].heading, -8192);  // toward +z, less 45°
    EXPECT_EQ(pair.match.placement[1].heading, -32768 - 8192 + 65536);
    pair.match.mirror = 1;
    pair.util.AlignToTargets(nullptr, &pair.match);
    EXPECT_EQ(pair.match.placement[0].heading, 8192);
}

TEST(PassMultiAnimUtil, KindTestAnswersForTheWholeChain) {
    PASS_MULTI_ANIM_UTIL util(nullptr);
    KZBASECLASS* object = &util;
    EXPECT_NE(KZ_Cast<PASS_MULTI_ANIM_UTIL>(object), nullptr);
    EXPECT_NE(KZ_Cast<PASS_MULTI_ANIM_UTIL_BASE>(object), nullptr);
    EXPECT_NE(KZ_Cast<MULTI_ANIM_UTIL>(object), nullptr);
}

}  // namespace

namespace {

TEST(PassMultiAnimUtilPlayers, UsersDefenderStaysOutAndLowRootsAreRefused) {
    AI_TEST_SCENE scene(2);
    AI_SetOffenseDirection(1);
    AI_PLAYER* attacker = scene.players[0];   // team 0 attacks +z
    AI_PLAYER* defender = scene.players[1];   // team 1 defends
    ASSERT_NE(defender->controller, nullptr);
    // Posed: the root bones 100 cm up.
    KZMATRIX poses[2][1] = {};
    for (int32_t i = 0; i < 2; ++i) {
        scene.players[i]->world_matrices = poses[i];
        poses[i][0].m[3][1] = 100.0f;
    }
    MultiAnimUtilMatch match;
    match.participant_count = 2;
    match.participants[0] = attacker;
    match.participants[1] = defender;
    PASS_MULTI_ANIM_UTIL util(nullptr);
    defender->controller->flags = 0;
    EXPECT_EQ(util.IsParticipantValid(&match, nullptr, 0), 1);
    EXPECT_EQ(util.IsParticipantValid(&match, nullptr, 1), 0);  // a user's idle defender
    defender->controller->flags = 1;
    EXPECT_EQ(util.IsParticipantValid(&match, nullptr, 1), 1);
    // A root bone below 60.96 cm (on the floor) is refused for anyone.
    attacker->world_matrices[0].m[3][1] = 60.0f;
    EXPECT_EQ(util.IsParticipantValid(&match, nullptr, 0), 0);
    for (AI_PLAYER* player : scene.players) player->world_matrices = nullptr;
}

}  // namespace
