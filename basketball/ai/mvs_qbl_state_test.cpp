#include "basketball/ai/mvs_qbl_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "basketball/ai/ai_foot_planting.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_state_identity.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_requests.h"

namespace {

// A state of a chosen type, to put an actor into a given kind of move.
class QBL_TYPED_TEST_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(QBL_TYPED_TEST_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("QBL_TYPED_TEST_STATE"); }
    int32_t GetStateType() const override { return type; }
    int32_t type = 0;
};

QBL_TYPED_TEST_STATE* EnterTypedState(AI_ACTOR* actor, int32_t type) {
    auto* state = new QBL_TYPED_TEST_STATE(actor);
    state->type = type;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    return state;
}

void HitBallToken(AI_ACTOR* actor) {
    const ANM_TOKEN token{MVS_BALL_TOKEN_TYPE, 0, 0.0f};
    const ANIMATION_EVENT event{0, nullptr, nullptr, &token};
    Mvs_GetCurrentState(actor)->AnimTokenHit(&event);
}

int32_t QblStateCountTraced(const char* name) {
    int32_t count = 0;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) count += std::string(AiTrace_GetEntry(i)->name) == name;
    return count;
}

float QblTestLength(const KZVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// A player holding the scene's ball 100 cm in front of his position, both
// at rest unless a test moves them.
struct BallTokenScene {
    BallTokenScene() : scene(1), player(scene.players[0]) {
        AI_LastLooseBallPlayer = nullptr;
        player->velocity = Vec(0, 0, 0);
        scene.ball->AttachPropToActor(player);
        SetBall(Vec(player->position.x, player->position.y, player->position.z + 100.0f, 1), Vec(0, 0, 0));
    }
    ~BallTokenScene() { AI_LastLooseBallPlayer = nullptr; }
    void SetBall(const KZVECTOR4& position, const KZVECTOR4& velocity) {
        PhysicsBody_SetState(&scene.ball->body, PHYSICS_BODY_STATE{position, {0, 0, 0, 1}, velocity, {0, 0, 0, 0}});
    }
    AI_TEST_SCENE scene;
    AI_PLAYER* player;
};

TEST(MvsQblBallToken, WithoutAHeldBallNothingChanges) {
    BallTokenScene s;
    s.scene.ball->DetachPropFromActor();
    AI_ACTOR* earlier = s.scene.players[0];
    AI_LastLooseBallPlayer = earlier;
    const int32_t state_before = s.scene.ball->state;
    AiTrace_Clear();
    HitBallToken(s.player);
    EXPECT_EQ(s.scene.ball->state, state_before);
    EXPECT_EQ(QblStateCountTraced("ColActorData_SetIgnoreWindow"), 0);
    EXPECT_EQ(AI_LastLooseBallPlayer, earlier);
    EXPECT_EQ(QblTestLength(s.scene.ball->body.linear_velocity), 0.0f);
}

TEST(MvsQblBallToken, PlayerLetsGoWithAPushAwayFromHisBodyAndIsRecorded) {
    BallTokenScene s;
    s.player->velocity = Vec(0, 0, 200.0f);
    s.SetBall(s.scene.ball->body.position, Vec(10.0f, 0, 0));
    AiTrace_Clear();
    HitBallToken(s.player);
    AI_BALL* ball = s.scene.ball;
    EXPECT_EQ(ball->state, AIBALL_STATE_DEAD);
    EXPECT_EQ(AI_GetActorBall(s.player), nullptr) << "the ball is no longer attached";
    EXPECT_EQ(AI_LastLooseBallPlayer, s.player);
    // Push 91.44 toward the ball, plus the ball's own 10 along x, plus half
    // the player's 200 along z.
    EXPECT_NEAR(ball->body.linear_velocity.x, 10.0f, 1e-3f);
    EXPECT_NEAR(ball->body.linear_velocity.z, 91.44f + 100.0f, 1e-3f);
    ASSERT_EQ(QblStateCountTraced("ColActorData_SetIgnoreWindow"), 1);
    EXPECT_EQ(AiTrace_GetEntry(AiTrace_GetCount() - 1)->first, static_cast<float>(0x33000));
    // A second ball token in the same move finds no ball.
    HitBallToken(s.player);
    EXPECT_EQ(QblStateCountTraced("ColActorData_SetIgnoreWindow"), 1);
}

TEST(MvsQblBallToken, AnOfficialSetsTheBallLooseButIsNotRecorded) {
    BallTokenScene s;
    AI_ACTOR* earlier = s.scene.players[0];
    AI_LastLooseBallPlayer = earlier;
    s.player->kind = AI_KIND_OFFICIAL;
    HitBallToken(s.player);
    s.player->kind = AI_KIND_COURT_PLAYER;
    EXPECT_EQ(s.scene.ball->state, AIBALL_STATE_DEAD);
    EXPECT_EQ(AI_LastLooseBallPlayer, earlier);
}

TEST(MvsQblBallToken, SpeedIsCappedLowerInAStealDefense) {
    struct Case {
        int32_t state_type;
        float ball_speed;
        float expected;
    };
    const Case cases[] = {
        {52, 3000.0f, 914.4f},
        {7, 3000.0f, 1828.8f},
        {52, 500.0f, 500.0f + 91.44f},  // a slower ball keeps its speed exactly
    };
    for (const Case& c : cases) {
        BallTokenScene s;
        EnterTypedState(s.player, c.state_type);
        s.SetBall(s.scene.ball->body.position, Vec(0, 0, c.ball_speed));
        HitBallToken(s.player);
        EXPECT_NEAR(QblTestLength(s.scene.ball->body.linear_velocity), c.expected, 1e-2f) << c.state_type;
    }
}

TEST(MvsQblBallToken, BallAtTheReferencePointGetsNoPush) {
    BallTokenScene s;
    s.player->velocity = Vec(40.0f, 0, 0);
    s.SetBall(s.player->position, Vec(0, 30.0f, 0));
    HitBallToken(s.player);
    const KZVECTOR4 v = s.scene.ball->body.linear_velocity;
    EXPECT_NEAR(v.x, 20.0f, 1e-4f);
    EXPECT_NEAR(v.y, 30.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
}

TEST(MvsQblState, EndClearsTheStateMarksAndKeepsTheLastingFlags) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    EXPECT_EQ(data->qbl_flags, 0x110000000004ull) << "a new actor's flags";
    EnterTypedState(player, 7);
    uint64_t all = 0;
    for (int bit : {0, 2, 17, 32, 33, 34, 35, 38, 44, 48, 49, 50, 61, 62}) all |= 1ull << bit;
    data->qbl_flags = all;
    EnterTypedState(player, 8);
    uint64_t kept = 0;
    for (int bit : {0, 2, 44, 49, 50, 61, 62}) kept |= 1ull << bit;
    EXPECT_EQ(data->qbl_flags, kept);
}

TEST(MvsQblState, EndEndsTheSteeringOverrideAndAnIdleFootPlanting) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    AI_CreateFootPlanting(player);
    ASSERT_NE(player->foot_planting, nullptr);
    for (int32_t mode : {0, 3}) {
        EnterTypedState(player, 7);
        data->flags |= MVS_FLAG_HEADING_OVERRIDE;
        data->heading_override = 0x1234;
        data->steering_direction = 0;
        player->foot_planting->mode = mode;
        EnterTypedState(player, 8);
        EXPECT_EQ(data->flags & MVS_FLAG_HEADING_OVERRIDE, 0u);
        EXPECT_EQ(data->steering_direction, 0x1234u);
        EXPECT_EQ(player->foot_planting->mode, mode == 0 ? 1 : 3) << "another mode is kept";
    }
}

TEST(MvsQblState, EndKeepsOnlyTheRequestsHeldOverTheChange) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    CON_CONTROLLER* controller = player->controller;
    EnterTypedState(player, 7);
    const CON_QUEUED_REQUEST queued[] = {{11, 0, 1}, {12, 5, 2}, {13, 0, 0}, {14, 7, 2}};
    controller->queuedRead = 2;
    controller->queuedCount = 4;
    for (int32_t i = 0; i < 4; ++i) controller->queued[(2 + i) % CON_QUEUED_REQUESTS] = queued[i];
    Mvs_GetCurrentState(player)->End();
    ASSERT_EQ(controller->queuedCount, 2);
    const CON_QUEUED_REQUEST& first = controller->queued[controller->queuedRead];
    const CON_QUEUED_REQUEST& second = controller->queued[(controller->queuedRead + 1) % CON_QUEUED_REQUESTS];
    EXPECT_EQ(first.request, 12);
    EXPECT_EQ(first.argument, 5);
    EXPECT_EQ(first.reaction, 1);
    EXPECT_EQ(second.request, 14);
    EXPECT_EQ(second.reaction, 1);
}

TEST(MvsQblState, AnimOverClearsThePlayersHoldWordsOnly) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    for (int32_t kind : {AI_KIND_COURT_PLAYER, AI_KIND_OFFICIAL}) {
        EnterTypedState(player, 7);
        data->hand_holds[0] = 3;
        data->hand_holds[1] = 4;
        player->kind = kind;
        Mvs_GetCurrentState(player)->AnimOver(nullptr, 0);
        player->kind = AI_KIND_COURT_PLAYER;
        EXPECT_EQ(data->hand_holds[0], kind == AI_KIND_COURT_PLAYER ? 0 : 3);
        EXPECT_EQ(data->hand_holds[1], kind == AI_KIND_COURT_PLAYER ? 0 : 4);
    }
}

TEST(MvsQblState, SetActionRequestAlwaysMarksTheRequestNotTaken) {
    AI_TEST_SCENE scene(1);
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(scene.players[0]);
    for (int32_t round = 0; round < 2; ++round) {
        data->qbl_flags |= MVS_QBL_ACTION_TAKEN;
        Mvs_SetActionRequest(data, 13, 42);  // the same kind again the second time
        EXPECT_EQ(data->qbl_flags & MVS_QBL_ACTION_TAKEN, 0u);
        EXPECT_EQ(data->action_request_kind, 13);
        EXPECT_EQ(data->action_request_argument, 42);
    }
}

// Answers to the catch state's class id, as the catch states will.
class QBL_TEST_CATCH_STATE : public MVS_QBL_STATE {
public:
    explicit QBL_TEST_CATCH_STATE(AI_ACTOR* actor) : MVS_QBL_STATE(actor) {}
    KZBASECLASS* IsKindOf(KZCLASSID id) override {
        if (id == KZStringCrcConst("MVS_CATCH_BALL_STATE")) return static_cast<AI_REFERENCE_COUNTED_OBJECT*>(this);
        return MVS_QBL_STATE::IsKindOf(id);
    }
    uint32_t GetStateNameHash() const override { return 1; }
    int32_t GetStateType() const override { return 2; }
};

TEST(MvsQblState, StateKindTestsFollowTheClassAndTakeTemporaries) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    EXPECT_FALSE(MvsState_IsCatchBallState(AI_REF_PTR<MVS_STATE>()));
    EXPECT_TRUE(MvsState_IsCatchBallState(AI_REF_PTR<MVS_STATE>(new QBL_TEST_CATCH_STATE(player))));
    EXPECT_FALSE(MvsState_IsDoubleTeamState(AI_REF_PTR<MVS_STATE>(new QBL_TEST_CATCH_STATE(player))));
    EXPECT_FALSE(MvsState_IsCatchBallState(AI_REF_PTR<MVS_STATE>(new QBL_TYPED_TEST_STATE(player))));
    EXPECT_EQ(MvsState_GetActor(Mvs_GetCurrentState(player)), player);
}

TEST(MvsQblState, EveryActorCarriesTheGameDataWithAZeroedMotionRecord) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->motion_level, 1);
    ASSERT_NE(data->motion_record, nullptr);
    EXPECT_EQ(Mvs_GetMotionRecord(player), data->motion_record);
    EXPECT_EQ(data->motion_record->current.candidate, nullptr);
    EXPECT_EQ(data->motion_record->mismatchTime, 0.0f);
    EXPECT_NE(KZ_Cast<MVS_QBL_STATE>(Mvs_GetCurrentState(player)), nullptr) << "the null state is a game state";
}

TEST(MvsQblState, AnimOverForgetsThePendingAnimationAndEndsInTheAskedState) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    MVS_STATE* motion = new MVS_MOTION_STATE(player);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(motion), 0);
    data->pending_animation = 77;
    player->controller->input.request = 0;
    Mvs_GetCurrentState(player)->AnimOver(nullptr, 0);
    EXPECT_EQ(data->pending_animation, 0u);
    // Request 0 asks for nothing: a court player settles in a fresh
    // locomotion, and the empty state in between is not the previous state.
    EXPECT_EQ(Mvs_GetCurrentState(player)->GetStateNameHash(), KZStringCrcConst("Motion State"));
    EXPECT_NE(Mvs_GetCurrentState(player), motion);
    EXPECT_EQ(data->previous_state.Get(), motion);
}

TEST(MvsQblState, MotionStateAndModeIdentifyThemselves) {
    AI_TEST_SCENE scene(1);
    AI_REF_PTR<MVS_STATE> state(Mvs_CreateMotionState(scene.players[0]));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->ClassIdOf(), 0xb07a887cu);
    EXPECT_EQ(state->GetStateNameHash(), 0x68c98ae9u);
    EXPECT_EQ(state->GetStateType(), 1);
    EXPECT_NE(state->IsKindOf(MVS_QBL_STATE::ClassId), nullptr);
    EXPECT_EQ(state->GetCreateFunction(), &Mvs_CreateMotionState);
    MVS_MOTION_MODE mode(MVS_MODE_CUT, nullptr);
    EXPECT_EQ(mode.GetModeNumber(), MVS_MODE_CUT);
}

}  // namespace
