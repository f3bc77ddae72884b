#include "basketball/ai/bhv_freethrow.h"

#include <gtest/gtest.h>

#include <limits>

#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/mvs_free_throw.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/physics_math.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

class FreeThrowBehaviourTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    FreeThrowBehaviourTest() {
        FreeThrowBehaviours_Reset();
        GameType_SetGameState(GAME_STATE_FREE_THROWS);
        AI_SetOffenseDirection(1);
    }
    ~FreeThrowBehaviourTest() override { FreeThrowBehaviours_Reset(); }

    static int32_t CountOnStack(AI_QBL_ACTOR* actor, BHV_PREDICATE predicate) {
        int32_t count = 0;
        const BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
        for (int32_t i = 0; stack && i < stack->depth; ++i) count += predicate(stack->stack[i]) ? 1 : 0;
        return count;
    }
    static uint64_t& MotionFlags(AI_QBL_ACTOR* actor) { return Mvs_GetQblData(actor)->qbl_flags; }
};

TEST(FreeThrowBehaviourClasses, ClassIdsAreTheNameHashesTheStackSearchesUse) {
    EXPECT_EQ(BHV_FTSHOOTER::ClassId, 0xCB061F53u);
    EXPECT_EQ(BHV_FTLANE::ClassId, 0x861F2A77u);
    EXPECT_EQ(BHV_FTWATCHBEHIND::ClassId, 0xD1871A07u);
    EXPECT_EQ(BHV_FTSNOBPICKUP::ClassId, 0xC1E3FFF8u);
    EXPECT_EQ(BHV_FTPRACTICEGOPHER::ClassId, 0x77C89132u);
}

TEST_F(FreeThrowBehaviourTest, ASecondLanePushAddsNothingAndKeepsTheLaneSlots) {
    AI_PLAYER* lane = players[1][0];
    MotionFlags(lane) |= FT_ROLE_MOTION_FLAGS;
    FreeThrow_PushLane(lane, 1, Vec(100, 0, 300, 1), 16384);
    EXPECT_EQ(MotionFlags(lane) & FT_ROLE_MOTION_FLAGS, 0u) << "the role marks start clear";
    EXPECT_EQ(FreeThrow_GetLaneSlot(1), lane);
    EXPECT_EQ(FreeThrow_GetLaneRecordValue(lane), FT_LANE_RECORD_VALUE);
    FreeThrow_PushLane(lane, 5, Vec(100, 0, 350, 1), 16384);
    EXPECT_EQ(CountOnStack(lane, Bhv_IsFTLane), 1);
    EXPECT_EQ(FreeThrow_GetLaneSlot(5), nullptr) << "the refused push writes no slot";
    BHV_FTLANE* behaviour = Bhv_AsFTLane(Bhv_GetTopBehaviour(Bhv_GetStack(lane)));
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->lane_type, 1);
    EXPECT_EQ(behaviour->first_spot, 1);
    EXPECT_EQ(behaviour->inner, 0);
}

TEST_F(FreeThrowBehaviourTest, LaneTypesSetTheInnerAndFirstSpotFlags) {
    const struct {
        int32_t type, inner, first;
    } cases[] = {{1, 0, 1}, {2, 0, 0}, {5, 1, 1}, {6, 1, 0}, {3, 0, 0}};
    for (const auto& c : cases) {
        BHV_FTLANE lane(players[0][1], c.type, Vec(0, 0, 0, 1), 0);
        EXPECT_EQ(lane.inner, c.inner) << c.type;
        EXPECT_EQ(lane.first_spot, c.first) << c.type;
    }
}

TEST_F(FreeThrowBehaviourTest, PlacingWarpsOnceAndOnlyWhileTheSwitchIsOn) {
    AI_PLAYER* player = players[0][2];
    player->position = Vec(-300, 0, 100, 1);
    EXPECT_EQ(FreeThrow_PlaceActor(player, Vec(200, 0, 500, 1), 32768, 0), 0) << "switch off";
    EXPECT_FLOAT_EQ(player->position.x, -300.0f);

    FreeThrow_SetPlacementSwitch(1);
    player->controller->input.stickSpeed = 0.7f;
    ASSERT_EQ(FreeThrow_PlaceActor(player, Vec(200, 0, 500, 1), 32768, 0), 1);
    EXPECT_FLOAT_EQ(player->position.x, 200.0f);
    EXPECT_FLOAT_EQ(player->position.z, 500.0f);
    EXPECT_EQ(Mvs_GetActorDirection(player) & 0xffffu, 32768u);
    EXPECT_NE(MotionFlags(player) & MVS_QBL_FLAG_39, 0u);
    EXPECT_EQ(player->controller->input.stickSpeed, 0.0f);
    EXPECT_EQ(player->behaviour_data->saved_command.stickSpeed, 0.0f) << "the stopped command is kept";

    EXPECT_EQ(FreeThrow_PlaceActor(player, Vec(-50, 0, 0, 1), 0, 1), 0) << "already placed";
    EXPECT_FLOAT_EQ(player->position.x, 200.0f);
}

TEST_F(FreeThrowBehaviourTest, WatchBehindIsPushedEvenWhenNobodyMayBeWarped) {
    AI_PLAYER* player = players[1][3];
    player->position = Vec(-300, 0, 100, 1);
    Mvs_GetQblData(player)->airborne_time = 5.0f;
    MotionFlags(player) |= MVS_QBL_TIMED_FLAG;
    FreeThrow_PushWatchBehindAndPlace(player, Vec(0, 0, 600, 1), 0);
    EXPECT_EQ(CountOnStack(player, Bhv_IsFTWatchBehind), 1);
    EXPECT_FLOAT_EQ(player->position.x, -300.0f) << "switch 0 warps nobody";
    EXPECT_EQ(MotionFlags(player) & (MVS_QBL_INITIAL_FLAGS | MVS_QBL_TIMED_FLAG), 0u) << "the whole word cleared";
    EXPECT_EQ(Mvs_GetQblData(player)->airborne_time, std::numeric_limits<float>::infinity());

    FreeThrow_SetPlacementSwitch(1);
    FreeThrow_PushWatchBehindAndPlace(player, Vec(0, 0, 600, 1), 0);
    EXPECT_EQ(CountOnStack(player, Bhv_IsFTWatchBehind), 1) << "one watch-behind only";
    EXPECT_FLOAT_EQ(player->position.x, -300.0f) << "the refused push places nobody";
}

TEST_F(FreeThrowBehaviourTest, TheRetrieverStandsUnderTheAttackedBasketFacingTheCourt) {
    const float half = CourtGeometry_Get()->HalfLength;
    const struct {
        int32_t direction;
        float z;
        uint32_t facing;
    } cases[] = {{-1, -half, 0u}, {1, half, 32768u}};
    for (const auto& c : cases) {
        AI_PLAYER* gopher = players[0][4];
        Bhv_PopBehaviour(gopher);
        AI_SetOffenseDirection(c.direction);
        FreeThrow_PushPracticeGopher(gopher);
        EXPECT_FLOAT_EQ(gopher->position.x, 0.0f);
        EXPECT_FLOAT_EQ(gopher->position.z, c.z);
        EXPECT_EQ(Mvs_GetActorDirection(gopher) & 0xffffu, c.facing);
        EXPECT_EQ(CountOnStack(gopher, Bhv_IsFTPracticeGopher), 1);
        FreeThrow_PushPracticeGopher(gopher);
        EXPECT_EQ(CountOnStack(gopher, Bhv_IsFTPracticeGopher), 1);
    }
}

TEST_F(FreeThrowBehaviourTest, EndsClearTheRoleMarksTheyOwn) {
    AI_PLAYER* shooter = players[0][0];
    MotionFlags(shooter) |= 0x203800u | 0x4u;
    shooter->controller->input.stickSpeed = 1.0f;
    BHV_FTSHOOTER().End(shooter);
    EXPECT_EQ(MotionFlags(shooter) & 0x203800u, 0u);
    EXPECT_NE(MotionFlags(shooter) & 0x4u, 0u) << "other bits stay";
    EXPECT_EQ(shooter->controller->input.stickSpeed, 0.0f);

    AI_PLAYER* watcher = players[1][1];
    MotionFlags(watcher) |= FT_ROLE_MOTION_FLAGS | MVS_QBL_TIMED_FLAG;
    BHV_FTWATCHBEHIND(watcher, Vec(0, 0, 0, 1), 0).End(watcher);
    EXPECT_EQ(MotionFlags(watcher) & (FT_ROLE_MOTION_FLAGS | MVS_QBL_TIMED_FLAG), MVS_QBL_TIMED_FLAG);

    AI_PLAYER* gopher = players[1][2];
    gopher->controller->input.inputFlags = 0x11;
    gopher->controller->input.stickSpeed = 1.0f;
    FreeThrow_PushPracticeGopher(gopher);
    Bhv_PopTopBehaviour(gopher);
    EXPECT_EQ(gopher->controller->input.inputFlags, 0x1u);
    EXPECT_EQ(gopher->controller->input.stickSpeed, 0.0f);
}

TEST_F(FreeThrowBehaviourTest, ALaneEndOutsideTheFreeThrowsLetsGoOfTheLineUp) {
    AI_PLAYER* lane = players[1][4];
    lane->collision = nullptr;
    for (int32_t state : {int32_t{GAME_STATE_FREE_THROWS}, int32_t{GAME_STATE_LIVE}}) {
        GameType_SetGameState(state);
        MotionFlags(lane) |= MVS_QBL_IN_SEQUENCE | FT_ROLE_MOTION_FLAGS;
        BHV_FTLANE(lane, 2, Vec(0, 0, 0, 1), 0).End(lane);
        EXPECT_EQ(MotionFlags(lane) & FT_ROLE_MOTION_FLAGS, 0u);
        EXPECT_EQ((MotionFlags(lane) & MVS_QBL_IN_SEQUENCE) != 0, state == GAME_STATE_FREE_THROWS) << state;
    }
}

TEST_F(FreeThrowBehaviourTest, HoldFlagAndPhaseWordStartClear) {
    EXPECT_EQ(FreeThrow_IsHoldSet(), 0);
    FreeThrow_SetHold();
    EXPECT_EQ(FreeThrow_IsHoldSet(), 1);
    AI_SetAllActorsPhase(4);
    EXPECT_EQ(AI_GetActorsPhase(), 4);
    FreeThrowBehaviours_Reset();
    EXPECT_EQ(FreeThrow_IsHoldSet(), 0);
    EXPECT_EQ(AI_GetActorsPhase(), 0);
}

}  // namespace
