#include "basketball/ai/bhv_inbound.h"

#include <gtest/gtest.h>

#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameflow_test_world.h"

namespace {

class InboundTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    InboundTest() {
        SequenceServices_Reset();
        Timeout_ResetState();
    }
    ~InboundTest() override {
        for (auto& side : players)
            for (AI_PLAYER* player : side) Bhv_PopBehaviour(player);
        SequenceServices_Reset();
        Timeout_ResetState();
    }
};

TEST_F(InboundTest, TheInbounderFacesIntoTheCourtFromEverySide) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const struct {
        KZVECTOR4 spot;
        int32_t facing;
    } cases[] = {
        {Vec(100, 0, court->HalfLength + 30, 1), 32768}, {Vec(100, 0, -court->HalfLength - 30, 1), 0},
        {Vec(court->HalfWidth + 30, 0, 200, 1), -16384}, {Vec(-court->HalfWidth - 30, 0, 200, 1), 16384},
        {Vec(0, 0, 10, 1), 32768},                       {Vec(0, 0, -10, 1), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Inbound_GetSpotFacing(c.spot), c.facing) << c.spot.x << "," << c.spot.z;
    GameFlow_SetInbound(Vec(court->HalfWidth + 30, 0, 200, 1), 0, 1.0f, 1);
    Bhv_PushInbounderMoveToPoint(players[0][0]);
    KZVECTOR4 spot;
    ASSERT_EQ(Inbound_GetInboundPosition(players[0][0], &spot), 1);
    EXPECT_FLOAT_EQ(spot.x, court->HalfWidth + 30);
    EXPECT_EQ(Inbound_IsInbounderSettled(players[0][0]), 0) << "not arrived";
}

TEST_F(InboundTest, PassSpeedByDistanceAndTheInboundBits) {
    AI_PLAYER* inbounder = players[0][0];
    inbounder->position = Vec(0, 0, 0, 1);
    const KZVECTOR4 ten_feet = Vec(0, 0, 304.8f, 1);
    EXPECT_FLOAT_EQ(Inbound_GetPassSpeed(inbounder, ten_feet), 0.9f) << "bits clear: every pass of 5 ft or more";
    GameFlow_SetInbound(Vec(0, 0, 0, 1), 0x2, 1.0f, 1);
    EXPECT_NEAR(Inbound_GetPassSpeed(inbounder, ten_feet), 0.4f + 0.225f * (92903.04f - 23225.758f) / 185806.08f,
                1e-4f);
    EXPECT_NEAR(Inbound_GetPassSpeed(inbounder, ten_feet), 0.484f, 1e-3f);
    EXPECT_FLOAT_EQ(Inbound_GetPassSpeed(inbounder, Vec(0, 0, 100, 1)), 0.4f);
    EXPECT_FLOAT_EQ(Inbound_GetPassSpeed(inbounder, Vec(0, 0, 1000, 1)), 0.9f);
    AI_GetGameClock()->time = 50.0;
    Timeout_MarkResumed();
    EXPECT_FLOAT_EQ(Inbound_GetPassSpeed(inbounder, Vec(0, 0, 1000, 1)), 0.625f) << "just after a resume";
    AI_GetGameClock()->time = 0.0;
}

TEST_F(InboundTest, TheInbounderKeepsAwayFromTheCentreLineOnHisSide) {
    AI_PLAYER* inbounder = players[0][0];
    inbounder->position = Vec(0, 0, 0, 1);
    GameFlow_SetInbound(Vec(0, 0, 0, 1), 0, -1.0f, 1);
    EXPECT_FLOAT_EQ(Inbound_GetInbounderX(inbounder), -152.4f);
    GameFlow_SetInbound(Vec(0, 0, 0, 1), 0, 1.0f, 1);
    EXPECT_FLOAT_EQ(Inbound_GetInbounderX(inbounder), 152.4f);
    GameSetup_SetMode(5, true);
    EXPECT_FLOAT_EQ(Inbound_GetInbounderX(inbounder), 365.76f);
    inbounder->position = Vec(5000, 0, 0, 1);
    EXPECT_FLOAT_EQ(Inbound_GetInbounderX(inbounder), CourtGeometry_Get()->HalfWidth - 91.44f);
}

TEST_F(InboundTest, DeepAndBaselineSpotsFollowTheInboundingTeamsDirection) {
    const float half = CourtGeometry_Get()->HalfLength;
    GameFlow_SetInbound(Vec(0, 0, 0, 1), 0, 1.0f, -1);
    EXPECT_FLOAT_EQ(Inbound_GetDeepSpot().z, -(half - 182.88f - 243.84f));
    EXPECT_FLOAT_EQ(Inbound_GetBaselineSpot().z, -(half - 182.88f));
    GameSetup_SetMode(6, false);
    EXPECT_FLOAT_EQ(Inbound_GetDeepSpot().z, -(half - 182.88f - 396.24f));
    EXPECT_FLOAT_EQ(Inbound_GetBaselineSpot().z, -(half - 182.88f - 91.44f));
}

TEST_F(InboundTest, PushersKeepOneOfEachAndLeaveBusyPlayersAlone) {
    AI_PLAYER* busy = players[0][1];
    Bhv_PushWalkTheDog(busy);
    Bhv_PushWalkTheDog(busy);
    EXPECT_EQ(Bhv_GetStack(busy)->depth, 1);
    EXPECT_EQ(Bhv_IsTopWalkTheDog(busy), 1);
    Bhv_PushAllHangOutUntilInbound();
    EXPECT_EQ(Bhv_HasHangOutUntilInbound(busy), 0) << "a running behaviour is left alone";
    EXPECT_EQ(Bhv_HasHangOutUntilInbound(players[1][2]), 1);
    Bhv_PushInbounderThrowPass(players[0][0], 2);
    Bhv_PushInbounderThrowPass(players[0][0], 3);
    EXPECT_EQ(Bhv_GetStack(players[0][0])->depth, 2);
    Bhv_PushInboundMoveToPosition(players[0][3], Vec(100, 0, 200, 1));
    EXPECT_NE(players[0][3]->controller->flags & 0x2u, 0u);
    Bhv_PopTopBehaviour(players[0][3]);
    EXPECT_EQ(players[0][3]->controller->flags & 0x2u, 0u) << "its end clears the control bit";
}

TEST_F(InboundTest, TheThrowPassTimesByCourtHalf) {
    GameFlow_SetInbound(Vec(0, 0, 500, 1), 0, 1.0f, 1);
    BHV_INBOUNDERTHROWPASS front(1);
    EXPECT_FLOAT_EQ(front.pass_deadline, 3.5f);
    EXPECT_EQ(front.long_look, 0);
    GameFlow_SetInbound(Vec(0, 0, -500, 1), 0, 1.0f, 1);
    BHV_INBOUNDERTHROWPASS back(1);
    EXPECT_GE(back.pass_deadline, 4.25f);
    EXPECT_LT(back.pass_deadline, 5.25f);
    EXPECT_GT(back.long_look_limit, 5.25f);
    EXPECT_LE(back.long_look_limit, 5.5f);
}

}  // namespace
