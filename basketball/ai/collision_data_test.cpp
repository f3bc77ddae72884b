#include "basketball/ai/collision_data.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/sideline_actors.h"
#include "qbl/gamemodes/gamesetup.h"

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
