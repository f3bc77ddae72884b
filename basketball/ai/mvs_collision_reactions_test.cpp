#include "basketball/ai/mvs_collision_reactions.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_collision_state.h"
#include "basketball/ai/mvs_qbl_state.h"

namespace {

TEST(CollisionReactions, ReactionKindsFromTheEntryFlags) {
    const int32_t expected[8] = {0, 2, 4, 1, 5, 3, 0, 0};
    for (uint64_t value = 0; value < 8; ++value)
        EXPECT_EQ(Col_GetReactionKind(value << 24 | 0xffffffull), expected[value]) << value;
}

TEST(CollisionReactions, ContactSpeedsFallIntoImpactClasses) {
    struct Case {
        float speed;
        int32_t impact;
    };
    const Case cases[] = {{0.0f, 1}, {182.8f, 1}, {182.88f, 3}, {335.2f, 3}, {335.28f, 4}, {457.1f, 4}, {457.2f, 5}};
    for (const Case& c : cases) EXPECT_EQ(Col_ImpactClassOfSpeed(c.speed), c.impact) << c.speed;
}

class CollisionReactionActors : public ::testing::Test {
protected:
    CollisionReactionActors() : scene(2), actor(scene.players[0]), other(scene.players[1]) {}
    AI_TEST_SCENE scene;
    AI_PLAYER* actor;
    AI_PLAYER* other;
};

TEST_F(CollisionReactionActors, AStandingActorTakesTheContactSpeedsClass) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    data->anim_speed_class = 0;
    data->move_timer = 0.0f;
    EXPECT_EQ(Mvs_GetImpactClassMask(actor, KZVECTOR4{182.88f, 0, 0, 0}, 0), 2u) << "class 3";
    EXPECT_EQ(Mvs_GetImpactClassMask(actor, KZVECTOR4{0, 0, 335.28f, 0}, 0), 4u) << "class 4";
    EXPECT_EQ(Mvs_GetImpactClassMask(actor, KZVECTOR4{457.2f, 0, 0, 0}, 0), 8u) << "class 5";
    EXPECT_EQ(Mvs_GetImpactClassMask(actor, KZVECTOR4{457.2f, 0, 0, 0}, 1), 1u) << "a light contact is class 1";
    data->anim_speed_class = 4;
    EXPECT_EQ(Mvs_GetImpactClassMask(actor, KZVECTOR4{0, 0, 0, 0}, 0), 4u) << "a moving actor keeps his level";
    data->anim_speed_class = 0;
}

TEST_F(CollisionReactionActors, WithoutAContactRecordTheVoteIsOpen) {
    EXPECT_EQ(Mvs_VoteCollisionOutcome(actor, other), 2);
    COL_CONTACT_CONDITIONS record;
    record.first = actor;
    EXPECT_EQ(Mvs_VoteCollisionOutcomeFrom(&record, actor, other), 2) << "nothing weighed";
    record.words[0][0] = 1u;  // word 0 votes B with weight 1
    EXPECT_EQ(Mvs_VoteCollisionOutcomeFrom(&record, actor, other), 1);
    EXPECT_EQ(Mvs_VoteCollisionOutcomeFrom(&record, other, actor), 2) << "the other reads the second set";
    record.words[0][3] = 1u;  // word 3 votes C as much: no clear winner
    EXPECT_EQ(Mvs_VoteCollisionOutcomeFrom(&record, actor, other), 2);
    record.words[0][3] = 0u;
    record.words[0][6] = 7u;  // word 6 votes A with weight 3: the bodies decide
    const int32_t answer = Mvs_VoteCollisionOutcomeFrom(&record, actor, other);
    EXPECT_EQ(answer, 0) << "equal bodies: the other does not stand higher";
}

TEST_F(CollisionReactionActors, TheAirTimedFlagBlocksEveryCollisionKind) {
    EXPECT_EQ(Mvs_CollisionKindAllowed(actor, 0), 0);
    EXPECT_EQ(Mvs_CollisionKindAllowed(actor, 1), 1);
    EXPECT_EQ(Mvs_CollisionKindAllowed(actor, 2), 1);
    EXPECT_EQ(Mvs_CollisionKindAllowed(actor, 3), 1);
    Mvs_SetActorTimedFlag(actor);
    for (int32_t kind = 0; kind < 4; ++kind) EXPECT_EQ(Mvs_CollisionKindAllowed(actor, kind), 0) << kind;
}

TEST_F(CollisionReactionActors, SmallTurnsKeepTheSideAwayFromTheBasketLine) {
    EXPECT_EQ(Mvs_LimitCollisionTurn(actor, other, 0, 1000), 1000) << "no requirement";
    EXPECT_EQ(Mvs_LimitCollisionTurn(actor, other, 0x400000u, 5000), 5000) << "a large turn passes";
    const int32_t positive = Mvs_LimitCollisionTurn(actor, other, 0x400000u, 1000);
    const int32_t negative = Mvs_LimitCollisionTurn(actor, other, 0x400000u, -1000);
    EXPECT_TRUE(positive == 1000 || (positive >= -182 && positive < 0));
    EXPECT_TRUE(negative == -1000 || (negative <= 182 && negative >= 0));
    EXPECT_TRUE(positive == 1000 || negative == -1000) << "one side always keeps its turn";
}

TEST_F(CollisionReactionActors, StrengthRatioBetweenPlayers) {
    EXPECT_GT(Mvs_GetCollisionStrengthRatio(actor, other), 0.0f);
    EXPECT_FLOAT_EQ(Mvs_GetCollisionStrengthRatio(actor, actor), 1.0f);
    EXPECT_FLOAT_EQ(Mvs_GetCollisionStrengthRatio(nullptr, other), 2.0f);
    EXPECT_FLOAT_EQ(Mvs_GetCollisionStrengthRatio(actor, nullptr), 0.5f);
}

TEST_F(CollisionReactionActors, TheUserBreaksOutOfAFreeTurnReactionByCommandOrStick) {
    MVS_COLLISION_STATE* state = AI_New<MVS_COLLISION_STATE>(actor);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    ASSERT_EQ(Mvs_GetCollisionData(actor), state);
    CON_CONTROLLER* controller = actor->controller;
    controller->command = 5;
    EXPECT_EQ(Mvs_CanBreakOutOfCollision(actor, 1.0f / 60.0f), 0) << "no free turn";
    Mvs_MarkCollisionFreeTurn(actor);
    EXPECT_EQ(state->free_turn, 1);
    EXPECT_EQ(Mvs_CanBreakOutOfCollision(actor, 1.0f / 60.0f), 1) << "a command breaks a free-turn reaction";
    controller->command = 0;
    struct Case {
        float stick;
        float speed;
        int32_t breaks;
    };
    for (const Case& c : {Case{0.3f, 190.0f, 1}, Case{0.3f, 180.0f, 0}}) {
        controller->input.stickSpeed = c.stick;
        actor->velocity = KZVECTOR4{0, 0, c.speed, 0};
        EXPECT_EQ(Mvs_CanBreakOutOfCollision(actor, 1.0f / 60.0f), c.breaks) << c.stick << " " << c.speed;
    }
    // A hard push while slow gathers break time: out after more than 1/15 s.
    controller->input.stickSpeed = 1.0f;
    controller->input.stickDirection = 0;
    actor->velocity = KZVECTOR4{0, 0, 100, 0};
    int32_t frames = 0;
    while (!Mvs_CanBreakOutOfCollision(actor, 1.0f / 60.0f) && frames < 20) ++frames;
    EXPECT_EQ(frames, 5) << "five frames of 1/60 s gather more than 1/15 s";
    // A medium push breaks out only against the direction of motion.
    controller->input.stickSpeed = 0.6f;
    actor->velocity = KZVECTOR4{0, 0, 300, 0};
    EXPECT_EQ(Mvs_CanBreakOutOfCollision(actor, 1.0f / 60.0f), 0);
    controller->input.stickDirection = 16384;
    EXPECT_EQ(Mvs_CanBreakOutOfCollision(actor, 1.0f / 60.0f), 1) << "90 degrees off the motion";
}

TEST_F(CollisionReactionActors, QueuedRequestsWhileReactingFollowTheForceFlag) {
    MVS_COLLISION_STATE* state = AI_New<MVS_COLLISION_STATE>(actor);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    CON_CONTROLLER* controller = actor->controller;
    controller->slot = -1;
    EXPECT_EQ(state->HandleRequest(7, 0), 0) << "a computer player's request waits";
    EXPECT_EQ(state->HandleRequest(7, 1), 1);
    controller->slot = 0;
    EXPECT_EQ(state->HandleRequest(7, 1), 3) << "a user's forced request acts on a reaction that is no fall";
    actor->animator->flags |= ANIMATOR_PAUSED;
    EXPECT_EQ(state->HandleRequest(7, 1), 1) << "paused: the force flag alone";
    EXPECT_EQ(state->HandleRequest(7, 0), 0);
    actor->animator->flags &= static_cast<uint8_t>(~ANIMATOR_PAUSED);
    controller->slot = -1;
}

}  // namespace
