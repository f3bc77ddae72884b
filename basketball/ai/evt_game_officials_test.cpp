#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/evt_game.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/evt_game_test_world.h"

namespace {

class GameEventOfficials : public testing::Test, protected EVT_GAME_TEST_WORLD {
protected:
    static int32_t Depth(const AI_OFFICIAL* official) { return official->behaviour_data->depth; }
};

TEST_F(GameEventOfficials, AWhistleLeavesTheNearestOfficialMakingTheCallAtTheBall) {
    AI_OFFICIAL* far = AddOfficial(72, -600, 0, 2);
    AI_OFFICIAL* near = AddOfficial(71, 300, 0, 3);
    ball.body.position = {250, 100, 40, 1};
    Officials_MakeCall(OFFICIAL_CALL_THREE_SECONDS);
    const auto* call = Bhv_GetTopAs<BHV_REFEREEMAKECALL>(near);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->call_kind, Officials_GetSignalForCall(OFFICIAL_CALL_THREE_SECONDS));
    EXPECT_EQ(call->free_throws_flag, 0);
    EXPECT_FLOAT_EQ(call->call_spot.x, 250.0f);
    EXPECT_FLOAT_EQ(call->call_spot.z, 40.0f);
    EXPECT_EQ(Depth(far), 0);
    // The events' trace still names who signalled.
    EXPECT_EQ(Signallers(), std::vector<int>{71});
}

TEST_F(GameEventOfficials, AShootingFoulLeavesAPairedCallWithItsFollowUpSignal) {
    AI_OFFICIAL* official = AddOfficial(71, 100, 50, 1);
    Officials_MakeCall(OFFICIAL_CALL_SHOOTING_FOUL);
    const auto* call = Bhv_GetTopAs<BHV_REFEREEMAKECALL>(official);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->call_kind, 1);
    EXPECT_EQ(call->second_call_kind, 2);
}

TEST_F(GameEventOfficials, TheInboundOfficialIsFoundOnHisStackAndAloneSignalsFiveSeconds) {
    AI_OFFICIAL* inbound = AddOfficial(71, 300, 0, 1);
    AI_OFFICIAL* other = AddOfficial(72, 900, 900, 2);
    EXPECT_FALSE(Official_IsOfficiatingInbound(inbound));
    Officials_MakeCall(OFFICIAL_CALL_INBOUND);
    EXPECT_TRUE(Official_IsOfficiatingInbound(inbound));
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(inbound, Bhv_IsOfficiateInbound));
    EXPECT_FALSE(Official_IsOfficiatingInbound(other));
    EXPECT_FALSE(Official_IsOfficiatingInbound(nullptr));
    // The five-second count belongs to the inbound official, wherever the ball is.
    ball.body.position = {900, 100, 900, 1};
    Officials_MakeCall(OFFICIAL_CALL_FIVE_SECONDS);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(inbound, Bhv_IsClass<BHV_REFEREEMAKECALL>));
    EXPECT_EQ(Depth(other), 0);
}

TEST_F(GameEventOfficials, FreeThrowSetUpSendsOnlyTheOfficialOnTheShootingHalfAndOnce) {
    // Without a shooter play goes towards +z: the position-3 official's half.
    AI_OFFICIAL* shooting_half = AddOfficial(73, 300, 0, 3);
    AI_OFFICIAL* other_half = AddOfficial(72, -300, 0, 2);
    Officials_SetUpFreeThrows();
    EXPECT_TRUE(Official_IsOfficiatingFreeThrows(shooting_half));
    EXPECT_FALSE(Official_IsOfficiatingFreeThrows(other_half));
    EXPECT_EQ(Ref_FindFreeThrowOfficial(), shooting_half);
    const int32_t depth = Depth(shooting_half);
    Officials_SetUpFreeThrows();
    EXPECT_EQ(Depth(shooting_half), depth);
    EXPECT_EQ(Official_IsOfficiatingFreeThrows(nullptr), false);
}

TEST_F(GameEventOfficials, EndingTheFreeThrowsTakesWhatWasPushedAboveThemAndTheirStackFlag) {
    AI_OFFICIAL* official = AddOfficial(73, 300, 0, 3);
    Official_PushOfficiateFreeThrows(official);
    ASSERT_EQ(Depth(official), 1);
    Bhv_SetStackFlags(official->behaviour_data, 0x1);
    Official_PushMakeCall(official, 13);
    ASSERT_EQ(Depth(official), 2);
    Official_EndOfficiateFreeThrows(official);
    EXPECT_EQ(Depth(official), 0);
    EXPECT_FALSE(Official_IsOfficiatingFreeThrows(official));
    EXPECT_EQ(official->behaviour_data->stack_flags & 0x1u, 0u);
    // Ending when there is nothing to end leaves the stack alone.
    Official_PushMakeCall(official, 13);
    Official_EndOfficiateFreeThrows(official);
    EXPECT_EQ(Depth(official), 1);
}

TEST_F(GameEventOfficials, AJumpBallGivesTheLeadOneToss) {
    AI_OFFICIAL* lead = AddOfficial(71, 0, 0, 1);
    AI_OFFICIAL* side = AddOfficial(72, 500, 0, 2);
    Officials_MakeCall(OFFICIAL_CALL_JUMP_BALL);
    EXPECT_TRUE(Ref_HasTossJumpBall(lead));
    EXPECT_FALSE(Ref_HasTossJumpBall(side));
    const int32_t depth = Depth(lead);
    Officials_MakeCall(OFFICIAL_CALL_JUMP_BALL);
    EXPECT_EQ(Depth(lead), depth);
}

TEST_F(GameEventOfficials, ANewDutyReplacesTheOldOneButNotACallBeingSignalled) {
    AI_OFFICIAL* official = AddOfficial(71, 300, 0, 1);
    Officials_MakeCall(OFFICIAL_CALL_INBOUND);
    ASSERT_TRUE(Official_IsOfficiatingInbound(official));
    Officials_MakeCall(OFFICIAL_CALL_OBSERVE);
    EXPECT_FALSE(Official_IsOfficiatingInbound(official)) << "back to observing the game";
    ASSERT_EQ(Depth(official), 1);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(official, Bhv_IsRefereeObserveGame));
    // An observing official is not given a second observe behaviour.
    Official_PushObserveGame(official, 0);
    EXPECT_EQ(Depth(official), 1);
    // A locked top survives the end of the official's duty.
    Official_PushMakeCall(official, 13);
    Bhv_SetStackFlags(official->behaviour_data, BHV_STACK_TOP_LOCKED);
    Official_EndTopBehaviour(official);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(official, Bhv_IsClass<BHV_REFEREEMAKECALL>));
}

}  // namespace
