#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "basketball/ai/physics_test_helpers.h"
#include "basketball/ai/sphere_tests.h"

namespace {

struct EVENT_LOG : PHYSICS_EVENT_SUBSCRIBER {
    std::vector<AI_REF_PTR<PHYSICS_COLLISION_EVENT>> collisions;
    void PhysicsEvent(AI_REF_PTR<::PHYSICS_EVENT> event) override {
        if (auto* collision = KZ_Cast<PHYSICS_COLLISION_EVENT>(event.Get())) collisions.emplace_back(collision);
    }
    void PhysicsBodyUpdated(PHYSICS_BODY*, const PHYSICS_BODY_STATE*) override {}
};

TEST(SphereTests, FloorSweepAndOverlap) {
    PHY_SPHERE_CONTACT contact;
    ASSERT_EQ(
        Phy_SpherePlaneContact(Vec(0, 20, 0), Vec(0, -30, 0), PHY_BALL_RADIUS, Vec(0, 0, 0), Vec(0, 1, 0), &contact),
        1);
    EXPECT_NEAR(contact.time, (20 - PHY_BALL_RADIUS) / 30, 1e-6);
    EXPECT_NEAR(contact.time, 0.2692, 1e-4);
    EXPECT_EQ(contact.normal.y, 1.0f);
    EXPECT_NEAR(contact.point.y, 0.0f, 1e-5);

    ASSERT_EQ(
        Phy_SpherePlaneContact(Vec(0, 11, 0), Vec(0, -1, 0), PHY_BALL_RADIUS, Vec(0, 0, 0), Vec(0, 1, 0), &contact), 1);
    EXPECT_EQ(contact.time, 0.0f);
    EXPECT_NEAR(contact.depth, 0.92548f, 1e-5);
    // Below the floor: deeper than the radius. Parallel: nothing.
    ASSERT_EQ(
        Phy_SpherePlaneContact(Vec(0, -2, 0), Vec(0, 0, 0), PHY_BALL_RADIUS, Vec(0, 0, 0), Vec(0, 1, 0), &contact), 1);
    EXPECT_GT(contact.depth, PHY_BALL_RADIUS);
    EXPECT_EQ(
        Phy_SpherePlaneContact(Vec(0, 50, 0), Vec(30, 0, 0), PHY_BALL_RADIUS, Vec(0, 0, 0), Vec(0, 1, 0), &contact), 0);
}

TEST(SphereTests, HeadOnSpheresGiveEntryAndExit) {
    PHY_SPHERE_CONTACT contacts[2];
    ASSERT_EQ(Phy_SphereSphereContacts(Vec(0, 0, 0), Vec(100, 0, 0), 10, Vec(50, 0, 0), 10, contacts), 2);
    EXPECT_NEAR(contacts[0].time, 0.3f, 1e-5);
    EXPECT_NEAR(contacts[1].time, 0.7f, 1e-5);
    EXPECT_EQ(contacts[0].normal.x, -1.0f);
}

TEST(SphereTests, BackboardFaceCornerAndInside) {
    const KZVECTOR4 lo = Vec(-91.44f, -53.34f, -2.54f), hi = Vec(91.44f, 53.34f, 2.54f);
    PHY_SPHERE_CONTACT contacts[2];
    // Into the broad face along -z.
    ASSERT_GE(Phy_SphereBoxContacts(Vec(0, 0, -40), Vec(0, 0, 40), 10, lo, hi, contacts), 1);
    EXPECT_EQ(contacts[0].normal.z, -1.0f);
    EXPECT_NEAR(contacts[0].time, (40 - 2.54f - 10) / 40, 1e-5);
    // Across a corner: the normal lies between the faces' normals.
    const int32_t n = Phy_SphereBoxContacts(Vec(100, 60, -20), Vec(-10, -5, 20), 10, lo, hi, contacts);
    ASSERT_GE(n, 1);
    EXPECT_GT(contacts[0].normal.x, 0.0f);
    EXPECT_LT(contacts[0].normal.z, 0.0f);
    // Inside, nearer the front face: normal along z, depth = distance + radius.
    ASSERT_EQ(Phy_SphereBoxContacts(Vec(0, 0, 2.0f), Vec(0, 0, 0), 10, lo, hi, contacts), 1);
    EXPECT_EQ(contacts[0].normal.z, 1.0f);
    EXPECT_NEAR(contacts[0].depth, 0.54f + 10, 1e-5);
}

TEST(SphereTests, DropThroughTheRimCentreFindsNoKeptRoot) {
    PHY_SPHERE_CONTACT contacts[4];
    const int32_t n = Phy_SphereTorusContacts(Vec(0, 330, 0), Vec(0, -40, 0), PHY_BALL_RADIUS, Vec(0, 304.165f, 0),
                                              Vec(0, 1, 0), 0.635f, 23.495f, contacts);
    for (int32_t i = 0; i < n; ++i) EXPECT_FALSE(contacts[i].time >= 0.0f && contacts[i].time <= 1.0f);
    // Dropping onto the ring itself hits it from above.
    ASSERT_GE(Phy_SphereTorusContacts(Vec(23.495f, 330, 0), Vec(0, -40, 0), PHY_BALL_RADIUS, Vec(0, 304.165f, 0),
                                      Vec(0, 1, 0), 0.635f, 23.495f, contacts),
              1);
    EXPECT_NEAR(contacts[0].time, (330 - 304.165f - 0.635f - PHY_BALL_RADIUS) / 40, 1e-3);
    EXPECT_NEAR(contacts[0].normal.y, 1.0f, 1e-3);
}

AI_REF_PTR<PHYSICS_CONTACT_DATA> NewContact(int tag) {
    PHYSICS_CONTACT_DATA* contact = new PHYSICS_CONTACT_DATA;
    contact->depth = static_cast<float>(tag);
    return AI_REF_PTR<PHYSICS_CONTACT_DATA>(contact);
}

TEST(ContactCache, KeepsTheStepAndOrdersByTimeThenReportOrder) {
    const float step = PHYSICS_STEP_LENGTH;
    PHYSICS_CONTACT_DATA_CACHE cache(step);
    cache.AddContact(NewContact(1), 1.0f);
    cache.AddContact(NewContact(2), 1.0001f);
    cache.AddContact(NewContact(3), -0.000001f / step);
    cache.AddContact(NewContact(4), 0.5f);
    cache.AddContact(NewContact(5), 0.5f);
    cache.AddContact(NewContact(6), -0.0002f / step);
    ASSERT_EQ(cache.count, 4);
    const float depths[4] = {3, 4, 5, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cache.contacts[i]->depth, depths[i]) << i;
    EXPECT_EQ(cache.times[0], 0.0f);
}

TEST(ContactCache, FullCacheDropsItsLatestContact) {
    PHYSICS_CONTACT_DATA_CACHE cache(PHYSICS_STEP_LENGTH);
    for (int i = 0; i < PHYSICS_CONTACT_CACHE_SIZE; ++i) cache.AddContact(NewContact(i), 0.5f + i * 0.001f);
    cache.AddContact(NewContact(100), 0.0f);
    EXPECT_EQ(cache.count, PHYSICS_CONTACT_CACHE_SIZE);
    EXPECT_EQ(cache.contacts[0]->depth, 100.0f);
    EXPECT_EQ(cache.contacts[PHYSICS_CONTACT_CACHE_SIZE - 1]->depth, PHYSICS_CONTACT_CACHE_SIZE - 2.0f);
}

TEST(Contacts, DroppedBallBouncesWithTheFloorsRestitution) {
    COURT_WORLD scene;
    AI_BALL ball;
    ball.may_hit_actors = 0;
    PhysicsBody_SetState(&ball.body, StateAt(0, 100, 0));
    scene.world.AddBody(&ball.body);
    EVENT_LOG log;
    scene.world.Events().AddSubscriber(&log);
    AI_REF_PTR<PHYSICS_EVENT> event = scene.world.AdvanceToNextEvent(1.0);
    ASSERT_EQ(log.collisions.size(), 1u);
    const PHYSICS_COLLISION_EVENT& hit = *log.collisions[0];
    EXPECT_EQ(event.Get(), &hit);
    EXPECT_NEAR(hit.time, 0.42497, 0.001);
    EXPECT_NEAR(hit.before.linear_velocity.y, -414.42f, 0.5f);
    EXPECT_NEAR(hit.after.linear_velocity.y, -0.8f * hit.before.linear_velocity.y, 0.01f);
    EXPECT_EQ(hit.second_material->name, PHY_MATERIAL_FLOOR);
    scene.world.Events().RemoveSubscriber(&log);
}

TEST(Contacts, SlowTouchBecomesARestingContactWithOneEvent) {
    COURT_WORLD scene;
    AI_BALL ball;
    ball.may_hit_actors = 0;
    PhysicsBody_SetState(&ball.body, StateAt(0, PHY_BALL_RADIUS + 0.0001f, 0, 0, -0.5f, 0));
    scene.world.AddBody(&ball.body);
    EVENT_LOG log;
    scene.world.Events().AddSubscriber(&log);
    for (int i = 0; i < 20; ++i) scene.world.Step(PHYSICS_STEP_LENGTH);
    EXPECT_EQ(scene.world.GetRestingContactCount(), 1);
    EXPECT_EQ(log.collisions.size(), 1u);
    // Held up exactly: the ball stays where it rests.
    const float rest_y = ball.body.position.y;
    for (int i = 0; i < 120; ++i) scene.world.Step(PHYSICS_STEP_LENGTH);
    EXPECT_EQ(ball.body.position.y, rest_y);
    EXPECT_EQ(scene.world.GetRestingContactCount(), 1);
    scene.world.Events().RemoveSubscriber(&log);
    scene.world.RemoveBody(&ball.body);
}

TEST(Contacts, SlidingImpulseStaysInsideTheFrictionCone) {
    COURT_WORLD scene;
    AI_BALL ball;
    ball.may_hit_actors = 0;
    PHYSICS_BODY_STATE state = StateAt(0, 30, 0, 800, -200, 0);
    state.angular_velocity = Vec(0, 0, 40);
    PhysicsBody_SetState(&ball.body, state);
    scene.world.AddBody(&ball.body);
    EVENT_LOG log;
    scene.world.Events().AddSubscriber(&log);
    scene.world.AdvanceToNextEvent(1.0);
    ASSERT_EQ(log.collisions.size(), 1u);
    const PHYSICS_COLLISION_EVENT& hit = *log.collisions[0];
    const KZVECTOR4 impulse = (hit.after.linear_velocity - hit.before.linear_velocity) * PHY_BALL_MASS;
    const float normal = impulse.y;
    const float tangential = std::sqrt(impulse.x * impulse.x + impulse.z * impulse.z);
    EXPECT_GT(normal, 0.0f);
    EXPECT_LE(tangential, 0.55f * normal * 1.0001f);
    scene.world.Events().RemoveSubscriber(&log);
    scene.world.RemoveBody(&ball.body);
}

// The force on the ball after the resting pass of one step, the ball held
// at rest at the depth in the floor.
float RestingForceAtDepth(float depth) {
    COURT_WORLD scene;
    AI_BALL ball;
    ball.may_hit_actors = 0;
    PhysicsBody_SetState(&ball.body, StateAt(0, PHY_BALL_RADIUS - depth, 0));
    scene.world.AddBody(&ball.body);
    scene.world.Step(PHYSICS_STEP_LENGTH);  // finds the touch: a new resting element
    EXPECT_EQ(scene.world.GetRestingContactCount(), 1);
    PhysicsBody_SetState(&ball.body, StateAt(0, PHY_BALL_RADIUS - depth, 0));
    scene.world.CollectActiveBodies();
    scene.world.GatherForces();
    scene.world.IntegrateBodies(0, 1, PHYSICS_STEP_LENGTH);
    scene.world.ResolveRestingContacts(PHYSICS_STEP_LENGTH);
    const float force = scene.world.GetActiveForce(0).y;
    scene.world.RemoveBody(&ball.body);
    return force;
}

TEST(RestingContacts, PushOutOnlyBeyondHalfACentimetre) {
    EXPECT_NEAR(RestingForceAtDepth(0.4f), 0.0f, 1e-3);
    EXPECT_NEAR(RestingForceAtDepth(1.5f), 720.0f * PHY_BALL_MASS, 0.05f);
}

}  // namespace
