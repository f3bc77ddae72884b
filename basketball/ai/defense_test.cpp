#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_directive.h"
#include "basketball/ai/defense_info.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

struct PLAYER {
    AI_ACTOR actor;
    CON_CONTROLLER controller;
    MVS_ACTOR_DATA motion;
    PLAYER(float x, float z) {
        actor.position = {x, 0, z, 1};
        actor.controller = &controller;
        actor.motion_data = &motion;
    }
};

uint32_t Heading(float x, float z) { return Defense_HeadingOf(x, z); }

class Defense : public testing::Test {
protected:
    Defense() {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        GameFlow_ResetFacts();
        AI_ClearActorDestinations();
    }
    ~Defense() override {
        AiPlayerFacts_Clear();
        AI_ClearActorDestinations();
        DefenseDirective_DestroyAll();
    }
};

TEST_F(Defense, PropAndLocationTargetsMoveFastFrom182Point88) {
    AI_PROP ball;
    AI_DEFENSE_PROP_TARGET target(&ball);
    ball.body.linear_velocity = {0, 0, 182.88f, 0};
    EXPECT_EQ(target.GetMotionLevel(), 4);
    ball.body.linear_velocity = {0, 0, 182.87f, 0};
    EXPECT_EQ(target.GetMotionLevel(), 1);
    AI_DEFENSE_LOCATION_TARGET spot({10, 0, 20, 0});
    EXPECT_EQ(spot.GetMotionLevel(), 1);
    EXPECT_EQ(spot.GetPosition().w, 1.0f);
    EXPECT_EQ(spot.GetLeadVector().z, 0.0f);
    EXPECT_EQ(spot.GetTargetKind(), DEFENSE_TARGET_LOCATION);
    EXPECT_EQ(target.GetTargetKind(), DEFENSE_TARGET_PROP);
}

TEST_F(Defense, PredictedPositionFollowsTheLead) {
    AI_PROP ball;
    ball.body.position = {100, 50, -200, 1};
    ball.body.linear_velocity = {10, 0, -40, 0};
    AI_DEFENSE_PROP_TARGET target(&ball);
    KZVECTOR4 p = target.PredictPosition(0.5f);
    EXPECT_FLOAT_EQ(p.x, 105.0f);
    EXPECT_FLOAT_EQ(p.y, 50.0f);
    EXPECT_FLOAT_EQ(p.z, -220.0f);
}

TEST_F(Defense, ActorLeadUsesTheStickWhileAboutToSpeedUp) {
    PLAYER p(0, 0);
    p.actor.velocity = {0, 0, 50, 0};
    p.motion.speed_class = 4;
    AI_DEFENSE_ACTOR_TARGET target(&p.actor);
    target.UpdateFlags();  // predicted level now equals the current one
    p.motion.speed_class = 1;
    p.controller.input.stickSpeed = 0.8f;
    p.controller.input.stickDirection = 16384;  // +x
    KZVECTOR4 lead = target.GetLeadVector();
    EXPECT_NEAR(lead.x, 182.88f, 0.01f);
    EXPECT_NEAR(lead.z, 0.0f, 0.01f);
    p.controller.input.stickSpeed = 0.4f;
    EXPECT_FLOAT_EQ(target.GetLeadVector().z, 50.0f);
}

TEST_F(Defense, ActorFlagsTrackBallPaintAndSpeed) {
    PLAYER p(0, 1200);
    AI_BALL ball;
    ball.AttachPropToActor(&p.actor);
    p.motion.state_flags = 0x4;
    p.motion.flags = MVS_FLAG_AI_DEFENSE;
    p.controller.actionBits = CON_ACTION_FAST;
    AI_DEFENSE_ACTOR_TARGET target(&p.actor);
    target.UpdateFlags();
    EXPECT_EQ(target.flags, DEFENSE_TARGET_BALL_LIVE | DEFENSE_TARGET_IN_PAINT | DEFENSE_TARGET_MOTION27 |
                                DEFENSE_TARGET_FAST);
    // Holding the ball without the matching dribble bit.
    p.motion.state_flags = 0;
    target.UpdateFlags();
    EXPECT_TRUE(target.flags & DEFENSE_TARGET_BALL_HELD);
    EXPECT_TRUE(target.flags & DEFENSE_TARGET_BALL_STATE_MISMATCH);
    // The paint keeps a flagged target 60.96 cm beyond its lines.
    p.actor.position.x = 243.84f + 50.0f;
    target.UpdateFlags();
    EXPECT_TRUE(target.flags & DEFENSE_TARGET_IN_PAINT);
    p.actor.position.x = 243.84f + 70.0f;
    target.UpdateFlags();
    EXPECT_FALSE(target.flags & DEFENSE_TARGET_IN_PAINT);
    ball.DetachPropFromActor();
    EXPECT_EQ(target.GetBallState(), 0u);
}

TEST_F(Defense, CreateAllFillsEveryType) {
    int loads = DefenseDirective_GetGraphLoadCount();
    DefenseDirective_CreateAll();
    for (int type = 0; type < DEFENSE_DIRECTIVE_TYPES; ++type) {
        ASSERT_NE(DefenseDirective_Get(type), nullptr) << type;
        EXPECT_EQ(DefenseDirective_Get(type)->GetType(), type);
    }
    EXPECT_NE(dynamic_cast<AI_CUTOFF_DIRECTIVE*>(DefenseDirective_Get(DEFENSE_DIRECTIVE_CUTOFF)), nullptr);
    EXPECT_NE(dynamic_cast<AI_DROP_DIRECTIVE*>(DefenseDirective_Get(DEFENSE_DIRECTIVE_DROP)), nullptr);
    EXPECT_EQ(DefenseDirective_Get(21), nullptr);
    EXPECT_EQ(DefenseDirective_Get(-1), nullptr);
    EXPECT_EQ(DefenseDirective_GetGraphLoadCount(), loads + 1);
    DefenseDirective_DestroyAll();
    EXPECT_EQ(DefenseDirective_Get(0), nullptr);
}

TEST_F(Defense, BeginSetsTheDelayAndHoldWaitsOnTheBall) {
    PLAYER defender(0, 0), assignment(0, 300);
    AI_BALL ball;
    ball.AttachPropToActor(&assignment.actor);
    AI_DEFENSE_INFO context;
    context.SetActorTarget(DEFENSE_SLOT_DEFENDER, &defender.actor);
    context.SetActorTarget(DEFENSE_SLOT_ASSIGNMENT, &assignment.actor);
    context.GetTarget(DEFENSE_SLOT_ASSIGNMENT)->UpdateFlags();
    AI_CUTOFF_DIRECTIVE cutoff;
    AI_DEFENSE_DIRECTIVE help(DEFENSE_DIRECTIVE_HELP);
    context.GetTarget(DEFENSE_SLOT_ASSIGNMENT)->flags |= 0x1000;
    EXPECT_EQ(help.Begin(&context), 1);
    EXPECT_FLOAT_EQ(context.reactionDelay, 0.05f);
    EXPECT_EQ(context.GetTarget(DEFENSE_SLOT_ASSIGNMENT)->flags & 0xF000, 0u);
    cutoff.Begin(&context);
    EXPECT_FLOAT_EQ(context.reactionDelay, 0.2f);
    EXPECT_EQ(cutoff.ShouldHold(&context, 0.1f), 1);
    EXPECT_EQ(cutoff.ShouldHold(&context, 0.2f), 0);
    defender.motion.flags = MVS_FLAG_AI_DEFENSE;
    EXPECT_EQ(cutoff.End(&context), 1);
    EXPECT_EQ(defender.motion.flags, 0u);
}

// Defender at centre court facing an assignment 300 cm up the court; the
// assignment's lead makes the given angle with the line to him.
class Cutoff : public Defense {
protected:
    Cutoff() : defender_(0, 0), assignment_(0, 300) {
        context_.SetActorTarget(DEFENSE_SLOT_DEFENDER, &defender_.actor);
        context_.SetActorTarget(DEFENSE_SLOT_ASSIGNMENT, &assignment_.actor);
        context_.SetLocationTarget(DEFENSE_SLOT_SPOT, {0, 0, -1272.54f, 1});
        defender_.motion.speed_class = 3;
    }
    float MagnitudeAt(float degrees) {
        float radians = degrees / 57.29577951f;
        assignment_.actor.velocity = {300.0f * std::sin(radians), 0, 300.0f * std::cos(radians), 0};
        EXPECT_EQ(cutoff_.Update(&context_), 1);
        return defender_.controller.input.stickSpeed;
    }
    PLAYER defender_, assignment_;
    AI_DEFENSE_INFO context_;
    AI_CUTOFF_DIRECTIVE cutoff_;
};

TEST_F(Cutoff, MagnitudeByTheAngleOfApproach) {
    EXPECT_NEAR(MagnitudeAt(155), 0.7f, 1e-3f);
    EXPECT_NEAR(MagnitudeAt(161), 0.401f, 1e-4f);
    EXPECT_NEAR(MagnitudeAt(170), 0.0f, 1e-6f);
    defender_.motion.speed_class = 2;
    EXPECT_NEAR(MagnitudeAt(161), 0.0f, 1e-6f);
    EXPECT_NEAR(MagnitudeAt(150), 1.0f, 1e-3f);
    EXPECT_TRUE(defender_.controller.actionBits & CON_ACTION_FAST);
    EXPECT_TRUE(defender_.controller.actionBits & CON_ACTION_DEFEND);
    EXPECT_TRUE(defender_.motion.flags & MVS_FLAG_AI_DEFENSE);
}

TEST_F(Cutoff, StandsFacingTheLeadWhenNotCutting) {
    MagnitudeAt(170);
    KZVECTOR4 lead = assignment_.actor.velocity;
    EXPECT_LE(std::abs(Defense_HeadingDifference(defender_.controller.input.stickDirection, Heading(lead.x, lead.z))), 1);
    AI_DEFENSE_INFO empty;
    EXPECT_EQ(cutoff_.Update(&empty), 0);
}

TEST_F(Cutoff, CutsAcrossTowardTheAssignmentsSide) {
    assignment_.actor.position = {100, 0, 300, 1};
    MagnitudeAt(150);
    int turn = Defense_HeadingDifference(defender_.controller.input.stickDirection, Heading(0, -1));
    // The spot lies straight behind (-z) and the assignment on the +x side:
    // the stick turns off the spot line toward +x by 5461 to 16384.
    EXPECT_GE(std::abs(turn), 5461);
    EXPECT_LE(std::abs(turn), 16384);
    KZVECTOR4 way = Defense_HeadingToUnit(defender_.controller.input.stickDirection);
    EXPECT_GT(way.x, 0.0f);
}

TEST_F(Defense, DropFacingStaysNearTheAssignment) {
    PLAYER defender(0, 0), assignment(0, 400);
    AI_DEFENSE_INFO context;
    context.SetActorTarget(DEFENSE_SLOT_DEFENDER, &defender.actor);
    context.SetActorTarget(DEFENSE_SLOT_ASSIGNMENT, &assignment.actor);
    // A small lead: facing follows the lead point.
    assignment.actor.velocity = {200, 0, 0, 0};
    uint32_t facing = AI_DROP_DIRECTIVE::ComputeFacing(&context);
    EXPECT_EQ(facing, Heading(100, 400));
    // A big lead is limited to 8192 either side.
    assignment.actor.velocity = {4000, 0, 0, 0};
    EXPECT_EQ(AI_DROP_DIRECTIVE::ComputeFacing(&context), 8192u);
    // A lead that points far behind gives the heading to the assignment.
    assignment.actor.velocity = {100, 0, -1600, 0};
    EXPECT_EQ(AI_DROP_DIRECTIVE::ComputeFacing(&context), 0u);
}

TEST_F(Defense, StickDestinationAndBoundaryLimit) {
    PLAYER defender(0, 0);
    defender.controller.input.stickSpeed = 0.5f;
    defender.controller.input.stickDirection = 16384;  // +x
    DefenseDirective_SetDestinationFromStick(nullptr, &defender.actor);
    KZVECTOR4 destination;
    ASSERT_TRUE(AI_GetActorDestination(&defender.actor, &destination));
    EXPECT_NEAR(destination.x, 91.44f, 0.01f);
    EXPECT_NEAR(destination.z, 0.0f, 0.01f);
    defender.actor.position = {700, 0, 0, 1};
    DefenseDirective_SetDestinationFromStick(nullptr, &defender.actor);
    AI_GetActorDestination(&defender.actor, &destination);
    EXPECT_NEAR(destination.x, 762.0f - 45.72f, 0.01f);

    AI_DEFENSE_INFO context;
    context.SetActorTarget(DEFENSE_SLOT_DEFENDER, &defender.actor);
    defender.actor.position = {662, 0, 0, 1};
    defender.controller.input.stickSpeed = 1.0f;
    defender.controller.actionBits = CON_ACTION_FAST;
    EXPECT_TRUE(DefenseDirective_LimitStickNearBoundary(nullptr, &context));
    EXPECT_NEAR(defender.controller.input.stickSpeed, 100.0f / 304.8f, 1e-3f);
    EXPECT_EQ(defender.controller.actionBits & CON_ACTION_FAST, 0u);
    // Running away from the line, or with room, is left alone.
    defender.controller.input.stickSpeed = 1.0f;
    defender.controller.input.stickDirection = 49152;  // -x
    EXPECT_FALSE(DefenseDirective_LimitStickNearBoundary(nullptr, &context));
    EXPECT_FLOAT_EQ(defender.controller.input.stickSpeed, 1.0f);
}

TEST_F(Defense, AvoidanceKeepsItsSide) {
    PLAYER defender(0, 0), assignment(0, 150), blocker(20, 100), other(-20, 100);
    AI_DEFENSE_INFO context;
    context.SetActorTarget(DEFENSE_SLOT_DEFENDER, &defender.actor);
    context.SetActorTarget(DEFENSE_SLOT_ASSIGNMENT, &assignment.actor);
    AiPlayerFacts_Set(AiPlayerFacts_Make(&defender.actor, nullptr, 1));
    AiPlayerFacts_Set(AiPlayerFacts_Make(&assignment.actor, nullptr, 0));
    // Only the assignment ahead: nothing to avoid.
    EXPECT_EQ(DefenseDirective_ComputeAvoidanceTurn(nullptr, &context, 0, 1.0f), 0);
    AiPlayerFacts_Set(AiPlayerFacts_Make(&blocker.actor, nullptr, 0));
    int turn = DefenseDirective_ComputeAvoidanceTurn(nullptr, &context, 0, 1.0f);
    EXPECT_LT(turn, 0);  // the blocker stands on the +x side: turn toward -x
    uint64_t side = context.GetTarget(DEFENSE_SLOT_DEFENDER)->flags & (DEFENSE_TARGET_AVOID_LEFT | DEFENSE_TARGET_AVOID_RIGHT);
    EXPECT_EQ(side, DEFENSE_TARGET_AVOID_LEFT);
    // A blocker on the other side later does not flip the chosen side.
    AiPlayerFacts_Clear();
    AiPlayerFacts_Set(AiPlayerFacts_Make(&other.actor, nullptr, 0));
    EXPECT_LT(DefenseDirective_ComputeAvoidanceTurn(nullptr, &context, 0, 1.0f), 0);
}

TEST_F(Defense, GuardPointsFromTheTargets) {
    PLAYER defender(0, 0), assignment(600, 600);
    AI_DEFENSE_INFO context;
    context.SetActorTarget(DEFENSE_SLOT_ASSIGNMENT, &assignment.actor);
    context.SetLocationTarget(DEFENSE_SLOT_SPOT, {0, 0, 1272.54f, 1});
    // Without a defender the sag point is the target itself.
    KZVECTOR4 sag = context.ComputeSagPoint(DEFENSE_SLOT_ASSIGNMENT);
    EXPECT_FLOAT_EQ(sag.x, 600.0f);
    context.SetActorTarget(DEFENSE_SLOT_DEFENDER, &defender.actor);
    context.tightness = 1.0f;
    sag = context.ComputeSagPoint(DEFENSE_SLOT_ASSIGNMENT);
    EXPECT_NEAR(std::hypot(sag.x - 600.0f, sag.z - 600.0f), 60.96f, 0.01f);
    context.tightness = 0.0f;
    sag = context.ComputeSagPoint(DEFENSE_SLOT_ASSIGNMENT);
    EXPECT_NEAR(std::hypot(sag.x - 600.0f, sag.z - 600.0f), 182.88f, 0.01f);

    // The way from the wing to the basket enters the lane at its side line.
    KZVECTOR4 entry = context.ComputeLaneEntryPoint(DEFENSE_SLOT_ASSIGNMENT);
    EXPECT_NEAR(entry.x, 243.84f, 0.01f);
    EXPECT_GT(entry.z, 853.44f);
    assignment.actor.position = {100, 0, 1000, 1};
    entry = context.ComputeLaneEntryPoint(DEFENSE_SLOT_ASSIGNMENT);
    EXPECT_FLOAT_EQ(entry.x, 100.0f);
    EXPECT_FLOAT_EQ(entry.z, 1000.0f);

    // Help: toward the ball, only with a relation.
    AI_PROP ball;
    ball.body.position = {-600, 0, 600, 1};
    context.SetPropTarget(DEFENSE_SLOT_BALL, &ball);
    assignment.actor.position = {600, 0, 600, 1};
    KZVECTOR4 none = context.ComputeHelpOffset(DEFENSE_SLOT_ASSIGNMENT);
    EXPECT_EQ(none.x, 0.0f);
    context.GetTarget(DEFENSE_SLOT_ASSIGNMENT)->flags |= DEFENSE_TARGET_REL_OTHER;
    KZVECTOR4 help = context.ComputeHelpOffset(DEFENSE_SLOT_ASSIGNMENT);
    EXPECT_LT(help.x, 0.0f);
    EXPECT_NEAR(std::hypot(help.x, help.z), 182.88f, 0.01f);
}

TEST_F(Defense, SituationWordAndQueryFlags) {
    PLAYER defender(0, 0), assignment(0, 200);
    AI_PROP ball;
    ball.body.position = {0, 0, 900, 1};
    AI_DEFENSE_INFO context;
    context.SetActorTarget(DEFENSE_SLOT_DEFENDER, &defender.actor);
    EXPECT_EQ(context.ComputeSituationWord({5, 15}, 0x3), 0x300u);
    context.SetActorTarget(DEFENSE_SLOT_ASSIGNMENT, &assignment.actor);
    context.SetPropTarget(DEFENSE_SLOT_BALL, &ball);
    // 200 cm is beyond 5 ft and within 15 ft; 700 cm is beyond 15 ft.
    uint32_t word = context.ComputeSituationWord({5, 15}, 0x1);
    EXPECT_EQ(word, 0x1u | (2u << 2) | 0x100u);
    context.GetTarget(DEFENSE_SLOT_ASSIGNMENT)->flags = DEFENSE_TARGET_BALL_HELD | DEFENSE_TARGET_IN_PAINT;
    word = context.ComputeSituationWord({10, 30}, 0);
    EXPECT_EQ(word, DEFENSE_SITUATION_HAS_BALL | DEFENSE_SITUATION_IN_PAINT | (1u << 2));
    uint32_t flags[2];
    context.ComputeQueryFlags({10, 30}, word, 0x7, flags);
    EXPECT_EQ(flags[0], word | ((DEFENSE_TARGET_BALL_HELD | DEFENSE_TARGET_IN_PAINT) << 16));
    EXPECT_EQ(flags[1], 0x7u);
}

TEST_F(Defense, TargetSettersKeepWhatTheyAlreadyHold) {
    PLAYER a(0, 0), b(10, 10);
    AI_DEFENSE_INFO context;
    context.SetActorTarget(DEFENSE_SLOT_SECOND, &a.actor);
    AI_DEFENSE_TARGET* first = context.GetTarget(DEFENSE_SLOT_SECOND);
    first->flags = 0x40;
    context.SetActorTarget(DEFENSE_SLOT_SECOND, &a.actor);
    EXPECT_EQ(context.GetTarget(DEFENSE_SLOT_SECOND)->flags, 0x40u);
    context.SetActorTarget(DEFENSE_SLOT_SECOND, &b.actor);
    EXPECT_EQ(context.GetTarget(DEFENSE_SLOT_SECOND)->GetActor(), &b.actor);
    context.SetLocationTarget(DEFENSE_SLOT_SPARE, {1, 0, 2, 0});
    AI_DEFENSE_TARGET* spot = context.GetTarget(DEFENSE_SLOT_SPARE);
    context.SetLocationTarget(DEFENSE_SLOT_SPARE, {3, 0, 4, 0});
    EXPECT_EQ(context.GetTarget(DEFENSE_SLOT_SPARE), spot);
    EXPECT_FLOAT_EQ(spot->GetPosition().z, 4.0f);
    context.SetActorTarget(DEFENSE_SLOT_SECOND, nullptr);
    EXPECT_EQ(context.GetTarget(DEFENSE_SLOT_SECOND), nullptr);
    EXPECT_EQ(context.GetTarget(9), nullptr);
}

}  // namespace
