#include "basketball/ai/bhv_officials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_refcall.h"
#include "basketball/ai/mvs_referee.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/referee_services.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_test_records.h"

namespace {

int32_t OfficialsTestCount(const char* name) {
    int32_t count = 0;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
        if (std::strcmp(AiTrace_GetEntry(i)->name, name) == 0) ++count;
    return count;
}

class Officials : public ::testing::Test {
protected:
    // Every call entry fails for want of its clip unless a test puts one in
    // (a world started earlier in the process may have resolved them).
    static void ForgetClips() {
        for (int32_t i = 0; i < REFCALL_TABLE_SIZE; ++i) {
            RefCall_GetTable()[i].plain = nullptr;
            RefCall_GetTable()[i].mirror = nullptr;
        }
    }
    void SetUp() override {
        ForgetClips();
        for (int32_t role = 1; role <= 3; ++role) {
            officials_[role - 1] = new AI_OFFICIAL(scene_.world);
            officials_[role - 1]->role = role;
            officials_[role - 1]->actor_id = 100 + role;
        }
        Ref_ResetCalls();
        AI_SetGameBall(scene_.ball);
        Mvs_SetJumpBallSpot(0.0f, 0.0f);
        GameType_SetActive(false);
    }
    void TearDown() override {
        ForgetClips();
        MvsStateTypes_Clear();
        RefereeServices_SetDefaultCallAnswer(1);
        AI_SetGameBall(nullptr);
        for (AI_OFFICIAL* official : officials_) delete official;
    }
    void SetTime(double seconds) { scene_.world->game_clock.time = seconds; }

    AI_TEST_SCENE scene_{2};
    AI_OFFICIAL* officials_[3] = {};
};

TEST_F(Officials, ASecondTossPushesAndPlacesNothing) {
    AI_OFFICIAL* official = officials_[0];
    Mvs_SetJumpBallSpot(0.0f, 10.0f);
    Ref_PushTossJumpBall(official);
    ASSERT_TRUE(Ref_HasTossJumpBall(official));
    // Without a game type the official is placed at once beside the spot.
    EXPECT_FLOAT_EQ(official->position.x, -REF_JUMPBALL_STAND_OFF);
    EXPECT_FLOAT_EQ(official->position.z, 10.0f);
    EXPECT_EQ(official->direction & 0xffff, REF_JUMPBALL_HEADING);
    const int32_t depth = official->behaviour_data->depth;
    official->position = Vec(5, 0, 5, 1);
    Ref_PushTossJumpBall(official);
    EXPECT_EQ(official->behaviour_data->depth, depth);
    EXPECT_FLOAT_EQ(official->position.x, 5.0f);
    EXPECT_FALSE(Ref_HasTossJumpBall(nullptr));
}

TEST_F(Officials, AGameTypeThatTossesFromAWalkSendsTheOfficialWalking) {
    GameType_SetActive(true);
    AI_OFFICIAL* official = officials_[1];
    official->position = Vec(700, 0, 300, 1);
    Ref_PushTossJumpBall(official);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(official, Bhv_IsClass<BHV_REFMOVETOPOINT>));
    EXPECT_FLOAT_EQ(official->position.x, 700.0f);
    GameType_SetActive(false);
}

TEST_F(Officials, AFreeThrowCallWaitsForTheBallUpToTwoSeconds) {
    AI_OFFICIAL* official = officials_[0];
    RefereeServices_SetDefaultCallAnswer(1);
    SetTime(10.0);
    BHV_REFEREEMAKECALL call(Vec(0, 0, 0, 1), 5, 7, 1);
    scene_.ball->state = 4;
    AiTrace_Clear();
    EXPECT_EQ(call.Update(official), 0);
    SetTime(11.9);
    EXPECT_EQ(call.Update(official), 0);
    EXPECT_EQ(OfficialsTestCount("Official_NoteCall"), 0);
    SetTime(12.01);
    call.Update(official);
    ASSERT_EQ(OfficialsTestCount("Official_NoteCall"), 1);
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(AiTrace_GetCount() - 1)->second, 5.0f);
    // In the basket within the window: the follow-up kind at once.
    SetTime(20.0);
    BHV_REFEREEMAKECALL made(Vec(0, 0, 0, 1), 5, 7, 1);
    scene_.ball->state = 9;
    AiTrace_Clear();
    made.Update(official);
    ASSERT_EQ(OfficialsTestCount("Official_NoteCall"), 1);
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(AiTrace_GetCount() - 1)->second, 7.0f);
}

TEST_F(Officials, ACallFinishesOnItsStateOrAfterOneSecond) {
    AI_OFFICIAL* official = officials_[0];
    SetTime(0.0);
    BHV_REFEREEMAKECALL call(Vec(0, 0, 0, 1), 3, 0, 0);
    EXPECT_EQ(call.Update(official), 0);
    SetTime(1.01);
    EXPECT_EQ(call.Update(official), BHV_RESULT_FINISHED);
    SetTime(0.0);
    BHV_REFEREEMAKECALL signalled(Vec(0, 0, 0, 1), 3, 0, 0);
    MvsStateTypes_Set(official, REF_MAKE_CALL_STATE_TYPE);
    EXPECT_EQ(signalled.Update(official), BHV_RESULT_FINISHED);
}

TEST_F(Officials, InboundTargetsStandBesideTheSpot) {
    const float half_width = CourtGeometry_Get()->HalfWidth;
    const float half_length = CourtGeometry_Get()->HalfLength;
    AI_OFFICIAL* official = officials_[0];
    official->position = Vec(0, 0, 0, 1);
    // A sideline spot level with mid-court still puts him 365.76 cm along it.
    BHV_OFFICIATEINBOUND sideline(official, Vec(half_width, 0, 0, 1));
    EXPECT_NEAR(std::fabs(sideline.target.z - 0.1f), REF_INBOUND_STAND_OFF, 1e-3f);
    EXPECT_FLOAT_EQ(sideline.target.x, half_width + 30.48f);
    // Facing the court across it.
    EXPECT_EQ(sideline.heading, static_cast<int32_t>(AI_HeadingOf(-sideline.target.x, 0) & 0xffff));
    official->position = Vec(0, 0, 400, 1);
    BHV_OFFICIATEINBOUND up(official, Vec(half_width, 0, 100, 1));
    EXPECT_FLOAT_EQ(up.target.z, 100.0f + REF_INBOUND_STAND_OFF);
    // Too far up the court: the other side of the spot.
    official->position = Vec(0, 0, 400, 1);
    BHV_OFFICIATEINBOUND turned(official, Vec(half_width, 0, 500, 1));
    EXPECT_FLOAT_EQ(turned.target.z, 500.0f - REF_INBOUND_STAND_OFF);
    // A baseline spot: beyond the line, looking up the court.
    official->position = Vec(100, 0, 0, 1);
    BHV_OFFICIATEINBOUND baseline(official, Vec(50, 0, half_length, 1));
    EXPECT_FLOAT_EQ(baseline.target.x, 50.0f + REF_INBOUND_STAND_OFF);
    EXPECT_FLOAT_EQ(baseline.target.z, half_length + 91.44f);
    EXPECT_EQ(baseline.heading, 32768);
}

TEST_F(Officials, NoOfficialIsMakingACallAfterTheQuietKinds) {
    MvsStateTypes_Set(officials_[2], REF_MAKE_CALL_STATE_TYPE);
    EXPECT_TRUE(Ref_IsAnyOfficialMakingCall());
    for (int32_t kind : {23, 24, 25, 26}) {
        Ref_SetLastCallKind(kind);
        EXPECT_FALSE(Ref_IsAnyOfficialMakingCall()) << kind;
    }
    Ref_SetLastCallKind(22);
    EXPECT_TRUE(Ref_IsAnyOfficialMakingCall());
    Ref_ResetCalls();
    EXPECT_EQ(Ref_GetLastCallKind(), 0);
}

TEST_F(Officials, TheCallingOfficialIsTheNearestAllowed) {
    const float half_length = CourtGeometry_Get()->HalfLength;
    scene_.ball->body.position = Vec(0, 0, 0, 1);
    officials_[0]->position = Vec(0, 0, half_length + 50, 1);
    officials_[1]->position = Vec(0, 0, -half_length - 10, 1);
    officials_[2]->position = Vec(0, 0, half_length + 10, 1);
    EXPECT_EQ(Ref_ChooseCallingOfficial(5, 0), officials_[2]);
    EXPECT_EQ(Ref_ChooseCallingOfficial(20, 0), nullptr);
    officials_[0]->position = Vec(0, 0, 200, 1);
    EXPECT_EQ(Ref_ChooseCallingOfficial(20, 0), officials_[0]);
    // Free throws: position 3 sits out when the shooter attacks +z.
    officials_[2]->position = Vec(0, 0, 1, 1);
    EXPECT_EQ(Ref_ChooseCallingOfficial(5, 1), officials_[0]);
}

TEST_F(Officials, TheFreeThrowSpotIsBeyondTheOffenseBaseline) {
    const float half_length = CourtGeometry_Get()->HalfLength;
    officials_[0]->position = Vec(100, 0, 0, 1);
    const KZVECTOR4 lead = Ref_GetFreeThrowSpot(officials_[0]);
    EXPECT_FLOAT_EQ(lead.x, -243.84f);
    EXPECT_FLOAT_EQ(std::fabs(lead.z), half_length + 30.48f);
    officials_[1]->position = Vec(-500, 0, 0, 1);
    EXPECT_FLOAT_EQ(Ref_GetFreeThrowSpot(officials_[1]).x, 243.84f);
}

TEST_F(Officials, StackQueriesFindTheirBehaviours) {
    EXPECT_EQ(Ref_FindFreeThrowOfficial(), nullptr);
    Bhv_PushActorBehaviour(officials_[1], AI_New<BHV_OFFICIATE_FT>());
    EXPECT_EQ(Ref_FindFreeThrowOfficial(), officials_[1]);
    EXPECT_EQ(Ref_GetObserveFlag(officials_[0]), 0);
    auto* observe = AI_New<BHV_REFEREEOBSERVEGAME>();
    observe->flag_word = 3;
    Bhv_PushActorBehaviour(officials_[0], observe);
    EXPECT_EQ(Ref_GetObserveFlag(officials_[0]), 3);
    Bhv_PushActorBehaviour(officials_[0], AI_New<BHV_OFFICIATEINBOUND>(officials_[0], Vec(0, 0, 0, 1)));
    EXPECT_EQ(Ref_GetObserveFlag(officials_[0]), 1);
    EXPECT_EQ(Ref_GetObserveFlag(nullptr), 0);
    // The free-throw official's end gives back stack flag 0x1.
    Bhv_SetStackFlags(officials_[1]->behaviour_data, 0x1);
    Bhv_PopTopBehaviour(officials_[1]);
    EXPECT_EQ(officials_[1]->behaviour_data->stack_flags & 0x1u, 0u);
}

TEST_F(Officials, ObserveThrottleRunsWithHysteresis) {
    AI_OFFICIAL* official = officials_[0];
    BHV_REFEREEOBSERVEGAME observe;
    official->position = Vec(CourtGeometry_Get()->HalfWidth + 50, 0, 0, 1);
    EXPECT_FLOAT_EQ(Ref_GetObserveThrottle(&observe, official, 548.0f), REF_WALK_THROTTLE);
    Mvs_GetQblData(official)->moving_time = 2.0f;
    EXPECT_FLOAT_EQ(Ref_GetObserveThrottle(&observe, official, 549.0f), REF_RUN_THROTTLE);
    Mvs_GetQblData(official)->anim_speed_class = 5;
    EXPECT_FLOAT_EQ(Ref_GetObserveThrottle(&observe, official, 366.0f), REF_RUN_THROTTLE);
    EXPECT_FLOAT_EQ(Ref_GetObserveThrottle(&observe, official, 365.0f), REF_WALK_THROTTLE);
    observe.flag_word = 1;
    EXPECT_FLOAT_EQ(Ref_GetObserveThrottle(&observe, official, 0.0f), REF_RUN_THROTTLE);
}

// ---- call animations ----

class RefereeCalls : public Officials {
protected:
    void SetUp() override {
        Officials::SetUp();
        ForgetClips();
        record_ = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
        clip_ = reinterpret_cast<const ANM_ANIMATION*>(record_.bytes.get());
    }
    void TearDown() override {
        ForgetClips();
        RefereeServices_SetSituationWord(0);
        Officials::TearDown();
    }
    ANM_TEST_RECORD record_;
    const ANM_ANIMATION* clip_ = nullptr;
};

TEST_F(RefereeCalls, TheTableHoldsItsEntriesPerType) {
    int32_t counts[REFCALL_TYPE_COUNT] = {};
    for (int32_t i = 0; i < REFCALL_TABLE_SIZE; ++i) ++counts[RefCall_GetTable()[i].call_type];
    EXPECT_EQ(counts[4], 5);
    EXPECT_EQ(counts[13], 0);
    EXPECT_EQ(counts[26], 4);
    EXPECT_EQ(RefCall_MirrorFlags(0x2u | 0x100u | 0x40000u | 0x1u), 0x4u | 0x200u | 0x80000u | 0x1u);
    EXPECT_EQ(RefCall_MirrorFlags(0x81224u), 0x40912u);
}

TEST_F(RefereeCalls, PlainTypeAndFailingEntriesFallBackToTheDefaultCall) {
    AI_OFFICIAL* official = officials_[0];
    struct CASE {
        int32_t type;
        int32_t started;
        int32_t default_calls;
    };
    for (const CASE& c : {CASE{13, 1, 1}, CASE{5, 1, 1}, CASE{18, 0, 0}, CASE{21, 0, 0}, CASE{22, 1, 1}}) {
        AiTrace_Clear();
        EXPECT_EQ(RefCall_Start(official, Vec(0, 0, 0, 1), c.type), c.started) << c.type;
        EXPECT_EQ(OfficialsTestCount("Referee_StartDefaultCall"), c.default_calls) << c.type;
    }
}

TEST_F(RefereeCalls, ATableCallStartsTheMakeCallState) {
    AI_OFFICIAL* official = officials_[0];
    for (int32_t i = 0; i < REFCALL_TABLE_SIZE; ++i)
        if (RefCall_GetTable()[i].call_type == 9) RefCall_GetTable()[i].plain = clip_;
    AiTrace_Clear();
    // Type 9's one entry faces the table; with nothing better it is chosen.
    ASSERT_EQ(RefCall_Start(official, Vec(0, 0, 0, 1), 9), 1);
    EXPECT_EQ(Mvs_GetCurrentState(official)->GetStateType(), REF_MAKE_CALL_STATE_TYPE);
    EXPECT_EQ(OfficialsTestCount("Referee_StartDefaultCall"), 0);
    EXPECT_EQ(OfficialsTestCount("Actor_RequestEffort"), 1);
    // An excluding situation word rules the entry out.
    RefereeServices_SetSituationWord(REFCALL_FACES_TABLE);
    REFCALL_CHOICE choice;
    EXPECT_EQ(RefCall_ChooseAnimation(official, Vec(0, 0, 0, 1), 9, &choice), 0);
}

TEST_F(RefereeCalls, FacingCostMeasuresTheTurnLeftTowardTheTable) {
    AI_OFFICIAL* official = officials_[0];
    official->position = Vec(0, 0, 0, 1);
    Mvs_SetActorDirection(official, 16384);  // facing +x, the table
    EXPECT_LT(RefCall_GetFacingCost(official, REFCALL_FACES_TABLE, clip_), 2.0f);
    Mvs_SetActorDirection(official, 0);
    EXPECT_NEAR(RefCall_GetFacingCost(official, REFCALL_FACES_TABLE, clip_), 16384.0f, 2.0f);
    // Without the table flag the centre of the court is the aim.
    official->position = Vec(0, 0, -500, 1);
    EXPECT_LT(RefCall_GetFacingCost(official, 0, clip_), 2.0f);
}

}  // namespace
