#include "basketball/ai/mvs_pickup_start.h"

#include <gtest/gtest.h>

#include <string>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/inbound_flow_services.h"

namespace {

TEST(PickupClose, TheCloseDistanceShrinksWithTheAngleToTheBall) {
    EXPECT_FLOAT_EQ(Pickup_GetCloseDistance(0), 97.536f);
    EXPECT_FLOAT_EQ(Pickup_GetCloseDistance(8192), 91.44f);
    EXPECT_FLOAT_EQ(Pickup_GetCloseDistance(-16384), 60.96f);
    EXPECT_FLOAT_EQ(Pickup_GetCloseDistance(30000), 60.96f);
    EXPECT_NEAR(Pickup_GetCloseDistance(4096), (97.536f + 91.44f) / 2.0f, 1e-4f);

    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    player->position = {0, 0, 0, 1};
    Mvs_SetActorDirection(player, 0);
    scene.DropBall(0.0f, 20.0f, 95.0f);  // 95 cm straight ahead
    EXPECT_TRUE(Mvs_IsPickUpClose(player, scene.ball));
    scene.DropBall(0.0f, 20.0f, 99.0f);
    EXPECT_FALSE(Mvs_IsPickUpClose(player, scene.ball));
    scene.DropBall(64.0f, 20.0f, 64.0f);  // 90.5 cm at 45 degrees
    EXPECT_TRUE(Mvs_IsPickUpClose(player, scene.ball));
    scene.DropBall(66.0f, 20.0f, 66.0f);  // 93.3 cm at 45 degrees
    EXPECT_FALSE(Mvs_IsPickUpClose(player, scene.ball));
    scene.DropBall(60.0f, 20.0f, 0.0f);  // at 90 degrees
    EXPECT_TRUE(Mvs_IsPickUpClose(player, scene.ball));
    scene.DropBall(62.0f, 20.0f, 0.0f);
    EXPECT_FALSE(Mvs_IsPickUpClose(player, scene.ball));
}

TEST(PickupReach, ATurnBeyondFortyFiveDegreesIsRefused) {
    EXPECT_TRUE(Pickup_PassesReach(10.0f, 10.0f, 50.0f, 45.0f, 30.0f, 1.0f, 1.0f));
    EXPECT_FALSE(Pickup_PassesReach(10.0f, 10.0f, 50.0f, 46.0f, 30.0f, 1.0f, 1.0f));
    EXPECT_FALSE(Pickup_PassesReach(51.0f, 10.0f, 50.0f, 10.0f, 30.0f, 1.0f, 1.0f));   // sideways
    EXPECT_FALSE(Pickup_PassesReach(10.0f, -31.0f, 20.0f, 10.0f, 30.0f, 1.0f, 1.0f));  // 30.48 at least
    EXPECT_TRUE(Pickup_PassesReach(10.0f, -30.0f, 20.0f, 10.0f, 30.0f, 1.0f, 1.0f));
    EXPECT_FALSE(Pickup_PassesReach(10.0f, 10.0f, 50.0f, 10.0f, 62.0f, 1.0f, 1.0f));   // too fast a placement
}

TEST(PickupChoice, ANonSlidingCandidateBeatsASlidingOneAtEqualCost) {
    EXPECT_TRUE(Pickup_IsBetterCandidate(1.0f, true, 1.0f, false));
    EXPECT_FALSE(Pickup_IsBetterCandidate(1.0f, false, 0.5f, true));  // never over a non-sliding best
    EXPECT_TRUE(Pickup_IsBetterCandidate(1.0f, false, 0.5f, false));
    EXPECT_FALSE(Pickup_IsBetterCandidate(1.0f, false, 1.0f, false));
    EXPECT_TRUE(Pickup_IsBetterCandidate(1.0f, true, 0.5f, true));
    EXPECT_TRUE(Pickup_IsBetterCandidate(3.4028235e38f, true, 2.0f, true));  // the first candidate
}

TEST(PickupFlags, TheMirroredFormSwapsTheSideBits) {
    EXPECT_EQ(Pickup_MirrorFlags(0x40u), 0x80u);
    EXPECT_EQ(Pickup_MirrorFlags(0x80u), 0x40u);
    EXPECT_EQ(Pickup_MirrorFlags(0x1000u | 0x4000u), 0x2000u | 0x8000u);
    EXPECT_EQ(Pickup_MirrorFlags(0x800000u | 0x1u), 0x800000u | 0x1u);
}

}  // namespace

namespace {

// Whether the loose-ball start got as far as the pick-up search (which
// records its call whether or not a pick-up animation fits).
bool PickupSearchRan() {
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
        if (entry && entry->name && std::string(entry->name).rfind("MVS_PickUpBall", 0) == 0) return true;
    }
    return false;
}

TEST(LooseBallPickup, AFreeBallWithinReachGoesToThePickUpSearch) {
    AI_TEST_SCENE scene(2);
    AI_PLAYER* player = scene.players[0];
    ASSERT_NE(player->motion_data, nullptr);
    scene.DropBall(0.0f, 20.0f, 50.0f);
    struct CASE {
        const char* name;
        uint32_t mask;
        AI_PLAYER* carrier;
        float height;
        int32_t forced;
        bool searched;
    };
    const CASE cases[] = {
        {"free, low", 0xFFFFFFFFu, nullptr, 20.0f, 0, true},
        {"not in his mask", 0u, nullptr, 20.0f, 0, false},
        {"not in his mask, forced", 0u, nullptr, 20.0f, 1, false},
        {"carried", 0xFFFFFFFFu, scene.players[1], 100.0f, 0, false},
        {"carried, forced", 0xFFFFFFFFu, scene.players[1], 100.0f, 1, true},
        {"above his reach", 0xFFFFFFFFu, nullptr, 250.0f, 0, false},
        {"at his reach", 0xFFFFFFFFu, nullptr, 243.0f, 0, true},
    };
    for (const CASE& c : cases) {
        if (scene.ball->holder) scene.ball->SetState(AIBALL_STATE_LOOSE);
        scene.DropBall(0.0f, c.height, 50.0f);
        if (c.carrier) scene.ball->AttachToPlayer(c.carrier);
        player->ball_mask = c.mask;
        AiTrace_Clear();
        EXPECT_EQ(Mvs_StartLooseBallPickup(player, scene.ball, c.forced, 1.0f), 0) << "no pick-up clip is authored";
        EXPECT_EQ(PickupSearchRan(), c.searched) << c.name;
    }
    if (scene.ball->holder) scene.ball->SetState(AIBALL_STATE_LOOSE);
}

TEST(LooseBallPickup, TheGameBallFormGoesAfterTheGameBall) {
    AI_TEST_SCENE scene(1);
    scene.DropBall(0.0f, 20.0f, 50.0f);
    AiTrace_Clear();
    EXPECT_EQ(Mvs_StartLooseBallPickup(scene.players[0], 0, 1.0f), 0);
    EXPECT_FALSE(PickupSearchRan()) << "no game ball";
    AI_SetGameBall(scene.ball);
    EXPECT_EQ(Mvs_StartLooseBallPickup(scene.players[0], 0, 1.0f), 0);
    EXPECT_TRUE(PickupSearchRan());
    AI_SetGameBall(nullptr);
}

}  // namespace
