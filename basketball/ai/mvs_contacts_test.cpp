#include "basketball/ai/mvs_contacts.h"

#include <gtest/gtest.h>

#include <string>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/mvs_frame_update.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"
#include "basketball/ai/mvs_support.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_test_records.h"

namespace {

class CONTACT_TEST_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(CONTACT_TEST_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("CONTACT_TEST_STATE"); }
    int32_t GetStateType() const override { return type; }
    int32_t type = 0;
};

void ContactEnterState(AI_ACTOR* actor, int32_t type) {
    auto* state = new CONTACT_TEST_STATE(actor);
    state->type = type;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
}

std::string ContactTraceNames() {
    std::string names;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) names += std::string(AiTrace_GetEntry(i)->name) + " ";
    return names;
}

TEST(MvsContacts, AnOpponentsContactOnTheHolderTriesTheStealThenTheHandlerContact) {
    AI_TEST_SCENE scene(2);
    AI_PLAYER* holder = scene.players[0];
    AI_PLAYER* defender = scene.players[1];
    scene.ball->AttachPropToActor(holder);
    AiTrace_Clear();
    EXPECT_FALSE(Mvs_HandleActorPairCollision(defender, holder, false));
    EXPECT_EQ(ContactTraceNames(), "Mvs_TryContactSteal Mvs_HandleBallHandlerContact ");

    AiTrace_Clear();
    holder->motion_data->state_flags |= 0x40u;
    EXPECT_FALSE(Mvs_HandleActorPairCollision(defender, holder, true));
    EXPECT_EQ(ContactTraceNames(), "Mvs_HandleBallHandlerContact ") << "an exposed handler, no steal; soft: no collision";
    AiTrace_Clear();
}

TEST(MvsContacts, AirborneContactsGoToTheAirRulesBetweenOpponentsOnly) {
    AI_TEST_SCENE scene(3);
    AI_PLAYER* jumper = scene.players[0];
    Mvs_GetQblData(jumper)->qbl_flags |= MVS_QBL_AIRBORNE;
    AiTrace_Clear();
    EXPECT_FALSE(Mvs_HandleAirborneContact(jumper, scene.players[2])) << "team-mates";
    EXPECT_EQ(AiTrace_GetCount(), 0);
    EXPECT_FALSE(Mvs_HandleActorPairCollision(jumper, scene.players[1], false));
    const std::string names = ContactTraceNames();
    EXPECT_NE(names.find("Mvs_TryAirContactShortcut Mvs_IsStrongAirContact"), std::string::npos) << names;
    AiTrace_Clear();
}

TEST(MvsContacts, AHandReachingInAReboundKeepsToItsSideOfThePlane) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    player->position = Vec(0, 0, 0, 1);
    const KZVECTOR4 plane_a = Vec(0, 100, 0, 1), plane_b = Vec(0, 0, 100, 1);  // the plane x = 0
    const KZVECTOR4 hand = Vec(30, 150, 0, 1);
    KZVECTOR4 point = Vec(90, 150, 0, 1);
    EXPECT_TRUE(Mvs_UpdateHandContactOffset(player, 7, &point, hand, plane_a, plane_b)) << "slots above 5";

    ContactEnterState(player, 16);
    EXPECT_TRUE(Mvs_UpdateHandContactOffset(player, 0, &point, hand, plane_a, plane_b));
    KZVECTOR4 crossing = Vec(-20, 150, 0, 1);
    EXPECT_FALSE(Mvs_UpdateHandContactOffset(player, 0, &crossing, hand, plane_a, plane_b));
    EXPECT_FLOAT_EQ(crossing.x, 90.0f) << "the stored offset plus the hand point";

    ContactEnterState(player, 3);
    KZVECTOR4 free_point = Vec(-20, 150, 0, 1);
    EXPECT_TRUE(Mvs_UpdateHandContactOffset(player, 0, &free_point, hand, plane_a, plane_b)) << "other states";
    EXPECT_FLOAT_EQ(free_point.x, -20.0f);
}

TEST(MvsContacts, OffCourtActorsGetTheLighterPassAndNeverLeadAContact) {
    AI_TEST_SCENE scene(1);
    AI_GetGameClock()->last_step = 0.25f;
    AI_OFFICIAL official(scene.world);
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(&official);
    ASSERT_NE(data, nullptr);
    data->stick_idle_time = 0.0f;
    if (!official.collision) Col_CreateActorCollisionData(&official);
    ASSERT_NE(official.collision, nullptr);
    official.collision->push_priorities[MVS_CONTACT_PRIORITY_SLOT] = 7;
    Mvs_UpdateAllActors();
    EXPECT_FLOAT_EQ(data->stick_idle_time, 0.25f);
    EXPECT_FLOAT_EQ(Mvs_GetQblData(scene.players[0])->stopped_time, 0.25f) << "the court player once";
    EXPECT_EQ(official.collision->push_priorities[MVS_CONTACT_PRIORITY_SLOT], 0);
}

TEST(MvsSupport, ToggleAndLeadTokensReadTheCurrentAnimationTime) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, 0.0f);
    clip.tokens.push_back({43, 0.2f, {}});
    clip.tokens.push_back({44, 0.6f, {}});
    ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    EXPECT_EQ(Mvs_GetToggleTokenState(player), 0);
    for (auto [time, state] : {std::pair{0.1f, 0}, {0.4f, 1}, {0.8f, 0}}) {
        AnimActor_SetAnimation(player, record.Get(), time, 1.0f);
        EXPECT_EQ(Mvs_GetToggleTokenState(player), state) << time;
    }
    AnimActor_SetAnimation(player, record.Get(), 0.5f, 1.0f);
    EXPECT_TRUE(Mvs_HasTokenBefore(player, 43, 0.2f));
    EXPECT_FALSE(Mvs_HasTokenBefore(player, 43, 0.35f));
}

TEST(MvsSupport, TipOffStaysActiveForItsGraceAfterTheLastTip) {
    AI_TEST_SCENE scene(1);
    AI_GetGameClock()->time = 100.0;
    EXPECT_FALSE(Mvs_IsTipOffActive());
    ContactEnterState(scene.players[0], 8);
    EXPECT_TRUE(Mvs_IsTipOffActive()) << "someone in the tip state";
    ContactEnterState(scene.players[0], 1);
    Mvs_NoteTip();
    AI_GetGameClock()->time = 101.4;
    EXPECT_TRUE(Mvs_IsTipOffActive());
    AI_GetGameClock()->time = 101.5;
    EXPECT_FALSE(Mvs_IsTipOffActive());
    AI_GetGameClock()->time = 0.5;
    EXPECT_FALSE(Mvs_IsTipOffActive()) << "a tip of an earlier clock does not count in a restarted one";
}

TEST(MvsSupport, MirroringSwapsOnlyTheTwoLeanSides) {
    const int32_t sides[] = {0, 3, 4, 5, 6};
    const int32_t expected[] = {0, 3, 5, 4, 6};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Mvs_MirrorSideClass(&sides[i]), expected[i]);
    EXPECT_EQ(Mvs_MirrorSideClass(nullptr), 0);
}

TEST(MvsSupport, ResetActorControlsClearsTheContactPriority) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    if (!player->collision) Col_CreateActorCollisionData(player);
    ASSERT_NE(player->collision, nullptr);
    player->collision->push_priorities[MVS_CONTACT_PRIORITY_SLOT] = MVS_CONTACT_PRIORITY_LEAD;
    Mvs_ResetActorControls(player);
    EXPECT_EQ(player->collision->push_priorities[MVS_CONTACT_PRIORITY_SLOT], 0);
}

}  // namespace

namespace {

TEST(MvsSupport, GaitBitsAddThePartnersSide) {
    AI_TEST_SCENE scene(2);
    Mvs_GetQblData(scene.players[0])->gait_band = 3;
    Mvs_GetQblData(scene.players[1])->gait_band = 5;
    EXPECT_EQ(Mvs_GetGaitBits(scene.players[0], nullptr), 4u);
    EXPECT_EQ(Mvs_GetGaitBits(scene.players[0], scene.players[1]), 4u | 1024u);
}

TEST(MvsSupport, RatesMoveByAtMostTheirChangeAndMatchTheActorsSpeed) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    AI_GetGameClock()->last_step = 0.5f;
    ANM_TEST_RECORD walk = AnmTest_Build(AnmTest_RootClip(31, 150.0f));
    ASSERT_NE(walk.Get(), nullptr);
    AnimActor_SetAnimation(player, walk.Get(), 0.2f, 1.0f);
    Mvs_SetAnimationRate(player, 2.0f, 0.4f);
    EXPECT_FLOAT_EQ(player->animator->primary.rate, 1.2f);
    Mvs_SetAnimationRate(player, 1.1f, 0.4f);
    EXPECT_FLOAT_EQ(player->animator->primary.rate, 1.1f) << "a small change is taken whole";

    player->velocity = Vec(0, 0, 300);
    EXPECT_NEAR(Mvs_GetMatchRate(player, walk.Get(), 0.2f), 2.0f, 1e-3f);
    ANM_TEST_RECORD stand = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
    EXPECT_FLOAT_EQ(Mvs_GetMatchRate(player, stand.Get(), 0.2f), 1.0f) << "a root that does not move";
}

TEST(MvsSupport, APairTurnsTogetherAndClosesItsGapByTheBlend) {
    AI_TEST_SCENE scene(2);
    AI_PLAYER* a = scene.players[0];
    AI_PLAYER* b = scene.players[1];
    a->position = Vec(0, 0, 0, 1);
    b->position = Vec(0, 0, 100, 1);
    Mvs_MovePairTogether(a, b, 16384, 0.5f);
    // The gap turned a quarter: b now lies 100 cm along +x from a.
    EXPECT_NEAR(b->position.x - a->position.x, 100.0f, 1e-2f);
    EXPECT_NEAR(b->position.z - a->position.z, 0.0f, 1e-2f);
    EXPECT_NEAR(a->position.x, -50.0f, 1e-2f) << "each moved half";
}

TEST(MvsSupport, ARequestMadeNowStartsItsStateInTheSameFrame) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    player->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    Mvs_RequestStateNow(player, 7, 0);
    EXPECT_EQ(player->controller->input.request, 7);
    EXPECT_EQ(player->motion_data->last_request_id, 7);
    EXPECT_NE(Mvs_GetCurrentState(player), nullptr);
}

}  // namespace
