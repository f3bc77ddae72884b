#include "basketball/ai/collision_spheres.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/sideline_actors.h"

namespace {

// Actors without a world, each with a collision record.
struct CollisionActors : testing::Test {
    CollisionActors() {
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
        for (auto& player : players) {
            player = new AI_PLAYER(nullptr);
            Col_CreateActorCollisionData(player);
        }
    }
    ~CollisionActors() override {
        for (AI_PLAYER* player : players) delete player;
    }
    AI_PLAYER* players[12] = {};
};

TEST(CollisionSphereTemplates, TheDefaultHoldsTwentyNineSpheresOverTheBodyParts) {
    const COL_SPHERE_SET* set = Col_GetDefaultSphereTemplate();
    ASSERT_EQ(set->count, COL_SPHERE_COUNT);
    float radii = 0.0f;
    for (int32_t i = 0; i < set->count; ++i) {
        EXPECT_GE(set->spheres[i].part, 0) << i;
        EXPECT_LT(set->spheres[i].part, COL_BODY_PART_COUNT) << i;
        EXPECT_GT(set->spheres[i].radius, 0.0f) << i;
        EXPECT_EQ(set->spheres[i].centre.w, 1.0f) << i;
        radii += set->spheres[i].radius;
    }
    EXPECT_NEAR(radii, 250.5f, 1e-3) << "the table's radii";
    // Left and right mirror each other across x: spheres 1-6 and 8-13.
    for (int32_t i = 1; i <= 6; ++i) {
        EXPECT_EQ(set->spheres[i].centre.x, -set->spheres[i + 7].centre.x) << i;
        EXPECT_EQ(set->spheres[i].radius, set->spheres[i + 7].radius) << i;
    }
}

TEST(CollisionSphereTemplates, CatchingWidensOnlyTheHandsAndCustomCopiesTheDefault) {
    Col_BuildCatchSphereTemplate();
    const COL_SPHERE_SET* catching = Col_GetCatchSphereTemplate();
    const COL_SPHERE_SET* base = Col_GetDefaultSphereTemplate();
    ASSERT_NE(catching, nullptr);
    ASSERT_NE(catching->spheres, base->spheres);
    for (int32_t i = 0; i < COL_SPHERE_COUNT; ++i) {
        const bool hand = i == COL_CATCH_SPHERE_A || i == COL_CATCH_SPHERE_B;
        EXPECT_EQ(catching->spheres[i].radius, hand ? 10.0f : base->spheres[i].radius) << i;
    }
    EXPECT_EQ(base->spheres[21].radius, 7.8f) << "the default is untouched";

    COL_SPHERE_SET custom{};
    COL_SPHERE storage[COL_SPHERE_COUNT];
    Col_InitCustomSphereTemplate(&custom, storage);
    EXPECT_EQ(custom.count, COL_SPHERE_COUNT);
    EXPECT_EQ(custom.spheres, storage);
    EXPECT_EQ(storage[14].radius, 12.5f);
}

TEST_F(CollisionActors, ActorsStartOnTheDefaultTemplateAndSwitchForCatching) {
    AI_PLAYER* player = players[0];
    EXPECT_EQ(player->collision->sphere_template, Col_GetDefaultSphereTemplate());
    EXPECT_EQ(player->collision->placed[21].part, 17) << "placed spheres know their parts before the first pose";
    Col_BuildCatchSphereTemplate();
    Col_UseCatchSphereTemplate(player);
    EXPECT_EQ(player->collision->sphere_template, Col_GetCatchSphereTemplate());
    Col_UseDefaultSphereTemplate(player);
    EXPECT_EQ(player->collision->sphere_template, Col_GetDefaultSphereTemplate());
    Col_SetSphereTemplate(player, nullptr);
    EXPECT_EQ(player->collision->sphere_template, Col_GetDefaultSphereTemplate()) << "null is ignored";
}

TEST_F(CollisionActors, SnapshotKeepsThePlacedCentresAndReactionsRest) {
    COL_ACTOR_DATA* record = players[0]->collision;
    record->placed[5].centre = {1, 2, 3, 1};
    Col_SnapshotSphereCentres(record);
    record->placed[5].centre = {9, 9, 9, 1};
    EXPECT_EQ(record->centre_snapshot[5].y, 2.0f);
    EXPECT_EQ(record->reactions[0].blend, 0.5f) << "a fresh record";
    record->reactions[4] = {0.7f, 0.2f, {0.5f, 0.5f, 0.5f, 0.5f}};
    Col_ResetPartReactions(players[0]);
    EXPECT_EQ(record->reactions[4].strength, 0.0f);
    EXPECT_EQ(record->reactions[4].blend, 0.0f);
    EXPECT_EQ(record->reactions[4].rotation.w, 1.0f);
    EXPECT_EQ(record->reactions[4].rotation.x, 0.0f);
}

TEST_F(CollisionActors, BodyCapsulesJoinTheirSpheresAtTheBodyScale) {
    KZVECTOR4 positions[COL_SPHERE_COUNT];
    for (int32_t i = 0; i < COL_SPHERE_COUNT; ++i) positions[i] = {static_cast<float>(i), 0, 0, 1};
    COL_CAPSULE_SET set{};
    Col_BuildBodyCapsules(players[0]->collision, positions, 2.0f, &set);
    // Capsule 10 runs from sphere 17 (part 16) to sphere 20 (part 17, a hand).
    const COL_BODY_CAPSULE& forearm = set.capsules[10];
    EXPECT_EQ(forearm.end_a.x, 17.0f);
    EXPECT_EQ(forearm.end_b.x, 20.0f);
    EXPECT_EQ(forearm.radius_a, 12.0f);
    EXPECT_EQ(forearm.radius_b, 10.0f);
    EXPECT_EQ(forearm.extremity_a, 0);
    EXPECT_EQ(forearm.extremity_b, 1);
    EXPECT_EQ(forearm.part_mask, (1u << 16) | (1u << 17));
    EXPECT_EQ(forearm.kind_a, 5);
    EXPECT_EQ(forearm.kind_b, 7);
    // Capsule 1 is the chest sphere twice, part 1 having no capsule kind.
    EXPECT_EQ(set.capsules[1].end_a.x, 0.0f);
    EXPECT_EQ(set.capsules[1].radius_b, 32.0f);
    EXPECT_EQ(set.capsules[1].kind_a, COL_NO_CAPSULE_KIND);
    // Every capsule kind 0..10 appears among the parts' kinds exactly once,
    // but kind 4, which parts 5 and 18 share.
    int32_t seen[COL_CAPSULE_KIND_COUNT + 1] = {};
    for (int32_t part = 0; part < COL_BODY_PART_COUNT; ++part) ++seen[Col_GetPartCapsuleKind(part)];
    for (int32_t kind = 0; kind < COL_CAPSULE_KIND_COUNT; ++kind) EXPECT_EQ(seen[kind], kind == 4 ? 2 : 1) << kind;
    EXPECT_EQ(Col_GetPartCapsuleKind(19), COL_NO_CAPSULE_KIND);
    EXPECT_EQ(Col_GetPartCapsuleKind(-1), COL_NO_CAPSULE_KIND);
}

TEST_F(CollisionActors, RingsLinkUnlinkAndRefuseBadLists) {
    AI_QBL_ACTOR* one[1] = {players[0]};
    Col_LinkGroup(one, 1);
    EXPECT_TRUE(Col_IsInGroup(players[0], players[0])) << "a ring of one";
    EXPECT_EQ(Col_UnlinkGroup(players[0]->collision), 0);
    EXPECT_EQ(players[0]->collision->ring_next, nullptr);

    AI_QBL_ACTOR* three[3] = {players[0], players[1], players[2]};
    Col_LinkGroup(three, 3);
    EXPECT_TRUE(Col_IsInGroup(players[0], players[2]));
    EXPECT_TRUE(Col_IsInGroup(players[2], players[1]));
    EXPECT_FALSE(Col_IsInGroup(players[0], players[3]));
    // A second list sharing an actor is refused whole.
    AI_QBL_ACTOR* sharing[2] = {players[3], players[1]};
    Col_LinkGroup(sharing, 2);
    EXPECT_EQ(players[3]->collision->ring_next, nullptr);
    EXPECT_EQ(Col_UnlinkGroup(players[1]->collision), 2);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(players[i]->collision->ring_next, nullptr) << i;

    AI_QBL_ACTOR* eleven[11];
    for (int32_t i = 0; i < 11; ++i) eleven[i] = players[i];
    Col_LinkGroup(eleven, 11);
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(players[i]->collision->ring_next, nullptr) << i;
    AI_QBL_ACTOR* twice[3] = {players[4], players[5], players[4]};
    Col_LinkGroup(twice, 3);
    EXPECT_EQ(players[4]->collision->ring_next, nullptr);
    EXPECT_EQ(players[5]->collision->ring_next, nullptr);
    Col_LinkGroup(eleven, 10);
    EXPECT_TRUE(Col_IsInGroup(players[0], players[9]));
    EXPECT_EQ(Col_UnlinkGroup(players[0]->collision), 9);
}

TEST_F(CollisionActors, ContactFramesCountAgainstAMask) {
    AI_PLAYER* actor = players[0];
    const COL_CONTACT_SET with_player_3{{1u << 3, 0u}};
    const COL_CONTACT_SET with_actor_70{{0u, 1u << 6}};
    for (int32_t frame = 0; frame < 3; ++frame) Col_RecordContactFrame(actor->collision, with_player_3);
    Col_RecordContactFrame(actor->collision, with_actor_70);
    EXPECT_TRUE(Col_CountContactFramesWithPlayers(actor, 3));
    EXPECT_FALSE(Col_CountContactFramesWithPlayers(actor, 4));
    EXPECT_TRUE(Col_CountContactFrames(actor, with_actor_70, 1));
    EXPECT_FALSE(Col_CountContactFrames(actor, with_actor_70, 2));
    // Only the newest eight frames count.
    for (int32_t frame = 0; frame < 4; ++frame) Col_RecordContactFrame(actor->collision, {});
    EXPECT_TRUE(Col_CountContactFramesWithPlayers(actor, 3));
    for (int32_t frame = 0; frame < 2; ++frame) Col_RecordContactFrame(actor->collision, {});
    EXPECT_TRUE(Col_CountContactFramesWithPlayers(actor, 1));
    EXPECT_FALSE(Col_CountContactFramesWithPlayers(actor, 2));
    Col_RecordContactFrame(actor->collision, {});
    EXPECT_FALSE(Col_CountContactFramesWithPlayers(actor, 1));
    Col_RecordContactFrame(actor->collision, with_player_3);
    Col_ClearContactHistory(actor->collision);
    EXPECT_FALSE(Col_CountContactFramesWithPlayers(actor, 1));
}

TEST_F(CollisionActors, PushPriorityComparesByEffectiveValueThenClassBitA) {
    COL_ACTOR_DATA* a = players[0]->collision;
    COL_ACTOR_DATA* b = players[1]->collision;
    a->flags = 0;
    b->flags = 0;
    EXPECT_EQ(Col_ComparePriority(a, b), 0);
    a->push_priorities[2] = 5;
    EXPECT_EQ(Col_ComparePriority(a, b), 1);
    EXPECT_EQ(Col_ComparePriority(b, a), -1);
    b->push_priorities[0] = 2000;
    EXPECT_EQ(Col_ComparePriority(a, b), -1);
    a->flags = COL_FLAG_CLASS_B;
    EXPECT_EQ(Col_GetEffectivePushPriority(a), 2002);
    EXPECT_EQ(Col_ComparePriority(a, b), 1);
    a->flags = COL_FLAG_CLASS_A;
    a->push_priorities[2] = 2000;
    EXPECT_EQ(Col_ComparePriority(a, b), -1) << "on a tie the class-A record yields";
    EXPECT_EQ(Col_ComparePriority(b, a), 1);
    b->flags = COL_FLAG_CLASS_A;
    EXPECT_EQ(Col_ComparePriority(a, b), 0);
}

TEST_F(CollisionActors, GraceRunsEightFramesAndFourThirtiethsOfASecond) {
    COL_ACTOR_DATA* record = players[0]->collision;
    Col_StartGrace(record, 7);
    EXPECT_EQ(record->grace_frames, 8);
    EXPECT_EQ(record->grace_value, 7u);
    EXPECT_FLOAT_EQ(record->grace_end_time, 0.13333334f) << "no game clock counts as time 0";
    Col_SetSuppressEndTime(record, 1.5f);
    EXPECT_FLOAT_EQ(record->suppress_end_time, 1.5f);
}

TEST_F(CollisionActors, GroupMaskReturnsToItsKinds) {
    players[0]->collision->group_mask = 0;
    Col_ResetGroupMask(players[0]);
    EXPECT_EQ(players[0]->collision->group_mask, 254);
    AI_MOPBOY mop_boy(nullptr);
    Col_CreateActorCollisionData(&mop_boy);
    mop_boy.collision->group_mask = 1;
    Col_ResetGroupMask(&mop_boy);
    EXPECT_EQ(mop_boy.collision->group_mask, 166);
}

TEST(CollisionSidelineBand, TheMarkerGroupsSpanTheBandWidenedByTwoFeet) {
    const KZVECTOR4 home[2] = {{-500, 0, -300, 1}, {-500, 0, 250, 1}};
    const KZVECTOR4 away[1] = {{500, 0, 400, 1}};
    COL_SIDELINE_BAND band = Col_ComputeSidelineBand(home, 2, away, 1);
    EXPECT_FLOAT_EQ(band.minimum, -360.96f);
    EXPECT_FLOAT_EQ(band.maximum, 460.96f);
    const KZVECTOR4 one_side[1] = {{0, 0, 100, 1}};
    band = Col_ComputeSidelineBand(one_side, 1, nullptr, 0);
    EXPECT_FLOAT_EQ(band.minimum, -60.96f) << "the band starts from 0";
    EXPECT_FLOAT_EQ(band.maximum, 160.96f);
    band = Col_ComputeSidelineBand(nullptr, 0, nullptr, 0);
    EXPECT_FLOAT_EQ(band.minimum, -60.96f);
    EXPECT_FLOAT_EQ(band.maximum, 60.96f);
}

}  // namespace
