#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/con_controller.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/ai/motion_interface.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_motion_test_resource.h"
#include "basketball/ai/mvs_qbl_state.h"

namespace {

class MotionReactions : public ::testing::Test {
protected:
    MotionReactions() : scene(1), player(scene.players[0]), record(Mvs_GetMotionRecord(player)) {}

    AI_TEST_SCENE scene;
    AI_PLAYER* player;
    MVS_MOTION_RECORD* record;
};

TEST_F(MotionReactions, TheGateNarrowsRequestsByDecisionOverlayAndHold) {
    struct Case {
        uint32_t decision;
        bool overlay;
        uint32_t current_flags;
        uint64_t request, expected;
        bool answer;
    } cases[] = {
        {0, false, 0, 0x100001001ull, 0x100001001ull, false},        // nothing narrows it
        {0x4, false, 0, 0x100001001ull, 0x100000001ull, true},       // a decision keeps the state classes
        {0x10, false, 0, 0x100001001ull, 0x100001001ull, false},     // outside a motion state bits 4-6 do not count
        {0, true, 0, 0x100400001ull, 0x100000001ull, false},         // an overlay keeps fewer
        {0, true, 0, 0x400001ull, 0, false},                         // nothing left
        {0, false, 0x2, 0x100000001ull, 0, false},                   // held by a ball action
        {0, false, 0x2 | (1u << 26), 0x100000001ull, 0x100000001ull, false},  // ... that keeps requests
        {0, false, 0x4, 0x100000001ull, 0x100000001ull, false},      // held by a reaction only
    };
    for (const Case& c : cases) {
        record->overlay = c.overlay ? reinterpret_cast<const MVS_MOTION_CANDIDATE*>(record) : nullptr;
        record->current.flags = c.current_flags;
        uint64_t request = c.request;
        EXPECT_EQ(Motion_GateRequest(player, c.decision, &request), c.answer) << std::hex << c.request;
        EXPECT_EQ(request, c.expected) << std::hex << c.request << " decision " << c.decision;
    }
    record->overlay = nullptr;
    record->current.flags = 0;
}

TEST_F(MotionReactions, AReactionWhileMovingKeepsTheCurrentSelectionOrTheStandBeforeIt) {
    LoadedResource resource(LoadedResourceStandSource());
    record->current.mode = MVS_MODE_FORWARD;
    record->current.time = 1.0f;
    MVS_MOTION_SELECTION target{};
    target.mode = MVS_MODE_STATE;
    Motion_AdoptReaction(player, &target);
    EXPECT_EQ(target.mode, MVS_MODE_FORWARD) << "another mode takes the current selection";
    record->atAnimOver.mode = MVS_MODE_STAND;
    record->atAnimOver.node = resource.Node(0);
    record->current.time = 0.1f;
    Motion_AdoptReaction(player, &target);
    EXPECT_EQ(target.mode, MVS_MODE_STAND) << "just out of a stand: the stand";
    record->current.mode = MVS_MODE_CUT;
    target.mode = MVS_MODE_STATE;
    Motion_AdoptReaction(player, &target);
    EXPECT_EQ(target.mode, MVS_MODE_STATE) << "a cut keeps its own plan";
}

TEST_F(MotionReactions, NoRequestPlansNoReaction) {
    MOTION_ACTOR_INTERFACE* motion = AI_GetMotionInterface(player);
    uint64_t request = 0;
    KZVECTOR4 point{};
    EXPECT_EQ(motion->GetReactionClass(player, 0, &request, &point), 0u);
    record->target.mode = MVS_MODE_TURN;
    request = 0x100000001ull;
    EXPECT_EQ(motion->GetReactionClass(player, 0, &request, &point), 0u) << "no turn asked and only state classes";
    EXPECT_EQ(record->target.mode, MVS_MODE_TURN) << "the target is put back";
}

TEST_F(MotionReactions, GenericAnswers) {
    MOTION_ACTOR_INTERFACE* motion = AI_GetMotionInterface(player);
    player->direction = 0x1234;
    EXPECT_EQ(motion->GetHandTargetHeading(player), 0x1234);
    record->maxNodeTime = 3.0f;
    Motion_GetInterfaceOfKind(MOTION_INTERFACE_GENERIC)->UpdateNodeTimeLimit(player);
    EXPECT_EQ(record->maxNodeTime, 0.0f) << "no limit for generic actors";
    record->desiredTravelDir = 0x4000;
    EXPECT_EQ(motion->GetStepDirection(player, 0), 0x4000);
    EXPECT_EQ(motion->GetPlanFacing(player, 2, 777), 777) << "a plan that does not ask to face the ball";
    record->currentFacingDir = 0x2000;
    scene.ball->AttachPropToActor(player);
    EXPECT_EQ(motion->GetPlanFacing(player, 4, 777), 0x2000) << "holding the ball: the current facing";
    scene.ball->DetachPropFromActor();
    EXPECT_EQ(motion->IsGuardingBall(player, 1, 0), 0);
}

TEST_F(MotionReactions, APlayersReactionTurnFollowsHisTravelWhileHeMoves) {
    MOTION_ACTOR_INTERFACE* motion = AI_GetMotionInterface(player);
    record->currentTravelDir = 12000;
    record->currentFacingDir = 2000;
    const MVS_MOTION_SELECTION none{};
    uint64_t turn_in_place = 0x800001ull;
    EXPECT_EQ(motion->GetReactionTurn(player, &none, &turn_in_place), 10000);
    turn_in_place |= 0x1000100;
    EXPECT_EQ(motion->GetReactionTurn(player, &none, &turn_in_place), 0) << "a step in place keeps its own turn";
    uint64_t moving = 0x100001ull;
    record->currentSpeed = 0.3f;
    EXPECT_EQ(motion->GetReactionTurn(player, &none, &moving), 0) << "slow: the candidate's own turn";
    record->currentSpeed = 0.5f;
    EXPECT_EQ(motion->GetReactionTurn(player, &none, &moving), 10000);
}

TEST_F(MotionReactions, APlayersNodeTimeRunsOutWhileHeSprints) {
    MOTION_ACTOR_INTERFACE* motion = AI_GetMotionInterface(player);
    AI_GetGameClock()->last_step = 0.5f;
    record->maxNodeTime = 1.0f;
    player->controller->actionBits |= CON_ACTION_FAST;
    motion->UpdateNodeTimeLimit(player);
    EXPECT_FLOAT_EQ(record->maxNodeTime, 0.5f) << "sprinting uses the time up";
    motion->UpdateNodeTimeLimit(player);
    motion->UpdateNodeTimeLimit(player);
    EXPECT_FLOAT_EQ(record->maxNodeTime, -0.5f) << "and then gives up";
    player->controller->actionBits &= ~CON_ACTION_FAST;
}

TEST_F(MotionReactions, OnlyPlayersOffTheCourtWatchTheBallInLivePlay) {
    MOTION_ACTOR_INTERFACE* motion = AI_GetMotionInterface(player);
    EXPECT_EQ(motion->ShouldWatchBall(player), 0) << "no game type";
    GameType_StartNormalGame();
    GameType_SetGameState(3);
    EXPECT_EQ(motion->ShouldWatchBall(player), 1);
    GameType_SetGameState(10);
    player->position = Vec(0, 0, 0, 1);
    EXPECT_EQ(motion->ShouldWatchBall(player), 0);
    player->position = Vec(CourtGeometry_Get()->HalfWidth + 10.0f, 0, 0, 1);
    EXPECT_EQ(motion->ShouldWatchBall(player), 1);
    scene.ball->AttachPropToActor(player);
    EXPECT_EQ(motion->ShouldWatchBall(player), 0) << "holding it";
    scene.ball->DetachPropFromActor();
    GameType_DestroyCurrent();
}

}  // namespace
