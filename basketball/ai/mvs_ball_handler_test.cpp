#include "basketball/ai/mvs_ball_handler.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/con_controller.h"

namespace {

TEST(MvsBallHandler, ModeRowsClampAtBothEnds) {
    EXPECT_EQ(Mvs_GetBallHandlerModeFlags(32), Mvs_GetBallHandlerModeFlags(31));
    EXPECT_EQ(Mvs_GetBallHandlerAcceptedRequests(127), 0x0000a000u);
    EXPECT_EQ(Mvs_GetBallHandlerAcceptedRequests(-5), 0u);
    EXPECT_EQ(Mvs_GetBallHandlerModeFlags(-1), Mvs_GetBallHandlerModeFlags(0));
    EXPECT_EQ(Mvs_GetBallHandlerModeFlags(7), 0x004b2004u);
    EXPECT_EQ(Mvs_GetBallHandlerAcceptedRequests(14), 0x003ff700u);
}

TEST(MvsBallHandler, NearBasketBandHasHysteresis) {
    struct CASE {
        int32_t near;
        float distance;
        int32_t expected;
    } cases[] = {
        {0, 1005.0f, 1}, {0, 1005.84f, 0}, {0, 1040.0f, 0},  // entering needs under 33 ft
        {1, 1040.0f, 1}, {1, 1066.7f, 1}, {1, 1066.8f, 0},   // leaving needs 35 ft
    };
    for (const CASE& c : cases) EXPECT_EQ(Mvs_UpdateNearBasket(c.near, c.distance), c.expected) << c.distance;
}

TEST(MvsBallHandler, PathTrapezoidGrowsOnceBlockedAndShrinksOnceClear) {
    const MVS_PATH_TRAPEZOID clear = Mvs_GetPathTrapezoid(0);
    const MVS_PATH_TRAPEZOID blocked = Mvs_GetPathTrapezoid(1);
    EXPECT_FLOAT_EQ(clear.length, 213.36f);
    EXPECT_FLOAT_EQ(clear.nearHalfWidth, 45.72f);
    EXPECT_FLOAT_EQ(clear.farHalfWidth, 106.68f);
    EXPECT_FLOAT_EQ(blocked.length, 243.84f);
    EXPECT_FLOAT_EQ(blocked.nearHalfWidth, 76.2f);
    EXPECT_FLOAT_EQ(blocked.farHalfWidth, 137.16f);
    // A defender 230 cm ahead blocks only once the path is already blocked.
    EXPECT_FALSE(Mvs_IsInPathTrapezoid(clear, 230.0f, 0.0f));
    EXPECT_TRUE(Mvs_IsInPathTrapezoid(blocked, 230.0f, 0.0f));
    EXPECT_TRUE(Mvs_IsInPathTrapezoid(clear, 0.0f, 45.0f));
    EXPECT_FALSE(Mvs_IsInPathTrapezoid(clear, 0.0f, 46.0f));
    EXPECT_FALSE(Mvs_IsInPathTrapezoid(clear, -1.0f, 0.0f));
}

TEST(MvsBallHandler, SpeedTierFromRatingSliderAndSize) {
    const MVS_SPEED_TIER average = Mvs_GetSpeedTierForRating(0.5f, 0.5f, 1.0f);
    EXPECT_NEAR(average.speed, 489.063f, 1e-2f);
    EXPECT_EQ(average.tier, 0);
    EXPECT_EQ(average.flags, 0x1800u);
    EXPECT_NEAR(average.rateScale, 0.94125f, 1e-3f);
    const MVS_SPEED_TIER fastest = Mvs_GetSpeedTierForRating(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(fastest.tier, 2);
    EXPECT_EQ(fastest.flags, 0x0c00u);
    EXPECT_FLOAT_EQ(fastest.rateScale, 1.02f);
    // A big body needs more speed for the same tier.
    EXPECT_EQ(Mvs_GetSpeedTierForRating(0.8f, 0.5f, 1.0f).tier, 1);
    EXPECT_EQ(Mvs_GetSpeedTierForRating(0.8f, 0.5f, 1.2f).tier, 0);
}

TEST(MvsBallHandler, MovesMapToRequestBits) {
    MVS_MOVE_REQUEST_BITS bits;
    ASSERT_TRUE(Mvs_GetMoveRequestBits(85, 3, 0, &bits));
    EXPECT_EQ(bits.request, 0x100u);
    EXPECT_EQ(bits.secondary, 0x200u);
    EXPECT_FALSE(Mvs_GetMoveRequestBits(85, 3, 0x80, &bits)) << "the stick is busy";
    EXPECT_TRUE(Mvs_GetMoveRequestBits(85, 3, 0xc0, &bits));
    ASSERT_TRUE(Mvs_GetMoveRequestBits(99, 22, 0x80, &bits));
    EXPECT_EQ(bits.angle, 16384);
    ASSERT_TRUE(Mvs_GetMoveRequestBits(99, 1, 0x800000, &bits));
    EXPECT_EQ(bits.angle, -16384);
    EXPECT_FALSE(Mvs_GetMoveRequestBits(102, 22, 0, &bits));
    for (int32_t move : {101, 83, 103, 0, -1, 200}) {
        EXPECT_FALSE(Mvs_GetMoveRequestBits(move, 1, 0, &bits)) << move;
        EXPECT_EQ(bits.request, 0u) << move;
    }
}

TEST(MvsBallHandler, StickAndMovesBecomeGraphRequests) {
    // A resting stick idles, a pushed one drives, one pointing away turns back.
    EXPECT_EQ(Mvs_DecideBallHandlerRequest(0.29f, 0, 0, 0, 2, 0), 0x1u);
    EXPECT_EQ(Mvs_DecideBallHandlerRequest(0.3f, 1000, 0, 0, 2, 0), 0x2u);
    EXPECT_EQ(Mvs_DecideBallHandlerRequest(0.8f, 32768, 0, 0, 4, 0), 0x40u);
    EXPECT_EQ(Mvs_DecideBallHandlerRequest(0.8f, 32768, 0, 0, 2, 0), 0x2u) << "mode 2 attacks the defender";
    EXPECT_EQ(Mvs_DecideBallHandlerRequest(0.8f, 0, 0, 0, 2, 0x80), 0x1u) << "a busy stick";
    EXPECT_EQ(Mvs_DecideBallHandlerRequest(0.0f, 0, 0, 84, 2, 0), 0x100u) << "a move's bits win";
    EXPECT_EQ(Mvs_GetBallHandlerConditionMask(6), 0xfeu);
    EXPECT_EQ(Mvs_GetBallHandlerConditionMask(40), 0x02000000u);
    EXPECT_EQ(Mvs_GetBallHandlerConditionMask(41), 0u);
}

}  // namespace

namespace {

TEST(MvsBallHandlerPostup, ARequestWhileBlockedArmsTheEntryForLater) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    AI_REF_PTR<MVS_STATE> state(Mvs_CreateBallHandlerState(player));
    auto* handler = static_cast<MVS_BALL_HANDLER_STATE*>(state.Get());
    CON_CONTROLLER* controller = player->controller;
    controller->input.request = 70;
    EXPECT_FALSE(Mvs_CheckBallHandlerPostupEntry(handler, player, 0, 1.0f)) << "the mode allows no post-up";
    EXPECT_EQ(handler->postUpArmed, 1);
    controller->input.request = 0;
    EXPECT_FALSE(Mvs_CheckBallHandlerPostupEntry(handler, player, 0x20000, 0.05f)) << "too early in the state";
    EXPECT_EQ(handler->postUpArmed, 1);
    EXPECT_EQ(controller->input.request, 0);
    EXPECT_FALSE(Mvs_CheckBallHandlerPostupEntry(handler, player, 0x20000, 0.5f)) << "no live play: nothing starts";
    EXPECT_EQ(handler->postUpArmed, 0) << "the armed request was used";
    EXPECT_EQ(controller->input.request, 70);
    controller->input.request = 0;
    EXPECT_FALSE(Mvs_CheckBallHandlerPostupEntry(handler, player, 0x20000, 0.5f));
    EXPECT_EQ(controller->input.request, 0) << "not armed: no request of its own";
}

}  // namespace
