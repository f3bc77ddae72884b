#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_animgraph_motion.h"
#include "basketball/ai/mvs_pair_states.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_rebound.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/ai/mvs_tip.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_object.h"

namespace {

uint32_t ClassOf(const AI_REF_PTR<MVS_STATE>& state) { return state->ClassIdOf(); }

TEST(MvsStateFactory, RequestIdsMakeTheirStatesWithOneReference) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    struct CASE {
        MVS_REQUEST_ID first, last;
        KZCLASSID expected;
    } cases[] = {
        {1, 6, MVS_PASS_STATE::ClassId},
        {7, 7, MVS_ALLEY_OOP_PASS_STATE::ClassId},
        {8, 21, MVS_PASS_STATE::ClassId},
        {22, 22, MVS_SHOT_SELECTION_STATE::ClassId},
        {112, 112, MVS_REBOUND_STATE::ClassId},
        {127, 127, MVS_REBOUND_STATE::ClassId},
        {199, 199, MVS_FLOP_DISPATCH_STATE::ClassId},
        {0, 0, MVS_QBL_NULL_STATE::ClassId},
        {23, 23, MVS_QBL_NULL_STATE::ClassId},
        {46, 53, MVS_QBL_NULL_STATE::ClassId},
        {198, 198, MVS_QBL_NULL_STATE::ClassId},
        {200, 202, MVS_QBL_NULL_STATE::ClassId},
    };
    for (const CASE& c : cases) {
        for (MVS_REQUEST_ID id = c.first; id <= c.last; ++id) {
            AI_REF_PTR<MVS_STATE> state = Mvs_CreateStateById(player, id);
            ASSERT_TRUE(state) << id;
            EXPECT_EQ(ClassOf(state), c.expected) << id;
            EXPECT_EQ(state->owner, player);
            // The pointer held here is the only reference.
            EXPECT_EQ(static_cast<AI_REFERENCE_COUNTED_OBJECT*>(state.Get())->reference_count, 1) << id;
        }
    }
}

TEST(MvsStateFactory, EveryStateTheTableMakesAnswersTheNameTheRequestTableGives) {
    AI_TEST_SCENE scene(1);
    for (MVS_REQUEST_ID id = 0; id < MVS_STATE_REQUEST_COUNT; ++id) {
        AI_REF_PTR<MVS_STATE> state = Mvs_CreateStateById(scene.players[0], id);
        ASSERT_TRUE(state) << id;
        EXPECT_EQ(ClassOf(state), Mvs_GetRequestStateName(id)) << id;
    }
}

TEST(MvsStateFactory, IdsOutsideTheTableMakeTheEmptyState) {
    AI_TEST_SCENE scene(1);
    for (MVS_REQUEST_ID id : {-1, -1000, 203, 255, 100000, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(Mvs_GetStateCreateFunction(id), nullptr) << id;
        AI_REF_PTR<MVS_STATE> state = Mvs_CreateStateById(scene.players[0], id);
        ASSERT_TRUE(state) << id;
        EXPECT_EQ(ClassOf(state), MVS_QBL_NULL_STATE::ClassId) << id;
    }
}

TEST(MvsStateFactory, AFullHeapGivesAnEmptyPointer) {
    AI_TEST_SCENE scene(1);
    for (MVS_REQUEST_ID id : {3, 0}) {
        AiHeap_FailNextAllocations(1);
        EXPECT_FALSE(Mvs_CreateStateById(scene.players[0], id)) << id;
        AiHeap_FailNextAllocations(0);
    }
}

TEST(MvsStateFactory, StatesKnowTheirKindTypeAndName) {
    AI_TEST_SCENE scene(1);
    AI_REF_PTR<MVS_STATE> pass = Mvs_CreateStateById(scene.players[0], 7);
    EXPECT_NE(pass->IsKindOf(MVS_PASS_BASE_STATE::ClassId), nullptr);
    EXPECT_NE(pass->IsKindOf(MVS_QBL_STATE::ClassId), nullptr);
    EXPECT_EQ(pass->IsKindOf(MVS_PASS_STATE::ClassId), nullptr);
    EXPECT_EQ(pass->GetStateType(), 12);
    EXPECT_EQ(pass->GetStateNameHash(), KZStringCrcConst("Alley Oop Pass"));
    // A state recognised as already running answers its own creation function.
    EXPECT_EQ(pass->GetCreateFunction(), Mvs_GetStateCreateFunction(7));
    AI_REF_PTR<MVS_STATE> steal = Mvs_CreateStateById(scene.players[0], 123);
    EXPECT_EQ(steal->GetCreateFunction(), nullptr);
    AI_REF_PTR<MVS_STATE> bodyup(AI_New<MVS_BODYUP_OFFENSE_STATE>(scene.players[0]));
    EXPECT_NE(bodyup->IsKindOf(MVS_BALL_HANDLER_STATE::ClassId), nullptr);
    EXPECT_NE(bodyup->IsKindOf(MVS_ANIM_GRAPH_BASE_STATE::ClassId), nullptr);
    EXPECT_EQ(bodyup->GetStateType(), 3);
    AI_REF_PTR<MVS_STATE> collision(AI_New<MVS_COLLISION_STATE>(scene.players[0]));
    EXPECT_EQ(collision->GetStateNameHash(), MVS_COLLISION_STATE::ClassId);
    EXPECT_EQ(Mvs_IsMotionState(collision.Get()), 0);
    AI_REF_PTR<MVS_STATE> motion(Mvs_CreateMotionState(scene.players[0]));
    EXPECT_EQ(Mvs_IsMotionState(motion.Get()), 1);
}

TEST(MvsStateFactory, ClassIdsAreTheNameHashesOfTheClassNames) {
    EXPECT_EQ(MVS_BALL_HANDLER_STATE::ClassId, 0x712896a7u);
    EXPECT_EQ(MVS_ANIM_GRAPH_BASE_STATE::ClassId, 0x19645937u);
    EXPECT_EQ(MVS_ANIM_GRAPH_MULTI_DEFENSE_BASE_STATE::ClassId, 0x18dd8d51u);
    EXPECT_EQ(MVS_ANIMGRAPH_MOTION_STATE::ClassId, 0x70529eeau);
    EXPECT_EQ(MVS_DENY_OFFENSE_STATE::ClassId, 0x96a8de8cu);
    EXPECT_EQ(MVS_POSTUP2_DEFENSE_STATE::ClassId, 0xd4e04171u);
    EXPECT_EQ(KZStringCrcConst("BallHandler"), 0x27d34ae7u);
    EXPECT_EQ(KZStringCrcConst("Deny Offense"), 0x0e8c6642u);
}

// The empty state started for a court player hands him to the locomotion
// (or the ball handler) and leaves the state before it as the previous one.
TEST(MvsStateFactory, AnEmptyStateSettlesACourtPlayerInHisDefaultState) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_ACTOR_DATA* data = player->motion_data;
    AI_REF_PTR<MVS_STATE> before = Mvs_CreateStateById(player, 7);  // a state that stays: no pass without the ball
    Mvs_ChangeState(before, 0);
    data->time_in_state = 0.5f;
    Mvs_ChangeState(Mvs_CreateStateById(player, 0), 0);
    MVS_STATE* now = Mvs_GetCurrentState(player);
    EXPECT_TRUE(now->IsKindOf(MVS_MOTION_STATE::ClassId) || now->IsKindOf(MVS_BALL_HANDLER_STATE::ClassId));
    EXPECT_EQ(data->previous_state.Get(), before.Get());
    EXPECT_FLOAT_EQ(data->time_in_previous_state, 0.5f);
    EXPECT_EQ(player->controller->input.request, 0);
}

// Holding the ball in live play the player leaves the locomotion for the
// ball handler; without it, or while the game state keeps him moving, he
// stays in the locomotion.
TEST(MvsStateFactory, AnEmptyStateGivesABallHolderTheBallHandler) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    struct Case {
        bool holds_ball;
        int32_t game_state;
        bool ball_handler;
    };
    const Case cases[] = {{true, 10, true}, {false, 10, false}, {true, 8, false}, {true, 14, false}, {true, 3, false}};
    GameType_StartNormalGame();
    for (const Case& c : cases) {
        GameType_SetGameState(c.game_state);
        if (c.holds_ball) scene.ball->AttachPropToActor(player);
        EXPECT_EQ(player->CanTakeMoveRequest(), c.ball_handler ? 1 : 0) << c.game_state;
        Mvs_ChangeState(Mvs_CreateStateById(player, 0), 0);
        const KZCLASSID expected = c.ball_handler ? MVS_BALL_HANDLER_STATE::ClassId : MVS_MOTION_STATE::ClassId;
        EXPECT_EQ(Mvs_GetCurrentState(player)->ClassIdOf(), expected) << c.holds_ball << " " << c.game_state;
        if (c.holds_ball) scene.ball->DetachPropFromActor();
    }
    GameType_DestroyCurrent();
}

TEST(MvsStateFactory, AnEmptyStateSettlesOtherActorsInGeneralMovement) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    player->kind = AI_KIND_BENCH_PLAYER;
    Mvs_ChangeState(Mvs_CreateStateById(player, 0), 0);
    EXPECT_EQ(Mvs_GetCurrentState(player)->ClassIdOf(), MVS_GENERAL_MOVEMENT_STATE::ClassId);
    EXPECT_EQ(Mvs_GetCurrentState(player)->UsesMotionModel(), 1);

    player->kind = AI_KIND_COURT_PLAYER;
}

TEST(MvsStateFactory, TheRequestPathMakesStatesThroughTheFactory) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    player->controller->input.request = 7;
    Mvs_UpdateActor(player, 1.0f / 60.0f);
    EXPECT_EQ(Mvs_GetCurrentState(player)->ClassIdOf(), MVS_ALLEY_OOP_PASS_STATE::ClassId);
}

}  // namespace
