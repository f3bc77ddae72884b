#include "basketball/ai/collision_data.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/gametypes/gametype_base.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/roster_testing.h"

namespace {

TEST(ActorCollisionData, RadiiFollowTheKindTheBallAndTheBodyWidth) {
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    AI_PLAYER player(nullptr);
    AI_OFFICIAL official(nullptr);
    AI_COACH coach(nullptr);
    AI_MASCOT mascot(nullptr);
    for (AI_QBL_ACTOR* actor : {static_cast<AI_QBL_ACTOR*>(&player), static_cast<AI_QBL_ACTOR*>(&official),
                                static_cast<AI_QBL_ACTOR*>(&coach), static_cast<AI_QBL_ACTOR*>(&mascot)}) {
        Col_CreateActorCollisionData(actor);
    }
    EXPECT_FLOAT_EQ(player.collision->radius, 30.48f);
    EXPECT_FLOAT_EQ(player.collision->capped_radius, 30.48f);
    EXPECT_FLOAT_EQ(official.collision->radius, 24.384f);
    EXPECT_FLOAT_EQ(coach.collision->radius, 24.384f);
    EXPECT_FLOAT_EQ(mascot.collision->radius, 30.48f);

    AI_BALL ball;
    ball.AttachPropToActor(&player);
    Col_RefreshActorRadius(&player);
    EXPECT_FLOAT_EQ(player.collision->radius, 39.624f);
    EXPECT_FLOAT_EQ(player.collision->capped_radius, 30.48f);
    ball.DetachPropFromActor();

    player.body[COL_BODY_WIDTH] = 1.1f;
    Col_RefreshActorRadius(&player);
    EXPECT_FLOAT_EQ(player.collision->radius, 30.48f * 1.1f);
    AI_SetActorBodyScale(&player, 0.9f, 1.2f);
    EXPECT_FLOAT_EQ(player.collision->radius, 30.48f);
    EXPECT_FLOAT_EQ(player.body[COL_BODY_HEIGHT], 0.9f);
    EXPECT_FLOAT_EQ(player.body[COL_BODY_BUILD], 1.2f);
}

TEST(ActorCollisionData, GroupMasksAndClassBitsByKind) {
    GameMode_InitSetup();
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    AI_PLAYER player(nullptr);
    AI_CAMERAMAN cameraman(nullptr);
    AI_MOPBOY mop_boy(nullptr);
    AI_CHEERLEADER cheerleader(nullptr);
    AI_SetNewPlayerKind(AI_KIND_BENCH_PLAYER);
    AI_PLAYER bench(nullptr);
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    struct CASE {
        AI_QBL_ACTOR* actor;
        uint16_t mask;
        uint32_t flags;
    };
    const CASE cases[] = {
        {&player, 0xfe, COL_FLAG_COLLIDABLE},
        {&bench, 0xb8, COL_FLAG_COLLIDABLE},
        {&cameraman, 0xa6, COL_FLAG_CLASS_A},
        {&mop_boy, 0xa6, COL_FLAG_CLASS_A | COL_FLAG_CLASS_B | COL_FLAG_COLLIDABLE},
        {&cheerleader, 0xa6, COL_FLAG_CLASS_A | COL_FLAG_COLLIDABLE},
    };
    for (const CASE& c : cases) {
        Col_CreateActorCollisionData(c.actor);
        EXPECT_EQ(c.actor->collision->group_mask, c.mask) << c.actor->kind;
        EXPECT_EQ(c.actor->collision->flags, c.flags) << c.actor->kind;
    }
    // In practice the bench is out of everybody's way.
    GameMode_SetSetupMode(4);
    Col_CreateActorCollisionData(&bench);
    EXPECT_FALSE(bench.collision->flags & COL_FLAG_COLLIDABLE);
    GameMode_InitSetup();
}

}  // namespace

namespace {

// Two opposing court players and a teammate in a started world, each with a
// collision record; game state and sticks reset after each case.
class ActorCollisionPlay : public ::testing::Test {
protected:
    ActorCollisionPlay() : scene_(3) {
        for (AI_PLAYER* player : scene_.players) {
            Col_CreateActorCollisionData(player);
            player->controller->input.stickSpeed = 0.0f;
        }
        GameFlow_GetState()->defense = defender()->team;
        AI_SetOffenseDirection(1);  // outside a started game nobody attacks
        GameType_StartNormalGame();
        GameType_SetGameState(0);
    }
    ~ActorCollisionPlay() override {
        GameType_DestroyCurrent();
        GameFlow_GetState()->defense = nullptr;
        if (scene_.ball->holder) scene_.ball->DetachPropFromActor();
        for (AI_PLAYER* player : scene_.players) {
            delete player->collision;
            player->collision = nullptr;
        }
    }
    AI_PLAYER* attacker() { return scene_.players[0]; }
    AI_PLAYER* defender() { return scene_.players[1]; }
    AI_PLAYER* teammate() { return scene_.players[2]; }

    // Puts the defender 100 cm along +x from the attacker.
    void FaceOff() {
        attacker()->position = {0, 0, 0, 1};
        defender()->position = {100, 0, 0, 1};
    }
    static void Stick(AI_PLAYER* player, uint32_t direction, float speed) {
        player->controller->input.stickDirection = direction;
        player->controller->input.stickSpeed = speed;
    }

    AI_TEST_SCENE scene_;
};

constexpr uint32_t kTowardPlusX = 0x4000;
constexpr uint32_t kTowardMinusX = 0xC000;

TEST_F(ActorCollisionPlay, DefendersInLivePlayWidenWithTheirRating) {
    struct CASE {
        int32_t state;
        float rating;
        float radius;
    };
    const CASE cases[] = {
        {10, 0.25f, 30.48f},
        {10, 0.5f, (60.96f + 0.25f * 21.336f * 1.3513514f) * 0.5f},
        {10, 1.0f, (60.96f + 21.336f) * 0.5f},  // clamped to 21.336
        {9, 1.0f, 30.48f},
    };
    for (const CASE& c : cases) {
        GameType_SetGameState(c.state);
        defender()->attribute_cache[25] = c.rating;
        attacker()->attribute_cache[25] = c.rating;
        EXPECT_FLOAT_EQ(Col_GetActorRadius(defender()), c.radius) << c.state << " " << c.rating;
        EXPECT_FLOAT_EQ(Col_GetActorRadius(attacker()), 30.48f);
    }
    Col_RefreshActorRadius(defender());
    EXPECT_FLOAT_EQ(defender()->collision->capped_radius, 30.48f);
}

TEST_F(ActorCollisionPlay, PushFactorFollowsWhoDrivesIntoWhom) {
    FaceOff();
    // Nobody pushes: the push goes through whole.
    EXPECT_FLOAT_EQ(Col_GetPushFactor(defender(), attacker(), false), 1.0f);
    // Both drive straight at each other: the defender without the ball gives 0.9.
    Stick(defender(), kTowardMinusX, 1.0f);
    Stick(attacker(), kTowardPlusX, 1.0f);
    EXPECT_FLOAT_EQ(Col_GetPushFactor(defender(), attacker(), false), 0.9f);
    // Half a push: half way.
    Stick(defender(), kTowardMinusX, 0.5f);
    Stick(attacker(), kTowardPlusX, 0.0f);
    EXPECT_FLOAT_EQ(Col_GetPushFactor(defender(), attacker(), false), 0.95f);
    // Pushing away is no push.
    Stick(defender(), kTowardPlusX, 1.0f);
    EXPECT_FLOAT_EQ(Col_GetPushFactor(defender(), attacker(), false), 1.0f);
    // With the flag the actor's second override decides.
    Stick(defender(), kTowardMinusX, 1.0f);
    defender()->collision->overrides[1] = 0.3f;
    EXPECT_FLOAT_EQ(Col_GetPushFactor(defender(), attacker(), true), 0.3f);
    EXPECT_FLOAT_EQ(Col_GetPushFactor(defender(), attacker(), false), 0.9f);
    // Anyone but two court players: 1.
    AI_OFFICIAL official(nullptr);
    official.position = {50, 0, 0, 1};
    EXPECT_FLOAT_EQ(Col_GetPushFactor(defender(), &official, false), 1.0f);
}

TEST_F(ActorCollisionPlay, ABallCarrierGivesWayMoreNearTheBasket) {
    scene_.ball->AttachPropToActor(attacker());
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    Stick(attacker(), kTowardPlusX, 1.0f);
    for (const auto& [distance, factor] : {std::pair{0.0f, 0.1f}, std::pair{563.88f, 0.35f}, std::pair{900.0f, 0.6f}}) {
        attacker()->position = {basket.x, 0, basket.z - distance * static_cast<float>(AI_GetOffenseDirection()), 1};
        defender()->position = {attacker()->position.x + 100, 0, attacker()->position.z, 1};
        EXPECT_NEAR(Col_GetPushFactor(attacker(), defender(), false), factor, 1e-4f) << distance;
    }
    // A teammate with the ball gives a little.
    teammate()->position = {attacker()->position.x + 100, 0, attacker()->position.z, 1};
    EXPECT_FLOAT_EQ(Col_GetPushFactor(attacker(), teammate(), false), 0.95f);
    // The first override, with the flag.
    attacker()->collision->overrides[0] = 0.7f;
    EXPECT_FLOAT_EQ(Col_GetPushFactor(attacker(), defender(), true), 0.7f);
}

TEST_F(ActorCollisionPlay, ChainMassCountsEachActorOnceAroundALoop) {
    PLAYERDATA records[2] = {BlankPlayer(), BlankPlayer()};
    records[0].Weight = 200.0f;
    records[1].Weight = 250.0f;
    attacker()->roster_record = &records[0];
    defender()->roster_record = &records[1];
    attacker()->attribute_cache[34] = 0.5f;
    defender()->attribute_cache[34] = 0.2f;
    attacker()->collision->next_in_chain = defender();
    defender()->collision->next_in_chain = teammate();
    teammate()->collision->next_in_chain = attacker();
    const float expected = 0.5f * 303.0303f + 200.0f + 0.2f * 303.0303f + 250.0f + 250.0f;
    EXPECT_FLOAT_EQ(Col_GetChainMass(attacker()), expected);
    teammate()->collision->next_in_chain = nullptr;
    EXPECT_FLOAT_EQ(Col_GetChainMass(defender()), 0.2f * 303.0303f + 250.0f + 250.0f);
    attacker()->roster_record = defender()->roster_record = nullptr;
}

TEST_F(ActorCollisionPlay, TheLockHoldsUntilTheClockPassesItsSpan) {
    COL_COLLISION_LOCK* lock = Col_GetCollisionLock();
    lock->second_actor = teammate();
    const double now = AI_GetGameClock()->time;
    Col_SetCollisionLock(attacker(), {1, 2, 3, 1}, 0.5f, 7, 8, 9);
    EXPECT_EQ(lock->actor, attacker());
    EXPECT_EQ(lock->second_actor, nullptr);
    EXPECT_FLOAT_EQ(lock->end_time, static_cast<float>(now) + 0.5f);
    EXPECT_EQ(lock->position.y, 2.0f);
    EXPECT_EQ(lock->words[2], 9u);
    *lock = {};
}

}  // namespace
