#include "basketball/ai/mvs_collision.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_getup.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/mvs_collision_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/ai/mvs_contact_services.h"
#include "basketball/ai/mvs_motion_resource.h"
#include "basketball/ai/mvs_motion_writer.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"

namespace {

// Two opponents in live play: player 0 (team 0) attacks, player 1 (team 1)
// defends 50 cm in front of him; player 2 is player 0's team-mate.
class Collisions : public ::testing::Test {
protected:
    Collisions() : scene(3) {
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        AI_SetOffenseDirection(1);
        scene.players[0]->position = Vec(0, 0, 0, 1);
        scene.players[1]->position = Vec(50, 0, 0, 1);
        scene.players[2]->position = Vec(0, 0, 800, 1);
        AiTrace_Clear();
    }
    ~Collisions() override {
        for (AI_PLAYER* player : scene.players) AI_SetAssignedActor(player, nullptr);
        Col_ReleaseCollisionModels();
        GameType_DestroyCurrent();
        AiTrace_Clear();
    }
    AI_PLAYER* Attacker() { return scene.players[0]; }
    AI_PLAYER* Defender() { return scene.players[1]; }

    AI_TEST_SCENE scene;
};

TEST_F(Collisions, AnImpactExactlyAsStrongAsTheThresholdIsNotLight) {
    struct Case {
        float speed;
        uint64_t expected;
    };
    for (const Case& c : {Case{91.43f, COL_IMPACT_LIGHT}, Case{91.44f, COL_IMPACT_SOFT}, Case{200.0f, COL_IMPACT_MEDIUM},
                          Case{304.8f, COL_IMPACT_HARD}}) {
        EXPECT_EQ(Col_GetImpactClass(Attacker(), Defender(), 1.0f, Vec(c.speed, 0, 0), Vec(0, 0, 0), false, true),
                  c.expected)
            << c.speed;
    }
    EXPECT_EQ(Col_GetImpactClass(Attacker(), Defender(), 1.0f, Vec(10, 0, 0), Vec(0, 0, 0), true, true), COL_IMPACT_MEDIUM)
        << "a forced contact is at least medium";
}

TEST_F(Collisions, ContextKeysTellTheSituationAndAnAssignedNonPlayerOnTheWrongSideReadsAsNobodys) {
    EXPECT_EQ(Col_GetContextKey(Defender(), Attacker(), 1), COL_PICK_KEY);
    EXPECT_EQ(Col_GetContextKey(Defender(), Attacker(), 0), 0x80u | 0x8u | 0x2u | 0x20u);
    AI_OFFICIAL official(scene.world);
    AI_SetAssignedActor(Defender(), &official);
    AI_SetAssignedActor(Attacker(), &official);
    // 0x40 | 0x12 (a non-player, the defender's side is not the reference
    // team) is looked up with 0x80; on offense the 0x40 stays.
    EXPECT_EQ(Col_GetContextKey(Defender(), &official, 0), 0x80u | 0x8u | 0x2u | 0x10u);
    EXPECT_EQ(Col_GetContextKey(Attacker(), &official, 0), 0x40u | 0x8u | 0x1u | 0x10u);
    AI_SetAssignedActor(Defender(), nullptr);
    AI_SetMatchup(Defender(), Attacker());
    ASSERT_EQ(AI_GetMatchupOpponent(Defender()), Attacker());
    EXPECT_EQ(Col_GetContextKey(Defender(), Attacker(), 0), 0x80u | 0x100u | 0x8u | 0x2u | 0x20u) << "his own man";
    AI_SetMatchup(Defender(), nullptr);
    GameType_SetGameState(3);
    EXPECT_EQ(Col_GetContextKey(Defender(), Attacker(), 0), 0x80u | 0x4000u | 0x8000u) << "a stoppage";
    AI_SetAssignedActor(Defender(), nullptr);
    AI_SetAssignedActor(Attacker(), nullptr);
}

TEST_F(Collisions, OfTwoEqualActorsTheOneNotClosingReacts) {
    Attacker()->velocity = Vec(300, 0, 0);
    Attacker()->controller->input.stickSpeed = 1.0f;
    int32_t reset = 0, tie = 0, second = 0;
    EXPECT_EQ(Mvs_ChooseCollisionWinner(Attacker(), Defender(), 1.0f, &reset, &tie, &second), Attacker());
    EXPECT_EQ(tie, 1);
    EXPECT_EQ(Mvs_ChooseCollisionWinner(Defender(), Attacker(), 1.0f, &reset, &tie, &second), Attacker())
        << "whichever comes first";
    scene.ball->AttachPropToActor(scene.players[2]);
    AI_SetMatchup(Defender(), scene.players[2]);
    EXPECT_EQ(Mvs_ChooseCollisionWinner(Attacker(), Defender(), 1.0f, &reset, &tie, &second), Defender())
        << "a defender whose man has the ball holds his ground";
    AI_SetMatchup(Defender(), nullptr);
    scene.ball->DetachPropFromActor();

    Defender()->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    EXPECT_EQ(Mvs_ChooseCollisionWinner(Attacker(), Defender(), 1.0f, &reset, &tie, &second), Defender())
        << "a busy actor cannot be displaced";
    Attacker()->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    EXPECT_EQ(Mvs_ChooseCollisionWinner(Attacker(), Defender(), 1.0f, &reset, &tie, &second), nullptr);
}

TEST_F(Collisions, AHolderRunningIntoAPushingDefenderChargesSoonerWhileShooting) {
    scene.ball->AttachPropToActor(Attacker());
    Defender()->controller->input.stickSpeed = 0.5f;
    Attacker()->velocity = Vec(250, 0, 0);  // toward the defender
    EXPECT_FALSE(Col_IsCharging(Defender(), Attacker(), false));
    MvsShotQueries_SetShooting(Attacker(), nullptr);
    EXPECT_TRUE(Col_IsCharging(Defender(), Attacker(), false));
    EXPECT_EQ(Col_GetContextKey(Defender(), Attacker(), 0) & 0x100fu, 0x1002u) << "a charge is final";
    MvsShotQueries_Clear();
    Defender()->controller->input.stickSpeed = 0.3f;
    Attacker()->velocity = Vec(400, 0, 0);
    EXPECT_FALSE(Col_IsCharging(Defender(), Attacker(), false)) << "a defender who does not push";
    scene.ball->DetachPropFromActor();
}

TEST_F(Collisions, AMainCloserDoesHalfTheClosingAndSlowActorsDoNotClose) {
    EXPECT_TRUE(Col_IsMainCloser(Attacker(), Defender(), Vec(100, 0, 0), Vec(-100, 0, 0)));
    EXPECT_FALSE(Col_IsMainCloser(Attacker(), Defender(), Vec(40, 0, 0), Vec(-100, 0, 0)));
    EXPECT_FLOAT_EQ(Col_GetClosingSpeed(Attacker(), Defender(), Vec(100, 0, 0)), 0.0f) << "below a run";
    EXPECT_FLOAT_EQ(Col_GetClosingSpeed(Attacker(), Defender(), Vec(300, 0, 0)), 0.5f);
}

// Collision models written by the motion writer: the live defender's key
// finds a model whose one entry holds a knock-down and a bump by impact.
class LoadedModels {
public:
    explicit LoadedModels(uint64_t key) {
        MVS_MOTION_SOURCE source;
        MVS_MOTION_SOURCE_NODE entry;
        entry.minSpeed = 0.0f;
        entry.maxSpeed = 1.0f;
        MVS_MOTION_SOURCE_CANDIDATE knock_down, bump;
        knock_down.flags = 0x3000000 | COL_IMPACT_HARD;
        knock_down.animation = "collision_knockdown";
        bump.flags = COL_IMPACT_LIGHT | COL_IMPACT_SOFT | COL_IMPACT_MEDIUM;
        bump.animation = "collision_bump";
        entry.trees[0] = {knock_down, bump};
        source.nodeLists.push_back({entry});
        source.models = {{key, 0}, {0x1166, 0}, {0x200, 0}};
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(MvsMotionWriter_Write(source, &bytes, &error)) << error;
        memory_.reset(static_cast<uint8_t*>(std::aligned_alloc(16, (bytes.size() + 15) / 16 * 16)));
        std::memcpy(memory_.get(), bytes.data(), bytes.size());
        const char* reason = nullptr;
        EXPECT_TRUE(Mvs_Motion_ValidateResource(memory_.get(), bytes.size(), &reason));
        auto* header = reinterpret_cast<MVS_MOTION_HEADER*>(memory_.get());
        Mvs_Motion_RelocateResource(header);
        EXPECT_TRUE(Col_UseCollisionModels(header));
    }

private:
    struct FREE {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, FREE> memory_;
};

TEST_F(Collisions, ADefenderRunningHardIntoTheBallHandlerIsKnockedDownAndGetsUpAtTheEnd) {
    LoadedModels models(0x80u | 0x8u | 0x2u | 0x20u);
    scene.ball->AttachPropToActor(Attacker());
    Defender()->velocity = Vec(-400, 0, 0);
    Defender()->controller->input.stickSpeed = 1.0f;
    ASSERT_TRUE(Mvs_TryStartCollision(Attacker(), Defender(), 0));
    auto* state = static_cast<MVS_COLLISION_STATE*>(Mvs_GetCurrentState(Defender()));
    ASSERT_TRUE(state && state->IsKindOf(MVS_COLLISION_STATE::ClassId));
    EXPECT_EQ(state->other, Attacker());
    EXPECT_EQ(state->plan.descriptor & 0xf00u, COL_IMPACT_HARD);
    EXPECT_EQ(Col_GetUpKindOf(state->plan.node->flags), 1);
    EXPECT_EQ(state->AcceptRequest(-1, 0), 0) << "a request for nothing is ignored";
    EXPECT_EQ(Con_OfferRequest(Defender(), Defender()->controller, 0, -1, 0), 0) << "nothing queued";
    EXPECT_EQ(state->AcceptRequest(7, 0), 1) << "a pass request waits for the reaction to end";
    EXPECT_EQ(Con_OfferRequest(Defender(), Defender()->controller, 0, 7, 0), 1);
    AI_REF_PTR<MVS_STATE> reaction(state);
    state->AnimOver(nullptr, 0);
    auto* getup = static_cast<MVS_GET_UP_STATE*>(Mvs_GetCurrentState(Defender()));
    ASSERT_TRUE(getup && getup->IsKindOf(MVS_GET_UP_STATE::ClassId)) << "the fall ends in the get-up of its kind";
    EXPECT_EQ(getup->index, 1);
}

TEST_F(Collisions, APlayerTooFarForHisPartsToOverlapDoesNotReact) {
    LoadedModels models(0x80u | 0x8u | 0x2u | 0x20u);
    scene.ball->AttachPropToActor(Attacker());
    Defender()->position = Vec(400, 0, 0, 1);
    Defender()->velocity = Vec(-400, 0, 0);
    MVS_STATE* before = Mvs_GetCurrentState(Defender());
    EXPECT_FALSE(Mvs_TryStartCollision(Attacker(), Defender(), 0));
    EXPECT_EQ(Mvs_GetCurrentState(Defender()), before);
    Defender()->position = Vec(50, 0, 0, 1);
    Defender()->velocity = Vec(-100, 0, 0);
    EXPECT_TRUE(Mvs_TryStartCollision(Attacker(), Defender(), 0)) << "close enough: a bump";
    auto* state = static_cast<MVS_COLLISION_STATE*>(Mvs_GetCurrentState(Defender()));
    EXPECT_EQ(Col_GetUpKindOf(state->plan.node->flags), 0) << "a light bump keeps him on his feet";
}

TEST_F(Collisions, GetUpKindsFollowTheNodeFlags) {
    const std::pair<uint64_t, int32_t> cases[] = {{0, 0}, {0x1000000, 2}, {0x2000000, 4}, {0x3000000, 1},
                                                  {0x4000000, 5}, {0x5000000, 3}, {0x6000000, 0}};
    for (const auto& [flags, kind] : cases) EXPECT_EQ(Col_GetUpKindOf(flags | 0x800), kind) << std::hex << flags;
}

}  // namespace

namespace {

TEST(BlockCollisionStates, TheEndBreaksThePairsLinkAndDropsItsPriorities) {
    AI_TEST_SCENE scene(2);
    for (AI_PLAYER* player : scene.players)
        if (!player->collision) Col_CreateActorCollisionData(player);
    AI_QBL_ACTOR* pair[2] = {scene.players[0], scene.players[1]};
    Col_LinkGroup(pair, 2);
    ASSERT_TRUE(Col_IsInGroup(scene.players[0], scene.players[1]));
    AI_PLAYER* defender = scene.players[1];
    defender->collision->push_priorities[0] = 2000;
    Mvs_GetQblData(defender)->qbl_flags |= MVS_QBL_AIRBORNE;
    auto* strip = AI_New<MVS_STRIP_DEFENSE_STATE>(defender);
    ASSERT_EQ(strip->GetStateType(), 52);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(strip), 0);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new MVS_QBL_NULL_STATE(defender)), 0);
    EXPECT_FALSE(Col_IsInGroup(scene.players[0], defender));
    EXPECT_EQ(defender->collision->push_priorities[0], 0);
    EXPECT_EQ(Mvs_GetQblData(defender)->qbl_flags & MVS_QBL_AIRBORNE, 0u);
}

}  // namespace
